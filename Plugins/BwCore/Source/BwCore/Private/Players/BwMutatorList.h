#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

#include <span>

// One mutator a host can switch on for a game.
struct FBwMutatorInfo
{
    // As it appears in "Mutators=", run codes and the game state's Mutators.
    FName Id;
    FText Name;
    FText About;
    // What the mutator multiplies a game's points by.
    float ScoreMultiplier = 1.0f;
    // Ids it can't be on together with.
    TArray<FName> ClashesWith;
};

// The built-in catalogue in its order.
TArray<FBwMutatorInfo> BwMakeMutatorList();
// The catalogue, made once on first use.
std::span<const FBwMutatorInfo> BwMutatorList();
// The catalogue's entry of that id, or null.
const FBwMutatorInfo* BwFindMutatorInfo(FName Id);

// The ids the catalogue knows, each once, in the order given.
TArray<FName> BwFindMutators(std::span<const FName> Ids);
// The ids of a "Mutators=" option ("," between them) that the catalogue knows.
TArray<FName> BwParseMutators(const FString& Text);
// The product of the mutators' score multipliers; an unknown id counts 1.
float BwMutatorScoreMultiplier(std::span<const FName> Ids);
// The mutators' names joined with ", " and, before the last, " and ".
FString BwMutatorNamesText(std::span<const FName> Ids);

// The ids the match flow asks about.
const FName& BwMutatorEnemySkillTree();
const FName& BwClassicMergingId();
const FName& BwClassicScalingId();
const FName& BwFatigueId();
const FName& BwStampedeId();
const FName& BwConfettiId();
const FName& BwArmsRaceId();
const FName& BwFieldMedicsId();
const FName& BwRandomSkillTreeId();
