// The predictions box of a watched game: the question and its two buttons above the watching banner, the answer
// while the wave runs, the result for six seconds and the match's score; nothing for a player who plays.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDPredictionsTestPrivate
{
class BwHUDPredictionsTest : public FBwHudRecordingMatch
{
protected:
    // Every test starts from a watched game with 20 lives, in the building phase before wave 5,
    // with a boss forecast. The base set-up has to run first, since it provides the match.
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        ABwGameState* const State = Match->State();
        State->bWatching = true;
        State->SetLives(20);
        BossNext(5);
    }
    // The next forecast wave sends a boss.
    void BossNext(const int32 Wave)
    {
        ABwGameState* const State = Match->State();
        State->Forecast.clear();
        FBwForecastWave& Entry = State->Forecast.emplace_back();
        Entry.WaveNumber = Wave;
        FBwWaveGroup& Group = Entry.Wave.AddGroup();
        Group.Enemy = State->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
        Group.Count = 1;
        Group.bBoss = true;
        State->SetPhaseAndWave(EBwMatchPhase::Building, Wave);
    }
    // Ends a running wave, or passes a quiet one: the building phase comes with an empty forecast,
    // so an answer can be settled without a new question taking its place.
    void NoBossNext(const int32 Wave)
    {
        Match->State()->Forecast.clear();
        Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, Wave);
    }
    // A tick carries the prediction on, as in a played game, then the frame draws it.
    void Frame()
    {
        // This hides the base class's Frame. The tick has zero length, so it carries the
        // prediction on without moving time; the tests move the frozen clock themselves.
        Hud->Tick(0.0f);
        FBwHudRecordingMatch::Frame();
    }
    // Starts the wave without lives changing, so a test that wants a loss sets the lives
    // afterwards, before the next building phase.
    void StartWave(const int32 Wave)
    {
        Match->State()->Forecast.clear();
        Match->State()->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, Wave);
    }
    // Arg 1 answers that they hold, 0 that they don't. The button is looked up among the areas of
    // the last frame, so a Frame must come first; false means that there was no button or that the
    // HUD didn't take the click.
    bool Click(const int32 Arg)
    {
        const FBwClickArea* const Button = FindArea(EBwHudAction::Predict, Arg);
        return Button && Hud->HandleClick(Button->Box.GetCenter());
    }
    // The wave number is part of the text, so it has to agree with the BossNext call in SetUp.
    static constexpr const char* Question = "Wave 5 has a boss: will they hold it without losing a life?";
};
} // namespace BwHUDPredictionsTestPrivate

using BwHUDPredictionsTestPrivate::BwHUDPredictionsTest;

TEST_F(BwHUDPredictionsTest, AnAnswerHeldThroughTheWaveIsCalledAndTheResultStaysSixSeconds)
{
    Frame();
    EXPECT_TRUE(Drew(Question));
    EXPECT_TRUE(Drew("They hold"));
    EXPECT_TRUE(Drew("They don't"));
    ASSERT_TRUE(Click(1));
    Frame();
    EXPECT_TRUE(Drew("You said they hold it for wave 5."));
    EXPECT_EQ(FindArea(EBwHudAction::Predict, 1), nullptr) << "the buttons go once answered";

    Match->State()->Forecast.clear();
    Match->State()->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 5);
    Frame();
    EXPECT_TRUE(Drew("You said they hold it for wave 5."));
    // The next building phase settles the answer. Lives are still 20, as when the wave began, so
    // "they hold" was right.
    NoBossNext(6);
    Frame();
    EXPECT_TRUE(Drew("You called it!  Your predictions: 1 of 1 right."));
    EXPECT_EQ(Hud->GetPredictionsMade(), 1);
    EXPECT_EQ(Hud->GetPredictionsRight(), 1);

    // The result's time runs on the wall clock. At 5.9 seconds it still stands, and at 6.0 it is
    // gone, so the end of the six seconds doesn't belong to them.
    ABwHUD::FrozenClock->WallSeconds += 5.9;
    Frame();
    EXPECT_TRUE(Drew("You called it!  Your predictions: 1 of 1 right."));
    ABwHUD::FrozenClock->WallSeconds += 0.1;
    Frame();
    EXPECT_FALSE(Drew("You called it!  Your predictions: 1 of 1 right."));
    EXPECT_FALSE(Drew("You said they hold it for wave 5."));
}

TEST_F(BwHUDPredictionsTest, ALifeLostMakesTheSecondGuessWrongAndTheScoreCountsBoth)
{
    const struct
    {
        int32 Wave;
        int32 LivesAfter;
        const char* Result;
    } Waves[] = {
        {5, 20, "You called it!  Your predictions: 1 of 1 right."},
        {7, 19, "Not this time.  Your predictions: 1 of 2 right."},
    };
    for (const auto& Wave : Waves)
    {
        BossNext(Wave.Wave);
        Frame();
        ASSERT_TRUE(Click(1)) << Wave.Wave;
        Match->State()->Forecast.clear();
        Match->State()->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, Wave.Wave);
        Frame();
        // The loss is set after the frame that saw the wave start and before the phase changes.
        // The tick that settles the answer must already find the lower number.
        Match->State()->SetLives(Wave.LivesAfter);
        NoBossNext(Wave.Wave + 1);
        Frame();
        EXPECT_TRUE(Drew(Wave.Result)) << Wave.Wave;
    }
}

TEST_F(BwHUDPredictionsTest, UnansweredTheQuestionGoesWhenTheWaveStartsWithNoResult)
{
    Frame();
    EXPECT_TRUE(Drew(Question));
    Match->State()->Forecast.clear();
    Match->State()->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 5);
    Frame();
    EXPECT_FALSE(Drew(Question));
    // The wave is carried through to the next building phase, because that is where a result would
    // show up.
    NoBossNext(6);
    Frame();
    EXPECT_TRUE(DrewStarting("You called it!").IsEmpty());
    EXPECT_TRUE(DrewStarting("Not this time.").IsEmpty());
    EXPECT_EQ(Hud->GetPredictionsMade(), 0);
}

TEST_F(BwHUDPredictionsTest, ThePlayerWhoPlaysIsNeverAsked)
{
    // The boss forecast from SetUp stays in place, so the watching flag alone decides that no
    // question is drawn.
    Match->State()->bWatching = false;
    Frame();
    EXPECT_FALSE(Drew(Question));
    EXPECT_EQ(FindArea(EBwHudAction::Predict, 1), nullptr);
}

TEST_F(BwHUDPredictionsTest, TheBoxSitsJustAboveTheWatchingBannerWithTheButtonsAtItsRight)
{
    Frame();
    const float S = Hud->UIScale;
    const FBwClickArea* const Hold = FindArea(EBwHudAction::Predict, 1);
    const FBwClickArea* const Dont = FindArea(EBwHudAction::Predict, 0);
    ASSERT_NE(Hold, nullptr);
    ASSERT_NE(Dont, nullptr);
    const FBwClickArea* Box = nullptr;
    const FBwClickArea* Banner = nullptr;
    // The boxes aren't named, so they are found by place. The prediction box is the panel around
    // the "hold" button's centre; the banner is the widest panel whose lower edge lies below 700 -
    // 24 S, which is 676 at a scale of 1.
    for (const FBwClickArea& Area : Hud->ClickAreas)
    {
        if (Area.Action != static_cast<uint8>(EBwHudAction::Panel))
        {
            continue;
        }
        if (Area.Box.IsInside(Hold->Box.GetCenter()))
        {
            Box = &Area;
        }
        if (Area.Box.Max.Y > 700.0 - 24.0 * S && (!Banner || Area.Box.GetSize().X > Banner->Box.GetSize().X))
        {
            Banner = &Area;
        }
    }
    ASSERT_NE(Box, nullptr);
    ASSERT_NE(Banner, nullptr);
    EXPECT_NEAR(Banner->Box.Min.Y - Box->Box.Max.Y, 10.0 * S, 0.01);
    EXPECT_NEAR((Box->Box.Min.X + Box->Box.Max.X) / 2.0, 640.0, 0.01) << "centred";
    EXPECT_NEAR(Box->Box.Max.X - Dont->Box.Max.X, 10.0 * S, 0.01);
    EXPECT_NEAR(Dont->Box.Min.X - Hold->Box.Max.X, 8.0 * S, 0.01);
    EXPECT_NEAR(Hold->Box.GetCenter().Y, Box->Box.GetCenter().Y, 0.01);
}

TEST_F(BwHUDPredictionsTest, AnAnswerHiddenByTheCasterViewThroughTheBossWaveIsStillSettled)
{
    Frame();
    // This time the guess is that they don't hold. Lives fall from 20 to 18 during the wave, which
    // makes it right.
    ASSERT_TRUE(Click(0));
    // The crew strip takes the screen before the wave and keeps it until the next building phase.
    Hud->bCasterView = true;
    Frame();
    StartWave(5);
    Frame();
    Match->State()->SetLives(18);
    NoBossNext(6);
    Frame();
    // Checked while the caster view is still on: the settling happens in the tick and mustn't wait
    // for the box to be drawn again.
    EXPECT_EQ(Hud->GetPredictionsMade(), 1);
    EXPECT_EQ(Hud->GetPredictionsRight(), 1);
    // The wall clock hasn't moved since the answer was settled, so the result is still within its
    // six seconds when the box comes back.
    Hud->bCasterView = false;
    Frame();
    EXPECT_TRUE(Drew("You called it!  Your predictions: 1 of 1 right."));
}

TEST_F(BwHUDPredictionsTest, AClickOnTheLastFramesButtonOnceTheWaveHasBegunAnswersNothing)
{
    Frame();
    const FBwClickArea* const Hold = FindArea(EBwHudAction::Predict, 1);
    ASSERT_NE(Hold, nullptr);
    const FVector2D Point = Hold->Box.GetCenter();
    StartWave(5);
    // A tick without a draw leaves the last frame's click areas in place while the phase has
    // already moved on. Calling Frame here would draw the screen anew and miss the case. The point
    // was copied earlier, so it doesn't depend on the area living on.
    Hud->Tick(0.0f);
    Hud->HandleClick(Point);
    EXPECT_FALSE(Hud->GetPrediction().bPredictionAnswered);
    NoBossNext(6);
    Frame();
    EXPECT_EQ(Hud->GetPredictionsMade(), 0);
}

TEST_F(BwHUDPredictionsTest, InABossRushTheResultKeepsItsSixSecondsAboveTheNextQuestion)
{
    Frame();
    ASSERT_TRUE(Click(1));
    StartWave(5);
    Frame();
    // The next boss is forecast in the same step that ends wave 5, so one tick has to settle the
    // old answer and ask the new question.
    BossNext(6);
    Frame();
    const FString Result("You called it!  Your predictions: 1 of 1 right.");
    EXPECT_TRUE(Drew("Wave 6 has a boss: will they hold it without losing a life?"));
    EXPECT_TRUE(Drew(Result));
    EXPECT_NE(FindArea(EBwHudAction::Predict, 1), nullptr);
    ABwHUD::FrozenClock->WallSeconds += 6.0;
    Frame();
    EXPECT_FALSE(Drew(Result));
    EXPECT_TRUE(Drew("Wave 6 has a boss: will they hold it without losing a life?"));
}

TEST_F(BwHUDPredictionsTest, TheRecentLinesStandAboveThePredictionBox)
{
    ABwGameState* const State = Match->State();
    State->MulticastSay(BwGetPlayerState(Controller), "Watch the left lane.", FVector::ZeroVector, false, false);
    // The line is stamped with the frozen clock's time, so that it counts as just said when the
    // frame is drawn.
    State->SpeechBubbles.back().Time = ABwHUD::FrozenClock->RealSeconds;
    Frame();
    ASSERT_TRUE(Drew(Question));
    float BoxTop = 0.0f;
    float LineBottom = 0.0f;
    for (const FCanvasDrawItem& Item : Items())
    {
        if (Item.Kind != ECanvasDrawKind::Text)
        {
            continue;
        }
        if (Item.Text == Question)
        {
            BoxTop = static_cast<float>(Item.Position.Y);
        }
        if (Item.Text.Contains("Watch the left lane."))
        {
            // The text may be drawn more than once, as with a shadow, so the lowest end counts.
            LineBottom = std::max(LineBottom, static_cast<float>(Item.Position.Y) + Hud->LineHeight(1.15f));
        }
    }
    // Zero means that the text wasn't found. Without these checks a missing line would leave
    // LineBottom at 0 and pass the comparison below.
    ASSERT_GT(BoxTop, 0.0f);
    ASSERT_GT(LineBottom, 0.0f);
    // BoxTop is the top of the question's text, not the box's edge, so 10 scaled units are taken
    // off for the space above the text.
    EXPECT_LT(LineBottom, BoxTop - 10.0f * Hud->UIScale) << "the line ends above the box";
}
