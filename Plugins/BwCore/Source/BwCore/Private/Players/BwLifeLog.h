#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwLifeLog.generated.h"

// One change of the shared lives, or several alike merged into one.
USTRUCT()
struct FBwLifeEntry
{
    GENERATED_BODY()

    UPROPERTY() int32 Wave = 0;
    // Negative for lives lost, positive for lives gained.
    UPROPERTY() int32 Delta = 0;
    // How many changes were merged into this entry.
    UPROPERTY() int32 Times = 1;
    // The cause, such as the enemy that got through.
    UPROPERTY() FString Source;
};

// Older changes added up.
USTRUCT()
struct FBwLifeSummary
{
    GENERATED_BODY()

    UPROPERTY() int32 FirstWave = 0;
    UPROPERTY() int32 LastWave = 0;
    UPROPERTY() int64 Lost = 0;
    UPROPERTY() int64 Gained = 0;
};

// The match's record of lives lost and gained, replicated in the game state for the life history window.
USTRUCT()
struct FBwLifeLog
{
    GENERATED_BODY()

    // Records one change of the lives (new lives - old lives) in a wave (counted from 1) with its cause; a
    // change like the last entry's (same wave, cause without case, direction) joins it.
    void Add(int32 Wave, int32 Delta, const FString& Source);
    // Folds the oldest entries into per-wave summaries, and old summaries pairwise, so the log stays small.
    void Compact();

    // Recent changes, oldest first.
    UPROPERTY() TArray<FBwLifeEntry> Entries;
    // Older changes added up, oldest first.
    UPROPERTY() TArray<FBwLifeSummary> Summaries;
    UPROPERTY() int64 Lost = 0;
    UPROPERTY() int64 Gained = 0;
};
