#include "BwReportGolden.h"
#include "Reports/BwBalanceMeasures.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// Marksman, Frost and Blaze (the Bank earns, so it is left out): 3 alone, 9 pairs, 27 triples, ranked per 1,000
// gold against the mix of endless waves 11-20 under seed 12345, with the traits of the top ten tallied.
TEST(BwMergeSweep, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("MergeSweep", &FBwReportContext::MergeSweep, "", "MergeSweep.txt");
}

// Rules whose waves 11-20 send nobody have nothing to score against: one error line, no ranking, a failed report.
TEST(BwMergeSweep, WavesWithoutEnemiesScoreNothing)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = [](UBwGameRules& Rules)
    {
        KeepFourKinds(Rules);
        Rules.Waves.resize(std::min<size_t>(Rules.Waves.size(), 10));
        Rules.Endless.Enemies.clear();
        Rules.Endless.Escorts.clear();
        Rules.Endless.Bosses.clear();
    };
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    EXPECT_FALSE(Context.MergeSweep());
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "MergeSweep: endless waves 11-20 send no enemies"), 1);
    EXPECT_EQ(ReportLines(Log, "MergeSweep").find("#1"), std::string::npos);
}

// The crit step bends the first crit multiplier value of step 0 for the sweep alone; one that is no number is
// refused by name, never read as 0.
TEST(BwMergeSweep, TheCritStepIsTheSweepsAlone)
{
    struct FCase
    {
        const char* CommandLine;
        const char* Shown;
        int32 Warnings;
    };
    const FCase Cases[] = {
        {"-BwSweepCritStep=2", "Crit0 +2.00", 0},
        {"-BwSweepCritStep=two", "Crit0 +0.00", 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.CommandLine);
        FBwMatchSetUp SetUp;
        SetUp.EditRules = &KeepFourKinds;
        SetUp.CommandLine = Case.CommandLine;
        FBwMatchTestWorld Match(SetUp);
        FLogCapture Log;
        FBwReportContext Context(*Match.GameMode);
        const TArray<FBwMultiplierValue> Before = Context.GetRules()->Merge.MultiplierValues;
        ASSERT_FALSE(Before.empty());
        EXPECT_TRUE(Context.MergeSweep());
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, Case.Shown), 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "MergeSweep: -BwSweepCritStep="), Case.Warnings);
        ASSERT_EQ(Context.GetRules()->Merge.MultiplierValues.size(), Before.size());
        for (size_t Index = 0; Index < Before.size(); ++Index)
        {
            EXPECT_EQ(Context.GetRules()->Merge.MultiplierValues[Index].MegaAdd, Before[Index].MegaAdd);
        }
    }
}

// A variant worth its cost: a spec that costs nothing is valued as one that costs 1 gold, never divided by 0.
TEST(BwMergeSweep, AVariantThatCostsNothingCountsAsOneGold)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFourKinds;
    FBwMatchTestWorld Match(SetUp);
    FBwReportContext Context(*Match.GameMode);
    FBwMergeSweep Sweep(*Context.GetRules(), {{0.0f, 0.2f, 1.0f}});
    FBwTowerSpec Spec = Context.GetRules()->Towers.front()->Spec;
    for (const int64 Cost : {int64{0}, int64{-5}, int64{1}})
    {
        Spec.Cost = Cost;
        Sweep.MeasureVariant("Marksman", Spec, true);
    }
    ASSERT_EQ(Sweep.Entries.size(), 3u);
    EXPECT_GT(Sweep.Entries[0].Score, 0.0f);
    EXPECT_TRUE(std::isfinite(Sweep.Entries[0].Score));
    EXPECT_EQ(Sweep.Entries[0].Score, Sweep.Entries[2].Score);
    EXPECT_EQ(Sweep.Entries[1].Score, Sweep.Entries[2].Score);
    EXPECT_EQ(Sweep.Entries[0].bHasMarksman, 1);
}
