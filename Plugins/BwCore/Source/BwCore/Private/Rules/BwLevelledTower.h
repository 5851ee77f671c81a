#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"

// A tower worked out at one tier, for the tower-number tools and the AI's planning. Plain data, not
// reflected: it is never saved, only passed between planners.
struct FBwLevelledTower
{
    FBwTowerSpec Spec;
    // Its numbers at that tier.
    FBwTowerStats Stats;
    // Gold it has cost: its cost to the tier, or for a merged tower the sum of its two parts' Spent.
    int64 Spent = 0;
    int32 Tier = 1;
    // Carried along unchanged from the leading tower through merges; 0 when made from a definition.
    int32 Carry = 0;
    TOptional<FBwTowerStats> ExtraStats;
};
