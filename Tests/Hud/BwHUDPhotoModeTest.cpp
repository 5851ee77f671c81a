/*
 * Takes the HUD through its picture and share card by pressing actions, moving a frozen clock and
 * playing the engine's part in writing screenshots. A shot runs through ShotStage: 0 is idle, 1
 * waits for the picture, 2 draws the card and waits for it, then back to 0 with a status line. A
 * stage ends in the first frame that finds the screenshot request gone or three seconds old. The
 * request is static state shared with the HUD, so resetting it is how a test says "the file is
 * written". Photo mode adds its own flags for the hidden HUD and for a pause it made itself.
 */
#include "../Support/LogCapture.h"
#include "BwHudRecordingMatch.h"
#include "Engine/ScreenshotRequest.h"
#include "Files/Paths.h"
#include "Hud/BwHUD.h"
#include "Hud/BwShareCard.h"
#include "Misc/CommandLine.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwHUDPhotoModeTestPrivate
{
// The host's HUD on a frozen clock; the engine's screenshot request is the test's to deliver.
class BwHUDPhotoModeTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        // The request is shared by the whole process: one left pending by an earlier test would
        // look like a shot of this one.
        FScreenshotRequest::Reset();
        At(100.0);
        // Zero means that no timed shot is waiting. A value of -1 would make the next frame read
        // the command line's switch, as the test of the switch does.
        Hud->PhotoAfterTime = 0.0;
        Match->State()->RunCode = "VALLEY-Q-MEDIUM-1";
    }
    void TearDown() override
    {
        FScreenshotRequest::Reset();
        FBwHudRecordingMatch::TearDown();
    }
    // Sets all four clocks to the same time, so a test needn't know which of them a message or a
    // timeout is measured by. Nothing is drawn: the new time counts from the next Frame().
    void At(const double Seconds)
    {
        FBwHudClock Clock;
        Clock.WallSeconds = Seconds;
        Clock.WorldSeconds = Seconds;
        Clock.PlaySeconds = Seconds;
        Clock.RealSeconds = Seconds;
        ABwHUD::FrozenClock = Clock;
    }
    // A frame with these actions pressed in its input.
    void Press(const char* Action)
    {
        Controller->NoteActionPressed(FName(Action));
        Frame();
        // Without this the next plain Frame() would see the action again and, say, switch photo
        // mode straight back off.
        Controller->ActionsPressed.clear();
    }
    // The windows drew as usual: their buttons took click areas.
    bool WindowsDrawn() const { return !Hud->ClickAreas.empty(); }
    bool CardDrawn() const { return Drew("BRAMBLEWARD"); }
    // A whole shot, the engine delivering both pictures: its last frame shows the status.
    void TakeShot()
    {
        // Stage by stage: the press asks for the picture (1), the reset delivers it, one frame
        // moves on to the card without drawing it (2), the next draws it and asks for its
        // screenshot, the second reset delivers that, and the last frame ends the shot (0).
        Press("PhotoShot");
        FScreenshotRequest::Reset();
        Frame();
        Frame();
        FScreenshotRequest::Reset();
        Frame();
    }
    static FString Requested()
    {
        // Checks for a pending request before reading the name, so "nothing asked for" comes back
        // as an empty string.
        return FScreenshotRequest::IsScreenshotRequested() ? FScreenshotRequest::GetFilename() : FString();
    }
};
} // namespace BwHUDPhotoModeTestPrivate

using BwHUDPhotoModeTestPrivate::BwHUDPhotoModeTest;

TEST_F(BwHUDPhotoModeTest, AShotOutsidePhotoModeTakesThePictureThenTheCardThenShowsTheStatus)
{
    Frame();
    ASSERT_TRUE(WindowsDrawn());
    Press("PhotoShot");
    // This is the frame that gets captured, so neither the windows nor the card may be in it.
    EXPECT_FALSE(WindowsDrawn());
    EXPECT_FALSE(CardDrawn());
    const FString Picture = Requested();
    ASSERT_TRUE(Picture.EndsWith(".png"));
    EXPECT_FALSE(Picture.EndsWith("-card.png"));
    EXPECT_TRUE(FPaths::GetCleanFilename(Picture).StartsWith("Brambleward-"));

    // The picture written: the next frame moves to the card and draws nothing yet.
    FScreenshotRequest::Reset();
    Frame();
    EXPECT_FALSE(WindowsDrawn());
    EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
    Frame();
    EXPECT_TRUE(CardDrawn());
    EXPECT_FALSE(WindowsDrawn());
    // The card's name is the picture's with "-card" before ".png".
    EXPECT_EQ(Requested(), Picture.LeftChop(4) + "-card.png");

    FScreenshotRequest::Reset();
    Frame();
    // Outside photo mode the windows return in the same frame that brings the status line.
    EXPECT_TRUE(WindowsDrawn());
    EXPECT_FALSE(CardDrawn());
    const FString Status = DrewStarting("Saved a picture and its share card to ");
    EXPECT_TRUE(Status.EndsWith(" (run code copied)")) << *Status;
    // The status stays 5 s in the message list.
    At(104.9);
    Frame();
    EXPECT_FALSE(DrewStarting("Saved a picture").IsEmpty());
    At(105.1);
    Frame();
    EXPECT_TRUE(DrewStarting("Saved a picture").IsEmpty());
}

TEST_F(BwHUDPhotoModeTest, ASecondShotWhileOneIsUnderWayIsIgnored)
{
    Press("PhotoShot");
    const FString Picture = Requested();
    // The clock moves on but the picture isn't delivered: the second press must leave the stage
    // and the requested file name as they were.
    At(101.0);
    Press("PhotoShot");
    EXPECT_EQ(Hud->ShotStage, 1);
    EXPECT_EQ(Requested(), Picture);
    FScreenshotRequest::Reset();
    // This press falls in the very frame that finds the picture written. The shot moves on to its
    // card, 2, and doesn't begin again at 1.
    Press("PhotoShot");
    EXPECT_EQ(Hud->ShotStage, 2);
}

TEST_F(BwHUDPhotoModeTest, AScreenshotTheEngineLosesIsGivenUpAfterThreeSeconds)
{
    // Capturing starts before the shot, so that both warnings and the closing log line are
    // counted.
    FLogCapture Log;
    Press("PhotoShot");
    At(102.9);
    Frame();
    EXPECT_EQ(Hud->ShotStage, 1);
    // Asked for at 100, the picture is still awaited at 102.9 and given up at exactly 103.0: the
    // limit itself counts as too late.
    At(103.0);
    Frame();
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "didn't come back in 3 seconds; carrying on without it."), 1);
    EXPECT_EQ(Hud->ShotStage, 2);
    // The card goes on after the lost picture, and is lost too; the status line still comes.
    Frame();
    EXPECT_TRUE(CardDrawn());
    // The card was drawn and asked for at 103.0, so its own three seconds end at 106.0.
    At(106.0);
    Frame();
    EXPECT_EQ(Hud->ShotStage, 0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "-card.png didn't come back"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Photo: saved "), 1);
}

TEST_F(BwHUDPhotoModeTest, WithoutARunCodeNothingIsCopied)
{
    Match->State()->RunCode.Reset();
    TakeShot();
    const FString Status = DrewStarting("Saved a picture and its share card to ");
    // An empty status would pass the next check too, so its presence is asserted first.
    ASSERT_FALSE(Status.IsEmpty());
    EXPECT_FALSE(Status.Contains("run code"));
}

TEST_F(BwHUDPhotoModeTest, PhotoModeHidesTheHudAndShowsItsHintForFourSeconds)
{
    Press("PhotoMode");
    EXPECT_TRUE(Hud->bPhotoMode);
    EXPECT_FALSE(WindowsDrawn());
    EXPECT_EQ(DrewStarting("Photo mode"),
              "Photo mode, the game is paused: move the camera as usual. F12 saves a picture, H brings the HUD back.");
    At(103.9);
    Frame();
    EXPECT_FALSE(DrewStarting("Photo mode").IsEmpty());
    // The hint began at 100 and is gone at exactly 104.0. No text of any kind is left then, which
    // keeps later pictures free of it.
    At(104.0);
    Frame();
    EXPECT_TRUE(Texts().empty());
    // After a shot the status shows 5 s in place of the hint.
    TakeShot();
    EXPECT_FALSE(DrewStarting("Saved a picture and its share card to ").IsEmpty());
    // Unlike a shot outside photo mode, this one ends with the HUD still hidden.
    EXPECT_FALSE(WindowsDrawn());
    // The shot ended at 104.0, so its status lasts until 109: still there at 108.9, gone at 109.1.
    At(108.9);
    Frame();
    EXPECT_FALSE(DrewStarting("Saved a picture").IsEmpty());
    At(109.1);
    Frame();
    EXPECT_TRUE(Texts().empty());
    Press("PhotoMode");
    EXPECT_FALSE(Hud->bPhotoMode);
    EXPECT_TRUE(WindowsDrawn());
}

TEST_F(BwHUDPhotoModeTest, AHostAlonePausesARunningGameAndLeavingUnpausesIt)
{
    ABwGameState* const State = Match->State();
    ASSERT_FALSE(State->bGamePaused);
    Press("PhotoMode");
    // The match gets a frame to act on the pause before the state is read.
    Match->TickFrames(1);
    // The mark says that photo mode made this pause itself, and it is what allows leaving to end
    // it.
    EXPECT_TRUE(Hud->bPhotoPaused);
    EXPECT_TRUE(State->bGamePaused);
    Press("PhotoMode");
    Match->TickFrames(1);
    EXPECT_FALSE(Hud->bPhotoPaused);
    EXPECT_FALSE(State->bGamePaused);
}

TEST_F(BwHUDPhotoModeTest, AGameAlreadyPausedStaysPausedAndEscapeLeavesPhotoMode)
{
    ABwGameState* const State = Match->State();
    Controller->TogglePause();
    Match->TickFrames(1);
    ASSERT_TRUE(State->bGamePaused);
    // A mark left from before must not make leaving photo mode undo the player's own pause.
    Hud->bPhotoPaused = true;
    Press("PhotoMode");
    // Entering a game that is already paused clears the old mark, so leaving finds no pause of its
    // own to undo. The hint leaves out "the game is paused" for the same reason.
    EXPECT_FALSE(Hud->bPhotoPaused);
    EXPECT_EQ(DrewStarting("Photo mode"),
              "Photo mode: move the camera as usual. F12 saves a picture, H brings the HUD back.");
    // Escape asked for the options: it leaves photo mode instead.
    Controller->bOptionsOpen = true;
    Frame();
    EXPECT_FALSE(Hud->bPhotoMode);
    EXPECT_FALSE(Controller->bOptionsOpen);
    // A wrongly requested unpause would take effect in this frame, so the check comes after it.
    Match->TickFrames(1);
    EXPECT_TRUE(State->bGamePaused);
}

TEST_F(BwHUDPhotoModeTest, TheSwitchTakesTheShotThatManySecondsAfterTheFirstFrame)
{
    const struct
    {
        const char* Switch;
        // The first frame is at 100: a delay of 2.5 gives 102.5, while 0 and -4 both shoot in that
        // first frame.
        double FirstShotAt;
    } Cases[] = {{"-BwPhotoAfter=2.5", 102.5}, {"-BwPhotoAfter=0", 100.0}, {"-BwPhotoAfter=-4", 100.0}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Switch);
        FScreenshotRequest::Reset();
        // The case before ends with a shot under way and its request pending. Both are cleared, or
        // a new shot would be ignored.
        Hud->ShotStage = 0;
        Hud->PhotoAfterTime = -1.0;
        // The command line belongs to the whole process. The text is kept as a copy before Set
        // replaces it and is put back after the one frame that reads the switch; the HUD must
        // remember the time by itself from there.
        const FString Kept = FCommandLine::Get();
        FCommandLine::Set(Case.Switch);
        At(100.0);
        Frame();
        FCommandLine::Set(Kept);
        EXPECT_EQ(Hud->ShotStage, Case.FirstShotAt == 100.0 ? 1 : 0);
        At(Case.FirstShotAt);
        Frame();
        EXPECT_EQ(Hud->ShotStage, 1);
        // Back at zero the switch is used up, so it takes one shot and no more.
        EXPECT_EQ(Hud->PhotoAfterTime, 0.0);
    }
}

TEST_F(BwHUDPhotoModeTest, TheShareCardStandsInTheBottomLeftCorner)
{
    BeginPrimitives();
    Hud->DrawShareCard(*Match->State());
    const float S = Hud->UIScale;
    const FCanvasDrawItem* Title = nullptr;
    for (const FCanvasDrawItem& Item : Items())
    {
        // An item that doesn't match keeps what was found so far; with no title at all the pointer
        // stays null for the assertion below.
        Title = Item.Kind == ECanvasDrawKind::Text && Item.Text == "BRAMBLEWARD" ? &Item : Title;
    }
    ASSERT_NE(Title, nullptr);
    EXPECT_FLOAT_EQ(Title->Position.X, 74.0f * S);
    EXPECT_EQ(Title->Color, Hud->AccentColor);
    EXPECT_TRUE(Drew("Run code: VALLEY-Q-MEDIUM-1"));
    EXPECT_TRUE(Drew("Ana"));
}

TEST_F(BwHUDPhotoModeTest, TheTopTowerKilledMostAndEqualCountsKeepTheFirst)
{
    ABwTowerBase* const First = BuildTower(0);
    ABwTowerBase* const Second = BuildTower(1);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    ASSERT_NE(First, Second);
    // No kills at all means no top tower, not the first one with 0. At 3 and 3 the tower built
    // first keeps its place, since an equal count doesn't replace it; at 2 and 5 the later one
    // wins.
    const struct
    {
        int64 FirstKills;
        int64 SecondKills;
        const ABwTowerBase* Top;
    } Cases[] = {{0, 0, nullptr}, {3, 3, First}, {2, 5, Second}};
    for (const auto& Case : Cases)
    {
        First->Kills = Case.FirstKills;
        Second->Kills = Case.SecondKills;
        const FBwShareCardInfo Facts = Hud->GatherShareCardFacts(*Match->State());
        EXPECT_EQ(Facts.TopTowerKills, Case.Top ? Case.Top->Kills : 0);
        EXPECT_EQ(Facts.TopTowerName, Case.Top ? Case.Top->Spec.DisplayName.ToString() : FString());
    }
}
