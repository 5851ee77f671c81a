#include "BwReportGolden.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// Marksman and Blaze (Frost and the Bank are left out) under the rules' own level rules and one variant; a variant
// with a part that is no number is refused with a warning rather than measured with a 0, and one of three parts
// is skipped.
TEST(BwLevelStandard, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("LevelStandard", &FBwReportContext::LevelStandard,
                      "-BwLevelVariants=1.1:0.5:0.8:0.04,1.2:x:0.8:0.05,1.3:0.5:0.8", "LevelStandard.txt");
}

TEST(BwLevelStandard, NoFightingKindMeasuresNothing)
{
    ExpectNothingMeasured("LevelStandard", &FBwReportContext::LevelStandard);
}
