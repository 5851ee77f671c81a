/*
 * Installs the HUD's hooks for the achievement tracker and calls them as the tracker would, then
 * reads the toasts back from a drawn frame. The hooks put toasts into Hud->Toasts, a frame writes
 * them out, and moving the frozen clock on makes them go.
 */
#include "Hud/BwHudHooks.h"

#include "BwHudRecordingMatch.h"
#include "Profile/BwAchievementTracker.h"

#include <gtest/gtest.h>

namespace BwHudHooksTest
{
using HudHooksTest = FBwHudRecordingMatch;

TEST_F(HudHooksTest, TheTrackersNoticesBecomeToastsOnThePlayersHud)
{
    BwInstallHudHooks();
    const FBwAchievementHooks& Hooks = BwAchievementHooks();
    // An unset hook can't be called, so both are asserted first.
    ASSERT_TRUE(Hooks.ShowAchievementToast);
    ASSERT_TRUE(Hooks.ShowComboDiscovered);
    Hooks.ShowAchievementToast(*Controller, FText::FromString("Sharpshooter"),
                               FText::FromString("Win a match with Marksmen only."), 1);
    // Three points take the plural, one the singular.
    Hooks.ShowAchievementToast(*Controller, FText::FromString("Iron Wall"), FText::FromString("Lose no life."), 3);
    // The flag picks the wording: true announces a signature tower, false a combo.
    Hooks.ShowComboDiscovered(*Controller, FText::FromString("Arclance"), true, 2, 12);
    Hooks.ShowComboDiscovered(*Controller, FText::FromString("Frostfire"), false, 3, 12);
    Frame();
    EXPECT_TRUE(Drew("Achievement: Sharpshooter  (+1 skill point)"));
    EXPECT_TRUE(Drew("Achievement: Iron Wall  (+3 skill points)"));
    EXPECT_TRUE(Drew("New signature tower: Arclance  -  discovered 2 of 12  (Combos: C)"));
    EXPECT_TRUE(Drew("New combo: Frostfire  -  discovered 3 of 12  (Combos: C)"));
    ASSERT_EQ(Hud->Toasts.size(), 4u);
    EXPECT_EQ(Hud->Toasts[0].TooltipTitle, FString("Sharpshooter"));
    EXPECT_EQ(Hud->Toasts[0].TooltipBody, FString("Win a match with Marksmen only."));

    // They last six seconds of the wall clock.
    ABwHUD::FrozenClock = FBwHudClock{1006.5, 10.0, 10.0};
    Frame();
    EXPECT_EQ(DrewStarting("Achievement:"), FString());
    EXPECT_EQ(DrewStarting("New "), FString());
}
} // namespace BwHudHooksTest
