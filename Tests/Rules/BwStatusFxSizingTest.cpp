/*
 * Checks the sizing of status effects and plumes and the resist factor of enemy stats, mostly at
 * the ends of each range: floors, ceilings, zero, negative and NaN input. Only the growing share
 * reads its settings from a rules object; the other results follow from the arguments or the stats
 * alone.
 */
#include "Rules/BwStatusFxSizing.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(BwStatusFxSizing, TheLimitGrowsWithTheShareFromAFloorOfSixty)
{
    // Below a full share the limit is 600 times the share with a floor of 60: 0.25 gives 150,
    // while 0.01 would give 6 and is raised.
    const struct
    {
        float Share;
        int32 Limit;
    } Cases[] = {{1.0f, std::numeric_limits<int32>::max()},
                 {3.0f, std::numeric_limits<int32>::max()},
                 {0.1f, 60},
                 {0.5f, 300},
                 {0.01f, 60},
                 {-2.0f, 60},
                 {0.25f, 150}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwStatusVisualLimit(Case.Share), Case.Limit) << Case.Share;
    }
}

TEST(BwStatusFxSizing, AStatusGrowsFromItsStartShareTowardsTheTop)
{
    UBwGameRules* const Rules = NewObject<UBwGameRules>();
    Rules->StatusFxStartShare = 0.6f;
    Rules->StatusFxMaxShare = 1.1f;
    Rules->StatusFxStacksToGrow = 4.0f;
    EXPECT_FLOAT_EQ(Rules->GetStatusFxShare(1), 0.6f);
    EXPECT_FLOAT_EQ(Rules->GetStatusFxShare(0), 0.6f);
    EXPECT_FLOAT_EQ(Rules->GetStatusFxShare(-3), 0.6f);
    // The first stack is the start, so five stacks are four steps, and 4 / 4 gives the exponent of
    // -1.
    EXPECT_NEAR(Rules->GetStatusFxShare(5), 0.6 + 0.5 * (1.0 - std::exp(-1.0)), 1e-6);
    EXPECT_LT(Rules->GetStatusFxShare(1000), 1.1f + 1e-6f);
    // A top below the start is not shrunk towards; the share stays at its start.
    Rules->StatusFxMaxShare = 0.2f;
    EXPECT_FLOAT_EQ(Rules->GetStatusFxShare(9), 0.6f);
}

TEST(BwStatusFxSizing, APlumeScalesWithItsUnitAndAgainstItsTemplate)
{
    EXPECT_FLOAT_EQ(BwPlumeScale(150.0f, 1.0f, 100.0f), 1.5f);
    EXPECT_FLOAT_EQ(BwPlumeScale(150.0f, 1.0f, 300.0f), 0.5f);
    // A template smaller than 100 counts as 100, so 150 / 10 does not become 15.
    EXPECT_FLOAT_EQ(BwPlumeScale(150.0f, 1.0f, 10.0f), 1.5f);
    EXPECT_FLOAT_EQ(BwPlumeScale(200.0f, 0.5f, 100.0f), 2.0f * BwPlumeScale(100.0f, 0.5f, 100.0f));
    EXPECT_FLOAT_EQ(BwPlumeScale(0.0f, 1.0f, 100.0f), 0.01f);
}

TEST(BwEnemyResist, AHitsKindAndShapeDecideWhatItsResistTakesOff)
{
    FBwEnemyStats Stats;
    Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Fire};
    Stats.ResistAmount = 1.5f;
    // 1 - 1.5 would be negative and heal the enemy; the factor stops at 0.01.
    EXPECT_NEAR(Stats.GetResistFactor(EBwDamageKind::Burn, TOptional<EBwTrait>()), 0.01f, 1e-6f);
    EXPECT_FLOAT_EQ(Stats.GetResistFactor(EBwDamageKind::Eat, TOptional<EBwTrait>()), 1.0f);
    EXPECT_FLOAT_EQ(Stats.GetResistFactor(EBwDamageKind::Poison, TOptional<EBwTrait>()), 1.0f);
    Stats.ResistAmount = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(Stats.GetResistFactor(EBwDamageKind::Burn, TOptional<EBwTrait>()), 1.0f);
}
