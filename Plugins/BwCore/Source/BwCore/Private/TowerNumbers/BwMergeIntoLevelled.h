#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"

struct FBwLevelledTower;
struct FBwNamingRules;
struct FBwTowerStats;
class UBwGameRules;

// Merging towers in levelled form, for the curves, the game mode, the AI and taking merged towers apart.

// The stats a tower brings into a merge: its stats with its branch's attack numbers, and a frost nova that
// comes round faster the more slow towers went into it.
FBwTowerStats BwMergeInputStats(const FBwLevelledTower& Tower);

// A pair merged into a new tower at level 1 with the rules' merge and level rules and no theme: the curves'
// merged pairs and signature towers. Its cost is the two costs added.
FBwLevelledTower BwMakeMergedLevelledTower(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder,
                                           const UBwGameRules& Rules);

// The feeders merged one after another into the leader, each step a tower at level 1 whose stats take the
// player's rank of the new spec's mastery (SkillRankOf; every rank is 1 without it). Steps, when given, gets a
// copy of every step. An empty feeder list gives the leader back unchanged.
FBwLevelledTower BwMergeIntoLevelled(FBwLevelledTower Leader, const TArray<FBwLevelledTower>& Feeders,
                                     const UBwGameRules& Rules, const FBwNamingRules* ThemeNaming,
                                     const TFunction<int32(FName)>& SkillRankOf,
                                     TArray<FBwLevelledTower>* Steps = nullptr);
