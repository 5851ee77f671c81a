#pragma once

#include "CoreTypes.h"

// Gold, costs and scores are signed 64-bit; these keep every sum and every figure computed in floating point
// within range instead of wrapping.

// A + B, stopping at the int64 limits.
int64 BwSaturatingAdd(int64 A, int64 B);

// A + B, stopping at the int32 limits: counts and levels kept in 32 bits.
int32 BwSaturatingAdd32(int32 A, int32 B);

// A double as a float figure: NaN as 0, values past 1e30 either way stopping there, so that a figure is never an
// infinity (a cast out of the float range is undefined).
float BwFloatFigure(double X);

// floor(X + 0.5); NaN gives 0 and values past the int64 range stop at its limits.
int64 BwRoundToInt64(double X);
