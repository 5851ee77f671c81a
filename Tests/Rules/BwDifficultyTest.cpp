/*
 * Pins how difficulties are stored, written as text and worked out from skill points. The text
 * form is the shared yardstick: ValuesOf turns a whole difficulty into one string and MakePreset
 * reads one back, so many expectations are short lists in which a value of 1 is left out. Tests of
 * the built-in data come first; the skill point tests then check exact, interpolated and
 * extrapolated results.
 */
#include "Rules/BwDifficulty.h"

#include "BwReflectedFieldText.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

namespace
{
const FBwFieldText BwNeutralDifficulty[] = {
    {"EnemyHealth", "1"},   {"HealthGrowth", "1"}, {"EnemySpeed", "1"},   {"EnemyCount", "1"}, {"Armor", "1"},
    {"BossStrength", "1"},  {"BossGrowth", "1"},   {"StartingGold", "1"}, {"KillGold", "1"},   {"WaveBonus", "1"},
    {"StartingLives", "1"}, {"WaveGap", "1"},      {"GroupSize", "1"},
};

// Difficulty has no text here: DefaultsAreNeutral checks it field by field, with
// BwNeutralDifficulty under a prefix.
const FBwFieldText BwDifficultyPresetDefaults[] = {
    {"Name", ""},
    {"Difficulty", nullptr},
    {"SkillPoints", "0"},
};

// GroupSize is missing because Easy leaves it at 1 and the formatter drops such values.
constexpr const char* BwEasyValues =
    "EnemyHealth:0.8,HealthGrowth:0.85,EnemySpeed:0.9,EnemyCount:0.85,Armor:0.75,BossStrength:0.8,"
    "BossGrowth:0.85,StartingGold:1.25,KillGold:1.15,WaveBonus:1.25,StartingLives:1.5,WaveGap:1.3";

// The difficulty as its values text, to compare whole difficulties in one line.
std::string ValuesOf(const FBwDifficulty& Difficulty)
{
    return BwFormatDifficultyValues(Difficulty).ToStdString();
}

// The values go through the parser, so they are clamped to the slider ranges, and an empty text
// leaves the difficulty neutral. A test that needs finer values sets the fields afterwards.
FBwDifficultyPreset MakePreset(const char* Name, const int32 SkillPoints, const char* Values)
{
    FBwDifficultyPreset Preset;
    Preset.Name = Name;
    Preset.SkillPoints = SkillPoints;
    Preset.Difficulty = BwParseDifficultyValues(Values);
    return Preset;
}
} // namespace

TEST(BwDifficulty, DefaultsAreNeutral)
{
    const FBwDifficulty Difficulty;
    BwExpectDefaultsTable(*StaticStruct<FBwDifficulty>(), &Difficulty, BwNeutralDifficulty);
    const FBwDifficultyPreset Preset;
    BwExpectDefaultsTable(*StaticStruct<FBwDifficultyPreset>(), &Preset, BwDifficultyPresetDefaults);
    BwExpectFieldTexts(*StaticStruct<FBwDifficultyPreset>(), &Preset, BwNeutralDifficulty, "Difficulty.");
}

TEST(BwDifficulty, KeysFollowTheFieldsWithTheirRanges)
{
    const TArray<FString> Fields = BwReflectedFieldNames(*StaticStruct<FBwDifficulty>());
    const TArray<FBwDifficultySlider>& Keys = BwDifficultySliders();
    ASSERT_EQ(Keys.size(), Fields.size());
    for (size_t Index = 0; Index < Keys.size(); ++Index)
    {
        EXPECT_EQ(std::string(Keys[Index].Key), Fields[Index].ToStdString());
        FBwDifficulty Probe;
        // 7 differs from the default 1, so a slider whose pointer led to another field would leave
        // the named field reading "1".
        Probe.*Keys[Index].Field = 7.0f;
        EXPECT_EQ(BwReflectedFieldText(*StaticStruct<FBwDifficulty>(), &Probe, Keys[Index].Key), "7");
    }
    EXPECT_EQ(std::string(Keys[1].Label), "Endless health growth");
    EXPECT_EQ(Keys[10].Min, 0.05f);
    EXPECT_EQ(Keys[2].Max, 2.0f);
}

TEST(BwDifficulty, ParsingClampsAndSkipsWhatItDoesNotKnow)
{
    struct FCase
    {
        const char* Text;
        const char* Expected;
    };
    // A value out of range moves to the nearest bound, and keys match in either case. Unknown
    // keys, entries without a colon and empty entries are dropped, and the last of two equal keys
    // wins. An empty expectation means a neutral difficulty.
    const FCase Cases[] = {
        {"EnemyHealth:5", "EnemyHealth:3"},
        {"StartingLives:0", "StartingLives:0.05"},
        {"enemyhealth:2", "EnemyHealth:2"},
        {"Bogus:2,EnemySpeed", ""},
        {"", ""},
        {",,Armor:0.5,,", "Armor:0.5"},
        {"Armor:0.5,Armor:2", "Armor:2"},
        {"Armor:many", "Armor:0"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(ValuesOf(BwParseDifficultyValues(Case.Text)), Case.Expected) << Case.Text;
    }
}

// Each value read otherwise than written is named with the value used; values within range say nothing.
TEST(BwDifficulty, ParsingNamesEachValueThatIsNoNumberOrOutOfRange)
{
    struct FCase
    {
        const char* Text;
        TArray<FString> Problems;
    };
    // An unknown key such as Bogus yields no message, and the space before WaveGap does no harm.
    // 1e308 is too large for a float, yet it counts as a number out of range and ends at 3.
    const FCase Cases[] = {
        {"EnemyHealth:2,Armor:0, WaveGap:0.25", {}},
        {"EnemyHealth:5", {"The difficulty value EnemyHealth:5 is outside 0.25 to 3: 3 is used"}},
        {"StartingGold:-1", {"The difficulty value StartingGold:-1 is outside 0.25 to 3: 0.25 is used"}},
        {"KillGold:0", {"The difficulty value KillGold:0 is outside 0.25 to 3: 0.25 is used"}},
        {"EnemyHealth:1e308", {"The difficulty value EnemyHealth:1e308 is outside 0.25 to 3: 3 is used"}},
        {"Armor:many,Bogus:2", {"The difficulty value Armor:many is not a number: 0 is used"}},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FString> Problems;
        BwParseDifficultyValues(Case.Text, &Problems);
        EXPECT_EQ(Problems, Case.Problems) << Case.Text;
    }
    TArray<FString> Problems;
    BwParseDifficultyValues("StartingGold:nan", &Problems);
    ASSERT_EQ(Problems.size(), 1u);
    EXPECT_TRUE(Problems[0].StartsWith("The difficulty value StartingGold:nan is not a number: ")) << *Problems[0];
}

// Whether a value is written depends on its distance from 1, but the number itself gets three
// significant digits. So 1.0004 is left out, while 1.002 is written and comes out as "1".
TEST(BwDifficulty, FormattingLeavesOutValuesCloseToOne)
{
    EXPECT_EQ(ValuesOf(FBwDifficulty()), "");
    FBwDifficulty Nudged;
    Nudged.EnemyHealth = 1.0004f;
    EXPECT_EQ(ValuesOf(Nudged), "");
    Nudged.EnemyHealth = 1.002f;
    EXPECT_EQ(ValuesOf(Nudged), "EnemyHealth:1");
    Nudged.GroupSize = 0.123456f;
    EXPECT_EQ(ValuesOf(Nudged), "EnemyHealth:1,GroupSize:0.123");
}

TEST(BwDifficulty, AnAddressCarriesTheValuesWithoutColonsAndGivesThemBack)
{
    const struct
    {
        const char* Text;
        const char* InAnAddress;
    } Cases[] = {
        {"", ""},
        {"HealthGrowth:1.11,BossGrowth:1.36", "HealthGrowth~1.11,BossGrowth~1.36"},
        {"EnemyHealth:3,WaveGap:0.25", "EnemyHealth~3,WaveGap~0.25"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwUrlSafeDifficultyText(Case.Text), FString(Case.InAnAddress)) << Case.Text;
        EXPECT_EQ(BwDifficultyTextFromUrl(Case.InAnAddress), FString(Case.Text)) << Case.Text;
        // A text written before addresses carried "~" (a saved game's, a typed one) reads as it is.
        EXPECT_EQ(BwDifficultyTextFromUrl(Case.Text), FString(Case.Text)) << Case.Text;
    }
}

// Points are compared as text so that one string table can hold a whole row. Medium's empty values
// mean that every field is 1.
TEST(BwDifficulty, BuiltInPresetTables)
{
    const TArray<FBwDifficultyPreset> Defaults = BwDefaultDifficultyPresets();
    ASSERT_EQ(Defaults.size(), 3u);
    const char* const DefaultRows[][3] = {
        {"Easy", "0", BwEasyValues}, {"Medium", "25", ""}, {"Hard", "100", "HealthGrowth:1.05,BossGrowth:1.3"}};
    for (size_t Index = 0; Index < Defaults.size(); ++Index)
    {
        EXPECT_EQ(Defaults[Index].Name.ToStdString(), DefaultRows[Index][0]);
        EXPECT_EQ(std::to_string(Defaults[Index].SkillPoints), DefaultRows[Index][1]);
        EXPECT_EQ(ValuesOf(Defaults[Index].Difficulty), DefaultRows[Index][2]);
    }
    EXPECT_EQ(Defaults[0].Difficulty.EnemyHealth, 0.8f);
    EXPECT_EQ(Defaults[0].Difficulty.GroupSize, 1.0f);

    const TArray<FBwDifficultyPreset>& High = BwHighDifficultyPresets();
    ASSERT_EQ(High.size(), 3u);
    const char* const HighRows[][3] = {{"Brutal", "1000", "HealthGrowth:1.4,BossGrowth:1.55"},
                                       {"Nightmare", "2000", "HealthGrowth:1.48,BossGrowth:1.63"},
                                       {"Inferno", "4000", "HealthGrowth:1.55,BossGrowth:1.7"}};
    for (size_t Index = 0; Index < High.size(); ++Index)
    {
        EXPECT_EQ(High[Index].Name.ToStdString(), HighRows[Index][0]);
        EXPECT_EQ(std::to_string(High[Index].SkillPoints), HighRows[Index][1]);
        EXPECT_EQ(ValuesOf(High[Index].Difficulty), HighRows[Index][2]);
    }
    EXPECT_EQ(ValuesOf(BwMakeHighDifficultyPresets()[2].Difficulty), ValuesOf(High[2].Difficulty));
}

TEST(BwDifficulty, HigherPresetsAreMadeOnceForEveryThread)
{
    // Sized up front: each thread writes its own element, so no lock is needed as long as the
    // vector doesn't grow.
    std::vector<const FBwDifficultyPreset*> Seen(8, nullptr);
    std::vector<std::thread> Threads;
    for (size_t Index = 0; Index < Seen.size(); ++Index)
    {
        Threads.emplace_back([&Seen, Index] { Seen[Index] = BwHighDifficultyPresets().data(); });
    }
    for (std::thread& Thread : Threads)
    {
        // Joining comes before Seen is read; destroying a thread that is still joinable would also
        // end the program.
        Thread.join();
    }
    for (const FBwDifficultyPreset* const Pointer : Seen)
    {
        EXPECT_EQ(Pointer, BwHighDifficultyPresets().data());
    }
}

TEST(BwDifficulty, MatchingAndFindingPresets)
{
    const TArray<FBwDifficultyPreset> Presets = BwDefaultDifficultyPresets();
    FBwDifficulty NearlyEasy = Presets[0].Difficulty;
    // The two steps add up: 0.0009 away still matches Easy, 0.0029 away matches no preset.
    NearlyEasy.Armor += 0.0009f;
    EXPECT_TRUE(BwDifficultiesMatch(NearlyEasy, Presets[0].Difficulty));
    EXPECT_EQ(BwFindDifficultyPreset(Presets, NearlyEasy), &Presets[0]);
    NearlyEasy.Armor += 0.002f;
    EXPECT_FALSE(BwDifficultiesMatch(NearlyEasy, Presets[0].Difficulty));
    EXPECT_EQ(BwFindDifficultyPreset(Presets, NearlyEasy), nullptr);
    EXPECT_EQ(BwFindDifficultyPreset(Presets, FBwDifficulty()), &Presets[1]);

    EXPECT_EQ(BwFindPresetByName(Presets, "hard"), &Presets[2]);
    EXPECT_EQ(BwFindPresetByName(Presets, ""), nullptr);
    EXPECT_EQ(BwFindPresetByName(Presets, "Brutal"), nullptr);
}

// Without presets the result is neutral. At or below the lowest preset its values come back as
// they are, not rounded as they are between presets.
TEST(BwDifficultyForSkillPoints, ExactValuesAtAndBelowThePresets)
{
    EXPECT_EQ(ValuesOf(BwDifficultyForSkillPoints({}, 500)), "");

    // Values no text could carry show that these come back unrounded.
    TArray<FBwDifficultyPreset> Presets = {MakePreset("Low", 10, ""), MakePreset("Same", 50, ""),
                                           MakePreset("First", 50, "")};
    Presets[0].Difficulty.EnemyHealth = 0.81234f;
    Presets[1].Difficulty.EnemyHealth = 1.23456f;
    Presets[2].Difficulty.EnemyHealth = 2.5f;
    // The list is sorted by points, so where a preset sits in the rules doesn't matter.
    std::swap(Presets[0], Presets[2]);
    // Low now stands last in the list but has the fewest points, so it answers for 10 and below.
    // The swap also put First ahead of Same, which decides the tie at 50.
    for (const int32 Points : {-5, 0, 10})
    {
        EXPECT_EQ(BwDifficultyForSkillPoints(Presets, Points).EnemyHealth, 0.81234f) << Points;
    }
    // Of two presets with the same points, the one listed first.
    EXPECT_EQ(BwDifficultyForSkillPoints(Presets, 50).EnemyHealth, 2.5f);
}

TEST(BwDifficultyForSkillPoints, BetweenTwoPresetsOnTheLogScale)
{
    // log2(0 + 1) = 0 and log2(3 + 1) = 2: one point lies half-way.
    const TArray<FBwDifficultyPreset> Presets = {MakePreset("Low", 0, "EnemyHealth:1,Armor:0.5"),
                                                 MakePreset("High", 3, "EnemyHealth:1.2345,Armor:2.5")};
    // EnemyHealth half-way from 1 to 1.2345 is 1.11725, rounded to 1.12; Armor is 0.5 + 2 / 2 =
    // 1.5. At exactly 3 points High's own 1.2345 comes back unrounded.
    const FBwDifficulty Half = BwDifficultyForSkillPoints(Presets, 1);
    EXPECT_EQ(Half.EnemyHealth, 1.12f);
    EXPECT_EQ(Half.Armor, 1.5f);
    EXPECT_EQ(Half.GroupSize, 1.0f);
    EXPECT_EQ(BwDifficultyForSkillPoints(Presets, 3).EnemyHealth, 1.2345f);
}

// Past the highest preset, HealthGrowth goes on at its slope between the last two presets.
// BossGrowth climbs by the same amount, not by a slope of its own, and the other fields keep the
// top preset's values.
TEST(BwDifficultyForSkillPoints, AboveTheTopOnlyTheGrowthsClimb)
{
    const TArray<FBwDifficultyPreset> Defaults = BwDefaultDifficultyPresets();
    // Medium to Hard: growth 1 to 1.05 over log2(101) - log2(26); at 2600 points log2 is ~11.35.
    const FBwDifficulty Far = BwDifficultyForSkillPoints(Defaults, 2600);
    // The slope is 0.05 / 1.96, about 0.0255 per doubling. From 100 to 2600 points the axis gains
    // about 4.69, so both growths gain 0.12: 1.05 becomes 1.17 and 1.3 becomes 1.42.
    EXPECT_EQ(Far.HealthGrowth, 1.17f);
    EXPECT_EQ(Far.BossGrowth, 1.42f);
    EXPECT_EQ(Far.EnemyHealth, 1.0f);
    float Last = 0.0f;
    // The points cross each preset and run up to INT_MAX, where adding 1 in an int32 would
    // overflow. Growth may stay level but must not fall.
    for (const int32 Points : {0, 10, 25, 60, 100, 101, 1000, 100000, INT_MAX})
    {
        const float Growth = BwDifficultyForSkillPoints(Defaults, Points).HealthGrowth;
        EXPECT_GE(Growth, Last) << Points;
        Last = Growth;
    }

    // A falling growth between the last two presets is carried on flat.
    const TArray<FBwDifficultyPreset> Falling = {MakePreset("A", 0, "HealthGrowth:1.5"),
                                                 MakePreset("B", 10, "HealthGrowth:1.2,BossGrowth:1.4")};
    // HealthGrowth fell from 1.5 to 1.2, so the slope counts as 0. BossGrowth rose from 1 to 1.4
    // but follows that same slope and stays at 1.4.
    EXPECT_EQ(ValuesOf(BwDifficultyForSkillPoints(Falling, 5000)), "HealthGrowth:1.2,BossGrowth:1.4");

    // A steep climb stops at the growth sliders' upper bound of 2.
    const TArray<FBwDifficultyPreset> Steep = {MakePreset("A", 0, ""), MakePreset("B", 1, "HealthGrowth:1.5")};
    // One step of the axis adds 0.5, and 1000 points lie almost 9 steps above B, so both growths
    // would pass 2. BossGrowth climbs although both presets have it at 1.
    EXPECT_EQ(ValuesOf(BwDifficultyForSkillPoints(Steep, 1000)), "HealthGrowth:2,BossGrowth:2");

    // A single preset has no slope: its values, as the text carries them.
    const TArray<FBwDifficultyPreset> Single = {MakePreset("Only", 5, "Armor:1.5")};
    EXPECT_EQ(ValuesOf(BwDifficultyForSkillPoints(Single, 900)), "Armor:1.5");
}

// Past means strictly above the greatest points in the list: 100 is not past, 101 is. Hard stands
// first, so looking at the last entry alone would compare with 25.
TEST(BwDifficultyForSkillPoints, PastThePresetsIsAboveTheHighestOfThemInAnyOrder)
{
    EXPECT_FALSE(BwSkillPointsPastPresets({}, 500)) << "no presets, nothing is past them";
    const TArray<FBwDifficultyPreset> Presets = {MakePreset("Hard", 100, ""), MakePreset("Easy", 0, ""),
                                                 MakePreset("Medium", 25, "")};
    const struct
    {
        int32 Points;
        bool bPast;
    } Cases[] = {{-3, false}, {25, false}, {100, false}, {101, true}, {10000, true}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwSkillPointsPastPresets(Presets, Case.Points), Case.bPast) << Case.Points;
    }
}

// The axis is log2(points + 1), with negative points counted as 0, so 255 gives log2(256) = 8. The
// added 1 makes zero points land on 0 instead of minus infinity.
TEST(BwDifficultyForSkillPoints, TheAxisStepsOncePerDoubling)
{
    EXPECT_DOUBLE_EQ(BwSkillLevelAxis(0), 0.0);
    EXPECT_DOUBLE_EQ(BwSkillLevelAxis(-7), 0.0);
    EXPECT_DOUBLE_EQ(BwSkillLevelAxis(1), 1.0);
    EXPECT_DOUBLE_EQ(BwSkillLevelAxis(255), 8.0);
}
