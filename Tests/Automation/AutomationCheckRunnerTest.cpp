/*
 * Checks how automation checks are picked by a name prefix, run or listed, and reported as lines
 * of text with an exit code. The fixture's four checks are members, and the runner gets nothing
 * but options and a line callback, so it has to find them by name. The codes expected are 0 for a
 * pass or a listing, 1 when a run failed and 2 when nothing matches.
 */
#include "AutomationCheckRunner.h"
#include "AutomationTestSupport.h"

#include <gtest/gtest.h>

namespace BwAutomationCheckRunnerTest
{
struct FPrefixCase
{
    const char* Name;
    const char* Prefix;
    bool bMatches;
};

TEST(AutomationCheckRunnerTest, PrefixesMatchWholeDottedParts)
{
    // A prefix must end where a dotted part ends: "Brambleward.AI" doesn't match
    // "Brambleward.AIX.Placement", nor does "Brambleward.AI.Place" match
    // "Brambleward.AI.Placement". Case and a trailing dot make no difference, and an empty prefix
    // matches nothing rather than everything.
    const FPrefixCase Cases[] = {
        {"Brambleward.AI.Placement", "Brambleward", true},
        {"Brambleward.AI.Placement", "Brambleward.AI", true},
        {"Brambleward.AI", "Brambleward.AI", true},
        {"Brambleward.AIX.Placement", "Brambleward.AI", false},
        {"Brambleward.AI.Placement", "brambleward.ai", true},
        {"Brambleward.AI.Placement", "Brambleward.AI.", true},
        {"Brambleward.AI.Placement", "Brambleward.AI.Placement", true},
        {"Brambleward.AI.Placement", "Brambleward.AI.Place", false},
        {"Brambleward.Sim.Walking", "Brambleward.Sim.Walking", true},
        {"Brambleward", "Brambleward.AI", false},
        {"Brambleward.AI", "", false},
    };
    for (const FPrefixCase& Case : Cases)
    {
        EXPECT_EQ(BwCheckNameMatchesPrefix(Case.Name, Case.Prefix), Case.bMatches) << Case.Name << " / " << Case.Prefix;
    }
}

class AutomationCheckRunTest : public testing::Test
{
protected:
    // Clears Lines but not Runs, so after several calls in one test Lines shows the last call and
    // Runs the total.
    int32 RunChecks(const char* Prefix, bool bListOnly = false)
    {
        Lines.clear();
        FAutomationCheckRunOptions Options;
        Options.Prefix = Prefix;
        Options.bListOnly = bListOnly;
        return BwRunAutomationChecks(Options, [this](const FString& Line) { Lines.push_back(Line.ToStdString()); });
    }

    // Runs and Lines stand before the checks whose bodies write to them, so they are built first
    // and destroyed last.
    int32 Runs = 0;
    std::vector<std::string> Lines;
    FBwTestCheck Passes{"FBwRunnerPasses", "BwTestRunner.Passes",
                        [this](FBwTestCheck& Check, const FString&)
                        {
                            ++Runs;
                            Check.AddInfo("the share line");
                            return true;
                        }};
    FBwTestCheck Fails{"FBwRunnerFails", "BwTestRunner.Fails",
                       [this](FBwTestCheck& Check, const FString&)
                       {
                           ++Runs;
                           Check.AddWarning("a warning");
                           // The line break tests the report's layout: the second line is printed
                           // on its own, indented further than the first.
                           Check.AddError("first line\nsecond line");
                           return false;
                       }};
    // Each parameter is a run of its own, with the parameter as the last part of its name. "Waves"
    // fails on purpose.
    FBwTestCheck Cases{"FBwRunnerCases",
                       "BwTestRunner.Cases",
                       [this](FBwTestCheck& Check, const FString& Parameters)
                       {
                           ++Runs;
                           return Check.TestEqual("the case is Walking", Parameters, FString("Walking"));
                       },
                       FBwTestCheck::DefaultFlags,
                       {"Walking", "Waves"}};
    // Has no body, since its flags should keep it from being selected at all.
    FBwTestCheck EditorOnly{"FBwRunnerEditorOnly", "BwTestRunner.EditorOnly", nullptr,
                            EAutomationTestFlags::EditorContext | EAutomationTestFlags::ProductFilter};
};

TEST_F(AutomationCheckRunTest, RunsEachSelectedRunAndReportsEveryEvent)
{
    EXPECT_EQ(RunChecks("BwTestRunner"), 1);
    // Cases runs twice, Fails and Passes once each. The report is in order of name, although
    // Passes is declared first.
    EXPECT_EQ(Runs, 4);
    EXPECT_EQ(Lines, (std::vector<std::string>{
                         "[Pass] BwTestRunner.Cases.Walking",
                         "[Fail] BwTestRunner.Cases.Waves",
                         "    Error: Expected 'the case is Walking' to be \"Walking\", but it was \"Waves\".",
                         "[Fail] BwTestRunner.Fails",
                         "    Warning: a warning",
                         "    Error: first line",
                         "        second line",
                         "[Pass] BwTestRunner.Passes",
                         "    Info: the share line",
                         "2 passed, 2 failed",
                     }));
}

TEST_F(AutomationCheckRunTest, ExitsZeroWhenEverySelectedCheckPasses)
{
    EXPECT_EQ(RunChecks("bwtestrunner.passes"), 0);
    EXPECT_EQ(Lines.back(), "1 passed, 0 failed");
    // A full name with its parameter selects that run alone, leaving out the failing "Waves".
    EXPECT_EQ(RunChecks("BwTestRunner.Cases.Walking"), 0);
    EXPECT_EQ(Lines.back(), "1 passed, 0 failed");
}

TEST_F(AutomationCheckRunTest, APrefixThatMatchesNothingIsRefused)
{
    // "Pass" is just the start of the part "Passes", so it selects nothing.
    EXPECT_EQ(RunChecks("BwTestRunner.Pass"), 2);
    EXPECT_EQ(Lines, std::vector<std::string>{"No automation check matches \"BwTestRunner.Pass\"."});
    // Offered in the editor only, never in a running game.
    EXPECT_EQ(RunChecks("BwTestRunner.EditorOnly"), 2);
    EXPECT_EQ(Runs, 0);
}

TEST_F(AutomationCheckRunTest, ListingRunsNothing)
{
    EXPECT_EQ(RunChecks("BwTestRunner", true), 0);
    EXPECT_EQ(Lines, (std::vector<std::string>{"BwTestRunner.Cases.Walking", "BwTestRunner.Cases.Waves",
                                               "BwTestRunner.Fails", "BwTestRunner.Passes"}));
    EXPECT_EQ(Runs, 0);
    // Listing doesn't soften the refusal: a prefix without a match still gives 2.
    EXPECT_EQ(RunChecks("BwTestRunner.Nothing", true), 2);
}
} // namespace BwAutomationCheckRunnerTest
