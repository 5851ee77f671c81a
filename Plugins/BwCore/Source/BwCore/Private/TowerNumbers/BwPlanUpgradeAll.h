#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwAffordableLevels.h"

struct FBwTowerSpec;
class UBwGameRules;

// How a gold budget turns into levels: for one tower (how many levels the gold buys) and for many at once
// (the batch upgrade, the HUD's preview and the checks). Only plans; the match flow buys.

// One tower as the upgrade planning reads it.
struct FBwTowerAtLevel
{
    // May be null: such a tower gets no upgrade.
    const FBwTowerSpec* Spec = nullptr;
    // The tower's current level.
    int32 Level = 1;
};

// One upgrade on offer.
struct FBwUpgradeStep
{
    // The level it starts from.
    int32 Level = 0;
    int64 Cost = 0;
    // Index into the planned towers.
    int32 TowerIndex = 0;
};

// The upgrades a budget buys across towers: the lowest towers first, then the cheapest, then the earlier in
// the list. Returns a tower index per level bought, in buying order; OutSpent holds their total. With
// bRepeat a tower bought is offered again from its next level and the first upgrade the gold can't pay ends
// the plan; without, each tower is offered once and an unaffordable one is skipped. Way (-1 for none) plans
// choosing that way: only towers at a way point with that way take part.
TArray<int32> BwPlanUpgradeAll(const TArray<FBwTowerAtLevel>& Towers, int64 Budget, bool bRepeat,
                               const UBwGameRules* Rules, int64& OutSpent, int32 Way = -1);
