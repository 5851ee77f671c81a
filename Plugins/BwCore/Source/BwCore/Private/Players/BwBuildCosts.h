#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class UBwGameRules;

// What a list of tower kinds (indices into the rules' Towers) costs to build, and whether it needs an endless
// game. Indices outside the list and empty entries count nothing; a repeated index counts each time.

// The saturating sum of the kinds' base costs.
int64 BwSumTowerCosts(const TArray<int32>& TowerIndices, const UBwGameRules* Rules);

// Any of the kinds is only in endless games.
bool BwHasEndlessOnlyTower(const TArray<int32>& TowerIndices, const UBwGameRules* Rules);
