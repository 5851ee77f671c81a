#include "BwReportGolden.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

// Five kinds: the signatures of Crit, FrostNova, Burn, Poison and Sunder are measured, the Beacon's with their
// webs, and every other one is named as missing a tower.
TEST(BwSignatureReport, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("SignatureReport", &FBwReportContext::SignatureReport, "", "SignatureReport.txt", &KeepFiveKinds);
}

// The payload strengths of the switch are the report's alone: its copy of the rules takes them and gives them back.
TEST(BwSignatureReport, TheCascadeStrengthsAreTakenAndGivenBack)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFiveKinds;
    SetUp.CommandLine = "-BwCascadeStrengths=Shell:0.4";
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    const FBwSignatureFusions Before = Context.GetRules()->SignatureFusions;
    EXPECT_TRUE(Context.SignatureReport());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SignatureReport: payload strengths: marked shot 0.30, shell 0.40"), 1);
    EXPECT_EQ(Context.GetRules()->SignatureFusions.ShellStrength, Before.ShellStrength);
}

// Without a Beacon, a Blaze or anything to make a signature from (a Bank alone), nothing is measured.
TEST(BwSignatureReport, NoSignatureTowersMeasureNothing)
{
    ExpectNothingMeasured("SignatureReport", &FBwReportContext::SignatureReport);
}
