#include "BwHudRecordingMatch.h"
#include "Profile/BwPlayerSettings.h"

#include <gtest/gtest.h>

namespace BwHUDMatchButtonsTest
{
class HudMatchButtonsTest : public FBwHudRecordingMatch
{
};

TEST_F(HudMatchButtonsTest, TheWaveControlsWidenForLargeTextUpToAThirdOfTheScreen)
{
    const struct
    {
        const char* Name;
        float TextScale;
        int32 Width;
    } Cases[] = {
        {"normal text", 1.0f, 1280},
        {"large text on a narrow screen", 2.0f, 600},
        {"large text", 2.0f, 1280},
    };
    for (const auto& Case : Cases)
    {
        FBwPlayerSettings::Get().TextScale = Case.TextScale;
        Size = FIntPoint(Case.Width, 720);
        BeginPrimitives();
        const float S = Hud->UIScale;
        const float Width = Hud->DrawWaveStartButton();
        EXPECT_TRUE(Items().empty()) << Case.Name << ": it only measures";
        if (Case.TextScale <= 1.0f)
        {
            EXPECT_FLOAT_EQ(Width, 220.0f * S) << Case.Name;
            continue;
        }
        if (Case.Width < 700)
        {
            EXPECT_FLOAT_EQ(Width, Case.Width / 3.0f) << Case.Name << ": the labels would want more";
            continue;
        }
        EXPECT_GT(Width, 220.0f * S) << Case.Name;
        EXPECT_LE(Width, Case.Width / 3.0f) << Case.Name;
        EXPECT_GE(Width, Hud->MeasureLabel("Auto-start waves", 1.0f, 0) + 50.0f * S) << Case.Name << ": it fits";
        EXPECT_GE(Width, Hud->MeasureLabel("Start wave now", 1.0f, 0) + 24.0f * S) << Case.Name;
    }
    Hud->SetCanvas(nullptr);
    EXPECT_FLOAT_EQ(Hud->DrawWaveStartButton(), 220.0f * Hud->UIScale) << "without a canvas";
}

TEST_F(HudMatchButtonsTest, WindowsEndAboveTheBottomReserve)
{
    BeginPrimitives();
    const float Bottom = Hud->GetWindowBottom();
    EXPECT_FLOAT_EQ(Bottom + Hud->GetBottomReserve(Match->State()), 720.0f);
    EXPECT_LT(Bottom, Hud->GetTowerBarLayout(1).Top) << "above the tower bar";
    EXPECT_GT(Bottom, Hud->TopBarBottom);
    Match->State()->bWatching = true;
    EXPECT_FLOAT_EQ(Hud->GetWindowBottom() + Hud->GetBottomReserve(Match->State()), 720.0f) << "watching";
}
} // namespace BwHUDMatchButtonsTest
