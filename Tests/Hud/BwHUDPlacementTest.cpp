// Where windows and rows find their room on the screen: a free slot in a band among the covered areas of the
// frame, and the height of a large row.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"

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
} // namespace BwHUDPlacementTest
