#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/Effects/BwDamageNumber.h"

#include <tuple>

#include "BwDamageNumbersSubsystem.generated.h"

class AActor;

// Hits merge by target, kind and the player whose tower dealt them (-1 for none).
struct FBwDamageKey
{
    FWeakObjectPtr Target;
    EBwDamageNumberKind Kind = EBwDamageNumberKind::Hit;
    int32 PlayerId = -1;

    bool operator==(const FBwDamageKey& Other) const
    {
        return Target == Other.Target && Kind == Other.Kind && PlayerId == Other.PlayerId;
    }
    bool operator<(const FBwDamageKey& Other) const
    {
        return std::tie(Target, Kind, PlayerId) < std::tie(Other.Target, Other.Kind, Other.PlayerId);
    }
};

struct FBwPendingDamage
{
    FVector Location = FVector::ZeroVector;
    float Amount = 0.0f;
    // The world's real time of the batch's first hit.
    double FirstTime = 0.0;
};

struct FBwShownDamageNumber
{
    FVector Location = FVector::ZeroVector;
    float Amount = 0.0f;
    EBwDamageNumberKind Kind = EBwDamageNumberKind::Hit;
    double SpawnTime = 0.0;
    // Sideways in screen units, so numbers shown together don't cover each other.
    float Offset = 0.0f;
};

// Floating damage numbers: on the host, hits on one target of one kind by one player merge for 0.15 s of real
// time and go to every machine in the game state's unreliable multicasts; every machine keeps what its
// player's settings show for 0.8 s, at most 60, for the HUD to draw.
UCLASS()
class UBwDamageNumbersSubsystem : public UTickableWorldSubsystem
{
    GENERATED_BODY()
public:
    static constexpr double MergeSeconds = 0.15;
    static constexpr double ShowSeconds = 0.8;
    static constexpr int32 MaxShown = 60;
    static constexpr int32 MaxPerMulticast = 100;
    // Numbers stand this far above where the hit was.
    static constexpr double Rise = 200.0;

    // Host: one hit; amounts of 0 or less show nothing. Without a location, the target's.
    void AddDamage(AActor* Target, float Amount, EBwDamageNumberKind Kind, int32 PlayerId,
                   const TOptional<FVector>& Location = TOptional<FVector>());
    // Sends the batches that are due through the game state (dropped without one).
    void Flush();
    // Every machine: keeps the received numbers this player's settings show.
    void ShowNumbers(const TArray<FBwDamageNumber>& Numbers);
    // The numbers to draw now: those added more than ShowSeconds ago (by real time) let go first, the rest in
    // their order.
    const TArray<FBwShownDamageNumber>& GetRecentNumbers();

    void Tick(float DeltaSeconds) override;
    TStatId GetStatId() const override;
    bool IsTickableWhenPaused() const override { return true; }

    TMap<FBwDamageKey, FBwPendingDamage> Pending;
    TArray<FBwShownDamageNumber> Shown;
    int32 ShownCount = 0;
    int32 LeftOutCount = 0;

private:
    double GetRealTime() const;
    // The local player's id, -1 without one.
    int32 GetLocalPlayerId() const;

    // Flush's numbers that are due, kept for the array's room.
    TArray<FBwDamageNumber> DueScratch;
};
