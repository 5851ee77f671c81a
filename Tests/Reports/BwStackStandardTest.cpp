#include "BwReportGolden.h"
#include "Reports/BwBalanceMeasures.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// Marksman, Frost and Blaze: the rows they lead, a row whose extra kind the fixture lacks (0 in every column),
// the rows led by a missing kind (no line, an empty table row) and the single kinds merged 1 to 32 times, over an
// endless match's waves (a quick game's end at wave 10, and the waves past it read as plain damage a second).
TEST(BwStackStandard, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("StackStandard", &FBwReportContext::StackStandard, "", "StackStandard.txt", &KeepFourKinds,
                      "?Seed=42?Mode=Endless");
}

// The stack switches bend the report's copy of the rules; a trial switch given after them is the one in force,
// and the header says so. Afterwards the copy holds its old numbers.
TEST(BwStackStandard, TheTrialSwitchOverridesTheStacksAndBothArePutBack)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFourKinds;
    SetUp.CommandLine = "-BwStackHealthGrowth=0.3 -BwTryHealthGrowth=0.25 -BwStackCostGrowth=1.2 -BwStackSkillPoints=0";
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    const float Growth = Context.GetRules()->Endless.HealthGrowth;
    const float Cost = Context.GetRules()->Levels.CostGrowth;
    const float HealthGrowth = Context.Difficulty.HealthGrowth;
    EXPECT_TRUE(Context.StackStandard());
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, FString::Printf("0 skill points; endless health +%.0f%%", 25.0f * HealthGrowth)),
        1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "levels x1.20 cost"), 1);
    EXPECT_EQ(Context.GetRules()->Endless.HealthGrowth, Growth);
    EXPECT_EQ(Context.GetRules()->Levels.CostGrowth, Cost);
}

// Rules without any kind the stacks are made of measure nothing: the report says so and fails.
TEST(BwStackStandard, NoKindToStackMeasuresNothing)
{
    ExpectNothingMeasured("StackStandard", &FBwReportContext::StackStandard);
}

// A stack for a budget: the gold pays for the towers first, then levels one at a time up to level 400.
TEST(BwStackStandard, TheBudgetBuysTheStackThenItsLevels)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFourKinds;
    FBwMatchTestWorld Match(SetUp);
    FBwReportContext Context(*Match.GameMode);
    const UBwGameRules* const Rules = Context.GetRules();
    FBwStackStandard Standard;
    Standard.Rules = Rules;
    Standard.Mix = {{0.0f, 0.2f, 1.0f}};
    Standard.Measure.Rules = Rules;
    Standard.Shown.Rules = Rules;
    const int32 Marksman = BwFindTowerIndexByName(*Rules, "marksman");
    ASSERT_GE(Marksman, 0);
    const FBwTowerSpec& Spec = Rules->Towers[Marksman]->Spec;
    const double Cost = static_cast<double>(Spec.Cost);
    const double FirstLevel = static_cast<double>(Spec.GetLevelCost(1, Rules));
    struct FCase
    {
        const char* Name;
        int32 Count;
        TArray<FString> Extras;
        double Gold;
        bool bMeasured;
        const char* Line;
    };
    const FCase Cases[] = {
        {"short of the tower", 1, {}, Cost - 1.0, false, ""},
        {"the tower, not its first level", 1, {}, Cost + FirstLevel - 1.0, true, "1 merged, \"Marksman\" at level 1:"},
        {"the tower and its first level", 1, {}, Cost + FirstLevel, true, "1 merged, \"Marksman\" at level 2:"},
        {"gold past every level", 1, {}, 1e300, true, "at level 400:"},
        {"a kind the rules lack", 1, {"Railgun"}, 1e9, false, ""},
        {"two merged, short of both", 2, {}, 2.0 * Cost - 1.0, false, ""},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FBwComboMeasure Measured = Standard.MeasureCombo(Marksman, Case.Count, Case.Extras, Case.Gold);
        EXPECT_EQ(Measured.Dps > 0.0, Case.bMeasured);
        EXPECT_TRUE(std::isfinite(Measured.Dps));
        if (Case.bMeasured)
        {
            EXPECT_TRUE(Measured.Line.Contains(Case.Line)) << *Measured.Line;
        }
        else
        {
            EXPECT_TRUE(Measured.Line.IsEmpty()) << *Measured.Line;
        }
    }
}
