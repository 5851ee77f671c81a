/*
 * Draws the HUD of a match that is being watched and checks the banner's texts, its toggle buttons
 * and its edges on a narrow screen. The fixture sets the watching flag once the base set-up has
 * made the match, so both tests draw the banner from their first frame. Clicks go to the centre of
 * an area found in the latest frame; they change the controller or the HUD at once, while a new
 * label needs another Frame().
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"

#include <gtest/gtest.h>

namespace BwHUDWatchingTestPrivate
{
// A watched game: the banner stands where the tower bar would.
class BwHUDWatchingTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Match->State()->bWatching = true;
    }
    const FBwClickArea* Banner() const { return FindArea(EBwHudAction::Panel); }
};
} // namespace BwHUDWatchingTestPrivate

using BwHUDWatchingTestPrivate::BwHUDWatchingTest;

TEST_F(BwHUDWatchingTest, TheBannerReplacesTheTowerBarAndItsFollowButtonTurnsFollowingOff)
{
    Controller->FollowName = "the front of the wave";
    Frame();
    EXPECT_TRUE(Drew("Watching the AI play"));
    EXPECT_TRUE(Drew("Following the front of the wave"));
    EXPECT_TRUE(Drew("Caster"));
    EXPECT_EQ(FindArea(EBwHudAction::PickTowerToBuild), nullptr);
    const FBwClickArea* const Follow = FindArea(EBwHudAction::ToggleFollowAction);
    ASSERT_NE(Follow, nullptr);
    // Copied out before the next Frame() renews the click areas; the pointer is not used after
    // that.
    const float Width = static_cast<float>(Follow->Box.GetSize().X);
    EXPECT_TRUE(Hud->HandleClick(Follow->Box.GetCenter()));
    EXPECT_FALSE(Controller->bFollowing);
    Frame();
    EXPECT_TRUE(Drew("Follow the action"));
    // The button keeps its width while its label changes.
    ASSERT_NE(FindArea(EBwHudAction::ToggleFollowAction), nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(FindArea(EBwHudAction::ToggleFollowAction)->Box.GetSize().X), Width);
    const FBwClickArea* const Caster = FindArea(EBwHudAction::ToggleCasterView);
    ASSERT_NE(Caster, nullptr);
    // The starting value is not assumed: the click has to flip it, whichever way it stands.
    const bool bCaster = Hud->bCasterView;
    EXPECT_TRUE(Hud->HandleClick(Caster->Box.GetCenter()));
    EXPECT_NE(Hud->bCasterView, bCaster);
}

TEST_F(BwHUDWatchingTest, OnANarrowScreenTheBannerStopsShortOfBothSides)
{
    Size = FIntPoint(640, 720);
    Frame();
    const float S = Hud->UIScale;
    const FBwClickArea* Panel = nullptr;
    // The banner is the widest panel area at the bottom.
    for (const FBwClickArea& Area : Hud->ClickAreas)
    {
        // The screen is 720 high and more than one panel may reach below 600, so the widest is
        // kept; the null check lets the first candidate in.
        if (Area.Action == static_cast<uint8>(EBwHudAction::Panel) && Area.Box.Max.Y > 600.0 &&
            (!Panel || Area.Box.GetSize().X > Panel->Box.GetSize().X))
        {
            Panel = &Area;
        }
    }
    ASSERT_NE(Panel, nullptr);
    // Sides and bottom keep a margin of 24 times the UI scale. At a scale of 1 the banner would
    // run from x = 24 to 616 and end at y = 696.
    EXPECT_NEAR(Panel->Box.Min.X, 24.0f * S, 0.01);
    EXPECT_NEAR(Panel->Box.Max.X, 640.0f - 24.0f * S, 0.01);
    EXPECT_NEAR(Panel->Box.Max.Y, 720.0f - 24.0f * S, 0.01);
}
