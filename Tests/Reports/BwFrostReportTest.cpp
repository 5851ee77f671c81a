#include "BwReportGolden.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// The Frost of the fixture at ten levels under every skill node at ranks 1 (untrained), 3, 6 and 10. At level 1,
// untrained, a nova every 12 s chilling deep 0.6 s is iced 0.6 / 12 = 5% of the time, and a slow to 90% gives
// 0.95 x 90% + 0.05 x min(1 - 0.6, 90%) = 87.5% of its speed overall.
TEST(BwFrostReport, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("FrostReport", &FBwReportContext::FrostReport, "", "FrostReport.txt");
}

TEST(BwFrostReport, WithoutATowerWithANovaAndASlowItMeasuresNothing)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = [](UBwGameRules& Rules) { KeepKinds(Rules, {"Marksman", "Bank"}); };
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    EXPECT_FALSE(Context.FrostReport());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "FrostReport: no tower with a nova and a slow in the rules."), 1);
}
