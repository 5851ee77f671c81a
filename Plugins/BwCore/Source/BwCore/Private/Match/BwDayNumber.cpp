/*
 * Counts whole days by subtracting ticks, rounding down on both sides of the first day.
 */
#include "Match/BwDayNumber.h"

#include "Time/DateTime.h"

namespace BwDayNumberPrivate
{
// Ticks of 100 ns in a day.
constexpr int64 TicksPerDay = 864000000000;
} // namespace BwDayNumberPrivate

int32 BwDayNumberOf(const FDateTime& UtcTime)
{
    const int64 Ticks = UtcTime.GetTicks() - FDateTime(2026, 1, 1).GetTicks();
    // Integer division cuts towards zero, so before the first day the size is rounded up and then
    // negated: one tick before gives -1, and so does exactly one day before.
    const int64 Days = Ticks >= 0 ? Ticks / BwDayNumberPrivate::TicksPerDay
                                  : -((-Ticks + BwDayNumberPrivate::TicksPerDay - 1) / BwDayNumberPrivate::TicksPerDay);
    return static_cast<int32>(Days);
}

int32 BwTodayDayNumber()
{
    return BwDayNumberOf(FDateTime::UtcNow());
}
