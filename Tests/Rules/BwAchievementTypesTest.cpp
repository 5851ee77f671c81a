/*
 * Pins the defaults of an achievement and the share of its goal that GetProgressShare reports,
 * with a table of kinds, amounts and progress values that covers both ends of the range, adjusted
 * goals and progress that is no number.
 */
#include "Rules/BwAchievementTypes.h"

#include "BwDefaultsTable.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BwAchievementTypes, DefaultsAreTheDataModels)
{
    const FBwAchievement Achievement;
    BwExpectDefaults(*FBwAchievement::StaticStruct(), &Achievement,
                     {
                         {"Id", "None"},
                         {"DisplayName", ""},
                         {"Description", ""},
                         {"bHard", "false"},
                         {"Kind", "WinQuick"},
                         {"Amount", "0"},
                     });
}

TEST(BwAchievementTypes, ProgressShareIsTheGoalsShareFromZeroToOne)
{
    struct FCase
    {
        EBwAchievementKind Kind;
        float Amount;
        float Progress;
        float Expected;
    };
    // Comparisons with NaN are false, so where a clamp puts it depends on how the clamp is
    // written; the table pins it to 1, the same as infinity.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    // The share is progress over goal, held between 0 and 1: 2.5 of 10 gives 0.25, 25 of 10 is cut
    // to 1 and -3 is raised to 0.
    const FCase Cases[] = {
        {EBwAchievementKind::BuildTowers, 10.0f, 25.0f, 1.0f},
        {EBwAchievementKind::BuildTowers, 10.0f, 2.5f, 0.25f},
        {EBwAchievementKind::BuildTowers, 10.0f, -3.0f, 0.0f},
        {EBwAchievementKind::BuildTowers, 10.0f, NaN, 1.0f},
        {EBwAchievementKind::BuildTowers, 10.0f, Inf, 1.0f},
        // A goal below 1 counts as 1; a wave goal rounds halves up (12.5 to 13).
        {EBwAchievementKind::DefeatBoss, 0.0f, 0.5f, 0.5f},
        {EBwAchievementKind::ReachWave, 12.5f, 6.5f, 0.5f},
        {EBwAchievementKind::TowerDamage, 400.0f, 100.0f, 0.25f},
        // A kind without progress has goal 1.
        {EBwAchievementKind::WinQuick, 10.0f, 0.5f, 0.5f},
    };
    for (const FCase& Case : Cases)
    {
        FBwAchievement Achievement;
        Achievement.Kind = Case.Kind;
        Achievement.Amount = Case.Amount;
        EXPECT_FLOAT_EQ(Achievement.GetProgressShare(Case.Progress), Case.Expected)
            << static_cast<int32>(Case.Kind) << " at " << Case.Progress;
    }
}
