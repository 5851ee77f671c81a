/*
 * Puts strokes and pings straight into the world's drawing subsystem and has the HUD draw them
 * onto a recording canvas, where the tests count coloured lines and look for text. Ages are made
 * by dating a drawing back from one clock reading taken in set-up, so nothing has to wait.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwDrawingSubsystem.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDDrawingsTest
{
// A line and a ping in the drawing subsystem, as the HUD draws them over the map.
class HudDrawingsTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(Match->GetWorld());
        ASSERT_NE(Drawing, nullptr);
        Now = Match->GetWorld()->GetRealTimeSeconds();
    }
    // Calls the one drawing step directly instead of a whole frame, so no other part of the HUD
    // adds lines to the count.
    void Draw()
    {
        BeginPrimitives();
        Hud->DrawDrawings(*Match->State());
    }
    int32 Lines(const FLinearColor& Colour) const
    {
        // The colours must match exactly, alpha included, so a segment at another stage of its
        // fade isn't counted.
        return static_cast<int32>(std::count_if(Items().begin(), Items().end(),
                                                [&Colour](const FCanvasDrawItem& Item) {
                                                    return Item.Kind == ECanvasDrawKind::Line && Item.Color == Colour;
                                                }));
    }

    UBwDrawingSubsystem* Drawing = nullptr;
    double Now = 0.0;
};

TEST_F(HudDrawingsTest, ALineFadesOverItsLastSecondAndGoesAfterItsTime)
{
    // Three points make two segments, the count expected while the line lives.
    const TArray<FVector> Points{FVector(500.0, 200.0, 0.0), FVector(600.0, 200.0, 0.0), FVector(700.0, 200.0, 0.0)};
    // Player id -1 wears nothing: the line keeps its own colour.
    const struct
    {
        const char* What;
        double Age;
        float Alpha;
        int32 Segments;
    } Cases[] = {
        {"fresh", 0.0, 1.0f, 2},
        {"in its last second", 3.5, 0.5f, 2},
        {"past its time", 4.5, 0.5f, 0},
    };
    for (const auto& Case : Cases)
    {
        // A stroke lasts four seconds here: at age 3.5 half of its last second is left, so its
        // alpha is 0.5.
        Drawing->Strokes = {{-1, 1, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f), Points, Now - Case.Age}};
        Draw();
        EXPECT_EQ(Lines(FLinearColor(1.0f, 0.0f, 0.0f, Case.Alpha)), Case.Segments) << Case.What;
    }
    EXPECT_TRUE(Drawing->Strokes.empty()) << "drawing prunes what has gone";
}

TEST_F(HudDrawingsTest, AClassicPingIsARingWithAMarkAbove)
{
    // Dated now and given the player id -1, so the ring comes in the ping's own colour.
    Drawing->Pings = {{FVector(500.0, 200.0, 0.0), FLinearColor(0.0f, 1.0f, 0.0f, 1.0f), -1, Now}};
    Draw();
    EXPECT_TRUE(Drew("v"));
    EXPECT_GT(Lines(FLinearColor(0.0f, 1.0f, 0.0f, 1.0f)), 0);
}
} // namespace BwHUDDrawingsTest
