/*
 * Runs the settings self test in pieces and as a whole, and holds its check counts and some of its
 * log lines to expected ones. One table of sub-suites feeds two tests: the first runs each row
 * alone, the other adds up the rows to predict the closing line of the full run. Tests that need
 * the game's rules keep an FBwShippedRulesGameMode alive while the checks run, and one leaves it
 * out on purpose to see the failures. The rest look at what the checks must not disturb or must
 * refuse: the player's bindings, the skill-rank gate and the boss crowns.
 */
#include "SelfTests/BwSettingsSelfTest.h"
#include "BwLog.h"
#include "BwShippedRulesGameMode.h"
#include "LogCapture.h"
#include "Match/BwRecordHooksSetup.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSkillRankGate.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwSkillTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "Theme/BwThemeDataAsset.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// The settings self test's sub-suites, each on its own, and the whole suite as the settings check runs it.

namespace BwSettingsSelfTestTestPrivate
{
// One row of the table: what to run and what it must leave in the tally and the log. A check added
// to a sub-suite or taken from it needs its row changed too, or both tests that use the table
// fail.
struct FSubSuite
{
    const char* Name;
    void (*Run)(FBwSelfTestTally& Tally);
    // Compared with the checks recorded as well as with those passed, so a sub-suite that stops
    // early fails even if nothing it ran did.
    int32 Checks;
    // A line one of its passed checks writes, as the player's log would show it.
    const char* PassLine;
};

// The counts add up to 56. A PassLine need not be a whole line: the road's has no
// "SettingsSelfTest: PASS" in front and the maps' stops after the colon. It must still be
// particular enough to match exactly one line of its sub-suite.
const FSubSuite SubSuites[] = {
    {"key bindings", &BwSelfTestKeyBindings, 9,
     "SettingsSelfTest: PASS Sell given T (targeting's key) takes it: targeting is left on none"},
    {"switchable sounds", &BwSelfTestSwitchableSounds, 3,
     "SettingsSelfTest: PASS switched-off sounds saved as \"Combat.Crit,Game.Build,Tower.Mortar.Fire\" and read back "
     "(3)"},
    {"achievements", &BwSelfTestAchievements, 4, "SettingsSelfTest: PASS a bar reads \"Wave 23 of 30\" (0.77 full)"},
    {"share cards", &BwSelfTestShareCards, 3, "SettingsSelfTest: PASS the pictures are called Brambleward-2026-09-29"},
    {"run codes", &BwSelfTestRunCodes, 2,
     "SettingsSelfTest: PASS run code: 9 of 9 lines that aren't one are refused, each saying why (9)"},
    {"locker", &BwSelfTestCosmetics, 10, "SettingsSelfTest: PASS the tree's gates: Crit rate shut untrained (yes)"},
    {"enemy skill tree", &BwSelfTestEnemySkillTree, 1, "SettingsSelfTest: PASS the enemies' tree: 27 nodes"},
    {"map catalogue", &BwSelfTestMapCatalogue, 2, "SettingsSelfTest: PASS maps: "},
    {"road", &BwSelfTestRoad, 1, "(at most 110 from the route, expected 110; round the corner: yes)"},
    {"score record", &BwScoreRecordChecks, 18,
     "SettingsSelfTest: PASS score record: a flag on one account leaves another on the boards (yes)"},
    {"player keys", &BwSelfTestPlayerKeys, 2,
     "SettingsSelfTest: PASS a player finds what waits under their other key: back on the home network 2 keys, back "
     "over the internet 2 (the saved profile among them), the host 2, a stranger 1"},
    {"skill-rank judge", &BwSelfTestSkillRankJudge, 1,
     "SettingsSelfTest: PASS skill ranks: a profile's claim stands among friends (6), a plugged-in service decides (3 "
     "of 6), and unplugging it trusts profiles again (6)"},
};
} // namespace BwSettingsSelfTestTestPrivate

using namespace BwSettingsSelfTestTestPrivate;

TEST(BwSettingsSelfTestTest, EveryFinishedSubSuitePassesAllItsChecksWithTheShippedRules)
{
    // Declared ahead of the loop so that it outlives every sub-suite; without it the locker, for
    // one, records a single failed check in place of its ten.
    const FBwShippedRulesGameMode ShippedRules;
    // Run codes name maps as the records know them, which the game's start-up hooks up.
    BwInstallRecordHooks();
    for (const FSubSuite& SubSuite : SubSuites)
    {
        // A new capture and a new tally for each row keep one sub-suite's lines and counts out of
        // the next one's.
        FLogCapture Log;
        FBwSelfTestTally Tally("SettingsSelfTest");
        SubSuite.Run(Tally);
        EXPECT_EQ(Tally.Checks, SubSuite.Checks) << SubSuite.Name;
        EXPECT_EQ(Tally.Passed, SubSuite.Checks) << SubSuite.Name;
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << SubSuite.Name << ": no check failed";
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, SubSuite.PassLine), 1) << SubSuite.Name;
    }
}

TEST(BwSettingsSelfTestTest, TheKeyBindingsWorkOnAMapOfTheirOwn)
{
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // Settings is a reference to the shared object, so the player's map is copied here and put
    // back on the last line. The checks between are EXPECTs, which let the test go on to that line
    // after a failure.
    const TMap<FName, FName> Players = Settings.KeyBindings;
    // J for NextWave is not the default. Nine passes therefore show that the checks don't read the
    // player's map, and the comparison with Chosen shows that they don't write to it.
    Settings.KeyBindings[FName("NextWave")] = FName("J");
    const TMap<FName, FName> Chosen = Settings.KeyBindings;

    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestKeyBindings(Tally);

    EXPECT_EQ(Tally.Passed, 9) << "a player's own choice isn't the game's default";
    EXPECT_EQ(Settings.KeyBindings, Chosen) << "the player's bindings are left alone";
    Settings.KeyBindings = Players;
}

TEST(BwSettingsSelfTestTest, WithoutTheRulesTheChecksThatNeedThemFailAndSayWhy)
{
    // The test program's own default game mode has no rules of the game's.
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestAchievements(Tally);
    BwSelfTestCosmetics(Tally);
    BwSelfTestEnemySkillTree(Tally);

    // Four checks from the achievements, of which only the one on the rules fails, and one failed
    // check each from the other two: 4 + 1 + 1 = 6 recorded and 3 passed.
    EXPECT_EQ(Tally.Checks, 6) << "the locker and the enemies' tree record one check each and run nothing else";
    EXPECT_EQ(Tally.Passed, 3);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SettingsSelfTest: FAIL the default rules didn't load: "), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SettingsSelfTest: FAIL the locker's checks need the rules and a "
                                                "signature tower's achievement (the default game mode"),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SettingsSelfTest: FAIL the enemies' tree's checks need the rules with "
                                                "a Paladin, a Grunt and a boss (the default game mode"),
              1);
}

TEST(BwSettingsSelfTestTest, TheWholeSuitePassesWithTheShippedRulesAndSaysSoLast)
{
    const FBwShippedRulesGameMode ShippedRules;
    BwInstallRecordHooks();
    // The crown check has no row in the table, as its function also takes settings and a theme and
    // doesn't fit the Run pointer. With it the sum is 1 + 56, so the closing line must read "57 of
    // 57 checks passed."
    int32 Checks = 1; // the boss crowns
    for (const FSubSuite& SubSuite : SubSuites)
    {
        Checks += SubSuite.Checks;
    }
    FLogCapture Log;
    EXPECT_TRUE(BwRunSettingsSelfTest());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
    const FString Closing = FString::Printf("SettingsSelfTest: %d of %d checks passed.", Checks, Checks);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, *Closing), 1) << *Closing;
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SettingsSelfTest: PASS bosses wear a crown by default, gold, a "
                                            "miniboss's silver"),
              1);
}

TEST(BwSettingsSelfTestTest, TheCrownCheckFailsASilverBlueBossCrownOrCrownsTurnedOff)
{
    struct FCase
    {
        const char* Name;
        bool bSettingsCrowns;
        bool bThemeCrowns;
        FLinearColor Boss;
        bool bPasses;
    };
    // Taken from the theme's class defaults, not written out as numbers, so the passing case
    // follows the default colour if that is changed.
    const FLinearColor Gold = GetDefault<UBwThemeDataAsset>()->BossCrownColor;
    const FCase Cases[] = {
        {"as the game comes", true, true, Gold, true},
        {"a silver-blue boss crown", true, true, FLinearColor(0.6f, 0.7f, 0.9f, 1.0f), false},
        {"crowns off in the settings", false, true, Gold, false},
        {"crowns off in the theme", true, false, Gold, false},
    };
    for (const FCase& Case : Cases)
    {
        // A settings object of the case's own, so switching the crowns off never touches the
        // shared one that Get returns.
        FBwPlayerSettings Settings;
        Settings.bBossCrowns = Case.bSettingsCrowns;
        // The strong pointer keeps the new theme from being garbage collected while the check
        // reads it.
        const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
        Theme->bBossCrowns = Case.bThemeCrowns;
        Theme->BossCrownColor = Case.Boss;
        FLogCapture Log;
        FBwSelfTestTally Tally("SettingsSelfTest");
        BwSelfTestBossCrowns(Tally, Settings, *Theme);
        EXPECT_EQ(Tally.Checks, 1) << Case.Name;
        // One check is recorded in either outcome, so the verdict lies in Passed alone: 1 for a
        // case that should pass and 0 for the other three.
        EXPECT_EQ(Tally.Passed == 1, Case.bPasses) << Case.Name;
    }
}

TEST(BwSettingsSelfTestTest, AfterTheSkillRankCheckTheBuiltInGateDecidesAgain)
{
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestSkillRankJudge(Tally);
    // An ASSERT, since after a failed check the gate's answer below would tell nothing more.
    ASSERT_EQ(Tally.Passed, 1);

    // The built-in gate hands the claim on whole before it returns; a plugged-in one left behind would not.
    const TStrongObjectPtr<ABwPlayerState> Player(NewObject<ABwPlayerState>(GetTransientPackage()));
    const TArray<FBwSkillRank> Claim = {{FName("Test.Node"), 5}, {FName("Other.Node"), 2}};
    TArray<FBwSkillRank> Answer;
    BwGetSkillRankGate().Apply(*Player, Claim, [&Answer](const TArray<FBwSkillRank>& Decided) { Answer = Decided; });
    // Answer is filled only by the callback. If the gate held the claim back it would still be
    // empty here, and the ASSERT ends the test before the elements are read.
    ASSERT_EQ(Answer.size(), 2u);
    EXPECT_EQ(Answer[0].Rank, 5);
    EXPECT_EQ(Answer[1].Rank, 2);
}
