#include "AI/BwMergeGain.h"

#include "Rules/BwAITypes.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BwMergeGainTest, TheJudgesVerdicts)
{
    FBwAIPersonality Personality;
    Personality.AcceptGain = 0.1f;
    struct FCase
    {
        float Gain, Weighted, Plan;
        uint8 Verdict;
    };
    const FCase Cases[] = {
        // No plan: too weak, not to its taste, yes.
        {0.05f, 0.5f, -1.0f, 2},
        {0.3f, 0.05f, -1.0f, 3},
        {0.3f, 0.2f, -1.0f, 0},
        // A plan worth 0.4: kept for a smaller gain, given up for a larger one, kept when equal.
        {0.3f, 0.2f, 0.4f, 4},
        {0.5f, 0.2f, 0.4f, 1},
        {0.4f, 0.2f, 0.4f, 4},
        {0.5f, 0.05f, 0.4f, 4},
        // Not a number is too weak, whatever else holds.
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, -1.0f, 2},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Personality.JudgeMergeOffer(Case.Gain, Case.Weighted, Case.Plan), Case.Verdict)
            << Case.Gain << ", " << Case.Weighted << " against " << Case.Plan;
    }
}

TEST(BwMergeGainTest, GainsOverTheParts)
{
    FBwAIPersonality Personality;
    const FBwMeasureMix Needs = {1.0f, 1.0f, 1.0f, 1.0f};
    // A tower of 30 from two of 10 gains 0.5; with even tastes and needs the weighted gain is the same.
    const FBwMeasureGain Half = BwMeasureGain(Personality, Needs, {30.0f, 0.0f, 0.0f, 0.0f},
                                              {{10.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(Half.Gain, 0.5f);
    EXPECT_FLOAT_EQ(Half.WeightedGain, 0.5f);
    // Weighted by a taste for crowds only: all crowd before, none after.
    Personality.Damage = 0.0f;
    const FBwMeasureGain Lost =
        BwMeasureGain(Personality, Needs, {30.0f, 0.0f, 0.0f, 0.0f}, {{0.0f, 10.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(Lost.Gain, 2.0f);
    EXPECT_FLOAT_EQ(Lost.WeightedGain, -1.0f);
    // Over nothing: 1 when there is something new, else 0.
    EXPECT_FLOAT_EQ(BwMeasureGain(Personality, Needs, {0.0f, 1.0f, 0.0f, 0.0f}, {}).Gain, 1.0f);
    EXPECT_FLOAT_EQ(BwMeasureGain(Personality, Needs, {}, {}).Gain, 0.0f);
}

TEST(BwMergeGainTest, GainsInWords)
{
    EXPECT_EQ(BwGainWords(0.004f), "no better");
    EXPECT_EQ(BwGainWords(0.126f), "13% better");
    EXPECT_EQ(BwGainWords(-0.2f), "20% worse");
    EXPECT_EQ(BwGainWords(1.0f), "100% better");
}
