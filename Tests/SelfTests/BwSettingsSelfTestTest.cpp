#include "SelfTests/BwSettingsSelfTest.h"
#include "BwLog.h"
#include "BwShippedRulesGameMode.h"
#include "LogCapture.h"
#include "Match/BwRecordHooksSetup.h"
#include "Profile/BwPlayerSettings.h"
#include "SelfTests/BwSelfTestTally.h"

#include <gtest/gtest.h>

// The settings self test's finished sub-suites, each run on its own until the whole suite is the settings check.

TEST(BwSettingsSelfTestTest, TheKeyBindingsPassAllNineChecksAndLeaveThePlayersBindingsAlone)
{
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    const TMap<FName, FName> Players = Settings.KeyBindings;
    Settings.KeyBindings[FName("NextWave")] = FName("J");
    const TMap<FName, FName> Chosen = Settings.KeyBindings;

    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestKeyBindings(Tally);

    EXPECT_EQ(Tally.Checks, 9);
    EXPECT_EQ(Tally.Passed, 9);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "no check failed";
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "SettingsSelfTest: PASS as the game comes: next wave on N, moving up on W, Up"),
        1)
        << "a player's own choice isn't the game's default";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SettingsSelfTest: PASS Sell given T (targeting's key) takes it: "
                                            "targeting is left on none"),
              1);
    EXPECT_EQ(Settings.KeyBindings, Chosen) << "the sub-suite works on a map of its own";
    Settings.KeyBindings = Players;
}

TEST(BwSettingsSelfTestTest, TheSwitchableSoundsPassTheirThreeChecks)
{
    const FBwShippedRulesGameMode ShippedRules;
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestSwitchableSounds(Tally);

    EXPECT_EQ(Tally.Checks, 3);
    EXPECT_EQ(Tally.Passed, 3);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "no check failed";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SettingsSelfTest: PASS switched-off sounds saved as "
                                            "\"Combat.Crit,Game.Build,Tower.Mortar.Fire\" and read back (3)"),
              1);
}

TEST(BwSettingsSelfTestTest, TheAchievementsPassTheirFourChecks)
{
    const FBwShippedRulesGameMode ShippedRules;
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestAchievements(Tally);

    EXPECT_EQ(Tally.Checks, 4);
    EXPECT_EQ(Tally.Passed, 4);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "no check failed";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SettingsSelfTest: PASS a bar reads \"Wave 23 of 30\" (0.77 full)"), 1);
}

TEST(BwSettingsSelfTestTest, WithoutTheRulesTheChecksThatNeedThemFailAndSayWhy)
{
    // The test program's own default game mode has no rules of the game's.
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestAchievements(Tally);
    BwSelfTestCosmetics(Tally);

    EXPECT_EQ(Tally.Checks, 5) << "the locker records one check and runs nothing else";
    EXPECT_EQ(Tally.Passed, 3);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SettingsSelfTest: FAIL the default rules didn't load: "), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SettingsSelfTest: FAIL the locker's checks need the rules and a "
                                                "signature tower's achievement (the default game mode"),
              1);
}

TEST(BwSettingsSelfTestTest, TheShareCardsAndRunCodesPassTheirChecks)
{
    // Run codes name maps as the records know them, which the game's start-up hooks up.
    BwInstallRecordHooks();
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestShareCards(Tally);
    BwSelfTestRunCodes(Tally);

    EXPECT_EQ(Tally.Checks, 5);
    EXPECT_EQ(Tally.Passed, 5);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "no check failed";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "SettingsSelfTest: PASS run code: 9 of 9 lines that aren't one are "
                                            "refused, each saying why (9)"),
              1);
}

TEST(BwSettingsSelfTestTest, TheLockerPassesItsTenChecks)
{
    const FBwShippedRulesGameMode ShippedRules;
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestCosmetics(Tally);

    EXPECT_EQ(Tally.Checks, 10);
    EXPECT_EQ(Tally.Passed, 10);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "no check failed";
}

TEST(BwSettingsSelfTestTest, TheEnemiesSkillTreePassesItsCheck)
{
    const FBwShippedRulesGameMode ShippedRules;
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestEnemySkillTree(Tally);

    EXPECT_EQ(Tally.Checks, 1);
    EXPECT_EQ(Tally.Passed, 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "no part failed";
}

TEST(BwSettingsSelfTestTest, TheMapsAndTheRoadPassTheirChecks)
{
    FLogCapture Log;
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestMapCatalogue(Tally);
    BwSelfTestRoad(Tally);

    EXPECT_EQ(Tally.Checks, 3);
    EXPECT_EQ(Tally.Passed, 3);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0) << "no check failed";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "(at most 110 from the route, expected 110; round the corner: yes)"), 1);
}
