// The options window over the dimmed match: its rows of buttons for the host and in a watched game, the join code's
// copy button, the tower sound summary with its reset, the buttons that lead elsewhere closing it, and Leave asking
// first after a won quick game.
#include "../Online/BwOnlineTestServices.h"
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "OnlineServices.h"
#include "Platform/PlatformApplicationMisc.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/Audio/BwTowerVolumes.h"

#include <gtest/gtest.h>

#include <map>

namespace BwHUDOptionsTestPrivate
{
// The window is opened by its flag, not by a click, so a test's first Frame() already draws it.
// The helpers read what that frame left in the HUD's ClickAreas and WindowRects: after any change
// a test has to call Frame() again before it asks for a button or a box.
class BwHUDOptionsTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Controller->bOptionsOpen = true;
    }
    void TearDown() override
    {
        // The services are set through a free function and would outlive the test, so a fake left
        // in place would give the next test a join code. GoogleTest runs TearDown after a failed
        // ASSERT too, which is why the reset stands here and not just at the end of the test that
        // needs it.
        SetOnlineServices(nullptr);
        FBwHudRecordingMatch::TearDown();
    }
    // The labels of the frame's buttons by their top edge, each row left to right.
    std::map<double, TArray<FString>> ButtonRows() const
    {
        // The key is the exact top edge, so buttons share a row only when their Y is identical.
        // The map sorts by it and Y grows downwards: begin() is the upper row and rbegin() the
        // bottom one. Within a row the labels keep the order in which the HUD added the areas;
        // nothing sorts them here.
        std::map<double, TArray<FString>> Rows;
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            // An area without a label would add a key or an entry of its own and upset the count
            // of rows.
            if (!Area.Label.IsEmpty())
            {
                Rows[Area.Box.Min.Y].push_back(Area.Label);
            }
        }
        return Rows;
    }
    // Gives the first area with exactly this label, or null. The pointer leads into the HUD's own
    // array, which the next frame fills anew, so look the button up again after each Frame().
    const FBwClickArea* FindButton(const FString& Label) const
    {
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            if (Area.Label == Label)
            {
                return &Area;
            }
        }
        return nullptr;
    }
    // False when the frame has no such button. True says that the HUD took the click, not that
    // anything happened: the disabled Players button gives true as well.
    bool Click(const FString& Label)
    {
        const FBwClickArea* const Button = FindButton(Label);
        return Button && Hud->HandleClick(Button->Box.GetCenter());
    }
    FBox2D WindowBox() const
    {
        for (const FBwWindowRect& Rect : Hud->WindowRects)
        {
            if (Rect.Key == FName("Options"))
            {
                return Rect.Box;
            }
        }
        // No options window in the frame: the default box is marked invalid, which a caller can
        // check through bIsValid.
        return FBox2D();
    }
};
} // namespace BwHUDOptionsTestPrivate

using BwHUDOptionsTestPrivate::BwHUDOptionsTest;

TEST_F(BwHUDOptionsTest, TheHostsRowsAreCentredAndAWatchedGameHasNoSkillsButton)
{
    const struct
    {
        bool bWatching;
        TArray<FString> Upper;
    } Cases[] = {
        {false, {"Players", "Skills", "Combos"}},
        {true, {"Players", "Combos"}},
    };
    const TArray<FString> Bottom = {"Leave", "Restart", "Towers", "Settings", "Report", "Close"};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.bWatching ? "watched" : "played");
        Match->State()->bWatching = Case.bWatching;
        // A watched game opens the players window once by itself; this one was closed again.
        Hud->bPlayersShownForWatch = true;
        Frame();
        const float S = Hud->UIScale;
        const std::map<double, TArray<FString>> Rows = ButtonRows();
        // Asserted before the rows are read, since begin() and rbegin() of an empty map can't be
        // dereferenced.
        ASSERT_EQ(Rows.size(), 2u);
        EXPECT_EQ(Rows.begin()->second, Case.Upper);
        EXPECT_EQ(Rows.rbegin()->second, Bottom);
        const FBox2D Box = WindowBox();
        ASSERT_TRUE(Box.bIsValid);
        EXPECT_NEAR(Box.GetSize().X, 1110.0 * S, 0.01) << "the host's window";
        // The bottom row's top edge lies a 24 margin and a 44 button height above the window's
        // bottom, and the upper row 58 higher: a button of 44 and a gap of 14, all times the
        // interface scale.
        EXPECT_NEAR(Rows.rbegin()->first, Box.Max.Y - 24.0 * S - 44.0 * S, 0.01);
        EXPECT_NEAR(Rows.begin()->first, Rows.rbegin()->first - 58.0 * S, 0.01);
        // The leftmost label of each row is enough to check the centring, because the row's width
        // follows from its number of buttons.
        for (const FString& Label : {Case.Upper.front(), Bottom.front()})
        {
            const int32 Count = Label == Bottom.front() ? 6 : static_cast<int32>(Case.Upper.size());
            // Each button takes 174 with its gap of 14, and the last one has no gap after it. Six
            // make 6 * 174 - 14 = 1030, which leaves 40 on either side of the 1110 window; three
            // make 508 and leave 301, two make 334 and leave 388.
            const double Width = Count * 174.0 * S - 14.0 * S;
            EXPECT_NEAR(FindButton(Label)->Box.Min.X, Box.Min.X + (Box.GetSize().X - Width) / 2.0, 0.01) << *Label;
        }
        EXPECT_TRUE(Drew("Leave ends the game for everyone: you're the host."));
        EXPECT_TRUE(Drew("Restart replays from wave 1: same map, difficulty and waves."));
        EXPECT_FALSE(FindButton("Copy code")) << "no join code without online services";
        EXPECT_FALSE(FindButton("Reset volumes")) << "no tower sound settings";
    }
}

TEST_F(BwHUDOptionsTest, PlayersIsDeniedWhileNobodyWouldBeListedAndClosesTheWindowOtherwise)
{
    Frame();
    ASSERT_NE(FindButton("Players"), nullptr);
    EXPECT_FALSE(FindButton("Players")->bEnabled) << "a game alone lists nobody";
    // The disabled button still takes the click, but neither window changes: the players window
    // stays shut and the options stay open.
    EXPECT_TRUE(Click("Players"));
    EXPECT_FALSE(Hud->bShowPlayers);
    EXPECT_TRUE(Controller->bOptionsOpen);

    // A second player gives the window somebody to list. The gold window is opened as well, to see
    // it give way.
    ASSERT_NE(Match->LogIn("Bo"), nullptr);
    Hud->bShowGold = true;
    Frame();
    EXPECT_TRUE(FindButton("Players")->bEnabled);
    EXPECT_TRUE(Click("Players"));
    EXPECT_TRUE(Hud->bShowPlayers);
    EXPECT_FALSE(Hud->bShowGold) << "the players window takes the gold window's place";
    EXPECT_FALSE(Controller->bOptionsOpen);

    // The click closed the options, so they are opened again; with the players window showing, the
    // same button now reads "Hide players".
    Controller->bOptionsOpen = true;
    Frame();
    ASSERT_NE(FindButton("Hide players"), nullptr);
    EXPECT_TRUE(Click("Hide players"));
    EXPECT_FALSE(Hud->bShowPlayers);
}

TEST_F(BwHUDOptionsTest, TheButtonsThatLeadElsewhereCloseTheWindow)
{
    for (const char* const Label : {"Skills", "Combos", "Settings", "Report", "Close"})
    {
        SCOPED_TRACE(Label);
        // Each pass ends with the window closed by its button, so the next one has to open it
        // again.
        Controller->bOptionsOpen = true;
        Frame();
        ASSERT_NE(FindButton(Label), nullptr);
        EXPECT_TRUE(FindButton(Label)->bEnabled);
        EXPECT_TRUE(Click(Label));
        EXPECT_FALSE(Controller->bOptionsOpen);
    }
}

TEST_F(BwHUDOptionsTest, LeaveAfterAWonQuickGameAsksFirst)
{
    Match->State()->Phase = EBwMatchPhase::Won;
    // Guards the set-up: setting the phase alone must be enough for the state to count as a won
    // quick game, or the click below would test another way of leaving.
    ASSERT_TRUE(Match->State()->IsQuickGameWon());
    Frame();
    EXPECT_TRUE(Click("Leave"));
    EXPECT_FALSE(Controller->bOptionsOpen);
    EXPECT_TRUE(Controller->bQuitConfirmOpen);
    EXPECT_FALSE(Controller->bLeaving) << "nothing is left until the player says so";
    // The click just sets the flag; the question itself is drawn by the next frame.
    Frame();
    EXPECT_TRUE(Drew("Are you sure you want to quit?"));
}

TEST_F(BwHUDOptionsTest, CopyCodeReadsCopiedForTwoSecondsAfterAClick)
{
    const TSharedPtr<FBwFakeOnlineServices> Services = MakeShared<FBwFakeOnlineServices>();
    // The id has upper-case letters on purpose: the window and the clipboard must both give it in
    // lower case, ABCD as abcd.
    Services->LocalUserId = "0000000000000000000000000000ABCD";
    SetOnlineServices(Services);
    Frame();
    // Measured while the join code is on show: this is the taller box that the last check compares
    // with.
    const FBox2D Without = WindowBox();
    EXPECT_TRUE(Drew("Join code  0000000000000000000000000000abcd"));
    ASSERT_NE(FindButton("Copy code"), nullptr);
    EXPECT_TRUE(Click("Copy code"));
    // The click stamps the clock's RealSeconds, and the button's label depends on how long ago
    // that was.
    EXPECT_EQ(Hud->LastCodeCopyTime, ABwHUD::FrozenClock->RealSeconds);
    FString Pasted;
    FPlatformApplicationMisc::ClipboardPaste(Pasted);
    EXPECT_EQ(Pasted, FString("0000000000000000000000000000abcd"));
    EXPECT_TRUE(Controller->bOptionsOpen) << "copying keeps the window open";
    const struct
    {
        double After;
        const char* Label;
    } Cases[] = {{0.0, "Copied"}, {1.9, "Copied"}, {2.0, "Copy code"}};
    const double Copied = ABwHUD::FrozenClock->RealSeconds;
    for (const auto& Case : Cases)
    {
        // Counted from the moment of the copy, not from the frame before: at 1.9 s the button
        // still reads "Copied", and at exactly 2.0 s it is back to "Copy code", so the end of the
        // interval is excluded.
        ABwHUD::FrozenClock->RealSeconds = Copied + Case.After;
        Frame();
        EXPECT_NE(FindButton(Case.Label), nullptr) << Case.After << " s after";
    }

    SetOnlineServices(nullptr);
    Frame();
    EXPECT_LT(WindowBox().GetSize().Y, Without.GetSize().Y) << "without a code the box shrinks";
}

TEST_F(BwHUDOptionsTest, TheVolumesRowCountsQuietTowersAndKindsAndResetsThem)
{
    ABwTowerBase* const First = BuildTower(0);
    ABwTowerBase* const Second = BuildTower(0);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    // A reference to the controller's own volumes: what is set here shows in the next frame, and
    // what the reset button clears can be read back through it.
    FBwTowerVolumes& Volumes = Controller->TowerVolumes;
    Frame();
    // The height without the volumes row, which the window must return to after the reset.
    const double Plain = WindowBox().GetSize().Y;

    // Zero is muted and the 0.5 below is turned down; both count as one tower each in the same
    // sum.
    Volumes.SetTowerVolume(*First, 0.0f);
    Frame();
    EXPECT_TRUE(Drew("1 tower turned down or muted"));

    Volumes.SetTowerVolume(*Second, 0.5f);
    // A kind no tower on the map is of: it counts as a kind and adds no tower.
    Volumes.SetKindVolume(15, 0.2f);
    Frame();
    EXPECT_TRUE(Drew("2 towers turned down or muted  |  1 kind turned down along with every new one"));
    ASSERT_NE(FindButton("Reset volumes"), nullptr);
    EXPECT_GE(WindowBox().GetSize().Y, Plain);
    // The reset empties both maps, towers and kinds, and unlike the buttons that lead elsewhere it
    // leaves the window open.
    EXPECT_TRUE(Click("Reset volumes"));
    EXPECT_TRUE(Volumes.TowerVolumes.empty());
    EXPECT_TRUE(Volumes.KindVolumes.empty());
    EXPECT_TRUE(Controller->bOptionsOpen);
    Frame();
    EXPECT_FALSE(FindButton("Reset volumes"));
    // Compared exactly: with the row gone the same layout is worked out again from the same
    // numbers.
    EXPECT_EQ(WindowBox().GetSize().Y, Plain);
}
