#include "BwHudRecordingMatch.h"
#include "Players/BwGameState.h"

#include <gtest/gtest.h>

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
