#include "BwReportGolden.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// The plain Frost, then the Frost signatures of the five kinds at levels 5 and 9 only (the empty item dropped),
// against one dummy (a crowd of 0 is raised to 1), and a summary line for each of the two levels.
TEST(BwChillReport, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("ChillReport", &FBwReportContext::ChillReport, "-BwChillLevels=5,,9 -BwChillCrowd=0",
                      "ChillReport.txt", &KeepFiveKinds);
}

// -BwChillGrowthAsBefore measures with the slow growing whole at any tier: the header says 0.00, on the report's
// copy of the rules; the match plays on with its own.
TEST(BwChillReport, GrowthAsBeforeIsTheReportsAlone)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFiveKinds;
    SetUp.CommandLine = "-BwChillGrowthAsBefore -BwChillLevels=3";
    FBwMatchTestWorld Match(SetUp);
    const float Own = Match.GameMode->LoadedRules->Levels.SlowGrowthTierPower;
    ASSERT_NE(Own, 0.0f);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    EXPECT_TRUE(Context.ChillReport());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "grows its slow at its tier's strength to the power 0.00"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "ChillReport: level  3 over the "), 1);
    EXPECT_EQ(Match.GameMode->LoadedRules->Levels.SlowGrowthTierPower, Own);
}

// A level asked for twice is one tally: both of its summary lines count every run at that level (the fixture's two
// Frost signatures, twice each).
TEST(BwChillReport, ALevelGivenTwiceIsSummedOverBothRuns)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFiveKinds;
    SetUp.CommandLine = "-BwChillLevels=5,5 -BwChillCrowd=1";
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    EXPECT_TRUE(Context.ChillReport());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "ChillReport: level  5 over the 4 Frost signatures"), 2);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "ChillReport: level  5 over the 2 Frost signatures"), 0);
}

TEST(BwChillReport, NoFrostMeasuresNothing)
{
    ExpectNothingMeasured("ChillReport", &FBwReportContext::ChillReport);
}
