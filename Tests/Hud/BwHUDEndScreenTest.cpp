/*
 * Checks the panel shown after a match: its title, score lines and buttons, and what clicks on
 * them do to the controller. Each test sets up a finished match through End(), draws a frame, and
 * reads the recorded text and click areas. A click changes state at once, but the labels and the
 * enabled flags follow only in the next frame, so the tests draw again after each step they want
 * to see. The clock is a frozen one that the tests move by hand.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwDisplayScaling.h"

#include <gtest/gtest.h>

namespace BwHUDEndScreenTestPrivate
{
// The host's match ended and recorded, as the controller leaves it for the panel.
class BwHUDEndScreenTest : public FBwHudRecordingMatch
{
protected:
    // Can be called again within a test: the result is replaced by a fresh one before its fields
    // are set, so nothing of the earlier ending stays. Best is the score to beat from before this
    // match, not counting Score itself.
    void End(const EBwMatchPhase Phase, const int64 Score, const int64 Best)
    {
        ABwGameState* const State = Match->State();
        State->SetPhaseAndWave(Phase, 10);
        State->Score = Score;
        State->Seed = 42;
        State->RunCode = "RUNCODE";
        Controller->FinishedMatchResult = FBwMatchRecordResult();
        Controller->FinishedMatchResult.BestBefore = Best;
        Controller->FinishedMatchResult.ScoreboardPlace = 2;
        // The panel waits for this flag as well as for the phase; the first test clears it after
        // End() and expects no panel.
        Controller->bMatchRecorded = true;
    }
    // The text as drawn last: over its shadow.
    const FCanvasDrawItem* FindText(const FString& Text) const
    {
        const FCanvasDrawItem* Found = nullptr;
        for (const FCanvasDrawItem& Item : Items())
        {
            if (Item.Kind == ECanvasDrawKind::Text && Item.Text == Text)
            {
                // No early return: a later match replaces an earlier one, which leaves the text
                // itself rather than its shadow, whose colour would differ.
                Found = &Item;
            }
        }
        return Found;
    }
};
} // namespace BwHUDEndScreenTestPrivate

using BwHUDEndScreenTestPrivate::BwHUDEndScreenTest;

TEST_F(BwHUDEndScreenTest, NothingIsDrawnBeforeTheMatchEndsOrWithoutTheRecord)
{
    Frame();
    EXPECT_FALSE(Drew("VICTORY"));
    EXPECT_EQ(FindArea(EBwHudAction::RestartSameWaves), nullptr);
    End(EBwMatchPhase::Won, 120, 100);
    Controller->bMatchRecorded = false;
    Frame();
    EXPECT_FALSE(Drew("VICTORY"));
    EXPECT_EQ(FindArea(EBwHudAction::RestartSameWaves), nullptr);
}

TEST_F(BwHUDEndScreenTest, AQuickGameWonShowsTheTitleScoreLinesAndTheHostsButtons)
{
    End(EBwMatchPhase::Won, 120, 100);
    Frame();
    const FCanvasDrawItem* const Title = FindText("VICTORY");
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->Color, Hud->AccentColor);
    // The title keeps its own scale whatever the text scale says.
    EXPECT_FLOAT_EQ(Title->Value, 2.5f * Hud->UIScale * Hud->Palette.FaceScale);
    // 120 is above the earlier best of 100. The comparison is strict, as the second ending with
    // 100 against 100 shows.
    const FCanvasDrawItem* const Score = FindText("Score 120  -  new best!");
    ASSERT_NE(Score, nullptr);
    EXPECT_EQ(Score->Color, Hud->AccentColor);
    EXPECT_TRUE(Drew("Paused. Continue plays on in endless waves with your score so far, or Quit."));
    EXPECT_TRUE(Drew("#2 on your scoreboard (Scores, main menu)"));
    EXPECT_TRUE(Drew("Seed 42  |  run code  RUNCODE"));
    EXPECT_TRUE(Drew("Copy code"));
    const FBwClickArea* const Continue = FindArea(EBwHudAction::ContinueAfterVictory);
    ASSERT_NE(Continue, nullptr);
    EXPECT_TRUE(Continue->bEnabled);
    ASSERT_NE(FindArea(EBwHudAction::OpenQuitConfirm), nullptr);
    EXPECT_EQ(FindArea(EBwHudAction::KeepPlayingInSandbox), nullptr);
    // Five buttons fit one row at 720p: all of them on one line.
    const FBwClickArea* const Retry = FindArea(EBwHudAction::RestartSameWaves);
    ASSERT_NE(Retry, nullptr);
    EXPECT_FLOAT_EQ(Retry->Box.Min.Y, Continue->Box.Min.Y);
    // The pitch is a button 200 units wide and a gap of 20, so Retry stands directly to the right
    // of Continue.
    EXPECT_FLOAT_EQ(Retry->Box.Min.X - Continue->Box.Min.X, 220.0f * Hud->UIScale);

    // Equalling the best shows the best.
    End(EBwMatchPhase::Won, 100, 100);
    Frame();
    EXPECT_TRUE(Drew("Score 100  -  best 100"));
}

TEST_F(BwHUDEndScreenTest, ALostGameAsksTheRestartOnceAndTheBandTakesTwoRowsWhenNarrow)
{
    End(EBwMatchPhase::Lost, 50, 0);
    Frame();
    const FCanvasDrawItem* const Title = FindText("DEFEAT");
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->Color, FLinearColor(1.0f, 0.35f, 0.35f, 1.0f));
    ASSERT_NE(FindArea(EBwHudAction::KeepPlayingInSandbox), nullptr);
    ASSERT_NE(FindArea(EBwHudAction::OpenOptions), nullptr);
    // This player is the host and has the sandbox button, so the line about the host is not for
    // them.
    EXPECT_FALSE(Drew("The host can carry on in sandbox (unlimited gold, no score)."));

    // A click on "Retry same waves" asks once: the button then reads "Starting..." and both restarts are refused.
    const FBwClickArea Retry = *FindArea(EBwHudAction::RestartSameWaves);
    EXPECT_TRUE(Hud->HandleClick(Retry.Box.GetCenter()));
    EXPECT_TRUE(Controller->bRestartAsked);
    EXPECT_TRUE(Controller->bRestartSameWaves);
    Frame();
    EXPECT_TRUE(Drew("Starting..."));
    // The button stays in place but is disabled, so FindArea() still finds it.
    EXPECT_FALSE(FindArea(EBwHudAction::RestartSameWaves)->bEnabled);
    const FBwClickArea NewWaves = *FindArea(EBwHudAction::RestartNewWaves);
    EXPECT_FALSE(NewWaves.bEnabled);
    Hud->HandleClick(NewWaves.Box.GetCenter());
    // A new-waves restart would have cleared this flag; its staying true shows that the click on
    // the disabled button did nothing.
    EXPECT_TRUE(Controller->bRestartSameWaves) << "the second ask is refused";
    // The host refusing the new game lets the player ask again.
    Controller->ClientNewGameRefused_Implementation("The new game couldn't start.");
    Frame();
    EXPECT_TRUE(FindArea(EBwHudAction::RestartSameWaves)->bEnabled);

    // Narrow: four buttons no longer fit one row (3 x 20 + 4 x 200 units), so the second row goes 52 units lower.
    Size = {600, 720};
    Frame();
    const float S = Hud->UIScale;
    // Makes sure that the case is narrow at the present scale: the width less 48 units has to be
    // below the 860 units that the four buttons and their gaps need.
    ASSERT_LT(600.0f - 48.0f * S, 860.0f * S);
    const FBwClickArea* const Sandbox = FindArea(EBwHudAction::KeepPlayingInSandbox);
    ASSERT_NE(Sandbox, nullptr);
    // Retry is on the first row and the sandbox button on the second.
    EXPECT_NEAR(Sandbox->Box.Min.Y - FindArea(EBwHudAction::RestartSameWaves)->Box.Min.Y, 52.0f * S, 1e-3f);
}

TEST_F(BwHUDEndScreenTest, TheCopyButtonSaysCopiedForTwoSeconds)
{
    End(EBwMatchPhase::Lost, 50, 0);
    Frame();
    const FBwClickArea Copy = *FindArea(EBwHudAction::CopyRunCode);
    Hud->HandleClick(Copy.Box.GetCenter());
    Frame();
    EXPECT_TRUE(Drew("Copied"));
    // 1.9 seconds after the click the label still holds; the further 0.2 makes 2.1 and passes the
    // limit of two seconds.
    ABwHUD::FrozenClock->WorldSeconds += 1.9;
    Frame();
    EXPECT_TRUE(Drew("Copied"));
    ABwHUD::FrozenClock->WorldSeconds += 0.2;
    Frame();
    EXPECT_FALSE(Drew("Copied"));
    EXPECT_TRUE(Drew("Copy code"));
}
