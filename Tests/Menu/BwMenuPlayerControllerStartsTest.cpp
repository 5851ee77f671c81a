/*
 * Checks the addresses that the menu's quick starts open (first game, daily run, puzzle and
 * continued save) and the texts that go with them. A test first stores the profile or the saved
 * match it needs, then calls the menu and reads the travels in Opened, the status line and the
 * log. A refused start adds nothing to Opened, so the tests that start several games in a row
 * follow its size from step to step. The one-line summary of a save is checked directly, without
 * starting a menu.
 */
#include "BwMenuTest.h"
#include "LogCapture.h"
#include "Match/BwDailyRuns.h"
#include "Match/BwMatchSave.h"
#include "Menu/SBwMainMenu.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
using BwMenuTest::FMenuTest;

// The quick starts of a menu whose player has the profile the test writes (Keep saves it, as the match would);
// the profile's fields the starts read are put back afterwards.
class BwMenuStarts : public FMenuTest
{
protected:
    void SetUp() override
    {
        FMenuTest::SetUp();
        // The strong pointer keeps the profile from being garbage collected while the test changes
        // it.
        Profile.Reset(UBwPlayerProfile::Get());
        ASSERT_TRUE(Profile);
        // TearDown reads these back by index, so the order here and there must stay the same.
        Kept = {Profile->LifetimeScore, Profile->DailyLastDay, Profile->DailyStreak, Profile->DailyBestScore};
        KeptStars = Profile->PuzzleStars;
    }
    void TearDown() override
    {
        // The values go back into the object and are then saved; without the Keep below, the
        // stored profile would go on holding the test's last values.
        Profile->LifetimeScore = Kept[0];
        Profile->DailyLastDay = static_cast<int32>(Kept[1]);
        Profile->DailyStreak = static_cast<int32>(Kept[2]);
        Profile->DailyBestScore = Kept[3];
        Profile->PuzzleStars = KeptStars;
        Keep();
        FMenuTest::TearDown();
    }
    // Rules whose AI players have one that explains itself.
    static UBwGameRules* RulesWithTutor()
    {
        // Nothing holds the new object yet, so the caller has to put it in a strong pointer before
        // a garbage collection can run.
        UBwGameRules* const Rules = NewObject<UBwGameRules>();
        Rules->AIPlayers.clear();
        FBwAIPersonality Builder;
        Builder.Id = FName("Builder");
        Builder.DisplayName = FText::FromString("Builder");
        FBwAIPersonality Tutor;
        Tutor.Id = FName("Tutor");
        Tutor.DisplayName = FText::FromString("Tutor");
        Tutor.bExplains = true;
        // The tutor is second, so a menu that simply took the first AI player would fail the
        // tests.
        Rules->AIPlayers = {Builder, Tutor};
        return Rules;
    }

    // An assert returns only from this function: when saving fails the test is marked as failed,
    // but the caller carries on.
    void Keep() const { ASSERT_TRUE(UBwPlayerProfile::Save(Profile.Get())); }

    TStrongObjectPtr<UBwPlayerProfile> Profile;
    // Lifetime score, last daily day, streak and best daily score, in that order; int64 is wide
    // enough for the scores, and the day and streak are cast back.
    TArray<int64> Kept;
    TMap<FName, int32> KeptStars;
};

TEST_F(BwMenuStarts, AFirstGameIsAQuickGameOnEasyWithTheTutor)
{
    // Each of the four calls changes one thing. Without rules there is no AI option, with them the
    // Tutor joins, without presets the Difficulty option goes, and without rules again only the
    // map is left.
    Start(false);
    const TStrongObjectPtr<UBwGameRules> Rules(RulesWithTutor());
    FLogCapture Log;
    Menu().PlayFirstGame();
    Menu().MenuRules = Rules.Get();
    Menu().PlayFirstGame();
    Menu().DifficultyPresets.clear();
    Menu().PlayFirstGame();
    Menu().MenuRules = nullptr;
    Menu().PlayFirstGame();
    ASSERT_EQ(Opened.size(), 4u);
    EXPECT_EQ(Opened[0].Address, "/Game/Maps/L_Meadow?Difficulty=Easy");
    EXPECT_EQ(Opened[1].Address, "/Game/Maps/L_Meadow?AI=Tutor?Difficulty=Easy");
    EXPECT_EQ(Opened[2].Address, "/Game/Maps/L_Meadow?AI=Tutor");
    EXPECT_EQ(Opened[3].Address, "/Game/Maps/L_Meadow");
    // The full stop matters: the second call's line goes on with the Tutor after "Easy", so only
    // the first call matches.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "A first game: /Game/Maps/L_Meadow.L_Meadow, a quick game on Easy."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        "A first game: /Game/Maps/L_Meadow.L_Meadow, a quick game on Easy, with the Tutor."),
              1);
    // With no presets to choose Easy from, the address carries no difficulty and the log speaks of
    // Medium.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "A first game: /Game/Maps/L_Meadow.L_Meadow, a quick game on Medium."), 1);
    // Without a map the start is refused with an error, and the count of travels stays at four.
    Menu().HostMap.Reset();
    Menu().PlayFirstGame();
    EXPECT_EQ(Opened.size(), 4u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "No HostMap set for BwMenuPlayerController."), 1);
}

TEST_F(BwMenuStarts, TheFirstGameIsOfferedUntilAScoredGame)
{
    Start(false);
    const TStrongObjectPtr<UBwGameRules> Rules(RulesWithTutor());
    // A lifetime score of zero stands for a player who has no scored game yet.
    Profile->LifetimeScore = 0;
    Keep();
    EXPECT_EQ(Menu().MakeFirstGameText().ToString(), "A quick game in the Valley on Easy: a gentle start.");
    Menu().MenuRules = Rules.Get();
    EXPECT_EQ(Menu().MakeFirstGameText().ToString(), "A quick game in the Valley on Easy, with the Tutor: an AI "
                                                     "teammate who builds alongside you and says why it does what it "
                                                     "does.");
    // The smallest score there is ends the offer. The rules are still set, so the empty text comes
    // from the score alone.
    Profile->LifetimeScore = 1;
    Keep();
    EXPECT_TRUE(Menu().MakeFirstGameText().IsEmpty());
}

TEST_F(BwMenuStarts, TheDailyRunIsTodaysAlone)
{
    Start(false);
    // Made from the same day the menu sees, so the expected address follows the run's own map,
    // values and seed.
    const FBwDailyRun Run = BwMakeDailyRun(Today);
    FLogCapture Log;
    Menu().PlayDailyRun();
    ASSERT_EQ(Opened.size(), 1u);
    // The address takes the package name without the object's: /Game/Maps/L_Meadow, not
    // /Game/Maps/L_Meadow.L_Meadow.
    const FString Package = Menu().GetLevelForMap(Run.Settings.Map).ToSoftObjectPath().GetLongPackageName();
    EXPECT_EQ(Opened[0].Address,
              Package + FString::Printf("?Mode=Endless?Difficulty=Custom?DifficultyValues=%s?Seed=%d?Daily=%d",
                                        *Run.Settings.DifficultyValues, Run.Settings.Seed, Run.Day));
    // Without the listen option the game opens no server, so nobody can join the run.
    EXPECT_FALSE(Opened[0].Address.Contains("listen"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "The daily run of " + BwFormatDailyDate(Run.Day) + ": "), 1);
    EXPECT_EQ(Menu().MakeDailyLabel().ToString(), "DAILY RUN, 10 MAR");
}

TEST_F(BwMenuStarts, TheStreakLine)
{
    Start(false);
    // A streak counts only if the last run was today or yesterday. With the last run two days ago
    // the stored 5 is ignored, and the text is the same as for a player with no runs.
    const struct
    {
        int32 LastDay;
        int32 Streak;
        const char* Text;
    } Cases[] = {
        {-1, 0, "Play one each day for a streak."},
        {Today - 2, 5, "Play one each day for a streak."},
        {Today - 1, 5, "Streak: 5 days in a row. Play today to keep it."},
        {Today - 1, 1, "Streak: 1 day in a row. Play today to keep it."},
        {Today, 6, "Played today: your best is 12,345. Streak: 6 days in a row."},
    };
    // Set for all the cases, but shown only in the one already played today.
    Profile->DailyBestScore = 12345;
    for (const auto& Case : Cases)
    {
        Profile->DailyLastDay = Case.LastDay;
        Profile->DailyStreak = Case.Streak;
        Keep();
        // A failure is labelled with the last day relative to today, so yesterday with a streak of
        // 5 prints as "-1 5".
        EXPECT_EQ(Menu().MakeDailyStreakText().ToString(), Case.Text) << Case.LastDay - Today << " " << Case.Streak;
    }
}

TEST_F(BwMenuStarts, APuzzleIsPlayedOnItsMap)
{
    Start(false);
    ASSERT_FALSE(BwPuzzleList().empty());
    const FBwPuzzle& Puzzle = BwPuzzleList()[1];
    Menu().PlayPuzzle(Puzzle.Id);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].Address, Menu().GetLevelForMap(Puzzle.Map).ToSoftObjectPath().GetLongPackageName() +
                                     "?Puzzle=" + Puzzle.Id.ToString());
    // Starts after the puzzle that works, so it holds only what the refused ones log.
    FLogCapture Log;
    Menu().PlayPuzzle(FName("NoSuchPuzzle"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "No puzzle NoSuchPuzzle, or no level for its map."), 1);
    // A puzzle in the Valley needs HostMap.
    for (const FBwPuzzle& Valley : BwPuzzleList())
    {
        if (Valley.Map == FName("Valley"))
        {
            // HostMap is the Valley's level, so without it the puzzle is known but its map has no
            // level, and the same error is logged as for an unknown id.
            Menu().HostMap.Reset();
            Menu().PlayPuzzle(Valley.Id);
            EXPECT_EQ(Log.Count(ELogVerbosity::Error, "No puzzle " + Valley.Id.ToString()), 1);
            // One Valley puzzle is enough; HostMap stays empty from here on.
            break;
        }
    }
    // Still the single travel from the start: neither refused puzzle opened a level.
    EXPECT_EQ(Opened.size(), 1u);
}

TEST_F(BwMenuStarts, ThePuzzlesShowTheirStars)
{
    Start(false);
    const FBwPuzzle& Puzzle = BwPuzzleList()[0];
    // Cleared so that the second puzzle has no entry at all, which must read as 0 stars.
    Profile->PuzzleStars.clear();
    Profile->PuzzleStars[Puzzle.Id] = 2;
    Keep();
    const TArray<FBwMenuPuzzle> Entries = Menu().MakePuzzleEntries();
    // The entries follow the puzzle list one for one, which is what lets the checks below use its
    // indexes.
    ASSERT_EQ(Entries.size(), BwPuzzleList().size());
    EXPECT_EQ(Entries[0].Id, Puzzle.Id);
    EXPECT_EQ(Entries[0].Stars, 2);
    EXPECT_EQ(Entries[1].Stars, 0);
    EXPECT_EQ(Entries[0].Line.ToString(),
              BwDescribePuzzleGoal(Puzzle) + " on " + BwFindMap(Puzzle.Map)->DisplayName.ToString() + ".");
}

// A saved game to continue, as the match writes it.
UBwMatchSave* MakeSave()
{
    // As with the rules above, the caller must hold the new save in a strong pointer.
    UBwMatchSave* const Save = NewObject<UBwMatchSave>();
    // The level's name, not the map's id: the summary finds the map listed as Spiral from it.
    Save->Map = "L_Spiral";
    Save->MatchId = "match-1";
    Save->bEndless = true;
    Save->bPure = true;
    Save->GoldMode = EBwGoldMode::Split;
    Save->DifficultyName = "Custom";
    Save->DifficultyValues = "EnemyHealth:1.5";
    Save->SkillLevel = 40;
    Save->AIPlayers = "Builder";
    // The wave, score, players and theme show up in the summary line but not in the address, which
    // carries only Continue and the game's options.
    Save->WaveNumber = 7;
    Save->Score = 4321;
    Save->Players = 2;
    Save->Theme = "Misty Moor";
    return Save;
}

TEST_F(BwMenuStarts, ContinueHostsTheSavedGameAgain)
{
    Start();
    FLogCapture Log;
    const TStrongObjectPtr<UBwMatchSave> Save(MakeSave());
    // ContinueGame works from the stored save, so each change to the object below has to be saved
    // again before the next press.
    ASSERT_TRUE(UBwMatchSave::Save(Save.Get()));
    Menu().ContinueGame();
    ASSERT_EQ(Opened.size(), 1u);
    // The save isn't marked as hosted over the internet, so the address asks for a LAN match
    // whatever the sign-in state.
    EXPECT_EQ(Opened[0].Address, "L_Spiral?listen?bIsLanMatch?Continue?Mode=Endless?Pure?AI=Builder?Gold=Split?"
                                 "Difficulty=Custom?DifficultyValues=EnemyHealth:1.5?SkillLevel=40");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Continuing the saved game: " + BwGameSummaryLine(*Save, true) +
                                                ". The game is on the home network."),
              1);

    // Hosted over the internet: refused while signing in, on the home network when signed out.
    Save->bOverInternet = true;
    ASSERT_TRUE(UBwMatchSave::Save(Save.Get()));
    Online().Status = EBwOnlineStatus::SigningIn;
    Menu().ContinueGame();
    EXPECT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Status(), "Still signing in to Epic Online Services, which friends joining over the internet need: try "
                        "Continue again in a moment.");
    // Signed out, the title screen says so first; pressing again continues on the home network.
    Online().Status = EBwOnlineStatus::Off;
    Menu().RefreshNetworkLine();
    Menu().ContinueGame();
    EXPECT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Status(), "This PC isn't signed in to Epic Online Services, so the saved game would continue on your "
                        "home network only. Press again to continue it there anyway.");
    // The first press only warned and opened nothing; this second one accepts the home network.
    Menu().ContinueGame();
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_TRUE(Opened[1].Address.StartsWith("L_Spiral?listen?bIsLanMatch?Continue"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "The saved game was hosted over the internet, but this PC isn't signed "
                                                "in to Epic Online Services: it continues on the home network only."),
              1);
    Online().Status = EBwOnlineStatus::SignedIn;
    Menu().ContinueGame();
    ASSERT_EQ(Opened.size(), 3u);
    // Signed in, the same save is hosted without bIsLanMatch, so Continue follows listen directly.
    EXPECT_TRUE(Opened[2].Address.StartsWith("L_Spiral?listen?Continue?")) << *Opened[2].Address;

    // A save whose teammates would add options of their own is refused, saying which value.
    Save->AIPlayers = "Builder?Watch";
    // A question mark starts a new option in a game address, so AI=Builder?Watch would be read as
    // the teammate Builder and a separate option Watch.
    ASSERT_TRUE(UBwMatchSave::Save(Save.Get()));
    Menu().ContinueGame();
    EXPECT_EQ(Opened.size(), 3u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "The saved game can't be continued: its AI players "
                                                "\"Builder?Watch\" are not names joined by commas."),
              1);
    // The player gets the general reason, while the log names the value that was refused.
    EXPECT_EQ(Status(), "The saved game can't be continued: its file holds values no game address can carry.");

    // A finished game can't be continued.
    Save->bFinished = true;
    // The bad AI players are still in the save, so this status also shows that a finished game is
    // turned away before its values are looked at.
    ASSERT_TRUE(UBwMatchSave::Save(Save.Get()));
    Menu().ContinueGame();
    EXPECT_EQ(Opened.size(), 3u);
    EXPECT_EQ(Status(), "There's no saved game to continue.");
}

TEST_F(BwMenuStarts, TheSavedGameInOneLine)
{
    const TStrongObjectPtr<UBwMatchSave> Save(MakeSave());
    const FString Spiral = BwFindMap(FName("Spiral"))->DisplayName.ToString();
    EXPECT_EQ(BwGameSummaryLine(*Save, false),
              Spiral + ", Endless, wave 7  |  Custom, pure  |  score 4,321  |  2 players");
    EXPECT_EQ(BwGameSummaryLine(*Save, true),
              Spiral + ", Endless, wave 7  |  Custom, pure  |  score 4,321  |  2 players  |  Misty Moor");
    // bEndless is still set, so Sandbox has to win over it; a sandbox game also leaves the score
    // out of the line.
    Save->bSandbox = true;
    Save->bPure = false;
    // An empty name leaves its column blank instead of dropping it, hence the two bars with only
    // blanks between them.
    Save->DifficultyName.Empty();
    Save->Players = 1;
    // A level that isn't in the list falls back to the name of the first map.
    Save->Map = "L_NoSuchLevel";
    EXPECT_EQ(BwGameSummaryLine(*Save, false),
              BwMapList()[0].DisplayName.ToString() + ", Sandbox, wave 7  |    |  1 player");
    // Only 1 takes the singular, so zero reads as "0 players".
    Save->Players = 0;
    EXPECT_TRUE(BwGameSummaryLine(*Save, false).EndsWith("|  0 players"));
}
} // namespace
