#pragma once

#include "CoreTypes.h"

struct FBwSimState;
struct FBwSimSummon;
struct FBwSimTower;
struct FBwTowerStats;

// The small readings the eaters' swallowing and chewing share.

// Whether the eater's next bite or swallow is a crit: it carries Crit and the crit rhythm holds for its
// EatHitCount + 1. Does not count the bite.
bool BwIsEaterCrit(const FBwSimTower& Tower, const FBwTowerStats& Stats);

// The summon of that id, or null (also for id 0). The pointer lives until a summon is added or removed.
FBwSimSummon* BwFindSimSummon(FBwSimState& State, int32 SummonId);
