#pragma once

#include "CoreTypes.h"

// Gold, costs and scores are signed 64-bit; these keep every sum and every figure computed in floating point
// within range instead of wrapping.

// A + B, stopping at the int64 limits.
int64 BwSaturatingAdd(int64 A, int64 B);

// floor(X + 0.5); NaN gives 0 and values past the int64 range stop at its limits.
int64 BwRoundToInt64(double X);
