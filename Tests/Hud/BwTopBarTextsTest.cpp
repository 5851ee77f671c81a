/*
 * Checks three texts built from game settings: the list of difficulty sliders that were moved, the
 * label of the chosen difficulty, and the reason a prompt is held. Each test runs a table of
 * inputs against whole strings, so the order of the parts is checked along with the words.
 */
#include "Hud/BwTopBarTexts.h"

#include "Rules/BwDifficulty.h"

#include <gtest/gtest.h>

namespace BwTopBarTextsTest
{
// Pointers to members let one table move any slider; a null one leaves the sliders alone and its
// value is not used.
struct FValuesCase
{
    const char* Name;
    float FBwDifficulty::*Field;
    float Value;
    float FBwDifficulty::*Second;
    float SecondValue;
    const char* Expected;
};

TEST(BwTopBarTexts, TheDifficultyValuesNameEachSliderMovedOffOneInTheSlidersOrder)
{
    // Gold per kill is set first but listed second, so the order is the text's own. A value of
    // 1.0009 is left out, while 1.0011 is named even though rounding to three digits prints it as
    // x1.
    const FValuesCase Cases[] = {
        {"as made", nullptr, 1.0f, nullptr, 1.0f, ""},
        {"the twist's two", &FBwDifficulty::KillGold, 0.7f, &FBwDifficulty::BossStrength, 1.3f,
         "Boss strength x1.3, Gold per kill x0.7"},
        {"within a thousandth of 1 is 1", &FBwDifficulty::EnemyHealth, 1.0009f, nullptr, 1.0f, ""},
        {"just past a thousandth", &FBwDifficulty::EnemyHealth, 1.0011f, nullptr, 1.0f, "Enemy health x1"},
        {"three digits", &FBwDifficulty::WaveGap, 1.23456f, nullptr, 1.0f, "Time between waves x1.23"},
        {"a slider at 0", &FBwDifficulty::GroupSize, 0.0f, &FBwDifficulty::Armor, 2.5f,
         "Armour x2.5, Enemy group size x0"},
    };
    for (const FValuesCase& Case : Cases)
    {
        FBwDifficulty Difficulty;
        if (Case.Field)
        {
            Difficulty.*Case.Field = Case.Value;
        }
        if (Case.Second)
        {
            Difficulty.*Case.Second = Case.SecondValue;
        }
        EXPECT_EQ(BwDifficultyValuesText(Difficulty), FString(Case.Expected)) << Case.Name;
    }
}

TEST(BwTopBarTexts, TheDifficultyLabelNamesSkillPointsOnlyForAScaledCustomGame)
{
    // "Custom" is matched in either case and needs a level above 0; other names ignore the level.
    const struct
    {
        const char* Name;
        int32 Level;
        const char* Expected;
    } Cases[] = {
        {"Custom", 1200, "Scaled to 1,200 skill points"},
        {"custom", 1, "Scaled to 1 skill points"},
        {"Custom", 0, "Custom"},
        {"Hard", 1200, "Hard"},
        {"", 5, ""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwDifficultyLabel(Case.Name, Case.Level), FString(Case.Expected)) << Case.Name << " " << Case.Level;
    }
}

TEST(BwTopBarTexts, TheHoldWordsAreTheFirstOfTheirOrderThatIsSet)
{
    // Bit 1 has no words and doesn't hide those of 32. The order isn't simply lowest bit first: 4
    // comes before 2, while 8 comes before 16.
    const struct
    {
        uint8 Holds;
        const char* Expected;
    } Cases[] = {
        {0, ""},
        {1, ""},
        {2, "a vote is on"},
        {2 | 4, "choosing a pact"},
        {8 | 16, "a merge needs an answer"},
        {16 | 32 | 64, "a teammate's question"},
        {64, "waiting to start"},
        {1 | 32, "a menu is open"},
    };
    for (const auto& Case : Cases)
    {
        // Without the cast a uint8 would be printed as a character.
        EXPECT_EQ(BwPromptHoldText(Case.Holds), FString(Case.Expected)) << static_cast<int32>(Case.Holds);
    }
}
} // namespace BwTopBarTextsTest
