/*
 * Turns a fractional count of some unit into a span of ticks, rounded to the nearest tick and held
 * at the int64 limits; not-a-number gives the default span.
 */
#include "Time/Timespan.h"

#include <cmath>

FTimespan FTimespan::FromUnits(double Count, int64 TicksPerUnit)
{
    const double Exact = Count * static_cast<double>(TicksPerUnit);
    if (std::isnan(Exact))
    {
        return FTimespan();
    }
    // 2^63 is the first double past the int64 range.
    constexpr double Limit = 9223372036854775808.0;
    // Must come before the cast, which is undefined for values outside int64.
    if (Exact >= Limit)
    {
        return FTimespan(INT64_MAX);
    }
    if (Exact <= -Limit)
    {
        return FTimespan(INT64_MIN);
    }
    return FTimespan(static_cast<int64>(std::round(Exact)));
}
