#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "TowerNumbers/BwStatusCurve.h"

#include <algorithm>

// Small rules that the simulation, the player controller and the checks share.

// The fixed rhythm of crits, chain jumps and bites: whether the Count-th event (from 1) is one of those that
// come every Period events. A fractional period spreads them evenly (2.5: the 3rd, 5th, 8th, 10th...); a
// period below 1 counts as 1. False when either is not above 0. A quotient within 0.000001 below a whole
// number counts as that number, so that a period worked out in floats still hits its whole counts.
bool BwIsEveryNth(int64 Count, float Period);

// Whether the id is in the optional exclusion list of a search; nothing is excluded without one.
inline bool BwIsExcluded(const TArray<int32>* const ExcludeIds, const int32 Id)
{
    return ExcludeIds && std::find(ExcludeIds->begin(), ExcludeIds->end(), Id) != ExcludeIds->end();
}

// A - B is at least 10: a player's prompt may hold the match again only 10 seconds after their last hold.
bool BwAtLeastTenSecondsLater(double A, double B);

// Puts back the process-wide status-curve trial as it was on entry, whatever ran inside (the simulation self
// tests and the rule variants set it for their own run).
class FBwGlobalSwitchScope
{
public:
    FBwGlobalSwitchScope();
    ~FBwGlobalSwitchScope();
    FBwGlobalSwitchScope(const FBwGlobalSwitchScope&) = delete;
    FBwGlobalSwitchScope& operator=(const FBwGlobalSwitchScope&) = delete;

private:
    FBwStatusCurveOverride Saved;
};
