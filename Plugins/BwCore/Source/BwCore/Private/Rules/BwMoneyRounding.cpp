#include "Rules/BwMoneyRounding.h"

#include <cmath>
#include <limits>

int64 BwSaturatingAdd(const int64 A, const int64 B)
{
    int64 Sum = 0;
    if (__builtin_add_overflow(A, B, &Sum))
    {
        return B > 0 ? std::numeric_limits<int64>::max() : std::numeric_limits<int64>::min();
    }
    return Sum;
}

int64 BwRoundToInt64(const double X)
{
    if (std::isnan(X))
    {
        return 0;
    }
    // 2^63 is exactly representable; anything from there on cannot be converted without overflow.
    constexpr double Limit = 9223372036854775808.0;
    if (X >= Limit)
    {
        return std::numeric_limits<int64>::max();
    }
    if (X <= -Limit)
    {
        return std::numeric_limits<int64>::min();
    }
    const double Rounded = std::floor(X + 0.5);
    if (Rounded >= Limit)
    {
        return std::numeric_limits<int64>::max();
    }
    return static_cast<int64>(Rounded);
}
