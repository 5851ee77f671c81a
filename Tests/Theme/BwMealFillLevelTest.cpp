/*
 * Checks the meal fill level against a table that runs from negative counts to the largest int32.
 */
#include "Theme/BwMealFillLevel.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BwMealFillLevelTest, FillsHalfItsWayEveryFiftyMealsInTwentySteps)
{
    // Each fifty meals halve what is left of 20: 10 at 50, 15 at 100, 17.5 cut to 17 at 150.
    // Negative counts give 0.
    const std::pair<int32, int32> Cases[] = {
        {-5, 0},   {0, 0},    {1, 0},    {3, 0},    {4, 1},     {50, 10},
        {100, 15}, {150, 17}, {216, 18}, {217, 19}, {5000, 20}, {std::numeric_limits<int32>::max(), 20},
    };
    for (const auto& [Meals, Level] : Cases)
    {
        EXPECT_EQ(BwMealFillLevel(Meals), Level) << Meals;
    }
}
