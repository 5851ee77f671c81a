/*
 * Checks the curve that flattens status values past a knee, and where its settings come from.
 * BwReadStatusCurveSwitch parses them from the command line, BwStatusCurveOverrideFor takes them
 * from the rules, and BwGetStatusCurveTrial gives the override while one is set, else the switch's
 * curve. Command line and override outlive a single test, so the fixture saves both before each
 * test and puts them back after it.
 */
#include "TowerNumbers/BwStatusCurve.h"

#include "BwTowerNumbersTestSupport.h"
#include "Misc/CommandLine.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

TEST(BwStatusCurve, ValuesPastTheKneeGrowByTheBend)
{
    const FBwStatusCurve Standard{1.0f, 0.5f};
    // 4 lies past the knee of 1: 1 + (4^0.5 - 1) / 0.5 = 3. Up to the knee, and exactly at it, the
    // value is unchanged.
    EXPECT_FLOAT_EQ(BwApplyStatusCurve(4.0f, Standard), 3.0f);
    EXPECT_FLOAT_EQ(BwApplyStatusCurve(0.5f, Standard), 0.5f);
    EXPECT_FLOAT_EQ(BwApplyStatusCurve(1.0f, Standard), 1.0f);
    EXPECT_FLOAT_EQ(BwApplyStatusCurve(-2.0f, Standard), 0.0f);
    // A bend near 0 grows logarithmically.
    EXPECT_NEAR(BwApplyStatusCurve(2.0f * 2.718281828f, FBwStatusCurve{2.0f, 0.0f}), 4.0f, 1e-5f);
    // Without a knee the value stands, never below 0.
    EXPECT_FLOAT_EQ(BwApplyStatusCurve(7.0f, FBwStatusCurve{0.0f, 0.5f}), 7.0f);
    EXPECT_FLOAT_EQ(BwApplyStatusCurve(-7.0f, FBwStatusCurve{0.0f, 0.5f}), 0.0f);
}

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwStatusCurveSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SavedCommandLine = FCommandLine::Get();
        SavedOverride = BwGetStatusCurveOverride();
    }

    void TearDown() override
    {
        FCommandLine::Set(SavedCommandLine);
        BwSetStatusCurveOverride(SavedOverride);
    }

    // Leaves CommandLine in force after it returns; TearDown is what undoes it.
    static FBwStatusCurve ReadWith(const char* const CommandLine)
    {
        FCommandLine::Set(CommandLine);
        return BwReadStatusCurveSwitch();
    }

    FString SavedCommandLine;
    FBwStatusCurveOverride SavedOverride;
};

TEST_F(BwStatusCurveSwitchTest, TheSwitchSetsTheKneeAndTheBendWithinTheirLimits)
{
    struct FCase
    {
        const char* CommandLine;
        float Knee;
        float Bend;
    };
    // A part that isn't given keeps its default (1 and 0.5), names match in any case, Bend is held
    // to 0..1 and Knee to 0 or more. In the last case the Knee without a value and the unknown
    // Depth are skipped, and the later Knee:1.5 counts.
    const FCase Cases[] = {
        {"-nullrhi", 1.0f, 0.5f},
        {"-BwTryStatusCurve=Knee:2,Bend:0.25 -nullrhi", 2.0f, 0.25f},
        {"-BwTryStatusCurve=bend:3", 1.0f, 1.0f},
        {"-BwTryStatusCurve=KNEE:-4,Bend:-1", 0.0f, 0.0f},
        {"-BwTryStatusCurve=Knee,Depth:3,Knee:1.5", 1.5f, 0.5f},
    };
    for (const FCase& Case : Cases)
    {
        const FBwStatusCurve Curve = ReadWith(Case.CommandLine);
        EXPECT_FLOAT_EQ(Curve.Knee, Case.Knee) << Case.CommandLine;
        EXPECT_FLOAT_EQ(Curve.Bend, Case.Bend) << Case.CommandLine;
    }
}

TEST_F(BwStatusCurveSwitchTest, TamedScalingPutsTheRulesCurveInForce)
{
    const auto Rules = MakeRules();
    Rules->Tamed.StatusCurveKnee = 0.75f;
    Rules->Tamed.StatusCurveBend = 0.0f;
    BwSetStatusCurveOverride(BwStatusCurveOverrideFor(*Rules));
    EXPECT_FLOAT_EQ(BwGetStatusCurveTrial().Knee, 0.75f);
    EXPECT_FLOAT_EQ(BwGetStatusCurveTrial().Bend, 0.0f);

    // Switching tamed scaling off brings back the switch's curve.
    Rules->Tamed.bOn = false;
    BwSetStatusCurveOverride(BwStatusCurveOverrideFor(*Rules));
    EXPECT_FALSE(BwGetStatusCurveOverride().bSet);
    // This test sets no command line, so the defaults 1 and 0.5 only come back while the test
    // program itself runs without -BwTryStatusCurve.
    const FBwStatusCurve FromSwitch = BwGetStatusCurveTrial();
    EXPECT_FLOAT_EQ(FromSwitch.Knee, 1.0f);
    EXPECT_FLOAT_EQ(FromSwitch.Bend, 0.5f);
}
