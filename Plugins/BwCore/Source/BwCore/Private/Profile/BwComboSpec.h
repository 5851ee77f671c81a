#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "TowerNumbers/BwLevelledTower.h"

struct FBwNamingRules;
class UBwGameRules;

// The tower that merging the listed kinds of the rules' towers makes, in order (each later kind fed into the
// result so far), every kind at tier 1: its spec, its stats at tier 1 and the sum of the kinds' costs. An empty
// tower when an index names no tower, or when the game has no merge to make it with.
FBwLevelledTower BwComboSpec(const TArray<int32>& TowerIndices, const UBwGameRules& Rules,
                             const FBwNamingRules* ThemeNaming = nullptr);
