#pragma once

#include "CoreTypes.h"

// A score figure computed in floating point as a whole score: floor(x + 0.5), NaN giving 0 and the int32
// range kept.
int32 BwRoundScore(double Value);
