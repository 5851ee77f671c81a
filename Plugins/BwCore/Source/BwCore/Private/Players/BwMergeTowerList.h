#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class ABwPlayerState;
class ABwTowerBase;
class UBwGameRules;
class UObject;
struct FBwLevelledTower;
struct FBwLevelRules;
struct FBwMergeRules;
struct FBwMergeReasonLine;
struct FBwNamingRules;

// What merging towers makes, for the match flow, the AI teammates and the previews alike.

// The naming rules of the active theme; null while no theme is active.
const FBwNamingRules* BwGetActiveThemeNamingRules(const UObject* WorldContext);

// What merging Feeder into Leader makes, from both towers' effective specs.
FBwLevelledTower BwMergeTowers(const ABwTowerBase* Leader, const ABwTowerBase* Feeder, const FBwMergeRules& Merge,
                               const FBwLevelRules& Levels);

// What merging every tower of Towers (null ones and those whose spec has not arrived left out) into First, one
// by one, makes; Player's ranks rate the result (rank 1 without one). Steps, when given, gets the result after
// each step.
FBwLevelledTower BwMergeTowerList(const ABwTowerBase* First, const TArray<ABwTowerBase*>& Towers,
                                  const UBwGameRules* Rules, const ABwPlayerState* Player,
                                  TArray<FBwLevelledTower>* Steps);

// What a merge asked by Asker adds to and takes from one owner's tower: the result rated against the best trainer
// among the towers' owners, and the tower becoming the asker's.
void BwDescribeMergeForOwner(ABwTowerBase& OwnersTower, const FBwLevelledTower& Result,
                             const TArray<ABwTowerBase*>& Towers, const ABwPlayerState* Asker, const FString& AskerName,
                             const UBwGameRules* Rules, TArray<FString>& OutAdds,
                             TArray<FBwMergeReasonLine>& OutLosses);
