#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Delegates/MulticastDelegate.h"
#include "Math/Vector2D.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/String.h"
#include "Time/DateTime.h"
#include "UObject/ObjectMacros.h"

#include "BwClickTrail.generated.h"

// One press of the local player: when, which key or button, where the cursor was, what was under it ("hud: ...",
// "tower: ...", "enemy: ...", "ground", "nothing"; empty for a key) and what the player was doing.
struct FBwClick
{
    FDateTime Utc;
    FString Input;
    FVector2D Screen = FVector2D::ZeroVector;
    FString Hit;
    FString Tool;
};

// A bounded ring: appends until it holds Capacity items, then each push overwrites the oldest, at Next.
template <class T>
struct BwRingBuffer
{
    explicit BwRingBuffer(const int32 InCapacity) : Capacity(InCapacity) {}

    void Push(T Item)
    {
        if (static_cast<int32>(Entries.size()) < Capacity)
        {
            Entries.push_back(std::move(Item));
            return;
        }
        if (Capacity <= 0)
        {
            return;
        }
        Entries[static_cast<size_t>(Next)] = std::move(Item);
        Next = (Next + 1) % Capacity;
    }

    int32 Capacity = 0;
    TArray<T> Entries;
    // The slot written next once the ring is full: it holds the oldest item.
    int32 Next = 0;
};

// Raised once a player's report folder is written, with its full path, so what belongs in a report can add itself.
TMulticastDelegate<void(const FString&)>& BwOnReportFolderWritten();

// The local player's last 50 presses, kept for the life of the game, across maps and matches; a written report
// gets them as "clicks.json", so it shows what the player was doing just before.
UCLASS()
class UBwClickTrail : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    static constexpr int32 MostClicks = 50;

    // The trail of the controller's game; null without one.
    static UBwClickTrail* Get(const UObject* WorldContextObject);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // The clicks, oldest first.
    TArray<FBwClick> GetClicks() const;
    // The clicks as a pretty-printed JSON list, oldest first: "utc", "input", "x", "y" (whole pixels, halves
    // up), then "hit" and "tool" when not empty. An empty trail is "[]".
    FString ToJsonText() const;
    FString ToJson() const { return ToJsonText(); }
    // Writes "clicks.json" into a report's folder; nothing while the trail is empty.
    void OnReportFolderWritten(const FString& Folder);

    BW_NOT_REFLECTED BwRingBuffer<FBwClick> Clicks{MostClicks};

private:
    FDelegateHandle ReportHandle;
};
