#include "BwReportGolden.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// Marksman and Frost against the Blaze standard, which gets no percentage of its own; the Bank is left out; the
// wave lines every ten waves from the rules' starting gold.
TEST(BwMergeStandard, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("MergeStandard", &FBwReportContext::MergeStandard, "", "MergeStandard.txt");
}

// Rank 3 masteries throughout, said in the header, and the stats lines of stacks of 1, 2, 4 and 8 at level 3.
TEST(BwMergeStandard, GoldenLinesAtRankThreeWithStats)
{
    ExpectGoldenLines("MergeStandard", &FBwReportContext::MergeStandard, "-BwStandardRank=3 -BwStandardStats",
                      "MergeStandard.Rank3Stats.txt");
}

TEST(BwMergeStandard, NoFightingKindMeasuresNothing)
{
    ExpectNothingMeasured("MergeStandard", &FBwReportContext::MergeStandard);
}
