#pragma once

#include "CoreTypes.h"

// How full an eating tower is drawn after its meals, in steps from 0 (nothing eaten) to 20: the fill halves its
// distance to full every 50 meals, so 50 meals give 10 and 100 give 15.
int32 BwMealFillLevel(int32 Meals);
