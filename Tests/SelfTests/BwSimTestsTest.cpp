/*
 * Tests the simulation self test from its table of cases up to the automation runs offered for
 * them. Cases are started in two ways, by RunSim through the automation framework to see a run's
 * verdict and errors, and by a direct call to see the log or the plain result. The fixture
 * installs the tower trial around each test, and the last test plays the built cases forwards and
 * then backwards to find any that depend on what ran before.
 */
#include "SelfTests/BwSimTests.h"
#include "AutomationTest.h"
#include "BwCheckErrors.h"
#include "LogCapture.h"
#include "SelfTests/BwSelfTestTally.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "WorldActors/BwTowerTrial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

namespace BwSimTestsTest
{
// The game installs the tower trial at start-up; the cascade cases need it.
class BwSimTestsTest : public testing::Test
{
protected:
    void SetUp() override { BwInstallTowerTrial(); }
    // The runner is set for the whole program, so it is cleared again for the tests that follow.
    void TearDown() override { BwSetTowerTrialRunner(nullptr); }
};

// The verdict and the errors both come back in Info, so RunTest's own result is not needed.
FAutomationTestExecutionInfo RunSim(const FString& Parameter)
{
    FAutomationTestExecutionInfo Info;
    FAutomationTestFramework::Get().RunTest("FBwSimAutomationTest", Parameter, Info);
    return Info;
}

// The tally's lines of one case's run, with the times it prints (which no order pins) masked.
std::vector<std::string> CaseLines(const FString& Name)
{
    FLogCapture Log;
    BwRunSimSelfTest(Name);
    std::vector<std::string> Lines;
    for (const FLogCapture::FLine& Line : Log.GetLines())
    {
        if (Line.Message.StartsWith("SimSelfTest:"))
        {
            // "12.5 ms" becomes "_" wherever it stands, but "in 3.2 s" only at the end of a line,
            // so that seconds named in the middle of a check's text are still compared.
            Lines.push_back(
                std::regex_replace(Line.Message.ToStdString(), std::regex("[0-9.]+ ms|in [0-9.]+ s$"), "_"));
        }
    }
    return Lines;
}

TEST_F(BwSimTestsTest, TheTableHoldsTheCasesInTheirOrder)
{
    const std::span<const FBwSimCase> Cases = BwSimSelfTestCases();
    // The size and the positions below pin the table, so adding or moving a case means changing
    // them too. The ASSERT also guards the fixed indexes.
    ASSERT_EQ(Cases.size(), 112u);
    EXPECT_STREQ(Cases.front().Name, "Walking");
    EXPECT_STREQ(Cases[8].Name, "Segmented");
    EXPECT_STREQ(Cases[78].Name, "Pack");
    EXPECT_STREQ(Cases[110].Name, "Lanes");
    EXPECT_STREQ(Cases.back().Name, "AttackModifiers");
    for (size_t Index = 0; Index < Cases.size(); ++Index)
    {
        for (size_t Other = Index + 1; Other < Cases.size(); ++Other)
        {
            EXPECT_STRNE(Cases[Index].Name, Cases[Other].Name);
        }
    }

    TArray<FAutomationTestInfo> Runs;
    FAutomationTestFramework::Get().GetValidTestNames(Runs, EAutomationTestFlags::EditorContext);
    TArray<FString> Offered;
    for (const FAutomationTestInfo& Run : Runs)
    {
        if (Run.TestName == "FBwSimAutomationTest")
        {
            Offered.push_back(Run.DisplayName);
            // "Brambleward.Sim." is 16 characters long, so "Brambleward.Sim.Walking" must carry
            // the parameter "Walking".
            EXPECT_EQ(Run.TestParameter, Run.DisplayName.RightChop(16));
        }
    }
    ASSERT_FALSE(Offered.empty());
    EXPECT_EQ(Offered.front(), "Brambleward.Sim.Walking");
}

TEST_F(BwSimTestsTest, ANameRunsItsCaseInAnyLetterCaseAndAnUnknownNameFails)
{
    const FAutomationTestExecutionInfo Walking = RunSim("wALKing");
    EXPECT_TRUE(Walking.bSuccessful);
    EXPECT_TRUE(BwCheckErrors(Walking).empty());

    FLogCapture Log;
    // "Walk" begins a real name and must still not match it. An empty name is an unknown one,
    // unlike the unset option below, which runs everything.
    for (const char* const Name : {"Walk", ""})
    {
        const FAutomationTestExecutionInfo Unknown = RunSim(Name);
        EXPECT_FALSE(Unknown.bSuccessful) << Name;
        EXPECT_EQ(BwCheckErrors(Unknown),
                  std::vector<std::string>{FString::Printf("No simulation case %s.", Name).ToStdString()})
            << Name;
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "No simulation case Walk."), 1);
    // A case the table holds but that is not built yet is not run either.
    const std::span<const FBwSimCase> Cases = BwSimSelfTestCases();
    const auto Unbuilt = std::find_if(Cases.begin(), Cases.end(), [](const FBwSimCase& Case) { return !Case.Run; });
    // Once every case in the table has a function to run, there is nothing to try here and the
    // step is passed over.
    if (Unbuilt != Cases.end())
    {
        EXPECT_FALSE(BwRunSimSelfTest(FString(Unbuilt->Name)));
    }
    // Without a name every built case runs.
    EXPECT_TRUE(BwRunSimSelfTest(TOptional<FString>()));
}

TEST_F(BwSimTestsTest, ACaseThatRecordsNoCheckFails)
{
    const FBwSelfTestCase Silent[] = {{"Silent", [](FBwSelfTestTally&) {}}};
    FLogCapture Log;
    EXPECT_FALSE(BwRunSelfTestCases(Silent, FString("silent"), "SimSelfTest", "No simulation case %s."));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SimSelfTest: FAIL Case Silent recorded no check."), 1);
    // The missing check is itself recorded as a failed one, which is why the total is 1 and not 0.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SimSelfTest: 0 of 1 checks passed."), 1);
}

TEST_F(BwSimTestsTest, CasesGiveTheSameResultsInAnyOrder)
{
    const TArray<FString> Names = BwBuiltSelfTestCaseNames(BwSimSelfTestCases());
    std::map<FString, std::vector<std::string>> Forwards;
    for (const FString& Name : Names)
    {
        Forwards[Name] = CaseLines(Name);
    }
    // The second pass runs in the same process in reverse, so state that one case leaves behind
    // for another shows up as a differing line.
    for (auto Name = Names.rbegin(); Name != Names.rend(); ++Name)
    {
        EXPECT_EQ(CaseLines(*Name), Forwards[*Name]) << Name->ToStdString();
    }
}
} // namespace BwSimTestsTest
