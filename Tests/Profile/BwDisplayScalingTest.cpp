/*
 * Checks the arithmetic that enlarges small texts for a text scale setting, its inverse, and a cap
 * that bends in gradually. The functions are pure, so each expected value follows from the
 * arguments alone.
 */
#include "Profile/BwDisplayScaling.h"

#include <gtest/gtest.h>

TEST(BwDisplayScalingTest, TextScaleGrowsSmallTextsMostAndLeavesLargeOnesAlone)
{
    struct FCase
    {
        float Scale;
        float TextScale;
        float Expected;
    };
    // At text scale 2 these values double up to scale 1, then rise at half the rate until they
    // meet the plain scale at 3: 1.4 gives 2 + 0.4 * 0.5 = 2.2. A text scale of 5 acts as 2, and
    // 0.5 acts as 1.
    const FCase Cases[] = {
        {1.0f, 1.0f, 1.0f}, {1.4f, 1.0f, 1.4f}, {0.9f, 1.0f, 0.9f}, {1.0f, 2.0f, 2.0f},
        {1.4f, 2.0f, 2.2f}, {0.9f, 2.0f, 1.8f}, {2.0f, 2.0f, 2.5f}, {3.0f, 2.0f, 3.0f},
        {4.0f, 2.0f, 4.0f}, {1.0f, 5.0f, 2.0f}, {1.4f, 0.5f, 1.4f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(BwApplyTextScale(Case.Scale, Case.TextScale), Case.Expected, 1e-5f)
            << Case.Scale << " at " << Case.TextScale;
    }
    EXPECT_NEAR(BwRemoveTextScale(2.2f, 2.0f), 1.4f, 1e-5f);
    EXPECT_NEAR(BwRemoveTextScale(1.8f, 2.0f), 0.9f, 1e-5f);
    EXPECT_EQ(BwRemoveTextScale(1.7f, 1.0f), 1.7f);
}

TEST(BwDisplayScalingTest, RemovingTheTextScaleUndoesApplyingIt)
{
    // Both steps are exact in binary, so the loops do reach their upper ends.
    for (float TextScale = 1.0f; TextScale <= 2.0f; TextScale += 0.125f)
    {
        for (float Scale = 0.25f; Scale <= 4.0f; Scale += 0.0625f)
        {
            EXPECT_NEAR(BwRemoveTextScale(BwApplyTextScale(Scale, TextScale), TextScale), Scale, 1e-5f)
                << Scale << " at " << TextScale;
        }
    }
}

TEST(BwDisplayScalingTest, SoftCapLeavesTheKneeSmoothlyAndNeverPassesTheCap)
{
    EXPECT_EQ(BwSoftKneeCap(3.0f, 4.0f, 5.5f), 3.0f);
    EXPECT_EQ(BwSoftKneeCap(4.0f, 4.0f, 5.5f), 4.0f);
    EXPECT_NEAR(BwSoftKneeCap(4.01f, 4.0f, 5.5f), 4.01f, 0.0001f);
    EXPECT_GT(BwSoftKneeCap(1e9f, 4.0f, 5.5f), 5.49f);
    EXPECT_LE(BwSoftKneeCap(1e9f, 4.0f, 5.5f), 5.5f);
    // A cap at or below the knee leaves no room to bend, and the knee wins.
    EXPECT_EQ(BwSoftKneeCap(20.0f, 4.0f, 4.0f), 4.0f);
    EXPECT_EQ(BwSoftKneeCap(20.0f, 4.0f, 3.0f), 4.0f);
}
