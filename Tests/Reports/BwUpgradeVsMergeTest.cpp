#include "BwReportGolden.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// Marksman, Frost and Blaze (the Bank earns, so it is left out) at six budgets under a mega multiplier of 2, which
// the settings line shows and the report's copy of the rules gives back after.
TEST(BwUpgradeVsMerge, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("UpgradeVsMerge", &FBwReportContext::UpgradeVsMerge, "-BwSweepMegaMultiplier=2",
                      "UpgradeVsMerge.txt");
}

// The sweep switches bend the report's copy of the rules for its length; one that is no number is refused rather
// than read as 0.
TEST(BwUpgradeVsMerge, TheSweepIsPutBackAndANonNumberRefused)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFourKinds;
    SetUp.CommandLine = "-BwSweepMegaMultiplier=2 -BwSweepCostGrowth=fast";
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    const float Multiplier = Context.GetRules()->Merge.MegaPrimaryMultiplier;
    const float Growth = Context.GetRules()->Levels.CostGrowth;
    EXPECT_TRUE(Context.UpgradeVsMerge());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "UpgradeVsMerge: -BwSweepCostGrowth=fast is no number"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("cost x%.2f the last", Growth)), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "a mega merge's primary x2.00."), 1);
    EXPECT_EQ(Context.GetRules()->Merge.MegaPrimaryMultiplier, Multiplier);
}

// A kind that costs nothing to build is measured against 1 gold, not divided by 0, and the report says so and
// fails: its figures per gold are no measurement.
TEST(BwUpgradeVsMerge, AKindThatCostsNothingFailsTheReport)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = [](UBwGameRules& Rules)
    {
        KeepKinds(Rules, {"Marksman"});
        Rules.Towers.front() = DuplicateObject<UBwTowerDefinition>(Rules.Towers.front().Get(), &Rules);
        Rules.Towers.front()->Spec.Cost = 0;
        for (FBwTowerUpgrade& Upgrade : Rules.Towers.front()->Spec.Upgrades)
        {
            Upgrade.Cost = 0;
        }
    };
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    EXPECT_FALSE(Context.UpgradeVsMerge());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "UpgradeVsMerge: Marksman costs nothing to build"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "inf"), 0);
}
