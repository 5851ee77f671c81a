/*
 * Tests the top bar and what hangs beneath it: the gold, lives, wave and score cells, the
 * difficulty line with its tooltip, the best line and the pause or speed banner. A test writes the
 * match's state straight into the game state, draws a frame and reads back the texts, boxes and
 * click areas recorded. Several tables draw their rows one after another on the same HUD, so a row
 * sees what earlier frames left behind, such as the countdown's full length or the height of the
 * forecast strip.
 */
#include "BwHudRecordingMatch.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwWaveTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace BwHUDTopBarTest
{
class HudTopBarTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        // The base makes the match that the next call works on. Tests that need a running wave or
        // a finished game change the phase themselves.
        FBwHudRecordingMatch::SetUp();
        RunBetweenWaves();
    }
    // The alphas of this frame's boxes and tiles drawn in the lives warning's red, sorted.
    TArray<float> WarningAlphas() const
    {
        TArray<float> Alphas;
        for (const FCanvasDrawItem& Item : Items())
        {
            // Green and blue get a tolerance because they are fractions rounded to floats. Alpha
            // is left out of the match, since it is what the tests want to know.
            const bool bRed = Item.Color.R == 1.0f && std::fabs(Item.Color.G - 0.1470273f) < 1e-6f &&
                              std::fabs(Item.Color.B - 0.1946178f) < 1e-6f;
            if (bRed && (Item.Kind == ECanvasDrawKind::Box || Item.Kind == ECanvasDrawKind::Tile))
            {
                Alphas.push_back(Item.Color.A);
            }
        }
        std::sort(Alphas.begin(), Alphas.end());
        // Several pieces share an alpha, such as the sides of one frame, and are reduced to one
        // entry. This removes neighbours only, so the sort has to come first.
        Alphas.erase(std::unique(Alphas.begin(), Alphas.end()), Alphas.end());
        return Alphas;
    }
    // How wide the accent drew in the countdown bar's row of the wave cell.
    double CountdownFill() const
    {
        // The bar's row lies below the cell's two text lines and a gap of 3 S, and is 5 S high.
        // The same steps are repeated here, so a change to the cell's layout has to be made here
        // too.
        const float S = Hud->UIScale;
        const double Top = 34.0f * S + Hud->LineHeight(1.9f) + Hud->LineHeight(0.95f) + 3.0f * S;
        // The ends start crossed over, so if nothing matches, right stays less than left and the
        // width is 0.
        double Left = 1e9;
        double Right = -1e9;
        for (const FCanvasDrawItem& Item : Items())
        {
            // The row is rounded to whole units and half a unit is allowed on either side, so
            // accent pieces elsewhere in the cell stay out.
            const bool bInRow = Item.Position.Y >= std::floor(Top) - 0.5 &&
                                Item.Position.Y + Item.Size.Y <= std::floor(Top + 5.0f * S + 0.5f) + 0.5;
            if (Item.Kind != ECanvasDrawKind::Text && bInRow && Item.Color == Hud->AccentColor)
            {
                // The outermost ends are kept, so a bar drawn in several pieces is measured as
                // one.
                Left = std::min(Left, Item.Position.X);
                Right = std::max(Right, Item.Position.X + Item.Size.X);
            }
        }
        return Right > Left ? Right - Left : 0.0;
    }
    // The pause or speed banner this frame drew; empty when none.
    FString Banner() const
    {
        for (const FString& Text : Texts())
        {
            // Letter case matters for the pause, so only a text in capitals counts. The speed is
            // known by its ending, because the number comes first.
            if (Text.StartsWith("PAUSED", ESearchCase::CaseSensitive) || Text.EndsWith("x speed"))
            {
                return Text;
            }
        }
        return FString();
    }
};

TEST_F(HudTopBarTest, ACellsEdgesAreHalfTheRoundedStrokeAndItsHeavyTopIsThickerStill)
{
    BeginPrimitives();
    // Square corners, together with the fill of alpha 0 further down, leave exactly four boxes:
    // top, bottom, left and right, in that order.
    Hud->Palette.CornerRadius = 0.0f;
    const FLinearColor Edge(0.9f, 0.2f, 0.1f, 1.0f);
    const struct
    {
        float S;
        bool bHeavy;
        double Side;
        double Top;
    } Cases[] = {
        {0.3f, false, 1.0, 1.0}, {0.3f, true, 1.0, 2.0},  {0.65f, false, 1.0, 1.0}, {0.65f, true, 1.0, 2.0},
        {1.0f, false, 2.0, 2.0}, {1.0f, true, 2.0, 4.0},  {1.3f, false, 2.0, 2.0},  {1.3f, true, 2.0, 5.0},
        {2.6f, false, 4.0, 4.0}, {2.6f, true, 4.0, 10.0},
    };
    for (const auto& Case : Cases)
    {
        Canvas->BeginFrame(1280, 720, FSceneView());
        // Set by hand after BeginPrimitives, so that each row has exactly the scale it names
        // whatever the canvas size.
        Hud->UIScale = Case.S;
        Hud->Palette.bHeavyTopEdge = Case.bHeavy;
        Hud->DrawCellBox(100.0f, 100.0f, 200.0f, 80.0f, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), Edge);
        const TArray<const FCanvasDrawItem*> Boxes = ItemsOf(ECanvasDrawKind::Box);
        ASSERT_EQ(Boxes.size(), 4u) << Case.S;
        EXPECT_EQ(Boxes[0]->Size.Y, Case.Top) << "top at " << Case.S << (Case.bHeavy ? ", heavy" : "");
        EXPECT_EQ(Boxes[1]->Size.Y, Case.Side) << "bottom at " << Case.S;
        EXPECT_EQ(Boxes[2]->Size.X, Case.Side) << "left at " << Case.S;
        EXPECT_EQ(Boxes[3]->Size.X, Case.Side) << "right at " << Case.S;
    }
}

TEST_F(HudTopBarTest, GoldAndScoreAreWrittenInFullBelowATrillionAndInTheShortScaleFromIt)
{
    ABwGameState* const State = Match->State();
    ASSERT_EQ(State->GoldMode, EBwGoldMode::Shared);
    const struct
    {
        int64 Figure;
        const char* Text;
    } Cases[] = {
        {0, "0"},
        {1234, "1,234"},
        {999999999999, "999,999,999,999"},
        {1000000000000, "1T"},
    };
    for (const auto& Case : Cases)
    {
        State->Gold = Case.Figure;
        State->Score = Case.Figure;
        Frame();
        const TArray<FString> Drawn = Texts();
        EXPECT_GE(std::count(Drawn.begin(), Drawn.end(), FString(Case.Text)), 2) << Case.Text << ": gold and score";
        EXPECT_TRUE(Drew("Gold")) << "the shared purse's caption";
    }
    State->GoldMode = EBwGoldMode::Split;
    // In split mode the cell must show this player's own purse. The state's gold still holds the
    // last figure of the table, so reading the wrong one would show.
    BwGetPlayerState(Controller)->Gold = 77;
    Frame();
    EXPECT_TRUE(Drew("77"));
    EXPECT_TRUE(Drew("Your Gold"));
}

TEST_F(HudTopBarTest, TheLivesCellWarnsFromFiveLivesDownToOneAndHoldsStillWithCalmFlashes)
{
    // At a quarter turn of the pulse the warning is at its strongest.
    ABwHUD::FrozenClock = FBwHudClock{std::numbers::pi / 12.0, 10.0, 10.0, 10.0};
    // The frozen time is a quarter turn for a pulse of 6 radians a second: 6 x pi / 12 = pi / 2,
    // where the sine is 1. Neither 6 lives nor 0 warns, and calm flashes give a steady 0.15 and
    // 0.75 instead of the peak of 0.3 and 1.
    const struct
    {
        int32 Lives;
        bool bCalm;
        TArray<float> Alphas;
    } Cases[] = {
        {6, false, {}}, {0, false, {}}, {5, false, {0.3f, 1.0f}}, {1, false, {0.3f, 1.0f}}, {5, true, {0.15f, 0.75f}},
    };
    for (const auto& Case : Cases)
    {
        Match->State()->Lives = Case.Lives;
        FBwPlayerSettings::Get().bCalmFlashes = Case.bCalm;
        Frame();
        const TArray<float> Alphas = WarningAlphas();
        // The counts must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(Alphas.size(), Case.Alphas.size()) << Case.Lives << " lives";
        for (size_t Index = 0; Index < Alphas.size(); ++Index)
        {
            EXPECT_NEAR(Alphas[Index], Case.Alphas[Index], 1e-5f) << Case.Lives << " lives";
        }
        // Checked for each row: the cell stays a button even when it has nothing to warn of.
        EXPECT_TRUE(Hud->LivesCellBox.bIsValid);
        EXPECT_NE(FindArea(EBwHudAction::ToggleLives), nullptr);
    }
}

TEST_F(HudTopBarTest, ASandboxHasUnlimitedGoldCountsWhatGotThroughAndKeepsAScoreOnlyOnceThereIsOne)
{
    ABwGameState* const State = Match->State();
    State->bSandbox = true;
    State->Leaks = 3;
    State->Lives = 2;
    // Lower than the score of 1,234 in the second row, which would earn a "New best" line in an
    // ordinary match. The sandbox must show none.
    Hud->CachedBestScore = 100;
    const struct
    {
        int64 Score;
        const char* Value;
        const char* Caption;
    } Cases[] = {
        {0, "no score", "SANDBOX"},
        {1234, "1,234", "SANDBOX  SCORE KEPT"},
    };
    for (const auto& Case : Cases)
    {
        State->Score = Case.Score;
        Frame();
        // The "3" is the number of leaks. The lives are set to 2, so showing the wrong one of the
        // two would be noticed.
        for (const char* const Text : {"Unlimited", "Sandbox Gold", "3", "GOT THROUGH", Case.Value, Case.Caption})
        {
            EXPECT_TRUE(Drew(Text)) << Text;
        }
        EXPECT_TRUE(DrewStarting("Best").IsEmpty()) << "no best line";
        EXPECT_TRUE(DrewStarting("New best").IsEmpty());
        EXPECT_EQ(FindArea(EBwHudAction::ToggleGold), nullptr) << "the gold cell is no button";
        EXPECT_EQ(FindArea(EBwHudAction::ToggleLives), nullptr) << "nor the lives cell";
        EXPECT_TRUE(WarningAlphas().empty()) << "two lives warn of nothing in a sandbox";
    }
}

TEST_F(HudTopBarTest, AWatchedGameAddsUpTheBotsPursesAndOnlyItsLivesCellIsAButton)
{
    ABwGameState* const State = Match->State();
    State->bWatching = true;
    State->GoldMode = EBwGoldMode::Split;
    // Logged in first: a newcomer's purse is split off the others'.
    ABwPlayerState* const Bots[] = {BwGetPlayerState(Match->LogIn("Bot one")),
                                    BwGetPlayerState(Match->LogIn("Bot two"))};
    const int64 Purses[] = {1000, 234};
    for (int32 Index = 0; Index < 2; ++Index)
    {
        ASSERT_NE(Bots[Index], nullptr);
        Bots[Index]->SetIsABot(true);
        Bots[Index]->Gold = Purses[Index];
    }
    // Large enough to spoil the sum if it were counted: 1000 + 234 must read "1,234", not "6,234".
    BwGetPlayerState(Controller)->Gold = 5000;
    Frame();
    EXPECT_TRUE(Drew("1,234")) << "the two bots' gold, not the watcher's";
    EXPECT_TRUE(Drew("The AI's Gold"));
    EXPECT_EQ(FindArea(EBwHudAction::ToggleGold), nullptr);
    EXPECT_NE(FindArea(EBwHudAction::ToggleLives), nullptr);
}

TEST_F(HudTopBarTest, OpeningTheGoldLedgerOrTheLifeHistoryClosesTheOtherWindowsAndClosingLeavesThemBe)
{
    struct FOpen
    {
        bool bGold;
        bool bLives;
        bool bPlayers;
    };
    // Opening either window closes the other one and the players' list. Closing a window must not
    // touch the players' list, hence the rows where that list is open beforehand and still open
    // afterwards.
    const struct
    {
        const char* What;
        FOpen Before;
        EBwHudAction Cell;
        FOpen After;
    } Cases[] = {
        {"the ledger over the life history", {false, true, false}, EBwHudAction::ToggleGold, {true, false, false}},
        {"the ledger over the players", {false, false, true}, EBwHudAction::ToggleGold, {true, false, false}},
        {"the ledger closed", {true, false, true}, EBwHudAction::ToggleGold, {false, false, true}},
        {"the life history over the ledger", {true, false, false}, EBwHudAction::ToggleLives, {false, true, false}},
        {"the life history closed", {false, true, true}, EBwHudAction::ToggleLives, {false, false, true}},
    };
    for (const auto& Case : Cases)
    {
        Hud->bShowGold = Case.Before.bGold;
        Hud->bShowLives = Case.Before.bLives;
        Hud->bShowPlayers = Case.Before.bPlayers;
        // Draws after the flags are set and before the cell is looked up, because the click areas
        // come from the frame just drawn.
        Frame();
        const FBwClickArea* const Cell = FindArea(Case.Cell);
        ASSERT_NE(Cell, nullptr) << Case.What;
        const FVector2D Centre = Cell->Box.GetCenter();
        EXPECT_TRUE(Hud->HandleClick(Centre)) << Case.What;
        EXPECT_EQ(Hud->bShowGold, Case.After.bGold) << Case.What;
        EXPECT_EQ(Hud->bShowLives, Case.After.bLives) << Case.What;
        EXPECT_EQ(Hud->bShowPlayers, Case.After.bPlayers) << Case.What;
    }
}

TEST_F(HudTopBarTest, TheCountdownBarEmptiesFromFullAndStartsFullAgainWithEachWave)
{
    ABwGameState* const State = Match->State();
    State->WaveNumber = 2;
    State->bWaitingForFirstTower = true;
    Frame();
    const float S = Hud->UIScale;
    EXPECT_TRUE(Drew("BUILD A TOWER TO START"));
    EXPECT_NEAR(CountdownFill(), 120.0f * S, 1.0) << "a full bar while the first tower is awaited";

    State->bWaitingForFirstTower = false;
    // The rows depend on their order. The first countdown seen for a wave sets the full length: 20
    // seconds for wave 2, so 12.2 is 0.61 of the bar and 5 is 0.25. Wave 3 is first seen at 12.2
    // and so starts full. The caption rounds up, 12.2 to 13.
    const struct
    {
        int32 Wave;
        float Seconds;
        const char* Caption;
        float Share;
    } Steps[] = {
        {2, 20.0f, "NEXT IN 20 S", 1.0f},
        {2, 12.2f, "NEXT IN 13 S", 0.61f},
        {2, 5.0f, "NEXT IN 5 S", 0.25f},
        {3, 12.2f, "NEXT IN 13 S", 1.0f},
    };
    for (const auto& Step : Steps)
    {
        State->WaveNumber = Step.Wave;
        State->SecondsUntilNextWave = Step.Seconds;
        Frame();
        // The caption and the bar are checked apart, as the caption shows whole seconds while the
        // bar follows the exact time.
        EXPECT_TRUE(Drew(Step.Caption)) << Step.Caption;
        EXPECT_NEAR(CountdownFill(), Step.Share * 120.0f * S, 1.0) << Step.Caption << " of wave " << Step.Wave;
    }

    State->Phase = EBwMatchPhase::WaveInProgress;
    Frame();
    EXPECT_TRUE(Drew("0 ON THE MAP"));
    EXPECT_EQ(CountdownFill(), 0.0) << "no bar while the wave runs";
}

TEST_F(HudTopBarTest, APuzzleAndADuelsGhostEachTakeACellAndTheFirstWavesLessonStandsUnderTheBar)
{
    ABwGameState* const State = Match->State();
    State->PuzzleId = FName("Plaguefire");
    const FBwPuzzle* const Puzzle = State->GetPuzzle();
    ASSERT_NE(Puzzle, nullptr);
    const FString Lesson = Puzzle->Lesson.ToString();
    // The lesson is wrapped, so only its first 12 characters are searched for. A shorter text
    // would make that search meaningless.
    ASSERT_GT(Lesson.Len(), 12);
    State->DifficultyName = "Hard";
    const struct
    {
        int32 Wave;
        const char* Ghost;
        bool bLesson;
    } Cases[] = {{1, "Ann", true}, {2, "", false}};
    // The second row has a later wave, where the lesson must be gone, and a ghost without a name,
    // who is called a friend.
    for (const auto& Case : Cases)
    {
        State->SetPhaseAndWave(EBwMatchPhase::Building, Case.Wave);
        State->DuelGhost.Name = Case.Ghost;
        State->DuelGhost.Wave = 12;
        State->DuelGhost.WaveScores = {100, 250};
        Frame();
        const float S = Hud->UIScale;
        EXPECT_TRUE(Drew(Puzzle->Name.ToString()));
        EXPECT_TRUE(Drew("Puzzle: " + BwDescribePuzzleGoal(*Puzzle)));
        // The wave cell's total must come from the puzzle, so the number is read from there and
        // not written out.
        EXPECT_TRUE(Drew(FString::Printf(" / %d", Puzzle->Waves))) << "the puzzle's waves, not the match's";
        EXPECT_TRUE(Drew(*Case.Ghost ? FString::Printf("vs %s's ghost", Case.Ghost) : FString("vs a friend's ghost")));
        const FString First = DrewStarting(Lesson.Left(12));
        EXPECT_EQ(!First.IsEmpty(), Case.bLesson) << "wave " << Case.Wave;
        const FCanvasDrawItem* const Line = TextItem("Hard difficulty  (score x1.00)");
        ASSERT_NE(Line, nullptr);
        if (Case.bLesson)
        {
            // The difficulty line, and the stack, go on under the lesson's note.
            const FCanvasDrawItem* const Lines = TextItem(First);
            ASSERT_NE(Lines, nullptr);
            EXPECT_GT(Line->Position.Y, Lines->Position.Y + Hud->LineHeight(1.0f) + 8.0f * S);
        }
        else
        {
            // Without the lesson the difficulty line is back in the first row under the bar, so
            // the note left no empty space.
            EXPECT_LT(Line->Position.Y, Hud->TopBarBottom + 8.0f * S + Hud->LineHeight(0.9f));
        }
    }
}

TEST_F(HudTopBarTest, TheDifficultyLineStandsForAnythingButMediumAndNamesScaledSkillPoints)
{
    ABwGameState* const State = Match->State();
    // Names are compared without regard to letter case. Custom names its skill points only when
    // there are any, and with 0 it reads like any other name. An empty name is not Medium, so the
    // line stands, beginning with a space.
    const struct
    {
        const char* Name;
        int32 Skill;
        float Multiplier;
        const char* Line;
    } Cases[] = {
        {"Medium", 0, 1.0f, nullptr},
        {"medium", 0, 1.0f, nullptr},
        {"Hard", 0, 1.25f, "Hard difficulty  (score x1.25)"},
        {"Custom", 1200, 1.5f, "Scaled to 1,200 skill points  (score x1.50)"},
        {"custom", 1200, 1.5f, "Scaled to 1,200 skill points  (score x1.50)"},
        {"Custom", 0, 1.0f, "Custom difficulty  (score x1.00)"},
        {"", 0, 1.0f, " difficulty  (score x1.00)"},
    };
    for (const auto& Case : Cases)
    {
        State->DifficultyName = Case.Name;
        State->SkillLevel = Case.Skill;
        State->DifficultyScoreMultiplier = Case.Multiplier;
        Frame();
        const float S = Hud->UIScale;
        const float Below = Hud->TopBarBottom + 8.0f * S;
        if (!Case.Line)
        {
            EXPECT_TRUE(DrewStarting("Medium").IsEmpty() && DrewStarting("medium").IsEmpty()) << Case.Name;
            // Missing text alone would not show that the row was left out. The next thing in the
            // stack must also begin right where this line would have been.
            EXPECT_FLOAT_EQ(Hud->TopLeftBottom, Below) << Case.Name;
            continue;
        }
        EXPECT_TRUE(Drew(Case.Line)) << Case.Name << ": " << *DrewStarting(Case.Name);
        // A line that is drawn moves the stack down by one row of 24 at size 0.9.
        EXPECT_FLOAT_EQ(Hud->TopLeftBottom, Below + Hud->ScaleWithText(24.0f, 0.9f)) << Case.Name;
    }
}

TEST_F(HudTopBarTest, PointingAtTheDifficultyLineListsTheHostsChoiceItsSlidersMutatorsAndPoints)
{
    ABwGameState* const State = Match->State();
    const FBwDifficultySlider& Slider = BwDifficultySliders().front();
    State->DifficultyName = "Hard";
    State->DifficultyScoreMultiplier = 1.25f;
    // Written through the slider's own member pointer, so the test fits whichever slider comes
    // first in the catalogue.
    State->Difficulty.*Slider.Field = 1.3f;
    // An id the catalogue doesn't know is named by nothing and described by nothing.
    State->Mutators = {BwArmsRaceId(), FName("NoSuchMutator")};
    State->MutatorArmor = 2.5f;
    const FBwMutatorInfo* const ArmsRace = BwFindMutator(BwArmsRaceId());
    ASSERT_NE(ArmsRace, nullptr);
    Frame();
    const float S = Hud->UIScale;
    // Taken from the frame just drawn, since the line's place is known only after the bar has been
    // laid out.
    const float LineY = Hud->TopBarBottom + 8.0f * S;
    EXPECT_TRUE(DrewStarting("Hard difficulty (the host's choice)").IsEmpty()) << "not pointed at";

    // Four units inside the line's top left corner. The next frame reads this point as the mouse.
    Controller->ForcedCursorScreenPoint = FVector2D(24.0f * S + 4.0f, LineY + 4.0f);
    Frame();
    const FCanvasDrawItem* const Title = TextItem("Hard difficulty (the host's choice)");
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->Color, Hud->AccentColor);
    // Wrapped as every tooltip line is, its two spaces read as one.
    EXPECT_TRUE(DrewStarting(Slider.Label).EndsWith(" x1.30")) << Slider.Label;
    EXPECT_FALSE(DrewStarting("Mutators: ").IsEmpty());
    EXPECT_FALSE(DrewStarting(ArmsRace->Name.ToString() + ": ").IsEmpty());
    EXPECT_TRUE(Drew("Enemies now wear +2.5 armour"));
    EXPECT_TRUE(DrewStarting("Enemies now heal").IsEmpty()) << "no field medics";
    // Two factors are multiplied here, the mutators' and the difficulty's 1.25, so leaving out
    // either would give another number.
    EXPECT_TRUE(Drew(
        FString::Printf("Points count x%.2f", static_cast<double>(BwMutatorScoreMultiplier(State->Mutators) * 1.25f))));
    EXPECT_TRUE(DrewStarting("Pacts: ").IsEmpty());
    const FCanvasDrawItem* const Points = TextItem(
        FString::Printf("Points count x%.2f", static_cast<double>(BwMutatorScoreMultiplier(State->Mutators) * 1.25f)));
    ASSERT_NE(Points, nullptr);
    EXPECT_EQ(Points->Color, Hud->TextColor);
    // The tooltip must begin to the right of the line's end, or it would cover the words being
    // pointed at.
    EXPECT_GT(Title->Position.X, 24.0f * S + Hud->MeasureLabel("Hard difficulty  (score x1.25)", 0.9f, 0))
        << "beside the line";
    Controller->ForcedCursorScreenPoint.reset();
}

TEST_F(HudTopBarTest, TheBestLineSaysNewBestFirstThenThePaceFromTheFifthWaveThenTheBest)
{
    ABwGameState* const State = Match->State();
    // The pace compares both runs after the latest wave: 3000 - 15345 = -12,345. Beating the best
    // comes before it, as the first row shows, where 5 against 9 would be behind. With fewer than
    // five waves, a -1 in our record or a best run that ended sooner, the plain best is shown.
    const struct
    {
        const char* What;
        int64 Best;
        int64 Score;
        TArray<int64> Ours;
        TArray<int64> Theirs;
        const char* Line;
        bool bAccent;
    } Cases[] = {
        {"above the best", 5000, 6000, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 9}, "New best!", true},
        {"behind the best run", 50000, 4000, {1, 2, 3, 4, 3000}, {1, 2, 3, 4, 15345}, "-12,345 vs best", false},
        {"ahead of the best run", 5000, 4000, {1, 2, 3, 4, 3000}, {1, 2, 3, 4, 2500}, "+500 vs best", true},
        {"level with it", 5000, 4000, {1, 2, 3, 4, 3000}, {1, 2, 3, 4, 3000}, "+0 vs best", true},
        {"four waves", 5000, 4000, {1, 2, 3, 3000}, {1, 2, 3, 2500}, "Best 5,000", false},
        {"no record of ours", 5000, 4000, {1, 2, 3, 4, -1}, {1, 2, 3, 4, 2500}, "Best 5,000", false},
        {"a shorter best run", 5000, 4000, {1, 2, 3, 4, 5}, {1, 2, 3, 4}, "Best 5,000", false},
        {"no best", 0, 4000, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, nullptr, false},
    };
    for (const auto& Case : Cases)
    {
        Hud->CachedBestScore = Case.Best;
        Hud->CachedBestPace = Case.Theirs;
        State->Score = Case.Score;
        State->ScoreAfterWave = Case.Ours;
        Frame();
        const FCanvasDrawItem* Line = nullptr;
        for (const FCanvasDrawItem& Item : Items())
        {
            const bool bBestLine = Item.Text.StartsWith("Best ", ESearchCase::CaseSensitive) ||
                                   Item.Text.EndsWith(" vs best") || Item.Text == "New best!";
            if (Item.Kind == ECanvasDrawKind::Text && bBestLine)
            {
                // Keeps the last match rather than the first: a shadow is recorded before its
                // text, and the colour checked below must be the text's.
                Line = &Item;
            }
        }
        if (!Case.Line)
        {
            EXPECT_EQ(Line, nullptr) << Case.What;
            continue;
        }
        ASSERT_NE(Line, nullptr) << Case.What;
        EXPECT_EQ(Line->Text, FString(Case.Line)) << Case.What;
        EXPECT_EQ(Line->Color == Hud->AccentColor, Case.bAccent) << Case.What;
    }
}

TEST_F(HudTopBarTest, TheBannerTellsWhyTheGameIsHeldOrHowFastItRuns)
{
    ABwGameState* const State = Match->State();
    // Built from the current key binding, so another key for the pause doesn't break the test.
    const FString PauseKey = FString::Printf("PAUSED  (%s)", *BwKeyNameFor(FName("TogglePause")));
    // The player's own pause wins over a hold and names the key, as the row with hold 4 shows. Of
    // 4 | 2 it is the pact that gets named. After a loss no pause is announced, only the speed if
    // it isn't 1. After a win a pause shows without the key, or with the reason for the hold.
    const struct
    {
        EBwMatchPhase Phase;
        bool bPaused;
        uint8 Holds;
        float Speed;
        FString Banner;
    } Cases[] = {
        {EBwMatchPhase::Building, false, 0, 1.0f, ""},
        {EBwMatchPhase::Building, false, 0, 1.5f, "1.5x speed"},
        {EBwMatchPhase::WaveInProgress, false, 0, 2.0f, "2x speed"},
        {EBwMatchPhase::Building, true, 0, 2.0f, PauseKey},
        {EBwMatchPhase::Building, true, 4, 1.0f, PauseKey},
        {EBwMatchPhase::Building, false, 4 | 2, 1.0f, "PAUSED: choosing a pact"},
        {EBwMatchPhase::WaveInProgress, false, 32, 1.0f, "PAUSED: a menu is open"},
        {EBwMatchPhase::Building, false, 1, 1.0f, "PAUSED"},
        {EBwMatchPhase::Lost, true, 0, 2.0f, "2x speed"},
        {EBwMatchPhase::Lost, true, 8, 1.0f, ""},
        {EBwMatchPhase::Won, true, 0, 1.0f, "PAUSED"},
        {EBwMatchPhase::Won, true, 8, 1.0f, "PAUSED: a merge needs an answer"},
    };
    for (const auto& Case : Cases)
    {
        State->Phase = Case.Phase;
        State->bGamePaused = Case.bPaused;
        State->PromptHolds = Case.Holds;
        State->GameSpeed = Case.Speed;
        Frame();
        EXPECT_EQ(Banner(), Case.Banner) << static_cast<int32>(Case.Phase) << (Case.bPaused ? " paused" : "")
                                         << " holds " << static_cast<int32>(Case.Holds) << " at " << Case.Speed;
    }

    // The banner stands 30 S under the forecast strip of the frame before, and under the cells when there is none.
    State->Phase = EBwMatchPhase::Building;
    State->bGamePaused = false;
    State->PromptHolds = 0;
    State->GameSpeed = 2.0f;
    // The row with the strip has to come first, because the forecast is cleared for the other one
    // and not put back.
    for (const bool bStrip : {true, false})
    {
        if (!bStrip)
        {
            State->Forecast.clear();
        }
        // Two frames are needed: this one brings ForecastBottom up to date, and the second places
        // its banner by that value.
        Frame();
        const float Under = std::max(Hud->ForecastBottom, Hud->TopBarBottom) + 30.0f * Hud->UIScale;
        Frame();
        const FCanvasDrawItem* const Drawn = TextItem("2x speed");
        ASSERT_NE(Drawn, nullptr);
        const float S = Hud->UIScale;
        // A text is recorded at its baseline, so the baseline offset, scaled by text size and S,
        // is added to the top edge.
        EXPECT_NEAR(Drawn->Position.Y, Under + BwApplyTextScale(1.3f, Hud->TextScale) * Hud->FontBaselineOffset * S,
                    0.01)
            << (bStrip ? "under the strip" : "under the cells");
        EXPECT_EQ(bStrip, Hud->ForecastBottom > Hud->TopBarBottom);
    }
}

TEST_F(HudTopBarTest, AtDoubleTextTheWaveCellKeepsClearOfTheScoreCell)
{
    // At 720p with double text the wave cell met the score cell, which stands where the match buttons leave it:
    // its value and suffix, and a long caption, shrink to the room between them.
    struct FCase
    {
        const char* What;
        EBwMatchPhase Phase;
        bool bWaitingForFirstTower;
        int32 Wave;
        int32 Waves;
        bool bEndless;
    };
    // Picked for long texts in the cell: the call to build a first tower, a wave of four digits
    // without a total, and 100 of 100.
    const TArray<FCase> Cases = {
        {"a countdown", EBwMatchPhase::Building, false, 1, 10, false},
        {"before the first tower", EBwMatchPhase::Building, true, 1, 10, false},
        {"a wave on the map", EBwMatchPhase::WaveInProgress, false, 7, 10, false},
        {"an endless game", EBwMatchPhase::WaveInProgress, false, 1234, 0, true},
        {"a long quick game", EBwMatchPhase::Building, false, 100, 100, false},
    };
    ABwGameState* const State = Match->State();
    // No best on record, whatever earlier tests' matches left in the profile: a best line widens the score cell.
    Hud->CachedBestScore = 0;
    for (const float Scale : {1.0f, 2.0f})
    {
        // Set before the frames of this round. At scale 1 there is room to spare; at 2 the cell
        // has to shrink its texts.
        FBwPlayerSettings::Get().TextScale = Scale;
        for (const FCase& Case : Cases)
        {
            State->Phase = Case.Phase;
            State->bWaitingForFirstTower = Case.bWaitingForFirstTower;
            State->WaveNumber = Case.Wave;
            State->NumWaves = Case.Waves;
            State->bEndless = Case.bEndless;
            State->SecondsUntilNextWave = 12.2f;
            Frame();
            // At least 10 S must stay free between the cells. The 0.01 allows for float rounding
            // where the cell fills its room exactly.
            EXPECT_LE(Hud->TopBarCellsRight + 10.0f * Hud->UIScale, Hud->ScoreCellLeft + 0.01f)
                << Case.What << " at text scale " << Scale;
            // The wave number must still be there in full, so a cell that kept clear by dropping
            // its text would fail.
            EXPECT_TRUE(!DrewStarting(FString::Printf("Wave %d", Case.Wave)).IsEmpty()) << Case.What;
        }
    }
}
} // namespace BwHUDTopBarTest
