/*
 * The tests here check the HUD's match buttons, speed track, wave controls, aura line and window
 * bottom by drawing into a recording canvas. A typical test writes the match state directly, draws
 * a frame and reads back the recorded items, the HUD's layout fields and the click areas that
 * frame registered. Layout and click areas belong to the last frame drawn, so a changed state
 * needs a new frame before it is read or clicked. Clicks go through HandleClick, and a following
 * match tick shows what the host made of them. One test needs no HUD: it checks the conversion
 * between speeds and places on the track.
 */
#include "BwHudRecordingMatch.h"
#include "BwHudTowerLevels.h"
#include "Hud/BwSpeedTrack.h"
#include "Players/BwGameState.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace BwHUDMatchButtonsTest
{
class HudMatchButtonsTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        RunBetweenWaves();
    }
    // This frame's plain boxes of that colour and width.
    TArray<const FCanvasDrawItem*> Boxes(const FLinearColor& Color, const double Width) const
    {
        TArray<const FCanvasDrawItem*> Found;
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Box))
        {
            // Colours must match exactly and widths only to within 0.001, so an expected colour
            // has to be computed with the same float arithmetic as the HUD's.
            if (Item->Color == Color && std::fabs(Item->Size.X - Width) < 1e-3)
            {
                Found.push_back(Item);
            }
        }
        return Found;
    }
    // Where a speed lies on this frame's track.
    double TrackX(const float Speed) const
    {
        // Uses the track's left edge and width as the last frame laid them out, so a frame must
        // have been drawn. A fraction of 0.5 lies halfway along the width.
        return Hud->SpeedTrackLeft + BwSpeedToSliderFraction(Speed, *Match->State()->Rules) * Hud->SpeedTrackWidth;
    }
    // The colour of the last text item that drew the text (after its shadow).
    TOptional<FLinearColor> TextColorOf(const FString& Text) const
    {
        // Stays unset when nothing drew the text, which is why callers assert it before
        // dereferencing. The loop runs on past a match so that the last one wins.
        TOptional<FLinearColor> Color;
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Text))
        {
            if (Item->Text == Text)
            {
                Color = Item->Color;
            }
        }
        return Color;
    }
};

TEST(BwSpeedTrack, SpeedsLieOnTheTrackByTheirLogarithmAndPlacesSnapToStepsOrTwoDigits)
{
    // The strong pointer keeps the garbage collector from taking the rules, which no other object
    // refers to.
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    Rules->MinGameSpeed = 0.1f;
    Rules->MaxGameSpeed = 10.0f;
    Rules->GameSpeedSteps = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f, 10.0f};
    const struct
    {
        // The fraction is log(speed / min) / log(max / min). For speed 2 that is log10(20) /
        // log10(100) = 1.30103 / 2 = 0.650515. Speeds outside the range, zero and negative ones
        // included, clamp to the nearer end.
        float Speed;
        float Fraction;
    } Places[] = {{1.0f, 0.5f}, {0.1f, 0.0f},  {10.0f, 1.0f}, {2.0f, 0.650515f},
                  {0.0f, 0.0f}, {-3.0f, 0.0f}, {100.0f, 1.0f}};
    for (const auto& Place : Places)
    {
        EXPECT_NEAR(BwSpeedToSliderFraction(Place.Speed, *Rules), Place.Fraction, 1e-5f) << Place.Speed;
    }
    const struct
    {
        // The way back is 0.1 * 100^fraction. At 0.52 that gives 1.096, but the step 1.0 lies only
        // 0.02 away along the track, so it snaps. At 0.55 it gives 1.259 with no step near, so it
        // rounds to two digits, 1.3. Fractions below 0 or above 1 clamp to the ends.
        float Fraction;
        float Speed;
    } Speeds[] = {
        {0.5f, 1.0f}, {0.52f, 1.0f}, {0.55f, 1.3f}, {0.58f, 1.4f}, {0.2f, 0.25f},
        {0.3f, 0.4f}, {0.9f, 6.3f},  {-1.0f, 0.1f}, {2.0f, 10.0f}, {0.6505f, 2.0f},
    };
    for (const auto& Each : Speeds)
    {
        EXPECT_NEAR(BwSliderFractionToSpeed(Each.Fraction, *Rules), Each.Speed, 1e-5f) << Each.Fraction;
    }
    // The first step near the place wins, in the steps' own order.
    Rules->GameSpeedSteps = {1.1f, 1.0f};
    // Step 1.1 lies at log10(11) / 2 = 0.521 and step 1.0 exactly at 0.5, so a search for the
    // nearest step would answer 1.0 here.
    EXPECT_FLOAT_EQ(BwSliderFractionToSpeed(0.5f, *Rules), 1.1f);
    Rules->GameSpeedSteps.clear();
    EXPECT_NEAR(BwSliderFractionToSpeed(0.55f, *Rules), 1.3f, 1e-5f) << "no steps: two digits";

    // A range that can't be laid out by logarithm puts everything at 0 and asks for no speed.
    const struct
    {
        // The pairs cover an empty range, a reversed one, ends that have no logarithm, and ends
        // that aren't finite numbers.
        float Min;
        float Max;
    } Broken[] = {{2.0f, 2.0f}, {4.0f, 2.0f}, {0.0f, 10.0f}, {-1.0f, 10.0f}, {NAN, 10.0f}, {0.1f, INFINITY}};
    for (const auto& Range : Broken)
    {
        Rules->MinGameSpeed = Range.Min;
        Rules->MaxGameSpeed = Range.Max;
        EXPECT_FALSE(BwIsSpeedTrackUsable(*Rules)) << Range.Min << " to " << Range.Max;
        // Compared exactly: NaN equals nothing, so a NaN leaking out of the logarithms would fail
        // here too.
        EXPECT_EQ(BwSpeedToSliderFraction(3.0f, *Rules), 0.0f) << Range.Min << " to " << Range.Max;
        EXPECT_EQ(BwSliderFractionToSpeed(0.7f, *Rules), 0.0f) << Range.Min << " to " << Range.Max;
    }
}

TEST_F(HudMatchButtonsTest, OnlyOptionsStandsOnceTheMatchIsOverAndTheScoreCellTakesTheRoom)
{
    ABwGameState* const State = Match->State();
    const struct
    {
        EBwMatchPhase Phase;
        bool bRunning;
        bool bStartWave;
    } Cases[] = {
        {EBwMatchPhase::Building, true, true},
        {EBwMatchPhase::WaveInProgress, true, false},
        {EBwMatchPhase::Won, false, false},
        {EBwMatchPhase::Lost, false, false},
    };
    // Filled by the running phases and read by the finished ones, so the running cases must stay
    // first in the table.
    TOptional<float> RunningScoreLeft;
    for (const auto& Case : Cases)
    {
        State->Phase = Case.Phase;
        Frame();
        const float S = Hud->UIScale;
        const int32 Phase = static_cast<int32>(Case.Phase);
        EXPECT_TRUE(Drew("Options")) << Phase;
        EXPECT_EQ(Drew("Pause"), Case.bRunning) << Phase;
        EXPECT_EQ(Drew("Speed 1x"), Case.bRunning) << Phase;
        EXPECT_EQ(Drew("Start wave now"), Case.bStartWave) << Phase;
        EXPECT_EQ(Drew("Auto-start waves"), Case.bRunning) << Phase << ": the host's own switch";
        // At scale 1 the row ends 44 + 34 = 78 pixels below TopLeftBottom, or lower when a line of
        // text is taller than 34.
        EXPECT_FLOAT_EQ(Hud->LeftControlsBottom,
                        Hud->TopLeftBottom + 44.0f * S + std::max(34.0f * S, Hud->LineHeight(1.0f)))
            << Phase << ": the row is kept with or without its controls";
        EXPECT_FLOAT_EQ(Hud->LeftControlsRight, 24.0f * S + (Case.bRunning ? Hud->WaveStartControlsWidth() : 0.0f))
            << Phase;
        if (Case.bRunning)
        {
            RunningScoreLeft = Hud->ScoreCellLeft;
            continue;
        }
        ASSERT_TRUE(RunningScoreLeft);
        // Without the wave controls the score cell begins 352 units further right, scaled by S.
        EXPECT_NEAR(Hud->ScoreCellLeft - *RunningScoreLeft, (462.0f - 110.0f) * S, 0.01f) << Phase;
    }
}

TEST_F(HudMatchButtonsTest, TheSpeedControlShowsTheSpeedItsStepsAVoteAndTheKnobBetweenTheirTicks)
{
    ABwGameState* const State = Match->State();
    State->GameSpeed = 1.0f;
    Frame();
    const float S = Hud->UIScale;
    ASSERT_TRUE(TextColorOf("Speed 1x"));
    EXPECT_EQ(*TextColorOf("Speed 1x"), Hud->TextColor);

    State->GameSpeed = 1.5f;
    // The speed and the vote change together, so the accent colour checked below isn't pinned on
    // either of them alone.
    State->Vote.Kind = EBwVoteKind::Speed;
    State->Vote.Speed = 3.0f;
    Frame();
    ASSERT_TRUE(TextColorOf("Speed 1.5x"));
    EXPECT_EQ(*TextColorOf("Speed 1.5x"), Hud->AccentColor);

    const TArray<float>& Steps = State->Rules->GameSpeedSteps;
    // Colour and width together pick out the ticks. They are compared by index, so the HUD has to
    // draw them in the order of the steps.
    const TArray<const FCanvasDrawItem*> Ticks = Boxes(FLinearColor(1.0f, 1.0f, 1.0f, 0.5f), 2.0f * S);
    ASSERT_EQ(Ticks.size(), Steps.size());
    for (size_t Index = 0; Index < Steps.size(); ++Index)
    {
        // A tick is 2 S wide and centred on its speed, so its centre is its left edge plus S. The
        // mark (3 S) and the knob (10 S) below are centred the same way.
        EXPECT_NEAR(Ticks[Index]->Position.X + S, TrackX(Steps[Index]), 1e-3) << Steps[Index];
        EXPECT_NEAR(Ticks[Index]->Size.Y, (Steps[Index] == 1.0f ? 14.0f : 8.0f) * S, 1e-3) << Steps[Index];
    }
    const TArray<const FCanvasDrawItem*> Mark = Boxes(Hud->TextColor, 3.0f * S);
    ASSERT_EQ(Mark.size(), 1u) << "the voted speed's mark";
    EXPECT_NEAR(Mark[0]->Position.X + 1.5f * S, TrackX(3.0f), 1e-3);
    const FLinearColor& Accent = Hud->AccentColor;
    // Alpha is dimmed along with the colour, and Boxes would miss the knob if any channel
    // differed.
    const FLinearColor Dim(Accent.R * 0.85f, Accent.G * 0.85f, Accent.B * 0.85f, Accent.A * 0.85f);
    const TArray<const FCanvasDrawItem*> Knob = Boxes(Dim, 10.0f * S);
    ASSERT_EQ(Knob.size(), 1u) << "the knob, dimmed while the pointer is away";
    const double KnobX = Knob[0]->Position.X + 5.0f * S;
    // Speed 1.5 is no place to snap to: a knob drawn on the tick for 1 or for 2 would fail one of
    // these two bounds.
    EXPECT_GT(KnobX, TrackX(1.0f));
    EXPECT_LT(KnobX, TrackX(2.0f));
}

TEST_F(HudMatchButtonsTest, PressingTheTrackAsksForTheSpeedUnderThePointerAtOnce)
{
    ABwGameState* const State = Match->State();
    Frame();
    const FBwClickArea* const Track = FindArea(EBwHudAction::DragSpeed);
    ASSERT_NE(Track, nullptr);
    ASSERT_TRUE(Track->bEnabled);
    // Two pixels right of the exact place, so that the test covers the snap to the step as well as
    // the click.
    const FVector2D OnTwo(TrackX(2.0f) + 2.0, Track->Box.GetCenter().Y);
    Hud->MousePosition = OnTwo;
    EXPECT_TRUE(Hud->HandleClick(OnTwo));
    EXPECT_TRUE(Hud->bDraggingSpeed);
    EXPECT_FLOAT_EQ(Hud->DragSpeed, 2.0f) << "the step near the pointer";
    // The click itself sets the HUD's DragSpeed; the state's GameSpeed is read after a match
    // frame.
    Match->TickFrames(1);
    EXPECT_FLOAT_EQ(State->GameSpeed, 2.0f) << "the host took the ask";
}

TEST_F(HudMatchButtonsTest, TheWaveControlsWidenForLargeTextUpToAThirdOfTheScreen)
{
    const struct
    {
        const char* Name;
        float TextScale;
        int32 Width;
    } Cases[] = {
        {"normal text", 1.0f, 1280},
        {"large text on a narrow screen", 2.0f, 600},
        {"large text", 2.0f, 1280},
    };
    for (const auto& Case : Cases)
    {
        FBwPlayerSettings::Get().TextScale = Case.TextScale;
        // The size is set before BeginPrimitives, so the measuring below sees the case's screen
        // width.
        Size = FIntPoint(Case.Width, 720);
        BeginPrimitives();
        const float S = Hud->UIScale;
        const float Width = Hud->WaveStartControlsWidth();
        EXPECT_TRUE(Items().empty()) << Case.Name << ": it only measures";
        if (Case.TextScale <= 1.0f)
        {
            EXPECT_FLOAT_EQ(Width, 220.0f * S) << Case.Name;
            continue;
        }
        if (Case.Width < 700)
        {
            // The cap is 600 / 3 = 200 pixels here, and about 427 on the 1280 wide screen.
            EXPECT_FLOAT_EQ(Width, Case.Width / 3.0f) << Case.Name << ": the labels would want more";
            continue;
        }
        EXPECT_GT(Width, 220.0f * S) << Case.Name;
        EXPECT_LE(Width, Case.Width / 3.0f) << Case.Name;
        // The width must hold the longer need of the two rows: each label plus its own allowance,
        // 50 units for the switch and 24 for the button.
        EXPECT_GE(Width, Hud->MeasureLabel("Auto-start waves", 1.0f, 0) + 50.0f * S) << Case.Name << ": it fits";
        EXPECT_GE(Width, Hud->MeasureLabel("Start wave now", 1.0f, 0) + 24.0f * S) << Case.Name;
    }
    // The text scale is still 2 from the last case, yet with no canvas to measure on the width
    // falls back to the normal 220 units.
    Hud->SetCanvas(nullptr);
    EXPECT_FLOAT_EQ(Hud->WaveStartControlsWidth(), 220.0f * Hud->UIScale) << "without a canvas";
}

TEST_F(HudMatchButtonsTest, StartWaveNowCallsTheWaveUnlessTheStartGateHoldsTheGame)
{
    ABwGameState* const State = Match->State();
    const struct
    {
        // The held case comes first because it must leave the phase at Building, from which the
        // second case starts its wave.
        uint8 Holds;
        bool bEnabled;
        EBwMatchPhase After;
    } Cases[] = {
        {64, false, EBwMatchPhase::Building},
        {0, true, EBwMatchPhase::WaveInProgress},
    };
    for (const auto& Case : Cases)
    {
        State->PromptHolds = Case.Holds;
        Frame();
        const FBwClickArea* const Button = FindArea(EBwHudAction::CallNextWave);
        ASSERT_NE(Button, nullptr) << static_cast<int32>(Case.Holds);
        EXPECT_EQ(Button->bEnabled, Case.bEnabled) << static_cast<int32>(Case.Holds);
        // A disabled button still takes its click, so the press doesn't go through to the world
        // behind it.
        EXPECT_TRUE(Hud->HandleClick(Button->Box.GetCenter())) << "taken either way";
        Match->TickFrames(1);
        EXPECT_EQ(State->Phase, Case.After) << static_cast<int32>(Case.Holds);
    }
}

TEST_F(HudMatchButtonsTest, AGlobalAuraIsAnnouncedDownTheRightMarginUnderThePowersBar)
{
    const TArray<TObjectPtr<UBwTowerDefinition>>& Towers = Match->State()->Rules->Towers;
    // The definition is looked up by display name, and its place in the rules' list is the index
    // BuildTower takes. The lambda skips null entries.
    const auto Beacon = std::find_if(Towers.begin(), Towers.end(),
                                     [](const UBwTowerDefinition* const Tower)
                                     { return Tower && Tower->Spec.DisplayName.ToString() == "Beacon"; });
    ASSERT_NE(Beacon, Towers.end());
    ABwTowerBase* const Tower = BuildTower(static_cast<int32>(Beacon - Towers.begin()));
    ASSERT_NE(Tower, nullptr);
    Frame();
    EXPECT_TRUE(DrewStarting("Global aura").IsEmpty()) << "a Beacon's first level reaches only its ring";

    // Its third level's aura reaches every tower on the map.
    ASSERT_TRUE(BwRaiseTowerTo(*Match, Controller, *Tower, 3));
    Frame();
    const float S = Hud->UIScale;
    const FString Line = DrewStarting("Global aura: +");
    ASSERT_FALSE(Line.IsEmpty());
    EXPECT_TRUE(Line.EndsWith("% fire rate")) << *Line;
    const FCanvasDrawItem* Drawn = nullptr;
    for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Text))
    {
        // Keeps the last match, so the colour checked is that of the text itself and not of a
        // shadow drawn before it.
        Drawn = Item->Text == Line ? Item : Drawn;
    }
    ASSERT_NE(Drawn, nullptr);
    EXPECT_EQ(Drawn->Color, FLinearColor(0.3f, 0.9f, 0.3f, 1.0f));
    EXPECT_GE(Drawn->Position.Y, Hud->TopBarBottom + 10.0f * S) << "under the top bar and the powers bar";
    EXPECT_NEAR(Drawn->Position.X + Drawn->Size.X, 1280.0 - 24.0f * S, 1.5) << "ending 24 S from the edge";
    EXPECT_GT(Hud->RightColumnY, Drawn->Position.Y) << "the column moved down past it";
}

TEST_F(HudMatchButtonsTest, WindowsEndAboveTheBottomReserve)
{
    BeginPrimitives();
    const float Bottom = Hud->GetWindowBottom();
    // The test checks the sum rather than a fixed height, so it holds for whatever reserve
    // applies, both when playing and when watching.
    EXPECT_FLOAT_EQ(Bottom + Hud->GetBottomReserve(Match->State()), 720.0f);
    EXPECT_LT(Bottom, Hud->GetTowerBarLayout(1).Top) << "above the tower bar";
    EXPECT_GT(Bottom, Hud->TopBarBottom);
    Match->State()->bWatching = true;
    EXPECT_FLOAT_EQ(Hud->GetWindowBottom() + Hud->GetBottomReserve(Match->State()), 720.0f) << "watching";
}
} // namespace BwHUDMatchButtonsTest
