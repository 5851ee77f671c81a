#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

// Everything needed to play the same waves again, as a run code names it. The defaults are what reading a
// code starts from.
struct FBwRunCode
{
    // The map's key in the game's list of maps.
    FName Map = "Valley";
    // An endless game; otherwise the quick game.
    bool bEndless = true;
    bool bPure = false;
    EBwGoldMode GoldMode = EBwGoldMode::Shared;
    // A preset's name, or "Custom".
    FString Difficulty = "Medium";
    // With "Custom": the custom values text, as the travel option "DifficultyValues=" carries it.
    FString DifficultyValues;
    // With "Custom": the skill points the difficulty is scaled to; 0 when it isn't.
    int32 SkillLevel = 0;
    // A code exists only for a seed of at least 1.
    int32 Seed = 0;
    TArray<FName> AIPlayers;
    TArray<FName> Mutators;
};

// A run code is, without spaces, MAP-MODE-DIFFICULTY-SEED, then optionally "+" and the AI teammates, then
// optionally "!" and the mutators, each list joined by ",": "VALLEY-E-MEDIUM-12345+Merger!EnemySkillTree". The
// mode is E (endless) or Q (the quick game), then P when pure, then S (split gold) or I (shared income); a custom
// difficulty is "Custom(" VALUES ["@" SKILL] ")".

// The run's code; empty for a seed below 1.
FString BwMakeRunCode(const FBwRunCode& Run);

// Reads a typed or pasted code. False, with the reason in OutError (a sentence for the player), for anything
// that is no run code of this game; the run then holds what was read before the failure. A difficulty or an AI
// teammate's name holding "?", "=", "#", "/", a blank or a control character is refused: they go into the game's
// address.
bool BwParseRunCode(const FString& Text, FBwRunCode& OutRun, FString& OutError);
