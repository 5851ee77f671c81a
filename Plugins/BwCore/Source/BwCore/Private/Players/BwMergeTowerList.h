#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class ABwPlayerState;
class ABwTowerBase;
class UBwGameRules;
class UObject;
struct FBwLevelledTower;
struct FBwLevelRules;
struct FBwMergeRules;
struct FBwNamingRules;

// What merging towers makes, for the match flow, the AI teammates and the previews alike.

// The naming rules of the active theme; null while no theme is active.
const FBwNamingRules* BwFindActiveThemeNamingRules(const UObject* WorldContext);

// What merging Feeder into Leader makes, from both towers' effective specs.
FBwLevelledTower BwMergeTowers(const ABwTowerBase* Leader, const ABwTowerBase* Feeder, const FBwMergeRules& Merge,
                               const FBwLevelRules& Levels);

// What merging every tower of Towers (null ones and those whose spec has not arrived left out) into First, one
// by one, makes; Player's ranks rate the result (rank 1 without one). Steps, when given, gets the result after
// each step.
FBwLevelledTower BwMergeTowerList(const ABwTowerBase* First, const TArray<ABwTowerBase*>& Towers,
                                  const UBwGameRules* Rules, const ABwPlayerState* Player,
                                  TArray<FBwLevelledTower>* Steps);
