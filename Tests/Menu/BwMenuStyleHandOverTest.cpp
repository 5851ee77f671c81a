/*
 * A theme is activated, cleared and finally shut down with the game instance, and after each step
 * the menus' static style is compared with what it should hold. The style outlives a single test,
 * so the fixture removes the hook and restores the default palette afterwards.
 */
#include "BwThemedWorldTest.h"
#include "Hud/BwInterfacePalette.h"
#include "Menu/BwMenuHooks.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Theme/BwThemePromptHooks.h"

#include <gtest/gtest.h>

namespace
{
// The menus' style as the started game keeps it: the theme subsystem hands it each applied theme's palette, and
// the defaults when it shuts down.
class BwMenuStyleHandOverTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        BwInstallThemePromptHooks();
        BwThemedWorldTest::SetUp();
    }
    void TearDown() override
    {
        // The test may already have destroyed the world itself, and then the base class's
        // tear-down is skipped.
        if (World)
        {
            BwThemedWorldTest::TearDown();
        }
        BwThemePromptHooks().SetInterfaceStyle = nullptr;
        FBwMenuStyle::SetPalette(FBwInterfacePalette::FromTheme(nullptr, nullptr, nullptr));
    }
};

TEST_F(BwMenuStyleHandOverTest, AnAppliedThemesPaletteReachesTheMenusAndTheDefaultsComeBackAtShutDown)
{
    Theme->ResourceName = FText::FromString("Acorns");
    // Taken before the theme is applied: the attribute looks the colour up when asked, so it
    // follows later palettes.
    const TAttribute<FSlateColor> Text = FBwMenuStyle::TextColorAttribute();
    Activate();
    EXPECT_EQ(FBwMenuStyle::Get().ResourceName.ToString(), FString("Acorns"));
    EXPECT_EQ(Text.Get().GetSpecifiedColor(), FBwMenuStyle::Get().Text);

    Themes().SetActiveTheme(nullptr);
    EXPECT_EQ(FBwMenuStyle::Get().ResourceName.ToString(), BwDefaultResourceName().ToString());
    Activate();
    World->Destroy(EEndPlayReason::LevelTransition);
    World.reset();
    GameInstance->Shutdown();
    EXPECT_EQ(FBwMenuStyle::Get().ResourceName.ToString(), BwDefaultResourceName().ToString());
    EXPECT_EQ(FBwMenuStyle::Get().RegularFont, nullptr) << "no font of the gone theme is kept";
}
} // namespace
