/*
 * Checks the conversions between stored settings and the choices a player sees. A speed cap goes
 * from value to index, from index to value, to its label and to its hint, while volumes and sizes
 * share one nearest-step search. The functions are called directly, with no screen.
 */
#include "MenuScreens/BwSettingsChoices.h"

#include <gtest/gtest.h>

namespace
{
struct FCapCase
{
    float Cap;
    int32 Index;
};

TEST(BwSettingsChoices, SpeedCapIndexTakesTheNearestStepTiesToTheLower)
{
    // The steps are 0.1, 0.2, 0.5 and 1 to 9, at indices 0 to 11, and 12 is "All". Zero, negative
    // caps and caps from 10 up count as "All", while 9.9 still goes to 9. 0.36 is 0.16 from 0.2
    // but 0.14 from 0.5, so it takes index 2; 2.5 is a tie and takes 2x, index 4.
    const FCapCase Cases[] = {
        {0.0f, 12}, {-1.0f, 12}, {10.0f, 12}, {50.0f, 12}, {0.1f, 0},  {0.14f, 0}, {0.16f, 1},
        {2.5f, 4},  {0.36f, 2},  {1.0f, 3},   {1.5f, 3},   {1.51f, 4}, {9.0f, 11}, {9.9f, 11},
    };
    for (const FCapCase& Case : Cases)
    {
        EXPECT_EQ(BwSpeedCapIndex(Case.Cap), Case.Index) << "cap " << Case.Cap;
    }
}

TEST(BwSettingsChoices, SpeedCapForIndexStoresTheStepAndZeroForAll)
{
    EXPECT_FLOAT_EQ(BwSpeedCapForIndex(-3), 0.1f);
    EXPECT_FLOAT_EQ(BwSpeedCapForIndex(0), 0.1f);
    EXPECT_FLOAT_EQ(BwSpeedCapForIndex(3), 1.0f);
    EXPECT_FLOAT_EQ(BwSpeedCapForIndex(11), 9.0f);
    EXPECT_FLOAT_EQ(BwSpeedCapForIndex(12), 0.0f);
    EXPECT_FLOAT_EQ(BwSpeedCapForIndex(40), 0.0f);
}

TEST(BwSettingsChoices, SpeedCapChoicesReadAsTheStepsThenAll)
{
    // The entry already there shows that the choices are appended: 1 + 13 makes 14.
    TArray<FText> Texts = {FText::FromString("before")};
    BwSpeedCapChoiceTexts(Texts);
    ASSERT_EQ(Texts.size(), 14u);
    const char* const Expected[] = {"before", "0.1x", "0.2x", "0.5x", "1x", "2x", "3x",
                                    "4x",     "5x",   "6x",   "7x",   "8x", "9x", "All"};
    for (size_t Index = 0; Index < Texts.size(); ++Index)
    {
        EXPECT_STREQ(*Texts[Index].ToString(), Expected[Index]);
    }
}

TEST(BwSettingsChoices, SpeedCapHintsNameTheShareAtOneAndTenTimes)
{
    const FText Sounds = FText::FromString("sounds");
    const FText Effects = FText::FromString("effects");
    // The share played is the cap divided by the speed, at most 1: a cap of 0.2 gives 20% at 1x
    // and 2% at 10x, and 9 gives 90% at 10x. Caps below 1 take the first wording, as they thin out
    // even at 1x.
    const struct
    {
        float Cap;
        const FText& Noun;
        const char* Hint;
    } Cases[] = {
        {0.0f, Sounds, "Every one of the sounds plays at any speed."},
        {0.2f, Sounds, "They thin out at every speed: at 1x, 20% of the sounds play; at 10x, 2%."},
        {0.5f, Effects, "They thin out at every speed: at 1x, 50% of the effects play; at 10x, 5%."},
        {1.0f, Effects, "Past 1x speed they thin out: at 10x, 10% of the effects play."},
        {9.0f, Sounds, "Past 9x speed they thin out: at 10x, 90% of the sounds play."},
        // A cap read from an edited file: the share stops at 100 %.
        {50.0f, Sounds, "Past 50x speed they thin out: at 10x, 100% of the sounds play."},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_STREQ(*BwSpeedCapHint(Case.Cap, Case.Noun).ToString(), Case.Hint) << "cap " << Case.Cap;
    }
}

TEST(BwSettingsChoices, VolumesAndSizesShowTheNearestStepTiesToTheLower)
{
    // The ties are exact in binary, so rounding can't decide them: 0.625 is halfway between 0.5
    // and 0.75 and takes index 2, and 0.63 takes index 3.
    const struct
    {
        float Value;
        std::span<const float> Steps;
        int32 Index;
    } Cases[] = {
        {0.6f, BwVolumeSteps(), 2},         {0.625f, BwVolumeSteps(), 2},        {0.63f, BwVolumeSteps(), 3},
        {0.0f, BwVolumeSteps(), 0},         {0.125f, BwVolumeSteps(), 0},        {1.0f, BwVolumeSteps(), 4},
        {0.75f, BwInterfaceSizeSteps(), 0}, {1.125f, BwInterfaceSizeSteps(), 1}, {1.5f, BwInterfaceSizeSteps(), 3},
        {1.6f, BwTextSizeSteps(), 2},       {1.625f, BwTextSizeSteps(), 2},      {2.0f, BwTextSizeSteps(), 4},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwNearestStep(Case.Value, Case.Steps), Case.Index) << "value " << Case.Value;
    }
    // An index outside the steps is held to the first or last one.
    EXPECT_FLOAT_EQ(BwStepValue(BwVolumeSteps(), -1), 0.0f);
    EXPECT_FLOAT_EQ(BwStepValue(BwVolumeSteps(), 9), 1.0f);
    EXPECT_FLOAT_EQ(BwStepValue(BwInterfaceSizeSteps(), 3), 1.5f);
}
} // namespace
