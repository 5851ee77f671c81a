#include "TowerNumbers/BwSoftCaps.h"

#include <gtest/gtest.h>

TEST(BwSoftCaps, SoftScaleApproachesTheCapAndScalesDownInFull)
{
    struct FCase
    {
        float Value;
        float Scale;
        float Cap;
        float Expected;
    };
    const FCase Cases[] = {
        // 0.6 - 0.1² / (0.1 + 1 × 0.5)
        {0.5f, 2.0f, 0.6f, 0.6f - 0.01f / 0.6f},
        {0.5f, 0.5f, 0.6f, 0.25f},
        {0.5f, 1.0f, 0.6f, 0.5f},
        // At or over the cap a scale up keeps the value.
        {0.7f, 3.0f, 0.6f, 0.7f},
        {0.6f, 3.0f, 0.6f, 0.6f},
        {0.0f, 5.0f, 0.65f, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(BwSoftScale(Case.Value, Case.Scale, Case.Cap), Case.Expected, 1e-6f)
            << Case.Value << " x " << Case.Scale << " cap " << Case.Cap;
    }
    // v × s to first order near s = 1, and never past the cap however large the scale.
    EXPECT_NEAR(BwSoftScale(0.1f, 1.001f, 0.96f), 0.1001f, 1e-6f);
    EXPECT_LT(BwSoftScale(0.5f, 1e6f, 0.65f), 0.65f);
}

TEST(BwSoftCaps, SoftAddApproachesTheCapAndSubtractsInFull)
{
    EXPECT_NEAR(BwSoftAdd(0.5f, 0.1f, 0.96f), 0.96f - 0.46f * 0.46f / 0.56f, 1e-6f);
    EXPECT_FLOAT_EQ(BwSoftAdd(0.5f, -0.2f, 0.96f), 0.3f);
    EXPECT_FLOAT_EQ(BwSoftAdd(1.2f, 0.5f, 0.96f), 1.2f);
    EXPECT_FLOAT_EQ(BwSoftAdd(1.2f, -0.5f, 0.96f), 0.7f);
    EXPECT_LT(BwSoftAdd(4.0f, 100.0f, 16.0f), 16.0f);
}
