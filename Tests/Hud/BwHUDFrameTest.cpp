// What the frame itself draws or decides between the windows: the ring around the foliage under the pointer, the
// puzzle note while the puzzle cell is pointed at, the players window that a watched game opens once, the order in
// which the windows lie over each other, the card's search box ended in a frame without the card and taken off
// when play ends, and what the player's tower view opens when a tower is selected.
#include "BwHudRecordingMatch.h"
#include "Hud/BwCardSearchHooks.h"
#include "Hud/BwHUD.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwPuzzles.h"
#include "WorldActors/BwFoliage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDFrameTestPrivate
{
// Adds lookups over the world's actors and the items of the last drawn frame. Item pointers lead
// into the canvas's draw list, so what is needed from them has to be read before the next frame is
// drawn.
class BwHUDFrameTest : public FBwHudRecordingMatch
{
protected:
    ABwFoliage* AnyFoliage() const
    {
        for (const TObjectPtr<AActor>& Actor : Match->GetWorld()->GetActors())
        {
            // A destroyed actor can still be in the world's list, hence the second condition.
            if (ABwFoliage* const Foliage = Cast<ABwFoliage>(Actor.Get()); Foliage && !Foliage->IsActorBeingDestroyed())
            {
                return Foliage;
            }
        }
        return nullptr;
    }
    int32 LinesIn(const FLinearColor& Colour) const
    {
        const TArray<const FCanvasDrawItem*> Lines = ItemsOf(ECanvasDrawKind::Line);
        return static_cast<int32>(std::count_if(Lines.begin(), Lines.end(),
                                                [&Colour](const FCanvasDrawItem* Item)
                                                { return Item->Color.Equals(Colour, 0.001f); }));
    }
    // The draw list's index of the first text that holds the part; -1 when none does.
    int32 IndexOfText(const FString& Part) const
    {
        const std::span<const FCanvasDrawItem> Drawn = Items();
        for (size_t Index = 0; Index < Drawn.size(); ++Index)
        {
            // Items stand in the order they were drawn, so of two texts the one with the higher
            // index lies on top. The layering test below rests on this.
            if (Drawn[Index].Kind == ECanvasDrawKind::Text && Drawn[Index].Text.Contains(Part))
            {
                return static_cast<int32>(Index);
            }
        }
        return -1;
    }
    const FCanvasDrawItem* TextStarting(const FString& Prefix) const
    {
        for (const FCanvasDrawItem& Item : Items())
        {
            if (Item.Kind == ECanvasDrawKind::Text && Item.Text.StartsWith(Prefix, ESearchCase::CaseSensitive))
            {
                return &Item;
            }
        }
        return nullptr;
    }
};
} // namespace BwHUDFrameTestPrivate

using BwHUDFrameTestPrivate::BwHUDFrameTest;

TEST_F(BwHUDFrameTest, TheFoliageUnderThePointerWearsAFullRingUnlessItIsPickedForClearing)
{
    ABwFoliage* const Foliage = AnyFoliage();
    ASSERT_NE(Foliage, nullptr) << "L_Meadow scatters foliage beside the route";
    // The hover ring is told from the picked patch's ring by colour alone, so this must agree with
    // what the HUD draws.
    const FLinearColor Hover(0.85f, 0.7f, 0.4f, 0.6f);

    FrameLookingAt(Foliage->GetActorLocation());
    EXPECT_EQ(LinesIn(Hover), 0) << "nothing under the pointer";

    Controller->HoveredFoliage = Foliage;
    FrameLookingAt(Foliage->GetActorLocation());
    // 360 degrees / 7.5 degrees = 48 lines, so a ring with a gap would give fewer.
    EXPECT_EQ(LinesIn(Hover), 48) << "a full ring of 7.5-degree segments";

    // The patch picked for clearing has the foliage window's ring instead.
    Controller->PickedFoliage = Foliage;
    // HoveredFoliage is still set here: the pick wins over the hover instead of adding a second
    // ring.
    FrameLookingAt(Foliage->GetActorLocation());
    EXPECT_EQ(LinesIn(Hover), 0);
    EXPECT_GT(LinesIn(FLinearColor(0.95f, 0.75f, 0.35f, 0.9f)), 0);
}

TEST_F(BwHUDFrameTest, ThePuzzleNoteShowsItsLessonWhileThePuzzleCellIsPointedAt)
{
    ABwGameState* const State = Match->State();
    State->PuzzleId = FName("Plaguefire");
    const FBwPuzzle* const Puzzle = State->GetPuzzle();
    ASSERT_NE(Puzzle, nullptr);
    // Past the first wave the note no longer stands open on its own.
    State->SetPhaseAndWave(EBwMatchPhase::Building, 3);
    const FString Lesson = Puzzle->Lesson.ToString();
    ASSERT_GT(Lesson.Len(), 12);
    // Only the beginning is looked for, so the lesson is found even if it is drawn as several
    // lines of text.
    const FString LessonStart = Lesson.Left(12);

    Frame();
    const FCanvasDrawItem* const Caption = TextStarting("Puzzle: ");
    ASSERT_NE(Caption, nullptr);
    // The caption is there without the lesson, which shows that the note is closed and not that
    // the puzzle is missing.
    EXPECT_EQ(TextStarting(LessonStart), nullptr) << "not pointed at";
    EXPECT_FALSE(Hud->PuzzleNoteY.has_value());

    // The point lies a little inside the caption as just drawn. Its position is copied before the
    // next frame replaces the items.
    Controller->ForcedCursorScreenPoint = Caption->Position + FVector2D(4.0, 4.0);
    Frame();
    // PuzzleNoteY holds a value only while the note is open, and it must be checked before it is
    // dereferenced below.
    ASSERT_TRUE(Hud->PuzzleNoteY.has_value());
    const FCanvasDrawItem* const Note = TextStarting(LessonStart);
    ASSERT_NE(Note, nullptr) << "the lesson, not the puzzle's name";
    EXPECT_GT(Note->Position.Y, *Hud->PuzzleNoteY);
}

TEST_F(BwHUDFrameTest, AWatchedGameOpensThePlayersWindowOnceAndThePlayerMayCloseIt)
{
    Frame();
    EXPECT_FALSE(Hud->bShowPlayers) << "a game the player plays";

    Match->State()->bWatching = true;
    Frame();
    EXPECT_TRUE(Hud->bShowPlayers);
    // This flag remembers that the window has already opened by itself. Closing the window leaves
    // the flag set, which is why the next frame doesn't open it again.
    EXPECT_TRUE(Hud->bPlayersShownForWatch);

    Hud->bShowPlayers = false;
    Frame();
    EXPECT_FALSE(Hud->bShowPlayers) << "closed for good";
}

TEST_F(BwHUDFrameTest, ThePendingActionsLieOverThePlayersWindowAndUnderTheMessageLine)
{
    ABwGameState* const State = Match->State();
    // An empty purse leaves nothing to pay the saving with, and the saving must still be pending
    // when the frame is drawn.
    State->SetGold(0);
    QueueSavings(*BwGetPlayerState(Controller), {0});
    Hud->bShowPlayers = true;
    State->AddSpeechBubble(nullptr, "Anyone for a merge?", FVector::ZeroVector, false, false);
    State->SpeechBubbles.back().Time = 0.0;
    Controller->ShowMessage("Placed where it stands.");
    Frame();
    const int32 Said = IndexOfText("Anyone for a merge?");
    const int32 Players = IndexOfText("No other players in this game.");
    const int32 Pending = IndexOfText("Saving for ");
    const int32 Message = IndexOfText("Placed where it stands.");
    // A missing text has index -1 and would pass as lying under the others, so all four must be
    // found before they are compared.
    ASSERT_TRUE(Said >= 0 && Players >= 0 && Pending >= 0 && Message >= 0);
    EXPECT_LT(Said, Players) << "what is said over the map lies under the windows";
    EXPECT_LT(Players, Pending);
    EXPECT_LT(Pending, Message);
    // Drawn later, the pills' Cancel is found before the players window's areas.
    const FBwClickArea* const Cancel = FindArea(EBwHudAction::CrossOffSavings, 1);
    const FBwClickArea* const PlayersButton = FindArea(EBwHudAction::TogglePlayers);
    ASSERT_TRUE(Cancel && PlayersButton);
    // Both pointers lead into the HUD's list of click areas, so the higher address is the area
    // added later.
    EXPECT_GT(Cancel, PlayersButton);
}

TEST_F(BwHUDFrameTest, ACardSearchBoxIsClearedInTheFirstFrameWithoutTheCardPhotoModeToo)
{
    FBwCardSearchHooks& Hooks = BwCardSearchHooks();
    // The hooks are shared by the whole process. The copy is put back at the end so that later
    // tests find them as they were.
    const FBwCardSearchHooks Kept = Hooks;
    int32 Shown = 0;
    int32 Cleared = 0;
    Hooks = FBwCardSearchHooks();
    // A box is made only while the holder is empty, but each call is counted, so Shown tells in
    // how many frames the card placed its box.
    Hooks.Show =
        [&Shown](TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient*, const FBox2D&, const FVector2D&, bool)
    {
        if (!Holder)
        {
            Holder = MakeShared<FBwViewportWidget>();
        }
        ++Shown;
    };
    // The fixed text shows that the HUD takes its search text from this hook and drops its own
    // copy once the box is cleared.
    Hooks.GetText = [](const TSharedPtr<FBwViewportWidget>&) { return FString("frost"); };
    Hooks.Clear = [&Cleared](const TSharedPtr<FBwViewportWidget>&) { ++Cleared; };

    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    Controller->PickObject(Tower);
    Frame();
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Cleared, 0) << "the card placed its box";
    EXPECT_EQ(Hud->CardSearchText, "frost");

    // Dropping the pick clears nothing by itself here; the clearing is expected from the next
    // frame, which finds no card.
    Controller->ResetPickState();
    Frame();
    EXPECT_EQ(Cleared, 1) << "no card, no search";
    EXPECT_TRUE(Hud->CardSearchText.IsEmpty());

    Controller->PickObject(Tower);
    Frame();
    // The box has to be up again before photo mode, or there would be nothing for the second
    // clearing to follow.
    ASSERT_EQ(Shown, 2);
    // The tower stays picked, so photo mode alone makes this a frame without the card.
    Hud->bPhotoMode = true;
    Frame();
    EXPECT_EQ(Cleared, 2) << "a photo shows no search box over the map";
    Hud->bPhotoMode = false;

    // The HUD lets go of the canvas and the box before the kept hooks return, so those don't get a
    // box that was made here.
    Hud->SetCanvas(nullptr);
    Hud->CardSearchBox.reset();
    Hooks = Kept;
}

TEST_F(BwHUDFrameTest, TheTowerViewDecidesWhatSelectingATowerOpensAndDeselectingCloses)
{
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    // TowerView, bExtraInfo and bStatsBefore are set before the selection. bGraph, bStats and
    // bPicked are expected once the tower is selected, and bStatsAfter once it is deselected. A
    // stats window that was open beforehand stays open afterwards, while one opened by the
    // selection closes with it.
    const struct
    {
        const char* Name;
        int32 TowerView;
        bool bExtraInfo;
        bool bStatsBefore;
        bool bGraph;
        bool bStats;
        bool bPicked;
        bool bStatsAfter;
    } Cases[] = {
        {"graph", 0, true, false, true, false, false, false},
        {"card", 1, true, false, false, false, true, false},
        {"card without extra info", 1, false, false, false, false, false, false},
        {"numbers", 2, true, false, false, true, false, false},
        {"numbers opened before", 2, true, true, false, true, false, true},
        // Without extra info the numbers view is the card view, and nothing is picked for the card.
        {"numbers without extra info", 2, false, false, false, false, false, false},
    };
    for (const auto& Case : Cases)
    {
        FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
        Settings.TowerView = Case.TowerView;
        Settings.bExtraInfo = Case.bExtraInfo;
        Controller->SelectedTower = nullptr;
        Controller->ResetPickState();
        // The graph flag starts as the opposite of what is expected, so a selection that left it
        // alone would fail in every case.
        Hud->bGraphView = !Case.bGraph;
        Hud->bShowStats = Case.bStatsBefore;
        // Scope 3 for a window opened before makes the later check for 0 show that selecting a
        // tower moves the scope to that tower.
        Hud->StatsScope = Case.bStatsBefore ? 3 : 0;
        // A frame without a selection comes first, so that the next one sees the tower as newly
        // selected. It also ends the previous case's selection.
        Frame();

        Controller->SelectedTower = Tower;
        Frame();
        EXPECT_EQ(Hud->bGraphView, Case.bGraph) << Case.Name;
        EXPECT_EQ(Hud->bShowStats, Case.bStats) << Case.Name;
        // The scope matters only while the window is open, so it is not checked in the other
        // cases.
        if (Case.bStats)
        {
            EXPECT_EQ(Hud->StatsScope, 0) << Case.Name << ": on the shown tower";
        }
        EXPECT_EQ(Controller->CardTower.Get() == Tower, Case.bPicked) << Case.Name;

        Controller->SelectedTower = nullptr;
        Frame();
        EXPECT_EQ(Hud->bShowStats, Case.bStatsAfter) << Case.Name;
        EXPECT_EQ(Controller->CardTower.Get(), nullptr) << Case.Name << ": the card goes with the tower";
    }
}

TEST_F(BwHUDFrameTest, WhenPlayEndsTheCardSearchBoxIsTakenOffAndLetGo)
{
    FBwCardSearchHooks& Hooks = BwCardSearchHooks();
    const FBwCardSearchHooks Kept = Hooks;
    int32 Removed = 0;
    Hooks = FBwCardSearchHooks();
    // An empty holder isn't counted, so a count of 1 means the HUD handed over the box it held.
    // The hook leaves the holder filled on purpose of the check below: emptying it is the HUD's
    // own part.
    Hooks.Remove = [&Removed](TSharedPtr<FBwViewportWidget>& Holder)
    {
        if (Holder)
        {
            ++Removed;
        }
    };
    Hud->CardSearchBox = MakeShared<FBwViewportWidget>();
    Hud->EndPlay(EEndPlayReason::RemovedFromWorld);
    EXPECT_EQ(Removed, 1);
    EXPECT_FALSE(Hud->CardSearchBox) << "the HUD holds no box it took off";
    Hooks = Kept;
}
