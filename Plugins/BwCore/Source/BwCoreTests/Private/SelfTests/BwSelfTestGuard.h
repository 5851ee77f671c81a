#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <utility>

class ABwGameMode;

// The running match as far as a self test may change it: its rules and tower kinds, seed, endless and watch
// flags, mutators, difficulty, purses, ledgers, lives, score, phase, next wave, towers, enemies, players, balance
// log, the player's settings and profile files. Each part is a text, compared as a whole.
struct FBwMatchSnapshot
{
    // What each part is, as a message names it ("the seed"), and its text, in a fixed order.
    TArray<std::pair<FString, FString>> Parts;
};

FBwMatchSnapshot BwTakeMatchSnapshot(const ABwGameMode& GameMode);

// One text per part that differs: "the seed (7 before, 8 after)", or only "the rules" where the texts are long.
TArray<FString> BwMatchDifferences(const FBwMatchSnapshot& Before, const FBwMatchSnapshot& After);

// Runs a suite on the match between two snapshots. Each difference is one failed check of the tally
// "SelfTestGuard" ("Range left the match changed: the towers (0 [] before, 1 [Tower_1] after)"); none is one passed
// check. True when the suite passed and left the match as it found it.
bool BwRunGuarded(const FString& Name, ABwGameMode& GameMode, const TFunction<bool()>& Run);
