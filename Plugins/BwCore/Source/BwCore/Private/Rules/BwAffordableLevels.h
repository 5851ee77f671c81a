#pragma once

#include "CoreTypes.h"

#include <limits>

struct FBwTowerSpec;

// What a gold budget buys of one tower (FBwTowerSpec::GetAffordableLevels).
struct FBwAffordableLevels
{
    int32 Levels = 0;
    int64 Cost = 0;
    // Buying stopped at a way point, or the way given was not valid.
    bool bNeedsBranch = false;
};

// A spec is at a way point when no way is chosen, it has more than one way, and the level after Level is its
// branch tier: that level cannot be bought without choosing a way.
bool BwIsAtWayPoint(const FBwTowerSpec& Spec, int32 Level);
// Whether Way is an index into the spec's Branches.
bool BwIsValidWay(const FBwTowerSpec& Spec, int32 Way);

// Levels are int32: a tower at the limit has no next level to buy.
inline bool BwHasNextLevel(const int32 Level)
{
    return Level < std::numeric_limits<int32>::max();
}
