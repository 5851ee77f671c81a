/*
 * Checks the small formulas behind a tower's figures and its picking: the worth of extra targets,
 * the time to eat an enemy, whether two spots are the same and whether a point hits a pick box.
 * The formulas share no state, and the checks lean on their limits, such as counts below 1, a pace
 * of 0 and a box of no size.
 */
#include "TowerNumbers/BwTowerFigures.h"

#include "Math/Vector2D.h"
#include "Rules/BwTowerStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(BwTowerFigures, ExtraTargetShareSumsTheInverseRoots)
{
    // Target n after the first adds 1 / sqrt(n), so four targets give 0.707 + 0.577 + 0.5 = 1.784.
    // A count of 1 or less has no extra target and gives 0.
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
    // 100 health / (25 a second x a pace of 2) = 2 s. Negative health takes no time, and a pace of
    // 0 gives the largest float instead of a division by 0.
    EXPECT_FLOAT_EQ(BwSecondsToEat(100.0f, Stats, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(BwSecondsToEat(-5.0f, Stats, 2.0f), 0.0f);
    EXPECT_EQ(BwSecondsToEat(100.0f, Stats, 0.0f), std::numeric_limits<float>::max());
}

TEST(BwTowerFigures, TheSameSpotIsWithinSixUnits)
{
    // The straight distance counts, not each axis: exactly 6 still passes, (3, 3) is 4.24 away,
    // but (4.5, 4.5) is 6.36 away and fails.
    EXPECT_TRUE(BwIsSameSpot(FVector2D(0.0, 0.0), FVector2D(6.0, 0.0)));
    EXPECT_TRUE(BwIsSameSpot(FVector2D(1.0, 1.0), FVector2D(-2.0, 4.0)));
    EXPECT_FALSE(BwIsSameSpot(FVector2D(0.0, 0.0), FVector2D(4.5, 4.5)));
}

TEST(BwTowerFigures, APickBoxIsTheEllipseInItsBoxWidenedByTheMargin)
{
    // B is a tower's box from (100, 100) to (200, 300); Z a box of no size at (10, 10).
    const FVector2D BMin(100.0, 100.0);
    const FVector2D BMax(200.0, 300.0);
    const FVector2D Z(10.0, 10.0);
    // The numbers in the names are (dx / half width)² + (dy / half height)², which is inside up to
    // 1: (104, 104) gives (46 / 50)² + (96 / 100)² = 1.768. The margin widens both halves: with 8,
    // x = 95 gives (55 / 58)² and passes, x = 91 gives (59 / 58)² and doesn't. A box of no size
    // has halves of 0, so it needs an answer that doesn't divide by them.
    const struct
    {
        const char* Name;
        FVector2D Point;
        FVector2D Min;
        FVector2D Max;
        float Margin;
        bool bInside;
    } Cases[] = {
        {"the middle", {150.0, 200.0}, BMin, BMax, 0.0f, true},
        {"near an edge by its middle (0.9216)", {102.0, 200.0}, BMin, BMax, 0.0f, true},
        {"on the edge's middle (exactly 1)", {100.0, 200.0}, BMin, BMax, 0.0f, true},
        {"a corner is empty air (1.768)", {104.0, 104.0}, BMin, BMax, 0.0f, false},
        {"outside the box", {250.0, 200.0}, BMin, BMax, 0.0f, false},
        {"the margin finds a point just outside", {95.0, 200.0}, BMin, BMax, 8.0f, true},
        {"past the margin", {91.0, 200.0}, BMin, BMax, 8.0f, false},
        {"a box of no size holds its own point", Z, Z, Z, 0.0f, true},
        {"but not a point beside it", {12.0, 10.0}, Z, Z, 0.0f, false},
        {"its margin finds one", {12.0, 10.0}, Z, Z, 4.0f, true},
        {"not one far off", {60.0, 10.0}, Z, Z, 4.0f, false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwPointInPickBox(Case.Point, Case.Min, Case.Max, Case.Margin), Case.bInside) << Case.Name;
    }
}
