#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"

struct FBwLevelledTower;
struct FBwLevelRules;
struct FBwMergedPart;
struct FBwMergeRules;
struct FBwNamingRules;
struct FBwTowerSpec;
struct FBwTowerStats;

// Merging two towers: the spec of the tower a feeder merged into a leader makes, from the two towers alone.
// Pure; every input gives a spec whose numbers are finite.

// The merged spec: its look, cost, generation, recipe, parts, lineage, mega rank, hats, masteries and name, its
// traits in their places with their numbers, its attack numbers, the special rules and its value in levels.
// ThemeNaming (the active theme's naming rules) and Levels (the level rules) may be null.
FBwTowerSpec BwMergeTowerSpecs(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder,
                               const FBwMergeRules& Rules, const FBwNamingRules* ThemeNaming,
                               const FBwLevelRules* Levels);

// The share of the smaller worth that a mega merge by value counts on top of the larger: the starting bonus
// (EqualWorthBonus or MegaValueBonus) moved by WeightGoldStep per weight the smaller-worth part has over the
// base, never below 0 nor above the larger of WeightMaxBonus and the starting bonus.
double BwMergeWeightBonus(const FBwMergeRules& Rules, int32 BaseWeight, int32 LesserWeight);

// The parts a tower brings into a merge: a merged tower's part record when it matches its recipe (false when it
// doesn't), an unmerged tower as one part of its look, level, way and cost.
bool BwGetMergedParts(const FBwLevelledTower& Tower, TArray<FBwMergedPart>& OutParts);

// The traits a spec carries in the order merging recorded them: its Lineage, else its traits once each.
TArray<EBwTrait> BwGetLineage(const FBwTowerSpec& Spec);

// Grows (or, for negative Levels, shrinks) the damage and the damage numbers of the spec's Burn, FrostNova,
// Poison, Summon and Eat traits by that many levels of the level rules' damage growth, weighted by tier.
void BwGrowStatsByValueLevels(FBwTowerStats& Stats, const FBwTowerSpec& Spec, double Levels,
                              const FBwLevelRules& LevelRules);
