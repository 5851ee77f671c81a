#include "BwTestThemePlugin.h"
#include "BwThemedWorldTest.h"
#include "Config/ConfigCacheIni.h"
#include "HAL/PlatformTime.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Theme/BwThemePromptHooks.h"
#include "Theme/BwThemeSubsystem.h"

#include <gtest/gtest.h>

namespace BwThemeSubsystemLoadingOverlayTestPrivate
{
// The overlay hook replaced by one that keeps what it was asked to show; the game's own comes back after.
class BwThemeLoadingOverlayTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        GConfig->EmptySection("BwCore.Theme", GGameUserSettingsIni);
        FBwTestThemePlugin::Register();
        BwThemedWorldTest::SetUp();
        FBwTestThemePlugin::Pump();
        Saved = BwThemePromptHooks().ShowLoadingOverlay;
        BwThemePromptHooks().ShowLoadingOverlay =
            [this](TFunction<FText()> InCaption, TFunction<TOptional<float>()>, TFunction<std::pair<int64, int64>()>)
        {
            ++Shown;
            Caption = InCaption;
            const TSharedPtr<FBwViewportWidget> Holder = MakeShared<FBwViewportWidget>();
            Overlay = Holder;
            return Holder;
        };
    }
    void TearDown() override
    {
        BwThemePromptHooks().ShowLoadingOverlay = Saved;
        BwThemedWorldTest::TearDown();
        GConfig->EmptySection("BwCore.Theme", GGameUserSettingsIni);
    }
    void Pick(const FSoftObjectPath& Theme)
    {
        FSoftObjectPath Picked = Theme;
        ASSERT_TRUE(Themes().SelectTheme(Picked, false));
        ASSERT_TRUE(Themes().bLoading);
    }
    static void TickOnce() { FTSTicker::GetCoreTicker().Tick(0.0f); }

    decltype(FBwThemePromptHooks::ShowLoadingOverlay) Saved;
    int32 Shown = 0;
    TFunction<FText()> Caption;
    TWeakPtr<FBwViewportWidget> Overlay;
};
} // namespace BwThemeSubsystemLoadingOverlayTestPrivate

using BwThemeSubsystemLoadingOverlayTestPrivate::BwThemeLoadingOverlayTest;

TEST_F(BwThemeLoadingOverlayTest, ARequestPastAQuarterSecondShowsTheOverlayUntilItEnds)
{
    Pick(FBwTestThemePlugin::Lake);
    Themes().LoadingStartTime = FPlatformTime::Seconds() - 0.3;
    TickOnce();
    ASSERT_EQ(Shown, 1);
    EXPECT_TRUE(Caption().ToString().StartsWith("Loading ")) << *Caption().ToString();
    EXPECT_TRUE(Overlay.lock());
    TickOnce();
    EXPECT_EQ(Shown, 1) << "shown once while the request runs";
    FBwTestThemePlugin::Pump();
    EXPECT_FALSE(Themes().bLoading);
    EXPECT_FALSE(Overlay.lock()) << "the overlay goes with the request";
}

TEST_F(BwThemeLoadingOverlayTest, AQuickRequestShowsNothing)
{
    Pick(FBwTestThemePlugin::Moor);
    Themes().LoadingStartTime = FPlatformTime::Seconds();
    TickOnce();
    FBwTestThemePlugin::Pump();
    EXPECT_FALSE(Themes().bLoading);
    EXPECT_EQ(Shown, 0);
}
