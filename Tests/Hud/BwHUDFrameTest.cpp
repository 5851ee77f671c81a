// What the frame itself draws or decides between the windows: the ring around the foliage under the pointer, the
// puzzle note while the puzzle cell is pointed at, and the players window that a watched game opens once.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPuzzles.h"
#include "WorldActors/BwFoliage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDFrameTestPrivate
{
class BwHUDFrameTest : public FBwHudRecordingMatch
{
protected:
    ABwFoliage* AnyFoliage() const
    {
        for (const TObjectPtr<AActor>& Actor : Match->GetWorld()->GetActors())
        {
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
    const FLinearColor Hover(0.85f, 0.7f, 0.4f, 0.6f);

    FrameLookingAt(Foliage->GetActorLocation());
    EXPECT_EQ(LinesIn(Hover), 0) << "nothing under the pointer";

    Controller->HoveredFoliage = Foliage;
    FrameLookingAt(Foliage->GetActorLocation());
    EXPECT_EQ(LinesIn(Hover), 48) << "a full ring of 7.5-degree segments";

    // The patch picked for clearing has the foliage window's ring instead.
    Controller->PickedFoliage = Foliage;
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
    const FString LessonStart = Lesson.Left(12);

    Frame();
    const FCanvasDrawItem* const Caption = TextStarting("Puzzle: ");
    ASSERT_NE(Caption, nullptr);
    EXPECT_EQ(TextStarting(LessonStart), nullptr) << "not pointed at";
    EXPECT_FALSE(Hud->PuzzleNoteY.has_value());

    Controller->ForcedCursorScreenPoint = Caption->Position + FVector2D(4.0, 4.0);
    Frame();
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
    EXPECT_TRUE(Hud->bPlayersShownForWatch);

    Hud->bShowPlayers = false;
    Frame();
    EXPECT_FALSE(Hud->bShowPlayers) << "closed for good";
}
