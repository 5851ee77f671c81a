/*
 * Checks how difficulties are scored, ranked and turned into skill points. A preset is judged by
 * its name, through its place in the order or its points. Custom has no place, so its values count
 * instead, through the score multiplier or by matching a preset. New rules start with Easy, Medium
 * and Hard, and the higher presets come from a built-in list that follows them.
 */
#include "Rules/BwGameRules.h"

#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwGameRulesDifficultyTestPrivate
{
TStrongObjectPtr<UBwGameRules> MakeStandardRules()
{
    return TStrongObjectPtr<UBwGameRules>(NewObject<UBwGameRules>());
}

// Name must be one of the default presets, because the search result is dereferenced directly. The
// values come back as a copy.
FBwDifficulty PresetValues(const char* Name)
{
    return BwFindPresetByName(BwDefaultDifficultyPresets(), Name)->Difficulty;
}
} // namespace BwGameRulesDifficultyTestPrivate

TEST(BwGameRulesDifficulty, ScoreMultiplierFloorsValuesAndStaysWithinItsRange)
{
    using namespace BwGameRulesDifficultyTestPrivate;
    FBwDifficulty HealthOnly;
    for (const FBwDifficultySlider& Key : BwDifficultySliders())
    {
        // Key.Field is a pointer to member. A weight of 0 turns a field's factor into 1, which
        // leaves health as the one field that counts.
        HealthOnly.*Key.Field = 0.0f;
    }
    HealthOnly.EnemyHealth = 1.0f;
    struct FCase
    {
        float Health;
        float Weight;
        float Expected;
    };
    const FCase Cases[] = {
        {2.0f, 1.0f, 2.0f},  {0.1f, 1.0f, 0.25f}, {0.1f, -1.0f, 4.0f}, {3.0f, 3.0f, 10.0f},
        {0.25f, 2.0f, 0.1f}, {4.0f, 0.5f, 2.0f},  {3.0f, 0.0f, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        FBwDifficulty Values;
        Values.EnemyHealth = Case.Health;
        FBwDifficulty Weights = HealthOnly;
        Weights.EnemyHealth = Case.Weight;
        EXPECT_FLOAT_EQ(BwDifficultyScoreMultiplier(Values, Weights), Case.Expected)
            << Case.Health << " ^ " << Case.Weight;
    }
    // Two fields multiply: 4^0.5 x 0.5^-1.
    FBwDifficulty Values;
    Values.EnemyHealth = 4.0f;
    Values.KillGold = 0.5f;
    FBwDifficulty Weights = HealthOnly;
    Weights.EnemyHealth = 0.5f;
    Weights.KillGold = -1.0f;
    EXPECT_FLOAT_EQ(BwDifficultyScoreMultiplier(Values, Weights), 4.0f);
    EXPECT_FLOAT_EQ(BwDifficultyScoreMultiplier(FBwDifficulty(), BwDefaultDifficultyScoreWeights()), 1.0f);
}

// The place is the index in the rules' own list and then runs on through the higher presets, with
// letter case ignored. ComparePresets is true when the first place is not below the second; an
// unknown name on either side gives false.
TEST(BwGameRulesDifficulty, PresetOrderRunsThroughTheRulesThenTheHigherPresets)
{
    using namespace BwGameRulesDifficultyTestPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules = MakeStandardRules();
    const std::pair<const char*, int32> Places[] = {
        {"Easy", 0},    {"Medium", 1},  {"hard", 2},        {"Brutal", 3}, {"NIGHTMARE", 4},
        {"Inferno", 5}, {"Custom", -1}, {"ThemeTwist", -1}, {"", -1},
    };
    for (const auto& [Name, Place] : Places)
    {
        EXPECT_EQ(Rules->GetPresetOrder(Name), Place) << Name;
    }
    EXPECT_TRUE(Rules->ComparePresets("Hard", "Medium"));
    EXPECT_TRUE(Rules->ComparePresets("Hard", "Hard"));
    EXPECT_FALSE(Rules->ComparePresets("Medium", "Hard"));
    EXPECT_FALSE(Rules->ComparePresets("Bogus", "Easy"));
    EXPECT_FALSE(Rules->ComparePresets("Inferno", "Bogus"));

    // The rules' own preset of a higher preset's name takes its place, and the higher one is no longer found.
    FBwDifficultyPreset Own;
    Own.Name = "Brutal";
    // Inserting at the front shifts the others by one: Easy to 1 and Medium to 2.
    Rules->DifficultyPresets.insert(Rules->DifficultyPresets.begin(), Own);
    EXPECT_EQ(Rules->GetPresetOrder("Brutal"), 0);
    EXPECT_EQ(Rules->FindRetiredPreset("Brutal"), nullptr);
    ASSERT_NE(Rules->FindRetiredPreset("nightmare"), nullptr);
    EXPECT_EQ(Rules->FindRetiredPreset("nightmare")->Name, "Nightmare");
    EXPECT_EQ(Rules->FindRetiredPreset("Easy"), nullptr);
    EXPECT_EQ(BwIndexOfPresetByName(Rules->DifficultyPresets, "MEDIUM"), 2);
    EXPECT_EQ(BwIndexOfPresetByName(Rules->DifficultyPresets, "Inferno"), -1);
}

// Two known names are compared by place and the values are ignored, so Easy with doubled health
// still ranks below Medium. Custom is compared by score multiplier, where equal is enough: doubled
// health scores about 1.41 against about 1.08 for Hard. An unknown preset to compare with gives
// false.
TEST(BwGameRulesDifficulty, AtLeastComparesPlacesOrElseScoreMultipliers)
{
    using namespace BwGameRulesDifficultyTestPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules = MakeStandardRules();
    struct FCase
    {
        const char* Name;
        FBwDifficulty Values;
        const char* Other;
        bool bExpected;
    };
    FBwDifficulty Harder;
    Harder.EnemyHealth = 2.0f;
    const FCase Cases[] = {
        {"Hard", FBwDifficulty(), "Medium", true},
        {"Easy", Harder, "Medium", false},
        {"Inferno", FBwDifficulty(), "Brutal", true},
        {"Custom", PresetValues("Hard"), "Hard", true},
        {"Custom", Harder, "Hard", true},
        {"Custom", PresetValues("Easy"), "Medium", false},
        {"Hard", FBwDifficulty(), "Bogus", false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Rules->IsDifficultyAtLeast(Case.Name, Case.Values, Case.Other), Case.bExpected)
            << Case.Name << " against " << Case.Other;
    }
}

// A preset name gives its own points whatever the values and level. Custom values that equal a
// preset of the rules take its points, so Easy's give 0 even at level 700; others give the level,
// held between 0 and 10000. An unknown or empty name gives 0.
TEST(BwGameRulesDifficulty, SkillPointsOfPresetsCustomValuesAndOtherNames)
{
    using namespace BwGameRulesDifficultyTestPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules = MakeStandardRules();
    FBwDifficulty Other;
    Other.Armor = 2.0f;
    struct FCase
    {
        const char* Name;
        FBwDifficulty Values;
        int32 SkillLevel;
        int32 Expected;
    };
    const FCase Cases[] = {
        {"Hard", FBwDifficulty(), 0, 100},
        {"medium", Other, 500, 25},
        {"Inferno", FBwDifficulty(), 0, 4000},
        {"Custom", PresetValues("Easy"), 700, 0},
        {"custom", PresetValues("Hard"), 0, 100},
        {"Custom", Other, 20000, 10000},
        {"Custom", Other, 40, 40},
        {"Custom", Other, -3, 0},
        {"Unknown", FBwDifficulty(), 900, 0},
        {"", FBwDifficulty(), 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Rules->GetDifficultySkillPoints(Case.Name, Case.Values, Case.SkillLevel), Case.Expected)
            << Case.Name << " at " << Case.SkillLevel;
    }
    // Custom values never pass for one of the higher presets.
    const FBwDifficulty Brutal = BwFindPresetByName(BwHighDifficultyPresets(), "Brutal")->Difficulty;
    EXPECT_EQ(Rules->GetDifficultySkillPoints("Custom", Brutal, 12), 12);
}
