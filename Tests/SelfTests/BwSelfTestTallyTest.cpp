/*
 * Runs the self tests' tally through small made-up checks and compares its counts with the lines
 * it logs. FLogCapture collects the log while it is in scope, so each test opens one before the
 * lines it wants to count. One test also puts a tally inside an automation run, through a check
 * that executes a given function, to see what the run's error list gets.
 */
#include "SelfTests/BwSelfTestTally.h"
#include "AutomationTest.h"
#include "BwCheckErrors.h"
#include "BwLog.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace BwSelfTestTallyTest
{
// A check whose body is given, to put the tally inside an automation run.
class FTallyRunCheck : public FAutomationTestBase
{
public:
    // The name handed to the base is the one the framework is later asked to run, so it must stay
    // the same as the string in the RunTest call below.
    explicit FTallyRunCheck(TFunction<void()> InBody) : FAutomationTestBase("FBwTallyRunCheck", false), Body(InBody) {}

    EAutomationTestFlags GetTestFlags() const override { return EAutomationTestFlags::ClientContext; }
    FString GetBeautifiedTestName() const override { return "BwTest.Tally"; }
    uint32 GetRequiredDeviceNum() const override { return 1; }
    FString GetTestSourceFileName() const override { return __FILE__; }
    int32 GetTestSourceFileLine() const override { return __LINE__; }
    void GetTests(TArray<FString>& OutNames, TArray<FString>& OutCommands) const override
    {
        OutNames.push_back(GetBeautifiedTestName());
        OutCommands.push_back(FString());
    }
    bool RunTest(const FString&) override
    {
        Body();
        // The body returns nothing, so a failed tally check can fail the run only by adding an
        // error to it.
        return !HasAnyErrors();
    }

private:
    TFunction<void()> Body;
};

TEST(BwSelfTestTallyTest, CountsAndWritesOneLinePerCheckAndOnePerSuite)
{
    FLogCapture Log;
    FBwSelfTestTally Tally("NavSelfTest");
    // Finishing with no check recorded counts as a pass, "0 of 0". It doesn't close the tally
    // either: the checks below are still counted and a second Finish reports 1 of 2.
    EXPECT_TRUE(Tally.Finish("checks passed"));
    Tally.Check(true, "a way is found");
    Tally.Check(false, "the wall is gone round");
    EXPECT_FALSE(Tally.Finish("checks passed"));
    EXPECT_EQ(Tally.Checks, 2);
    EXPECT_EQ(Tally.Passed, 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "NavSelfTest: 0 of 0 checks passed."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "NavSelfTest: PASS a way is found"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "NavSelfTest: FAIL the wall is gone round"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "NavSelfTest: 1 of 2 checks passed."), 1);
}

TEST(BwSelfTestTallyTest, AFailureInsideARunIsOneErrorWithItsTextAlone)
{
    FTallyRunCheck Check(
        []
        {
            FBwSelfTestTally Tally("SimSelfTest");
            Tally.Check(true, "it walks");
            Tally.Check(false, "it gets through");
        });
    FAutomationTestExecutionInfo Info;
    EXPECT_FALSE(FAutomationTestFramework::Get().RunTest("FBwTallyRunCheck", FString(), Info));
    EXPECT_EQ(BwCheckErrors(Info), std::vector<std::string>{"it gets through"});

    // Outside a run a failure is only its Warning line.
    FLogCapture Log;
    BwReportCheckFailure(false, "nobody hears this");
    FBwSelfTestTally Tally("SimSelfTest");
    Tally.Check(false, "only the log hears this");
    // Two failures were reported but one Warning is expected: the bare BwReportCheckFailure call
    // adds none outside a run, and the line comes from the tally's own Check.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
}

TEST(BwSelfTestTallyTest, LoggingTurnedDownChangesNoCount)
{
    const ELogVerbosity Was = LogBwCore.GetVerbosity();
    LogBwCore.SetVerbosity(ELogVerbosity::Warning);
    {
        FLogCapture Log;
        FBwSelfTestTally Tally("SimSelfTest");
        Tally.Check(true, "quiet");
        Tally.Check(false, "loud");
        EXPECT_FALSE(Tally.Finish("checks passed"));
        EXPECT_EQ(Tally.Checks, 2);
        EXPECT_EQ(Tally.Passed, 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SimSelfTest"), 0);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SimSelfTest: FAIL loud"), 1);
    }
    // The category's level is shared by the whole program, so leaving it at Warning would hide the
    // Log lines that other tests count.
    LogBwCore.SetVerbosity(Was);
}
} // namespace BwSelfTestTallyTest
