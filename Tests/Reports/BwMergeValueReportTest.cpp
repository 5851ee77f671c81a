#include "BwReportGolden.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// Marksman, Frost and Blaze (the Bank is left out): the pairs at five levels, the chains of 2 to 2048 from a
// level-1 tower and from a top-tier one, and the geometric means over the three kinds.
TEST(BwMergeValueReport, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("MergeValueReport", &FBwReportContext::MergeValueReport, "", "MergeValueReport.txt");
}

TEST(BwMergeValueReport, NoFightingKindMeasuresNothing)
{
    ExpectNothingMeasured("MergeValueReport", &FBwReportContext::MergeValueReport);
}
