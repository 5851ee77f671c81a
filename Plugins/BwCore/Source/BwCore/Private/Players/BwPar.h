#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

// A built-in reference result for a map, difficulty and mode, as a lone AI Builder played it.
struct FBwPar
{
    // The wave the par run reached.
    int32 Wave = 0;
    // The par run won the quick game.
    bool bCleared = false;
    // The lives it kept when it won.
    int32 Lives = 0;
};

// The par of that map, difficulty and mode (names compared without case); none when the table has none.
TOptional<FBwPar> BwFindPar(FName Map, const FString& Difficulty, bool bEndless);

// The outcome words of a par: "wave 12" ("wave 80 or more" from 80) in an endless game, else "cleared with 3
// lives" or "lost at wave 7".
FString BwOutcomeText(const FBwPar& Par, bool bEndless);

// The end screen's line comparing the players' result with the par.
FString BwParResultText(const FBwPar& Par, bool bEndless, int32 ReachedWave, bool bWon, int32 LivesLeft);
