/*
 * Pins how ApplyModifier changes one stat: slow depth and freeze time close only part of the gap
 * to a cap, while other stats add the amount and then pass through their own rounding and limits.
 */
#include "TowerNumbers/BwStatModifier.h"

#include "Rules/BwTowerStats.h"

#include <gtest/gtest.h>

TEST(BwStatModifier, ANegativeSlowModifierDeepensTowardTheDeepestSlow)
{
    FBwTowerStats Stats;
    Stats.SlowMultiplier = 0.5f;
    ApplyModifier(Stats, EBwStat::SlowMultiplier, -0.1f);
    // Depth 0.65 - 0.15² / (0.15 + 0.1) = 0.56.
    EXPECT_NEAR(Stats.SlowMultiplier, 0.44f, 1e-6f);

    // A depth of 0.7 already lies past the 0.65 cap, so a negative modifier leaves it alone
    // instead of pulling it back.
    Stats.SlowMultiplier = 0.3f;
    ApplyModifier(Stats, EBwStat::SlowMultiplier, -0.1f);
    EXPECT_FLOAT_EQ(Stats.SlowMultiplier, 0.3f);

    Stats.SlowMultiplier = 0.5f;
    ApplyModifier(Stats, EBwStat::SlowMultiplier, 0.2f);
    EXPECT_FLOAT_EQ(Stats.SlowMultiplier, 0.7f);
}

TEST(BwStatModifier, TheFreezeApproachesItsCapAndOtherStatsAdd)
{
    FBwTowerStats Stats;
    Stats.NovaFreezeDuration = 0.5f;
    // The gap to the cap of 0.96 is 0.46; a modifier of 0.1 shrinks it to 0.46² / 0.56 = 0.379, so
    // the freeze ends near 0.582.
    ApplyModifier(Stats, EBwStat::NovaFreezeDuration, 0.1f);
    EXPECT_NEAR(Stats.NovaFreezeDuration, 0.96f - 0.46f * 0.46f / 0.56f, 1e-6f);

    ApplyModifier(Stats, EBwStat::Damage, 2.5f);
    EXPECT_FLOAT_EQ(Stats.Damage, 12.5f);
    // Through the stat's own rounding and limits.
    ApplyModifier(Stats, EBwStat::ChainJumps, 0.6f);
    EXPECT_EQ(Stats.ChainJumps, 5);
    // Adding -5 would make the interval negative; it is held at the lower limit of 0.05 s.
    ApplyModifier(Stats, EBwStat::FireInterval, -5.0f);
    EXPECT_FLOAT_EQ(Stats.FireInterval, 0.05f);
}
