// Where a window finds room in a band of the screen among the covered areas of the frame.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"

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
