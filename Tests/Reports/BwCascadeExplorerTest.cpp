#include "BwReportGolden.h"
#include "Rules/BwFusionRules.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// The signatures of the five kinds explored, what sets off what and what each payload brings; the rest named as
// missing a tower.
TEST(BwCascadeExplorer, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("CascadeExplorer", &FBwReportContext::CascadeExplorer, "", "CascadeExplorer.txt", &KeepFiveKinds);
}

// With cascades off in the rules every explored signature has no web and adds nothing; the payload strengths the
// report zeroes one at a time are all back after.
TEST(BwCascadeExplorer, WithCascadesOffNoSignatureHasAWeb)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = [](UBwGameRules& Rules)
    {
        KeepFiveKinds(Rules);
        Rules.SignatureFusions.bCascades = false;
    };
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    const FBwSignatureFusions Before = Context.GetRules()->SignatureFusions;
    EXPECT_TRUE(Context.CascadeExplorer());
    const int32 Explored = Log.Count(ELogVerbosity::Log, ": no web (its cascades are off in the rules).");
    EXPECT_GT(Explored, 0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "its cascades add 0 / 0 a second"), Explored);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("CascadeExplorer: %d signatures explored.", Explored)), 1);
    const FBwSignatureFusions& After = Context.GetRules()->SignatureFusions;
    EXPECT_EQ(After.ShellStrength, Before.ShellStrength);
    EXPECT_EQ(After.CutStrength, Before.CutStrength);
}

TEST(BwCascadeExplorer, NoSignatureTowersMeasureNothing)
{
    ExpectNothingMeasured("CascadeExplorer", &FBwReportContext::CascadeExplorer);
}
