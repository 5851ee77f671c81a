#pragma once

#include "CoreTypes.h"

struct FBwTowerSpec;
struct FBwTowerStats;

// Whether a tower's Count-th event (from 1) of one kind (its attacks, its eater's bites, its summons' bites) is a
// crit: the tower carries Crit and the crit rhythm holds, a crit every CritInterval / CritRate events, or every
// CritInterval when CritRate is 0.0001 or less (stats under the rules).
bool BwIsCritInRhythm(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, int64 Count);
