#include "TowerNumbers/BwTowerFigures.h"

#include "Math/Vector2D.h"
#include "Rules/BwTowerStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(BwTowerFigures, ExtraTargetShareSumsTheInverseRoots)
{
    EXPECT_FLOAT_EQ(BwExtraTargetShare(1), 0.0f);
    EXPECT_FLOAT_EQ(BwExtraTargetShare(-4), 0.0f);
    EXPECT_NEAR(BwExtraTargetShare(2), 1.0f / std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(BwExtraTargetShare(4), 1.0f / std::sqrt(2.0f) + 1.0f / std::sqrt(3.0f) + 0.5f, 1e-6f);
    // A huge count stays finite and close to the sum: about 2 sqrt(n) - 2.4604.
    EXPECT_NEAR(BwExtraTargetShare(std::numeric_limits<int32>::max()), 2.0 * std::sqrt(2147483647.0) - 2.4604, 0.05);
}

TEST(BwTowerFigures, SecondsToEatDivideTheHealthByTheChewing)
{
    FBwTowerStats Stats;
    Stats.EatDamagePerSecond = 25.0f;
    EXPECT_FLOAT_EQ(BwSecondsToEat(100.0f, Stats, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(BwSecondsToEat(-5.0f, Stats, 2.0f), 0.0f);
    EXPECT_EQ(BwSecondsToEat(100.0f, Stats, 0.0f), std::numeric_limits<float>::max());
}

TEST(BwTowerFigures, TheSameSpotIsWithinSixUnits)
{
    EXPECT_TRUE(BwIsSameSpot(FVector2D(0.0, 0.0), FVector2D(6.0, 0.0)));
    EXPECT_TRUE(BwIsSameSpot(FVector2D(1.0, 1.0), FVector2D(-2.0, 4.0)));
    EXPECT_FALSE(BwIsSameSpot(FVector2D(0.0, 0.0), FVector2D(4.5, 4.5)));
}
