// Where windows and rows find their room on the screen: a free slot in a band among the covered areas of the
// frame, the height of a large row, and a window moved by a right drag.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Input/InputCoreTypes.h"
#include "Input/PlayerInput.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"

#include <gtest/gtest.h>

TEST_F(FBwHudRecordingMatch, AFreeSlotIsTheRoomNearestTheScreensCentreInTheBand)
{
    BeginPrimitives();
    const float S = Hud->UIScale;
    const auto Area = [](const double Left, const double Top, const double Right, const double Bottom)
    { return FBox2D(FVector2D(Left, Top), FVector2D(Right, Bottom)); };
    const struct
    {
        const char* What;
        TArray<FBox2D> Covered;
        float Width;
        float Expected;
    } Cases[] = {
        {"nothing covered", {}, 300.0f, 640.0f},
        {"an area above the band", {Area(500, 0, 800, 100)}, 300.0f, 640.0f},
        {"an area touching the band's top only", {Area(500, 100, 800, 500)}, 300.0f, 640.0f},
        // Covering 560..900: the left side is nearer, its right end at 560.
        {"the centre covered", {Area(560, 550, 900, 650)}, 300.0f, 410.0f},
        {"the centre covered, more of it to the left", {Area(300, 550, 700, 650)}, 300.0f, 850.0f},
        {"a gap too narrow between two", {Area(0, 550, 600, 650), Area(700, 550, 1280, 650)}, 300.0f, 640.0f},
        {"a gap just wide enough", {Area(0, 550, 400, 650), Area(700, 550, 1280, 650)}, 300.0f, 550.0f},
    };
    for (const auto& Case : Cases)
    {
        Hud->CoveredAreas.clear();
        for (const FBox2D& Box : Case.Covered)
        {
            Hud->AddCoveredArea(Box, false);
        }
        EXPECT_NEAR(Hud->FindFreeSlotX(500.0f, 600.0f, Case.Width), Case.Expected, 1e-3) << Case.What;
    }
    // The screen's own margin of 24 S counts as covered: a gap from it to 200 just fits.
    Hud->CoveredAreas.clear();
    Hud->AddCoveredArea(Area(200, 550, 1280, 650), false);
    EXPECT_NEAR(Hud->FindFreeSlotX(500.0f, 600.0f, 200.0f - 24.0f * S), 24.0f * S + (200.0f - 24.0f * S) / 2.0f, 1e-3);
}

namespace BwHUDPlacementTest
{
class HudPlacementTest : public FBwHudRecordingMatch
{
};

TEST_F(HudPlacementTest, ALargeRowIsFiftyTwoScaledPixelsUntilItsTextNeedsMore)
{
    BeginPrimitives();
    // At text scale 1 a 1.2 line and 16 of padding stay under the 52 floor, whatever the interface scale.
    struct FCase
    {
        float UIScale;
        float Expected;
    };
    Hud->TextScale = 1.0f;
    for (const FCase& Case : TArray<FCase>{{0.65f, 33.8f}, {1.3f, 67.6f}, {2.6f, 135.2f}})
    {
        Hud->UIScale = Case.UIScale;
        EXPECT_NEAR(Hud->LargeRowHeight(), Case.Expected, 0.01f) << Case.UIScale;
    }
    // Double text makes the line the taller: the row grows with it, past the floor.
    Hud->UIScale = 1.0f;
    Hud->TextScale = 2.0f;
    EXPECT_GT(Hud->LargeRowHeight(), 52.0f + 0.5f);
    EXPECT_NEAR(Hud->LargeRowHeight(), Hud->LineHeight(1.2f) + 16.0f, 0.01f);

    // A watched game has no tower bar: its bottom reserve is the large row, 48 pixels and a hint line.
    Hud->TextScale = 1.0f;
    Match->State()->bWatching = true;
    EXPECT_NEAR(Hud->GetBottomReserve(Match->State()), 52.0f + 48.0f + Hud->ScaleWithText(26.0f, 0.8f), 0.01f);
}

// The frame moves the dragged window while the right button is held; once it is up the drag ends in the next frame
// and the window stays where it was last put. Against the screen's edge it stops, and dragging back moves it at once.
TEST_F(HudPlacementTest, ARightDragMovesAWindowUntilTheButtonIsUpAndTheScreenEdgeStopsIt)
{
    const FName Stats("Stats");
    const auto Placed = [this, Stats]() -> TOptional<FBwWindowRect>
    {
        for (const FBwWindowRect& Rect : Hud->WindowRects)
        {
            if (Rect.Key == Stats)
            {
                return Rect;
            }
        }
        return {};
    };
    Hud->bShowStats = true;
    Hud->StatsScope = 1;
    Frame();
    const TOptional<FBwWindowRect> Start = Placed();
    ASSERT_TRUE(Start) << "the numbers window is placed";
    const FVector2D Grip = Start->Box.GetCenter();
    // A controller without a viewport has no input of its own yet.
    if (!Controller->PlayerInput)
    {
        Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
    }
    Controller->ForcedCursorScreenPoint = Grip;
    Controller->InputKey(FInputKeyParams(EKeys::RightMouseButton, IE_Pressed));
    ASSERT_TRUE(Hud->BeginWindowDrag(Grip));
    ASSERT_TRUE(Controller->IsInputKeyDown(EKeys::RightMouseButton));
    EXPECT_FALSE(Hud->BeginWindowDrag(FVector2D(-5.0, -5.0))) << "no window there";

    Controller->ForcedCursorScreenPoint = Grip + FVector2D(-30.0, 40.0);
    Frame();
    ASSERT_EQ(Hud->DraggedWindow, Stats);
    ASSERT_TRUE(Placed());
    EXPECT_EQ(Placed()->Box.Min, Start->Box.Min + FVector2D(-30.0, 40.0));

    // Far past the right edge the window stays flush with it; back to the left it follows at once.
    const double Width = Start->Box.Max.X - Start->Box.Min.X;
    Controller->ForcedCursorScreenPoint = Grip + FVector2D(5000.0, 40.0);
    Frame();
    EXPECT_DOUBLE_EQ(Placed()->Box.Min.X, Size.X - Width);
    Hud->EndWindowDrag();
    Controller->ForcedCursorScreenPoint = Placed()->Box.GetCenter();
    ASSERT_TRUE(Hud->BeginWindowDrag(*Controller->ForcedCursorScreenPoint));
    const FVector2D Edge = Placed()->Box.Min;
    Controller->ForcedCursorScreenPoint = *Controller->ForcedCursorScreenPoint - FVector2D(100.0, 0.0);
    Frame();
    EXPECT_DOUBLE_EQ(Placed()->Box.Min.X, Edge.X - 100.0);

    Controller->InputKey(FInputKeyParams(EKeys::RightMouseButton, IE_Released));
    const FVector2D Last = Placed()->Box.Min;
    Controller->ForcedCursorScreenPoint = *Controller->ForcedCursorScreenPoint + FVector2D(-200.0, -100.0);
    Frame();
    EXPECT_TRUE(Hud->DraggedWindow.IsNone()) << "the button is up";
    EXPECT_EQ(Placed()->Box.Min, Last);
    Frame();
    EXPECT_EQ(Placed()->Box.Min, Last);
}
} // namespace BwHUDPlacementTest
