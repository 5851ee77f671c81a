/*
 * Keeps integer sums and floating-point conversions inside the range of their result type, with no
 * state between calls.
 */
#include "Rules/BwMoneyRounding.h"

#include "Math/MathUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

int64 BwSaturatingAdd(const int64 A, const int64 B)
{
    int64 Sum = 0;
    if (__builtin_add_overflow(A, B, &Sum))
    {
        // A sum overflows only when both terms have the same sign, so B alone tells which limit
        // was passed: max + 1 stops at max, min + (-1) at min.
        return B > 0 ? std::numeric_limits<int64>::max() : std::numeric_limits<int64>::min();
    }
    return Sum;
}

int32 BwSaturatingAdd32(const int32 A, const int32 B)
{
    int32 Sum = 0;
    if (__builtin_add_overflow(A, B, &Sum))
    {
        return B > 0 ? std::numeric_limits<int32>::max() : std::numeric_limits<int32>::min();
    }
    return Sum;
}

float BwFloatFigure(const double X)
{
    constexpr double FigureLimit = 1e30;
    // NaN is tested first because the clamp's comparisons are false for it and would let it
    // through.
    return std::isnan(X) ? 0.0f : static_cast<float>(std::clamp(X, -FigureLimit, FigureLimit));
}

int64 BwRoundToInt64(const double X)
{
    return FMath::RoundToInt64(X);
}
