#pragma once

#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwMoment.generated.h"

class APlayerState;

// A notable moment of the match that every machine announces and the logs record. A new moment has everything
// but its kind and wave cleared; the host fills what the kind needs.
USTRUCT()
struct FBwMoment
{
    GENERATED_BODY()

    FBwMoment() = default;
    FBwMoment(const EBwMoment InKind, const int32 InWave) : Kind(InKind), Wave(InWave) {}

    UPROPERTY() EBwMoment Kind = EBwMoment::WaveStart;
    UPROPERTY() int32 Wave = 0;
    UPROPERTY() int32 Count = 0;
    UPROPERTY() TObjectPtr<APlayerState> Who;
    UPROPERTY() FString What;
    UPROPERTY() FVector_NetQuantize Where;
    UPROPERTY() FString Other;
    // A boss for most kinds, a won game for GameOver, a mega merge for MergeMade, towers handed back by an
    // understudy for PlayerBack.
    UPROPERTY() bool bBoss = false;
};

// The kind's enumerator name without the enumeration's: "Milestone", "LifeLost", "BossDown".
FString BwMomentName(EBwMoment Kind);
// The moment in one line for the logs: its kind, its wave, what the kind counts, and who, what and to what.
FString BwMomentText(const FBwMoment& Moment);
