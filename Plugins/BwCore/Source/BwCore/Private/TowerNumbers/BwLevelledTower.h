#pragma once

#include "CoreTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"

// A tower in levelled form: a spec with the stats it fights with, the gold it took and its level. The input
// and output of merging and of the power curves. Plain data, not reflected: it is never saved, only passed
// between the tower-number tools, the planners and the checks.
struct FBwLevelledTower
{
    FBwTowerSpec Spec;
    // The stats it fights with at Level.
    FBwTowerStats Stats;
    // The gold it took: its cost to its level, or for a merged tower the sum of its parts' Cost.
    int64 Cost = 0;
    // Its tier.
    int32 Level = 1;
    // Its merge weight, at least 0: the owner's trained rank in the tower's primary trait minus 1 for a tower
    // actor, 0 for a tower kind.
    int32 Weight = 0;
    // Its stats at Level with its chosen branch applied; read only when bHasBranchStats is set (an unmerged
    // tower actor with a valid chosen branch).
    FBwTowerStats BranchStats;
    bool bHasBranchStats = false;
};
