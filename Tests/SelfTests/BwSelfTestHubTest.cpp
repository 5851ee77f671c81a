/*
 * Checks the table of self-test suites and the hub that runs them from command-line switches. Most
 * hub tests start a match through FHubMatch, call BwRunMatchStartTests as a match start would, and
 * then read the log, the exit request and the exit code. The gold self test needs a second player,
 * so it goes on through BwRunJoinTests. The exit request and the hub's record of its runs outlive
 * a match, so FHubMatch clears them between tests.
 */
#include "SelfTests/BwSelfTestHub.h"

#include "../Match/BwMatchTestWorld.h"
#include "BwShippedRulesGameMode.h"
#include "Match/BwRecordHooksSetup.h"
#include "Misc/App.h"
#include "SelfTests/BwSelfTestSuites.h"

#include <gtest/gtest.h>

namespace BwSelfTestHubTest
{
struct FSwitchCase
{
    const char* CommandLine;
    // "Given>Nearest" pairs joined by " ", or empty.
    const char* Unknown;
};

// Turns the pairs into one text in the order they were found, so a case can be compared with a
// single string. No pairs give an empty text, which is what a command line without a misspelt
// switch expects.
FString Describe(const TArray<std::pair<FString, FString>>& Pairs)
{
    TArray<FString> Texts;
    for (const auto& [Given, Nearest] : Pairs)
    {
        Texts.push_back(Given + ">" + Nearest);
    }
    return FString::Join(Texts, " ");
}

// A match with the switches, whose exit request (if any) is forgotten when it goes.
struct FHubMatch
{
    // The match is built in the initializer list and needs its switches and map by then, so the
    // lambda fills in the set-up on the spot.
    explicit FHubMatch(const FString& Switches, const FString& Map = "/Game/Maps/L_Meadow")
        : Match(
              [&]
              {
                  FBwMatchSetUp SetUp;
                  SetUp.Map = Map;
                  SetUp.CommandLine = Switches;
                  return SetUp;
              }())
    {
        // A request left by an earlier test would otherwise be read as this match's own.
        ClearEngineExitRequest();
    }
    ~FHubMatch()
    {
        // This runs before the Match member is destroyed, so the hub drops its runs while their
        // game mode is still there. A wait for a second player, for one, must not carry over into
        // the next test.
        BwForgetSelfTestRuns();
        ClearEngineExitRequest();
    }

    FBwMatchTestWorld Match;
};
} // namespace BwSelfTestHubTest

using namespace BwSelfTestHubTest;

TEST(BwSelfTestSuites, TheTableRunsInItsOrderAndIsFoundByNameInAnyCase)
{
    const std::span<const FBwSelfTestSuite> Suites = BwGetSelfTestSuites();
    // The tests of single rows below, Suites[14] among them, rely on this count, so a wrong one
    // ends the test.
    ASSERT_EQ(Suites.size(), 20u);
    EXPECT_STREQ(Suites.front().Name, "Merge");
    EXPECT_STREQ(Suites[14].Name, "CurveDump");
    EXPECT_STREQ(Suites.back().Name, "Enemy");
    TArray<FString> Listed;
    TArray<FString> Routed;
    for (const FBwSelfTestSuite& Suite : Suites)
    {
        if (Suite.bAutomationListed)
        {
            Listed.push_back(Suite.Name);
        }
        if (Suite.bNeedsRoute)
        {
            Routed.push_back(Suite.Name);
        }
    }
    // Both lists keep the table's order, so moving a row can fail this as well as changing its
    // flags.
    EXPECT_EQ(FString::Join(Listed, ",").ToStdString(), "Merge,Dps,Range,Enemy");
    EXPECT_EQ(FString::Join(Routed, ",").ToStdString(), "BeaconBoard,Dps,Range,Enemy");

    ASSERT_NE(BwFindSelfTestSuite("range"), nullptr);
    EXPECT_STREQ(BwFindSelfTestSuite("range")->Name, "Range");
    EXPECT_STREQ(BwFindSelfTestSuite("BANKREPORT")->Switch, "BwBankReport");
    // A name must match whole apart from its case: one letter too many finds nothing, and so does
    // an empty name.
    EXPECT_EQ(BwFindSelfTestSuite("Ranges"), nullptr);
    EXPECT_EQ(BwFindSelfTestSuite(""), nullptr);
}

TEST(BwSelfTestHub, ASwitchThatNamesNoRunIsFoundWithTheNearestThatDoes)
{
    // A value after "=" isn't part of the name: -BwChilReport=3 is reported as BwChilReport. A
    // real switch with more letters after it, such as -BwNavSelfTestAll, counts as unknown.
    // -BwDpsSelfTst is misspelt too but isn't reported; it holds neither "SelfTest" nor "Report".
    const FSwitchCase Cases[] = {
        {"L_Meadow -nullrhi -BwRangeSelfTests -BwQuitAfterReports", "BwRangeSelfTests>BwRangeSelfTest"},
        {"-BwMergeSelfTest -bwfrostreport -BwSimSelfTest -BwGoldSelfTest", ""},
        {"-BwChilReport=3 -BwAutoPlay -BwDpsSelfTst", "BwChilReport>BwChillReport"},
        {"-BwNavSelfTestAll -BwSignatureReports",
         "BwNavSelfTestAll>BwNavSelfTest BwSignatureReports>BwSignatureReport"},
        // The game's own switches that say "Report" are no misspelt run.
        {"-BwCrashReports=0 -BwMenuReports -bwmenureport=Curves -BwReportsTab=2 -BwReportsCurves", ""},
        {"", ""},
    };
    for (const FSwitchCase& Case : Cases)
    {
        EXPECT_EQ(Describe(BwFindUnknownSelfTestSwitches(Case.CommandLine)).ToStdString(), Case.Unknown)
            << Case.CommandLine;
    }
}

TEST(BwSelfTestHub, WithoutASwitchAMatchStartDoesNothing)
{
    FHubMatch Hub("-BwAutoPlay");
    BwRunMatchStartTests(Hub.Match.GameMode);
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Log, "SelfTest"), 0);
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Log, "Self tests"), 0);
    EXPECT_FALSE(IsEngineExitRequested());
}

TEST(BwSelfTestHub, APassedRunQuitsWithZeroAndSaysSo)
{
    FHubMatch Hub("-BwRangeSelfTest -BwQuitAfterReports");
    BwRunMatchStartTests(Hub.Match.GameMode);
    const FLogCapture& Log = Hub.Match.Log;
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "RangeSelfTest: 10 of 10 tower types passed."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SelfTestGuard: PASS Range left the match as it found it"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Balance reports done."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Self tests: 1 of 1 passed; failed: none; skipped: none."), 1);
    // The exit is a request with a code and doesn't end the process here, so the test can go on
    // and read both.
    EXPECT_TRUE(IsEngineExitRequested());
    EXPECT_EQ(GetRequestedExitCode(), 0);
}

// A row that can't run is no pass: it is named with its reason, and the process ends with 1.
TEST(BwSelfTestHub, ASkippedRowFailsTheExit)
{
    // Two rows of the table that need a road on a map without one.
    FHubMatch Hub("-BwRangeSelfTest -BwBeaconBoard -BwQuitAfterReports", "/Game/Tests/Maps/L_NoPath");
    BwRunMatchStartTests(Hub.Match.GameMode);
    const FLogCapture& Log = Hub.Match.Log;
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Self tests: Range is skipped: it needs an enemy path, and L_NoPath has "
                        "none."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Self tests: BeaconBoard is skipped: it needs an enemy path, and L_NoPath has none."),
              1);
    // Neither suite may have begun, so not even a first line of theirs is in the log.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "RangeSelfTest"), 0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "BeaconBoard:"), 0);
    // The skipped rows are named in the table's order, BeaconBoard first, though the switches came
    // the other way round. Nothing failed, yet 0 of 2 passed is enough for exit code 1.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Self tests: 0 of 2 passed; failed: none; skipped: BeaconBoard, Range."),
              1);
    EXPECT_TRUE(IsEngineExitRequested());
    EXPECT_EQ(GetRequestedExitCode(), 1);
}

TEST(BwSelfTestHub, TheSettingsSwitchRunsTheWholeSettingsSelfTest)
{
    // The suite reads the default rules; run codes name maps as the records know them, which the game's start-up
    // hooks up.
    const FBwShippedRulesGameMode ShippedRules;
    BwInstallRecordHooks();
    // Being declared after ShippedRules, the match is also destroyed before it, so the default
    // rules are in place for the match's whole life.
    FHubMatch Hub("-BwSettingsSelfTest -BwQuitAfterReports");
    BwRunMatchStartTests(Hub.Match.GameMode);
    const FLogCapture& Log = Hub.Match.Log;
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SettingsSelfTest: 57 of 57 checks passed."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SelfTestGuard: PASS Settings left the match as it found it"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Self tests: 1 of 1 passed; failed: none; skipped: none."), 1);
    EXPECT_EQ(GetRequestedExitCode(), 0);
}

TEST(BwSelfTestHub, AMisspeltSwitchFailsTheExit)
{
    FHubMatch Hub("-BwRangeSelfTests -BwQuitAfterReports");
    BwRunMatchStartTests(Hub.Match.GameMode);
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Warning, "Self tests: -BwRangeSelfTests names no self test or report; "
                                                          "the nearest is -BwRangeSelfTest."),
              1);
    // The unknown switch counts as a run that failed, hence 0 of 1. The nearest name is only
    // suggested and isn't run in its place.
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Log, "Self tests: 0 of 1 passed; failed: -BwRangeSelfTests; skipped: "
                                                      "none."),
              1);
    EXPECT_EQ(GetRequestedExitCode(), 1);
}

// The host waits for its second player, runs the gold self test on the join that makes two, and quits with its
// result; a join of the first or a third player runs nothing.
TEST(BwSelfTestHub, TheGoldSelfTestRunsWhenTheSecondPlayerJoinsAndEndsTheProcess)
{
    FHubMatch Hub("-BwGoldSelfTest -BwQuitAfterReports");
    BwRunMatchStartTests(Hub.Match.GameMode);
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Log,
                                  "Self tests: waiting up to 60 s for a second player for the gold self test."),
              1);
    // The quit switch is given, but a run is still outstanding, so the exit has to wait for it.
    EXPECT_FALSE(IsEngineExitRequested());
    // The player is logged in while the arguments are worked out, so the hub already finds one
    // player in the match when it is told of the join.
    BwRunJoinTests(Hub.Match.GameMode, Hub.Match.LogInHere("Host"));
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Log, "GoldSelfTest"), 0);
    BwRunJoinTests(Hub.Match.GameMode, Hub.Match.LogIn("Guest"));
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Log, "GoldSelfTest (Shared): 3 of 3 checks passed."), 1);
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Log, "Self tests: 1 of 1 passed; failed: none; skipped: none."), 1);
    EXPECT_TRUE(IsEngineExitRequested());
    EXPECT_EQ(GetRequestedExitCode(), 0);
    // The finished run has asked for the exit; that is cleared before a third player joins the
    // same match.
    ClearEngineExitRequest();
    BwRunJoinTests(Hub.Match.GameMode, Hub.Match.LogIn("Third"));
    // The count covers the whole log since the match began, so a total that is still 1 means the
    // third join ran nothing more.
    EXPECT_EQ(Hub.Match.Log.Count(ELogVerbosity::Log, "GoldSelfTest (Shared): 3 of 3 checks passed."), 1);
}
