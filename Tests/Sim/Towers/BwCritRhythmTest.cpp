/*
 * Checks which events of a tower crit, counted from 1. A crit falls on the first whole count at or
 * past each multiple of interval over rate, and a tower without the Crit trait gets none. The
 * tests build a spec and stats by hand, so no board or simulation runs.
 */
#include "Sim/Towers/BwCritRhythm.h"

#include "BwSimTestBoard.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"

#include <gtest/gtest.h>

TEST(BwCritRhythm, CritsComeEveryIntervalOverTheRate)
{
    struct FCase
    {
        const char* Name;
        int32 Interval;
        float Rate;
        // Which of the events 1 to 8 crit.
        bool Crits[8];
    };
    // The last row has a period of 5 / 2 = 2.5, so its multiples 2.5, 5 and 7.5 give crits at
    // events 3, 5 and 8.
    const FCase Cases[] = {
        {"every 4th", 4, 1.0f, {false, false, false, true, false, false, false, true}},
        {"twice the rate: every 2nd", 4, 2.0f, {false, true, false, true, false, true, false, true}},
        {"a rate of 0.0001 or less counts as none", 4, 0.0001f, {false, false, false, true, false, false, false, true}},
        {"a fractional period spreads them", 5, 2.0f, {false, false, true, false, true, false, false, true}},
    };
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
    for (const FCase& Case : Cases)
    {
        FBwTowerStats Stats;
        Stats.CritInterval = Case.Interval;
        Stats.CritRate = Case.Rate;
        for (int64 Count = 1; Count <= 8; ++Count)
        {
            EXPECT_EQ(BwIsCritInRhythm(Spec, Stats, Count), Case.Crits[Count - 1]) << Case.Name << ", event " << Count;
        }
    }
}

TEST(BwCritRhythm, OnlyATowerWithCritCrits)
{
    FBwTowerStats Stats;
    // An interval of 1 makes every event due, so the trait alone decides the result.
    Stats.CritInterval = 1;
    Stats.CritRate = 1.0f;
    EXPECT_TRUE(BwIsCritInRhythm(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), Stats, 1));
    EXPECT_FALSE(BwIsCritInRhythm(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), Stats, 1));
}
