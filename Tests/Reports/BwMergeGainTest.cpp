#include "BwReportGolden.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// Marksman and Blaze each merged with each (Frost's primary trait is no slow, so it stays; the Bank is left out):
// 2 x 3 x 3 merges, the losing ones named, the smallest gain and the verdict.
TEST(BwMergeGain, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("MergeGain", &FBwReportContext::MergeGain, "", "MergeGain.txt");
}

TEST(BwMergeGain, NoFightingKindMeasuresNothing)
{
    ExpectNothingMeasured("MergeGain", &FBwReportContext::MergeGain);
}
