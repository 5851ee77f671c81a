#pragma once

#include "CoreTypes.h"

// How many status effects may be shown at a share of the effects budget: no limit at the whole budget, else
// 600 for all of it, never below 60.
int32 BwStatusVisualLimit(float Share);
// The drawing scale of a status plume on a unit of that height, for a template that reaches so far at scale 1
// (counted as at least 100).
float BwPlumeScale(float UnitHeight, float Share, float TemplateReach);
