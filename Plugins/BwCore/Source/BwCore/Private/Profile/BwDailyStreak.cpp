/*
 * Compares whole day numbers, widened to 64 bits so adding one to LastDay can't overflow.
 */
#include "Profile/BwDailyStreak.h"

int32 BwNextDailyStreak(const int32 LastDay, const int32 Streak, const int32 Today)
{
    if (Streak > 0 && LastDay >= Today)
    {
        return Streak;
    }
    if (Streak > 0 && static_cast<int64>(Today) == static_cast<int64>(LastDay) + 1)
    {
        return Streak + 1;
    }
    return 1;
}
