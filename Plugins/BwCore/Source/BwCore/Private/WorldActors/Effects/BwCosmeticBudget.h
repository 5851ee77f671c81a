#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "BwCosmeticBudget.generated.h"

// Bounds the tower cosmetics a host multicasts to its joiners: 240 a second of real time with bursts of 40 for
// the whole world, and about one in Speed of each source's at a game speed above 1. Only a server world with a
// client connection counts; everywhere else every cosmetic is allowed. Game thread only.
UCLASS()
class UBwCosmeticBudget : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    static constexpr double MaxTokens = 40.0;
    static constexpr double TokensPerSecond = 240.0;
    static constexpr int32 MaxSources = 4096;

    // Whether the source's next cosmetic may be sent to the joiners.
    static bool AllowFor(const UObject* Source);
    // Takes one cosmetic from the budget at that game speed and real time.
    bool TryConsume(const UObject* Source, float Speed, double Time);

    TMap<FWeakObjectPtr, float> SourceThrottle;
    double Tokens = MaxTokens;
    // The world's real time of the previous request; negative for none yet.
    double LastTime = -1.0;
    int64 AllowedCount = 0;
    int64 ThinnedCount = 0;
    int64 OverBudgetCount = 0;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;
};
