#pragma once

#include "Rules/BwGameTypes.h"

struct FBwTowerStats;

// Adds one mastery modifier to the stats: capped stats (the nova's freeze, the slow's depth) approach their caps.
void ApplyModifier(FBwTowerStats& Stats, EBwStat Stat, float Amount);
