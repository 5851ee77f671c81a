/*
 * Checks what the HUD draws and how it answers clicks by reading back the calls a recording canvas
 * kept. A test either paints a whole frame, or runs BeginPrimitives and then a single drawing
 * method, so that the canvas holds just that method's items. Painting a frame also fills
 * Hud->ClickAreas, the list HandleClick searches, so a button can be looked up only after a frame
 * that draws it. The fixture's Match, Controller, Hud and Canvas carry the state between these
 * steps, and ABwHUD::FrozenClock stands in for time where an effect has to run its course.
 */
#include "BwHudRecordingMatch.h"
#include "Canvas/RecordingCanvas.h"
#include "Engine/SceneView.h"
#include "GameFramework/WorldGameFramework.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHudDrawListTest
{
using HudDrawListTest = FBwHudRecordingMatch;

TEST_F(HudDrawListTest, TheSameStateDrawsTheSameFrameTwice)
{
    // The second canvas needs a strong pointer of its own, since the HUD is handed it only for one
    // frame and the fixture holds just the first.
    const TStrongObjectPtr<URecordingCanvas> Second(NewObject<URecordingCanvas>());
    // Nothing in the match changes between the two frames, so a difference can come only from the
    // drawing itself, such as a value carried over from the frame before.
    Frame(*Canvas);
    Frame(*Second);
    EXPECT_TRUE(Canvas->SameAs(*Second)) << *Canvas->Describe() << "\n----\n" << *Second->Describe();
    // Two empty frames would also be the same, so the frame has to hold a good number of items for
    // the comparison to mean anything.
    EXPECT_GT(Canvas->GetItems().size(), 100u);
    // The frame names what a player reads first: the gold, the wave, the first tower of the bar.
    TArray<FString> Texts;
    Canvas->GetTexts(Texts);
    for (const char* const Wanted : {"Gold", "Wave 1", "Start wave now", "Options", "Marksman"})
    {
        EXPECT_NE(std::find(Texts.begin(), Texts.end(), FString(Wanted)), Texts.end()) << Wanted;
    }
}

TEST_F(HudDrawListTest, BoxesRoundTheirCornersWithinHalfTheirHeightAndSnapToPixels)
{
    BeginPrimitives();
    struct FCase
    {
        float Height;
        float Radius;
        // The expected corner in whole pixels: the radius, held to half the height and then made
        // whole. A height of 10 turns 8 into 5, a height of 40 turns 7.6 into 8, and a height of 3
        // leaves 1, because two corners of 2 would not fit into it.
        double Corner;
    };
    for (const FCase& Case : {FCase{10.0f, 8.0f, 5.0}, FCase{40.0f, 8.0f, 8.0}, FCase{40.0f, 7.6f, 8.0},
                              FCase{3.0f, 8.0f, 1.0}, FCase{40.0f, 0.0f, 0.0}})
    {
        // Each case starts on an emptied canvas, so the tiles counted below belong to this box
        // alone.
        Canvas->BeginFrame(1280, 720, FSceneView());
        Hud->DrawBox(100.0f, 100.0f, 60.0f, Case.Height, Case.Radius, FLinearColor(0.1f, 0.1f, 0.1f, 1.0f),
                     FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f);
        const TArray<const FCanvasDrawItem*> Tiles = ItemsOf(ECanvasDrawKind::Tile);
        // A radius of 0 is a square box, which needs no corner tiles at all, and there is nothing
        // further to measure.
        if (Case.Corner == 0.0)
        {
            EXPECT_TRUE(Tiles.empty()) << Case.Height << ", " << Case.Radius;
            continue;
        }
        // One tile for each corner. The count is asserted before the sizes, as the loop below
        // would pass over an empty list without checking anything.
        ASSERT_EQ(Tiles.size(), 4u) << Case.Height << ", " << Case.Radius;
        for (const FCanvasDrawItem* const Tile : Tiles)
        {
            EXPECT_EQ(Tile->Size, FVector2D(Case.Corner, Case.Corner)) << Case.Height << ", " << Case.Radius;
        }
    }

    // Two boxes meeting at 10.5 share the column at 11: the first ends there, the second starts there.
    Canvas->BeginFrame(1280, 720, FSceneView());
    // The first box runs from 0.5 to 0.5 + 10 = 10.5, exactly where the second begins, and a half
    // pixel is where rounding could go either way.
    Hud->DrawBox(0.5f, 0.0f, 10.0f, 10.0f, 0.0f, FLinearColor::White, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f,
                 0.0f);
    Hud->DrawBox(10.5f, 0.0f, 10.0f, 10.0f, 0.0f, FLinearColor::White, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f,
                 0.0f);
    const TArray<const FCanvasDrawItem*> Boxes = ItemsOf(ECanvasDrawKind::Box);
    ASSERT_EQ(Boxes.size(), 2u);
    // The end is worked out as position plus size, so a gap or a doubled column between neighbours
    // shows up whichever of the two values was rounded badly.
    EXPECT_EQ(Boxes[0]->Position.X + Boxes[0]->Size.X, 11.0);
    EXPECT_EQ(Boxes[1]->Position.X, 11.0);
}

TEST_F(HudDrawListTest, AShadowIsOneCopyOrFourInHighContrastAndTextScaleLiftsOnlySmallSizes)
{
    BeginPrimitives();
    // Read after BeginPrimitives, because the scale is one of the values a frame sets up. The
    // shadow's offset below is 2 units times this scale.
    const float S = Hud->UIScale;
    Hud->DrawLabel("Gold", 100.0f, 100.0f, FLinearColor::White, 1.0f, 0, true);
    TArray<const FCanvasDrawItem*> Texts = ItemsOf(ECanvasDrawKind::Text);
    // One shadow and the label itself. The shadow comes first, at index 0, so that the label is
    // painted over it.
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<float>(Texts[0]->Position.X), 100.0f + 2.0f * S);
    EXPECT_EQ(Texts[0]->Color.R, 0.0f);

    // Set after the frame and read by DrawLabel directly, so no new frame is needed; the
    // BeginFrame below only empties the canvas of the two items drawn before.
    Hud->bHighContrast = true;
    Canvas->BeginFrame(1280, 720, FSceneView());
    Hud->DrawLabel("Gold", 100.0f, 100.0f, FLinearColor::White, 1.0f, 0, true);
    Texts = ItemsOf(ECanvasDrawKind::Text);
    // Four dark copies and then the label on top: indices 0 to 3 are the copies and index 4 is the
    // white text.
    ASSERT_EQ(Texts.size(), 5u);
    for (int32 Copy = 0; Copy < 4; ++Copy)
    {
        EXPECT_EQ(Texts[Copy]->Color.R, 0.0f) << Copy;
    }
    Hud->bHighContrast = false;

    // Text scale 2 doubles a size-1 label; a size-3 label stays as it was.
    const auto Width = [&](const float Size, const float Scale)
    {
        // The scale is set on each call before measuring. C++ leaves open which argument of the
        // checks below is evaluated first, and this way the order makes no difference.
        Hud->TextScale = Scale;
        return Hud->MeasureLabel("Marksman", Size, 0);
    };
    EXPECT_NEAR(Width(1.0f, 2.0f), 2.0f * Width(1.0f, 1.0f), 0.01f);
    EXPECT_NEAR(Width(3.0f, 2.0f), Width(3.0f, 1.0f), 0.01f);
    // Width leaves its last scale behind, so it goes back to 1 before the wrapping below is
    // measured against 60.
    Hud->TextScale = 1.0f;

    // A word longer than the width is a line of its own, not cut.
    const TArray<FString> Lines = Hud->WrapText("a Supercalifragilisticexpialidocious word", 60.0f, 1.0f);
    // The lines are "a", the long word, and "word". The short words stay apart from the long one,
    // as it already overfills its line by itself.
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[1], FString("Supercalifragilisticexpialidocious"));
}

TEST_F(HudDrawListTest, ADisabledButtonIsMutedAndAButtonLosesItsKeyHintBeforeItsLabelShrinks)
{
    BeginPrimitives();
    Hud->DrawButton("Sell", 100.0f, 100.0f, 200.0f, 40.0f, EBwHudAction::SellSelected, 0, false, false);
    const TArray<const FCanvasDrawItem*> Texts = ItemsOf(ECanvasDrawKind::Text);
    ASSERT_FALSE(Texts.empty());
    // The label is the last text the button draws, so back() is the label even when a shadow was
    // drawn before it.
    EXPECT_EQ(Texts.back()->Color, Hud->MutedTextColor);
    ASSERT_FALSE(Hud->ClickAreas.empty());
    // A disabled button still registers its area, marked as not enabled. That is how a click on it
    // can be taken without doing anything.
    EXPECT_FALSE(Hud->ClickAreas.back().bEnabled);

    // Wide: label and key cap. Too narrow for both: the label alone at its size. Narrower still: the label shrinks,
    // never below a tenth.
    const auto Drawn = [&](const float Width)
    {
        // Draws the button afresh at the given width and returns two things: whether the key hint
        // "N" was drawn, and the scale the label "Go" was drawn at. The scale stays 0 if the label
        // is missing.
        Canvas->BeginFrame(1280, 720, FSceneView());
        Hud->DrawButton("Go", 100.0f, 100.0f, Width, 40.0f, EBwHudAction::CallNextWave, 0, true, false, {}, "N");
        TArray<FString> Labels;
        float Scale = 0.0f;
        for (const FCanvasDrawItem* const Text : ItemsOf(ECanvasDrawKind::Text))
        {
            Labels.push_back(Text->Text);
            if (Text->Text == FString("Go"))
            {
                // A text item carries its scale in Value. With a shadow there are several items
                // reading "Go", and the last one found wins.
                Scale = Text->Value;
            }
        }
        return std::make_pair(std::find(Labels.begin(), Labels.end(), FString("N")) != Labels.end(), Scale);
    };
    const auto [bWideKey, WideScale] = Drawn(400.0f);
    // The label is measured at 1.1, the size the widths below are built on.
    const float Label = Hud->MeasureLabel("Go", 1.1f, 0);
    // Room for the whole label, 12 scaled units of margin and one pixel more. The label fits at
    // full size, but nothing is left for the key cap.
    const auto [bMiddleKey, MiddleScale] = Drawn(Label + 12.0f * Hud->UIScale + 1.0f);
    // Room for only half the label beside the same margin, so dropping the key hint is no longer
    // enough and the text itself has to give way.
    const auto [bNarrowKey, NarrowScale] = Drawn(0.5f * Label + 12.0f * Hud->UIScale);
    EXPECT_TRUE(bWideKey);
    EXPECT_FALSE(bMiddleKey);
    EXPECT_FLOAT_EQ(MiddleScale, WideScale);
    EXPECT_FALSE(bNarrowKey);
    EXPECT_LT(NarrowScale, WideScale);
    // The small allowance covers float rounding at the lower limit.
    EXPECT_GE(NarrowScale, 0.1f * WideScale - 1e-4f);
}

TEST_F(HudDrawListTest, ClicksGoToTheLastAreaStrictlyUnderThePointer)
{
    Frame(*Canvas);
    // The frame has filled the list with the HUD's own buttons. They are replaced by four known
    // areas, and HandleClick is then run on this list without drawing again.
    Hud->ClickAreas.clear();
    // This area spans x from 100 to 200 and the next one from 150 to 250, so a click at 175 lies
    // in both and one at 120 in the first alone.
    Hud->ClickAreas.push_back(Area(100.0f, 100.0f, 100.0f, 40.0f, EBwHudAction::ToggleWaves));
    Hud->ClickAreas.push_back(Area(150.0f, 100.0f, 100.0f, 40.0f, EBwHudAction::ToggleLives));
    Hud->ClickAreas.push_back(Area(300.0f, 100.0f, 100.0f, 40.0f, EBwHudAction::ToggleGold, false));
    Hud->ClickAreas.push_back(Area(500.0f, 100.0f, 100.0f, 40.0f, EBwHudAction::Panel));
    struct FCase
    {
        FVector2D Point;
        // What HandleClick should return: whether the click was used up by the HUD, which is a
        // separate matter from whether it changed anything.
        bool bTaken;
        bool bWaves;
        bool bLives;
    };
    const FCase Cases[] = {
        // The overlap belongs to the later area.
        {FVector2D(175.0, 120.0), true, false, true},
        {FVector2D(120.0, 120.0), true, true, false},
        // Edges belong to no area.
        {FVector2D(100.0, 120.0), false, false, false},
        {FVector2D(250.0, 120.0), false, false, false},
        {FVector2D(120.0, 140.0), false, false, false},
        // A disabled button and a panel take the click and do nothing.
        {FVector2D(350.0, 120.0), true, false, false},
        {FVector2D(550.0, 120.0), true, false, false},
        {FVector2D(700.0, 120.0), false, false, false},
    };
    for (const FCase& Case : Cases)
    {
        // The actions flip these flags, so one left on by the case before would be switched off by
        // the same click and the case would read the wrong way round.
        Hud->bShowWaves = false;
        Hud->bShowLives = false;
        Hud->bShowGold = false;
        EXPECT_EQ(Hud->HandleClick(Case.Point), Case.bTaken) << Case.Point.X << ", " << Case.Point.Y;
        EXPECT_EQ(Hud->bShowWaves, Case.bWaves) << Case.Point.X << ", " << Case.Point.Y;
        EXPECT_EQ(Hud->bShowLives, Case.bLives) << Case.Point.X << ", " << Case.Point.Y;
        // Checked in each case, because the gold button is disabled: even the click at 350, which
        // it takes, must leave the window shut.
        EXPECT_FALSE(Hud->bShowGold) << Case.Point.X << ", " << Case.Point.Y;
    }
}

TEST_F(HudDrawListTest, UnderTheOptionsWindowOnlyItsOwnButtonsTakeClicks)
{
    Frame(*Canvas);
    // Gives the middle of the first click area with that label, or nothing if the last frame
    // registered none. The middle is used because a point on an edge belongs to no area.
    const auto Find = [&](const char* const Label) -> TOptional<FVector2D>
    {
        for (const FBwClickArea& Each : Hud->ClickAreas)
        {
            if (Each.Label == FString(Label))
            {
                return (Each.Box.Min + Each.Box.Max) * 0.5;
            }
        }
        return {};
    };
    // Remembered from the frame without the window, so that the same spot can be clicked once the
    // window is open.
    const TOptional<FVector2D> Pause = Find("Pause");
    ASSERT_TRUE(Pause);
    // The flag only shows in the click areas after the next frame, which is why a frame is drawn
    // before searching again.
    Controller->bOptionsOpen = true;
    Frame(*Canvas);
    EXPECT_FALSE(Find("Pause"));
    const bool bPausedBefore = Match->State()->bGamePaused;
    // Whether this click is taken is left open; what counts is that it neither pauses the game nor
    // closes the window.
    Hud->HandleClick(*Pause);
    EXPECT_EQ(Match->State()->bGamePaused, bPausedBefore);
    EXPECT_TRUE(Controller->bOptionsOpen);
    const TOptional<FVector2D> Close = Find("Close");
    ASSERT_TRUE(Close);
    // The window's own button does work, which tells a window that blocks what is beneath it from
    // one that blocks everything.
    EXPECT_TRUE(Hud->HandleClick(*Close));
    EXPECT_FALSE(Controller->bOptionsOpen);
}

TEST_F(HudDrawListTest, OpeningOneSideWindowClosesTheOthersAndClosingLeavesThem)
{
    Frame(*Canvas);
    // Two known areas take the place of the frame's own, so the point (30, 30) can only mean the
    // gold button.
    Hud->ClickAreas = {Area(10.0f, 10.0f, 50.0f, 50.0f, EBwHudAction::ToggleGold),
                       Area(100.0f, 10.0f, 50.0f, 50.0f, EBwHudAction::ToggleLives)};
    // Two other windows are opened by hand, since opening them by clicks would close one for the
    // other.
    Hud->bShowLives = true;
    Hud->bShowPlayers = true;
    Hud->HandleClick(FVector2D(30.0, 30.0));
    EXPECT_TRUE(Hud->bShowGold);
    EXPECT_FALSE(Hud->bShowLives);
    EXPECT_FALSE(Hud->bShowPlayers);
    // The players window is put back beside the gold one. The second click on the same button then
    // closes gold, and players must stay as it is.
    Hud->bShowPlayers = true;
    Hud->HandleClick(FVector2D(30.0, 30.0));
    EXPECT_FALSE(Hud->bShowGold);
    EXPECT_TRUE(Hud->bShowPlayers);
}

TEST_F(HudDrawListTest, ScrollRowsKeepTheLastRowsInViewAndTheWheelStepsWholeRows)
{
    // Ten rows, each 20 high.
    const TArray<float> Rows(10, 20.0f);
    struct FCase
    {
        // A view of 95 holds 95 / 20 = 4 whole rows, so the first row can go no further than 10 -
        // 4 = 6. A view of 500 holds all ten and can't scroll. A view of 10 is lower than one row
        // and still shows one, which lets the first row go up to 9.
        float View;
        // The wanted first row, which may lie outside the range: 40 is brought back to 6 and -3 up
        // to 0.
        float Offset;
        int32 MaxFirst;
        int32 First;
        int32 Visible;
    };
    const FCase Cases[] = {
        {95.0f, 0.0f, 6, 0, 4},  {95.0f, 6.0f, 6, 6, 4},   {95.0f, 40.0f, 6, 6, 4},
        {95.0f, -3.0f, 6, 0, 4}, {500.0f, 3.0f, 0, 0, 10}, {10.0f, 2.0f, 9, 2, 1},
    };
    for (const FCase& Case : Cases)
    {
        const FBwScrollRows Scroll = BwScrollWindow(Rows, Case.View, Case.Offset);
        EXPECT_EQ(Scroll.MaxFirst, Case.MaxFirst) << Case.View << " at " << Case.Offset;
        EXPECT_EQ(Scroll.First, Case.First) << Case.View << " at " << Case.Offset;
        EXPECT_EQ(Scroll.Visible, Case.Visible) << Case.View << " at " << Case.Offset;
    }
    // At the furthest offset the first row and the number shown add up to all ten, so the list
    // ends on its last row with none left out of reach.
    EXPECT_EQ(BwScrollWindow(Rows, 95.0f, 6.0f).First + BwScrollWindow(Rows, 95.0f, 6.0f).Visible, 10);

    // A wheel notch forward over the area moves two rows back up, never above the first.
    Frame(*Canvas);
    // What the frame recorded here is dropped, so that the scrolling below rests only on the area
    // this test sets up.
    Hud->CoveredAreas.clear();
    int32 Visible = 0;
    Hud->ScrollOffsets[FName("Test")] = 3.0f;
    // An area 200 wide and 95 high at (100, 100), moving 2 rows for each notch. The offset of 3 is
    // within the limit of 6 and is kept.
    Hud->UpdateScrollArea(FName("Test"), Rows, 100.0f, 100.0f, 200.0f, 95.0f, Visible, 2.0f);
    EXPECT_TRUE(Hud->ScrollAt(FVector2D(150.0, 150.0), 1.0f));
    EXPECT_EQ(Hud->ScrollOffsets[FName("Test")], 1.0f);
    // The second notch goes from 1 to -1 and is held at 0. It still counts as handled, since the
    // pointer is over the area.
    EXPECT_TRUE(Hud->ScrollAt(FVector2D(150.0, 150.0), 1.0f));
    EXPECT_EQ(Hud->ScrollOffsets[FName("Test")], 0.0f);
    // The point (50, 50) lies outside the area, so the notch is not taken.
    EXPECT_FALSE(Hud->ScrollAt(FVector2D(50.0, 50.0), 1.0f));
}
} // namespace BwHudDrawListTest

namespace BwHudDrawListTest
{
TEST_F(HudDrawListTest, APopupWordRisesAndFadesAndARingGrowsUnderTheWindows)
{
    // An eye above the map looking down on the popups' spot.
    const FVector Where(0.0, 0.0, 0.0);
    const FSceneView View = ViewLookingAt(Where);
    UBwPopupSubsystem* const Popups = Match->GetWorld()->GetSubsystem<UBwPopupSubsystem>();
    ASSERT_NE(Popups, nullptr);
    // Only the two popups added below may be on show, or the lines counted later could come from
    // others.
    Popups->Popups.clear();
    // This popup began at 9 and lasts 2, so at 10 it is (10 - 9) / 2 = 0.5 through its life. The
    // next began at 9.5 and stands at 0.25; it has no text and a radius of 200, which makes it a
    // ring.
    Popups->Popups.push_back({Where, "+25", FLinearColor(1.0f, 0.85f, 0.3f, 1.0f), 0.0f, 9.0f, 2.0f});
    Popups->Popups.push_back({Where, FString(), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), 200.0f, 9.5f, 2.0f});
    // The HUD's world clock stands at 10: the word is half way through its life, the ring a quarter.
    const auto Draw = [&]
    {
        Canvas->BeginFrame(1280, 720, View);
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
    };
    Draw();
    const FCanvasDrawItem* Word = nullptr;
    int32 RingLines = 0;
    for (const FCanvasDrawItem& Item : Canvas->GetItems())
    {
        // The red part tells the word from its shadow, which has the same text in black.
        if (Item.Kind == ECanvasDrawKind::Text && Item.Text == FString("+25") && Item.Color.R == 1.0f)
        {
            Word = &Item;
        }
        // The ring is white and a quarter through its life, so a steady fade leaves it near 0.75.
        // The bounds of 0.6 and 0.9 pick out its lines by that.
        RingLines += Item.Kind == ECanvasDrawKind::Line && Item.Color.B == 1.0f && Item.Color.R == 1.0f &&
                             Item.Color.A < 0.9f && Item.Color.A > 0.6f
                         ? 1
                         : 0;
    }
    ASSERT_NE(Word, nullptr);
    EXPECT_NEAR(Word->Color.A, 0.5f, 1e-4f);
    FVector2D Rest;
    // The place on screen of the popup's own spot, which is where the word would stand if it
    // didn't move. Screen y grows downwards, so a risen word has the smaller value.
    ASSERT_TRUE(View.ProjectWorldToScreen(Where, Rest));
    EXPECT_LT(Word->Position.Y, Rest.Y) << "the word rises";
    EXPECT_GT(RingLines, 0);
    // The popups come before the windows: the top bar's texts are drawn after the word.
    TArray<FString> Texts;
    Canvas->GetTexts(Texts);
    // The texts are listed in the order they were drawn, so the earlier position is the one
    // painted first and covered by what follows.
    EXPECT_LT(std::find(Texts.begin(), Texts.end(), FString("+25")),
              std::find(Texts.begin(), Texts.end(), FString("Gold")));
}
} // namespace BwHudDrawListTest

namespace BwHudDrawListTest
{
// The boxes drawn in a colour, in order.
TArray<const FCanvasDrawItem*> BoxesIn(const URecordingCanvas& Canvas, const FLinearColor& Colour)
{
    TArray<const FCanvasDrawItem*> Found;
    for (const FCanvasDrawItem& Item : Canvas.GetItems())
    {
        // The colour must match exactly, so the colours a test asks for have to be the very values
        // the HUD draws with.
        if (Item.Kind == ECanvasDrawKind::Box && Item.Color == Colour)
        {
            // The pointers lead into the canvas's own items, so they are to be used before the
            // canvas begins another frame.
            Found.push_back(&Item);
        }
    }
    return Found;
}

// A ring's share of its 48 segments of 7.5 degrees is rounded to whole segments, within none and all of them; a half
// ring runs from +x round by +y to -x.
TEST_F(HudDrawListTest, ARingDrawsItsShareOfFortyEightSegmentsFromPlusX)
{
    const FSceneView View = ViewLookingAt(FVector(0.0, 0.0, 0.0));
    // A whole frame first, so the HUD holds this canvas and its frame values are set before
    // DrawWorldRing is called by itself.
    Frame(*Canvas);
    const FLinearColor Colour(0.2f, 0.9f, 0.6f, 1.0f);
    const struct
    {
        // The share times 48 is rounded to the nearest whole number: 0.01 gives 0.48 and so none,
        // while 0.011 gives 0.528 and so one. Below 0 and above 1 it is held to 0 and 48.
        float Fraction;
        int32 Segments;
    } Cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.01f, 0}, {0.011f, 1}, {0.5f, 24}, {1.0f, 48}, {1.5f, 48}};
    for (const auto& Case : Cases)
    {
        Canvas->BeginFrame(1280, 720, View);
        Hud->DrawWorldRing(FVector(0.0, 0.0, 0.0), 300.0f, Colour, Case.Fraction);
        const TArray<const FCanvasDrawItem*> Lines = ItemsOf(ECanvasDrawKind::Line);
        EXPECT_EQ(static_cast<int32>(Lines.size()), Case.Segments) << Case.Fraction;
        if (Case.Segments == 24)
        {
            // Seen from behind -x, +x lies up the screen and -x down it; both ends stand on the centre's column.
            const FVector2D Start = Lines.front()->Position;
            // A line item keeps its start in Position and its end point in Size, so this is where
            // the last segment stops.
            const FVector2D End = Lines.back()->Size;
            EXPECT_LT(Start.Y, End.Y);
            EXPECT_NEAR(Start.X, 640.0, 1.0);
            EXPECT_NEAR(End.X, 640.0, 1.0);
            // Segment 12 starts at 12 x 7.5 = 90 degrees, a quarter of the way round. This tells
            // the right direction from the mirrored one, which has the same two ends.
            EXPECT_GT(Lines[12]->Position.X, 700.0) << "by +y, which lies to the right";
        }
    }
}

TEST_F(HudDrawListTest, AnEnemysMarkShowsWhatIsHappeningToItAndNothingWhenNothingIs)
{
    const FSceneView View = ViewLookingAt(FVector(0.0, 0.0, 0.0));
    ABwEnemy* const Enemy = Match->GetWorld()->SpawnActor<ABwEnemy>();
    ASSERT_NE(Enemy, nullptr);
    Enemy->SetActorLocation(FVector(0.0, 0.0, 0.0));
    Enemy->Definition = NewObject<UBwEnemyDefinition>();
    Enemy->Stats.MaxHealth = 100.0f;
    // These four colours are how the parts of the mark are told apart below, so they must stay
    // equal to the ones the HUD uses.
    const FLinearColor Health(0.3f, 0.9f, 0.3f, 1.0f);
    const FLinearColor Burn(1.0f, 0.45f, 0.1f, 1.0f);
    const FLinearColor Poison(0.55f, 0.95f, 0.25f, 1.0f);
    const FLinearColor Backing(0.0f, 0.0f, 0.0f, 0.6f);
    struct FCase
    {
        const char* What;
        float HealthLeft;
        int32 BurnStacks;
        int32 PoisonStacks;
        float Armor;
        // Boxes of the health fill (any colour), burn pips, poison pips; whether armour is written.
        int32 Bars;
        // The pips share out a row of 24 by stacks: 30 burn and 10 poison give 30 / 40 x 24 = 18
        // and 10 / 40 x 24 = 6. Burn alone fills all 24.
        int32 BurnPips;
        int32 PoisonPips;
        bool bArmourText;
    };
    const FCase Cases[] = {
        {"healthy", 100.0f, 0, 0, 0.0f, 0, 0, 0, false},
        {"hurt", 50.0f, 0, 0, 0.0f, 1, 0, 0, false},
        {"armoured, unhurt", 100.0f, 0, 0, 7.25f, 0, 0, 0, true},
        {"burning and poisoned", 60.0f, 30, 10, 0.0f, 1, 18 + 1, 6, false},
        {"burning only", 60.0f, 30, 0, 0.0f, 1, 24 + 1, 0, false},
    };
    for (const FCase& Case : Cases)
    {
        // One enemy serves all the cases, so each sets all four values and nothing is left from
        // the case before.
        Enemy->Health = Case.HealthLeft;
        Enemy->BurnStacks = Case.BurnStacks;
        Enemy->PoisonStacks = Case.PoisonStacks;
        Enemy->Stats.Armor = Case.Armor;
        Canvas->BeginFrame(1280, 720, View);
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
        // The backing is drawn once for each health bar whatever colour the fill has, so counting
        // it counts the bars. At full health there is none, even when the armour is written.
        EXPECT_EQ(static_cast<int32>(BoxesIn(*Canvas, Backing).size()), Case.Bars) << Case.What;
        // The burning bar is burn-coloured too: one more burn box than the pips.
        EXPECT_EQ(static_cast<int32>(BoxesIn(*Canvas, Burn).size()), Case.BurnPips) << Case.What;
        EXPECT_EQ(static_cast<int32>(BoxesIn(*Canvas, Poison).size()), Case.PoisonPips) << Case.What;
        TArray<FString> Texts;
        Canvas->GetTexts(Texts);
        // Armour is written with one decimal and the half rounded up, so 7.25 reads 7.3.
        EXPECT_EQ(std::find(Texts.begin(), Texts.end(), FString("7.3")) != Texts.end(), Case.bArmourText) << Case.What;
        // Only an enemy that isn't burning has its bar filled in the health colour, so the width
        // is measured on that case.
        if (Case.Bars == 1 && Case.BurnStacks == 0)
        {
            const TArray<const FCanvasDrawItem*> Fill = BoxesIn(*Canvas, Health);
            ASSERT_EQ(Fill.size(), 1u) << Case.What;
            // A full bar is 48 scaled units wide, so 50 health of 100 leaves 24 of them.
            EXPECT_NEAR(Fill[0]->Size.X, 48.0 * Hud->UIScale * Case.HealthLeft / 100.0, 0.01) << Case.What;
        }
    }
}
} // namespace BwHudDrawListTest

namespace BwHudDrawListTest
{
// Every window that follows a tower open on it: the tower window, its targeting list, its sound window, its card,
// its numbers, and the controls list over them.
void OpenEverythingOn(ABwHUD& Hud, ABwPlayerController& Controller, ABwTowerBase* const Tower)
{
    // The tower is held in several places at once: the selection, the card, the targeting list and
    // the sound window. Each has to cope by itself when that tower goes away.
    Controller.SelectTowers({Tower}, false);
    Controller.CardTower = Tower;
    Controller.bShowControls = true;
    Hud.bTargetingListOpen = true;
    Hud.TargetingListTower = Tower;
    Hud.bSoundFocusOpen = true;
    Hud.SoundFocusTower = Tower;
    Hud.bShowStats = true;
    Hud.StatsScope = 0;
}

TEST_F(HudDrawListTest, WhatIsMissingOrGoneIsLeftOutAndNothingElse)
{
    struct FCase
    {
        const char* What;
        // Breaks the match the way the case says; returns what puts it right again.
        TFunction<TFunction<void()>()> Break;
        // Whether the frame still draws the top bar.
        bool bBars;
    };
    // Taken before any case runs, so that the first case can give the world back the same state
    // after clearing it.
    ABwGameState* const State = Match->State();
    const FCase Cases[] = {
        {"no game state",
         [&]()
         {
             BwWorldGameFramework::ClearGameState(Match->GetWorld(), State);
             return TFunction<void()>([&] { BwWorldGameFramework::SetGameState(Match->GetWorld(), State); });
         },
         false},
        {"no rules",
         [&]()
         {
             UBwGameRules* const Rules = State->Rules.Get();
             State->Rules = nullptr;
             // The rules are captured by value, because Rules is a local of the breaking function
             // and is gone by the time the mending runs.
             return TFunction<void()>([State, Rules] { State->Rules = Rules; });
         },
         false},
        {"a tower destroyed while every window shows it",
         [&]()
         {
             ABwTowerBase* const Tower = BuildTower();
             OpenEverythingOn(*Hud, *Controller, Tower);
             // A frame is drawn while the tower still stands, so the windows have already shown it
             // once when it is destroyed.
             Frame();
             Tower->Destroy();
             return TFunction<void()>([] {});
         },
         true},
        {"a tower whose spec hasn't come yet",
         [&]()
         {
             // Spawned directly instead of built, so it has an owner but nothing yet that says
             // what kind of tower it is.
             ABwTowerBase* const Tower = Match->GetWorld()->SpawnActor<ABwTowerBase>();
             Tower->SetOwner(Controller);
             OpenEverythingOn(*Hud, *Controller, Tower);
             return TFunction<void()>([Tower] { Tower->Destroy(); });
         },
         true},
    };
    for (const FCase& Case : Cases)
    {
        const TFunction<void()> Mend = Case.Break();
        Frame();
        // The gold text stands for the whole top bar. Without a state or rules the frame leaves
        // the bar out; with only a tower gone or unfinished the bar must remain.
        EXPECT_EQ(Drew("Gold"), Case.bBars) << Case.What;
        EXPECT_EQ(DrewStarting("Marksman, I."), FString()) << Case.What << ": a gone tower's numbers";
        Mend();
        // The selection, card, controls list and numbers are put away, so the next case doesn't
        // start with windows open on this case's tower.
        Controller->ClearSelection();
        Controller->CardTower = nullptr;
        Controller->bShowControls = false;
        Hud->bShowStats = false;
        // Drawn once more after mending, to show that a broken frame leaves nothing behind that
        // stops later ones.
        Frame();
        EXPECT_TRUE(Drew("Gold")) << Case.What << ": mended";
    }
}
} // namespace BwHudDrawListTest

namespace BwHudDrawListTest
{
TEST_F(HudDrawListTest, AMilestonesConfettiIsTheSameForTheSameWaveAndEndsAfterSixSeconds)
{
    Hud->StartCelebration(50);
    // A copy, since the next call fills Hud->Confetti again and a reference would compare the list
    // with itself.
    const TArray<FBwConfettiPiece> First = Hud->Confetti;
    ASSERT_EQ(First.size(), 320u);
    Hud->StartCelebration(50);
    // The size staying at 320 shows that starting again replaces the pieces and doesn't add to
    // them.
    ASSERT_EQ(Hud->Confetti.size(), First.size());
    for (size_t Index = 0; Index < First.size(); ++Index)
    {
        EXPECT_EQ(Hud->Confetti[Index].X, First[Index].X) << Index;
        EXPECT_EQ(Hud->Confetti[Index].Colour, First[Index].Colour) << Index;
        EXPECT_GE(First[Index].Delay, 0.0f);
        EXPECT_LT(First[Index].Delay, 1.6f);
        EXPECT_GE(First[Index].Size, 12.0f);
        EXPECT_LT(First[Index].Size, 22.0f);
    }
    // Its first frame: the banner at its smallest, no piece down yet (each waits its delay).
    Frame();
    EXPECT_TRUE(Drew("WAVE 50 BEATEN!"));

    // Two seconds on every piece has started to fall: more boxes than at the start; the banner has grown.
    const size_t AtStart = ItemsOf(ECanvasDrawKind::Box).size();
    // Only the first of the clock's values moves, from 1000 to 1002. The longest delay is below
    // 1.6 seconds, so by now no piece is still waiting.
    ABwHUD::FrozenClock = FBwHudClock{1002.0, 10.0, 10.0};
    Frame();
    EXPECT_GT(ItemsOf(ECanvasDrawKind::Box).size(), AtStart + 100);
    EXPECT_TRUE(Drew("WAVE 50 BEATEN!"));

    // Exactly six seconds after the start the celebration is already over, so the end itself is
    // not part of it.
    ABwHUD::FrozenClock = FBwHudClock{1006.0, 10.0, 10.0};
    Frame();
    EXPECT_FALSE(Drew("WAVE 50 BEATEN!"));
    // The frame that finds the time run out also clears the seed and the pieces, so nothing has to
    // stop the celebration from outside.
    EXPECT_EQ(Hud->CelebrationSeed, 0);
    EXPECT_TRUE(Hud->Confetti.empty());
}
} // namespace BwHudDrawListTest

namespace BwHudDrawListTest
{
TEST_F(HudDrawListTest, TheDifficultyTooltipNamesEachMutatorAndPactWithWhatItDoes)
{
    ABwGameState* const State = Match->State();
    const TArray<FBwWaveTwist>& Pacts = State->Rules->Endless.Pacts;
    // Asserted because the first pact is used below both for its id and for its name.
    ASSERT_FALSE(Pacts.empty());
    State->Mutators = {BwArmsRaceId(), BwFieldMedicsId()};
    State->MutatorArmor = 2.5f;
    State->MutatorRegen = 3.0f;
    // One pact the rules know and one they don't, to show that the unknown one is passed over
    // without losing the other.
    State->Pacts = {Pacts[0].Id, FName("NoSuchPact")};
    BeginPrimitives();
    Hud->DrawDifficultyTooltip(*State, 100.0f, 100.0f);
    EXPECT_TRUE(Drew("Enemies now wear +2.5 armour"));
    EXPECT_TRUE(Drew("Enemies now heal 3 a second"));
    EXPECT_NE(DrewStarting("Mutators: "), FString());
    // The name is looked up and only the start of the line compared, so the wording of the
    // description can change freely.
    EXPECT_NE(DrewStarting(BwFindMutator(BwArmsRaceId())->Name.ToString() + ": "), FString());
    EXPECT_NE(DrewStarting("Pacts: "), FString());
    EXPECT_NE(DrewStarting(Pacts[0].DisplayName.ToString() + ": "), FString());
    EXPECT_EQ(DrewStarting("NoSuchPact: "), FString()) << "an unknown pact has no line of its own";
    EXPECT_NE(DrewStarting("Points count x"), FString());

    // Without rules: no pact lines.
    UBwGameRules* const Rules = State->Rules.Get();
    State->Rules = nullptr;
    Canvas->BeginFrame(1280, 720, FSceneView());
    Hud->DrawDifficultyTooltip(*State, 100.0f, 100.0f);
    // The rules go back straight after the drawing and before the checks, so the match is whole
    // again whatever the checks find.
    State->Rules = Rules;
    EXPECT_EQ(DrewStarting("Pacts: "), FString());
    // This line is made from the armour value on the state, so it doesn't depend on the rules
    // being there.
    EXPECT_TRUE(Drew("Enemies now wear +2.5 armour"));
}

TEST_F(HudDrawListTest, TheDifficultyTooltipListsTheSlidersMovedFromOne)
{
    ABwGameState* const State = Match->State();
    // All sliders start from their defaults, so the lines found below come from the ones set here.
    State->Difficulty = FBwDifficulty();
    State->Difficulty.BossStrength = 1.3f;
    State->Difficulty.KillGold = 0.7f;
    // Within a thousandth of 1 counts as unmoved. Wrapping joins the words of a line with single spaces.
    State->Difficulty.EnemySpeed = 1.0005f;
    BeginPrimitives();
    Hud->DrawDifficultyTooltip(*State, 100.0f, 100.0f);
    const TArray<FString> Found = Texts();
    // The place of a text in drawing order. A missing text gives the length of the list, which is
    // why both are checked with Drew before they are compared.
    const auto At = [&Found](const FString& Text)
    { return std::find(Found.begin(), Found.end(), Text) - Found.begin(); };
    EXPECT_TRUE(Drew("Boss strength x1.30"));
    EXPECT_TRUE(Drew("Gold per kill x0.70"));
    EXPECT_LT(At("Boss strength x1.30"), At("Gold per kill x0.70")) << "in the sliders' order";
    EXPECT_EQ(DrewStarting("Enemy speed"), FString());
    State->Difficulty = FBwDifficulty();
    // The canvas is emptied, or the lines of the first tooltip would still be found.
    Canvas->BeginFrame(1280, 720, FSceneView());
    Hud->DrawDifficultyTooltip(*State, 100.0f, 100.0f);
    EXPECT_EQ(DrewStarting("Boss strength"), FString()) << "the game as made lists no slider";
}
} // namespace BwHudDrawListTest

namespace BwHudDrawListTest
{
TEST_F(HudDrawListTest, ThePowersBarShowsEachChargeAndItsFocusCellStartsTheMark)
{
    ABwGameState* const State = Match->State();
    ABwPlayerState* const Player = Controller->GetPlayerState<ABwPlayerState>();
    ASSERT_NE(Player, nullptr);
    Frame();
    // This points into Hud->ClickAreas, which the next frame fills anew. It is good until then,
    // and after each later frame the area is looked up again.
    const FBwClickArea* const Focus = FindArea(EBwHudAction::BeginFocusMark);
    ASSERT_NE(Focus, nullptr) << "the frame draws the powers bar";
    const FBwClickArea* const Extractor = FindArea(EBwHudAction::TryUsePower);
    ASSERT_NE(Extractor, nullptr);
    EXPECT_TRUE(Extractor->bEnabled);
    const float S = Hud->UIScale;
    // The cell starts 144 scaled units from the right edge of the 1280 wide canvas, so it keeps
    // its place at the right whatever the scale.
    EXPECT_NEAR(Focus->Box.Min.X, 1280.0 - 144.0 * S, 0.01);
    EXPECT_NEAR(Focus->Box.GetSize().X, 36.0 * S, 0.01);

    // Charging: a click says how far it has to go; charged, it starts the mark; again, it stops.
    Player->FocusKillsToGo = 1;
    // The kills to go are read at the moment of the click, so no new frame is needed after
    // changing them.
    EXPECT_TRUE(Hud->HandleClick(Focus->Box.GetCenter()));
    EXPECT_FALSE(Controller->bFocusMarkMode);
    // With one kill left the message says "kill"; the extractor's test below covers the plural
    // with two.
    EXPECT_EQ(Controller->Message, FString("Focus Mark is charging: 1 more kill by your towers."));
    Player->FocusKillsToGo = 0;
    Frame();
    EXPECT_TRUE(Hud->HandleClick(FindArea(EBwHudAction::BeginFocusMark)->Box.GetCenter()));
    EXPECT_TRUE(Controller->bFocusMarkMode);
    Frame();
    EXPECT_TRUE(Hud->HandleClick(FindArea(EBwHudAction::BeginFocusMark)->Box.GetCenter()));
    EXPECT_FALSE(Controller->bFocusMarkMode);

    // A surge running shows its seconds; in a watched game there is no bar.
    State->SurgeSecondsLeft = 3.5f;
    BeginPrimitives();
    // DrawPowersBar is given a top edge and returns where the next thing may start: 36 scaled
    // units lower when it draws the bar, and the same height when it draws none.
    EXPECT_EQ(Hud->DrawPowersBar(*State, *Controller, 100.0f), 100.0f + 36.0f * S);
    State->bWatching = true;
    EXPECT_EQ(Hud->DrawPowersBar(*State, *Controller, 100.0f), 100.0f);
    State->bWatching = false;
    State->SurgeSecondsLeft = 0.0f;
}

TEST_F(HudDrawListTest, TheExtractorCellStartsThePowerAndTellsEachStep)
{
    ABwPlayerState* const Player = Controller->GetPlayerState<ABwPlayerState>();
    ASSERT_NE(Player, nullptr);
    Frame();
    const FBwClickArea* Cell = FindArea(EBwHudAction::TryUsePower);
    ASSERT_NE(Cell, nullptr);
    // Kept as a value, because the cell's pointer is no longer good after the frames below, while
    // its place on screen stays the same.
    const FVector2D Centre = Cell->Box.GetCenter();

    // Charging: the click says how far it has to go and no mode starts.
    Player->ExtractKillsToGo = 2;
    EXPECT_TRUE(Hud->HandleClick(Centre));
    EXPECT_FALSE(Controller->bExtractPickMode);
    // Two kills to go, so the message uses the plural.
    EXPECT_EQ(Controller->Message, FString("The tower extractor is charging: 2 more kills by your towers."));

    // Under the pointer the tooltip's first line follows the power's step.
    Player->ExtractKillsToGo = 0;
    // Holds the pointer over the cell for the frames below, which is what makes its tooltip
    // appear.
    Controller->ForcedCursorScreenPoint = Centre;
    const struct
    {
        const char* What;
        bool bExtractPickMode;
        bool bListOpen;
        bool bPlacing;
        const char* Status;
    } Cases[] = {
        {"charged", false, false, false, "Ready"},
        {"aiming", true, false, false, "Click a merged tower"},
        {"choosing a part", false, true, false, "Pick one"},
        {"placing the part", false, false, true, "Click the ground"},
    };
    for (const auto& Case : Cases)
    {
        Controller->bExtractPickMode = Case.bExtractPickMode;
        // The list of parts counts as open when it has any option in it, so clearing it closes it
        // and one default option is enough to open it.
        Controller->TakeOutOptions.clear();
        if (Case.bListOpen)
        {
            Controller->TakeOutOptions.push_back(FBwTakeOutOption());
        }
        // All three marks of a step are set in each case, so that only one step is under way at a
        // time.
        Controller->bTakingApart = Case.bPlacing;
        Frame();
        EXPECT_NE(DrewStarting("Tower extractor ("), FString()) << Case.What;
        EXPECT_TRUE(Drew(Case.Status)) << Case.What;
    }
    // The last case leaves the placing step on. Each mark is cleared and the pointer let go, so
    // that the click below meets a charged power with no step begun.
    Controller->TakeOutOptions.clear();
    Controller->bTakingApart = false;
    Controller->bExtractPickMode = false;
    Controller->ForcedCursorScreenPoint.reset();

    // Charged, a click starts the aim; a second click puts it away.
    Frame();
    EXPECT_TRUE(Hud->HandleClick(Centre));
    EXPECT_TRUE(Controller->bExtractPickMode);
    Frame();
    EXPECT_TRUE(Hud->HandleClick(Centre));
    EXPECT_FALSE(Controller->bExtractPickMode);
}
} // namespace BwHudDrawListTest
