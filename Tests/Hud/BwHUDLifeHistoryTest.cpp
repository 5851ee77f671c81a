// The life history window and the life-lost flash as drawn: the empty window, the figures' colours, scrolling,
// no window in a sandbox, and a flash that calm flashes leave to its caption.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Profile/BwPlayerSettings.h"

#include <gtest/gtest.h>

namespace BwHUDLifeHistoryTestPrivate
{
// The tests compare these colours exactly, so they must equal the HUD's own values to the last
// digit.
const FLinearColor LossRed(1.0f, 0.14702727f, 0.19461782f, 1.0f);
const FLinearColor GainGreen(0.3f, 0.9f, 0.3f, 1.0f);

class BwHUDLifeHistoryTest : public FBwHudRecordingMatch
{
protected:
    // The red boxes of the edge flash.
    int32 RedBoxes() const
    {
        int32 Count = 0;
        for (const FCanvasDrawItem& Item : Items())
        {
            // Texts are left out because a loss is written in the same red. Alpha is free apart
            // from zero, so a box counts at whatever strength the flash has, and one that is fully
            // transparent doesn't.
            Count += Item.Kind != ECanvasDrawKind::Text && Item.Color.R == LossRed.R && Item.Color.G == LossRed.G &&
                             Item.Color.A > 0.0f
                         ? 1
                         : 0;
        }
        return Count;
    }
};
} // namespace BwHUDLifeHistoryTestPrivate

using namespace BwHUDLifeHistoryTestPrivate;

TEST_F(BwHUDLifeHistoryTest, AnEmptyLogSaysSoAndASandboxShowsNoWindow)
{
    Hud->bShowLives = true;
    Frame();
    EXPECT_TRUE(Drew("Life history"));
    EXPECT_TRUE(Drew("No lives lost or gained yet."));
    EXPECT_TRUE(Drew(FString::Printf("Lost 0   Gained 0   Now %d", Match->State()->Lives)));
    // bShowLives stays set, so the sandbox alone hides the window.
    Match->State()->bSandbox = true;
    Frame();
    EXPECT_FALSE(Drew("Life history"));
}

TEST_F(BwHUDLifeHistoryTest, LossesAreRedGainsGreenAndMoreThanEightRowsScroll)
{
    FBwLifeLog& Log = Match->State()->LifeLog;
    // The first number is the wave and the second the change in lives, so -1 is drawn as "-1" and
    // 2 as "+2". The summary's figures differ from both, and "-3" and "+1" can only come from its
    // row.
    Log.Entries = {{2, -1, 1, "Grunt"}, {3, 2, 1, "Heart"}};
    Log.Summaries = {{1, 1, 3, 1}};
    Hud->bShowLives = true;
    Frame();
    ASSERT_NE(TextItem("-1"), nullptr);
    EXPECT_EQ(TextItem("-1")->Color, LossRed);
    ASSERT_NE(TextItem("+2"), nullptr);
    EXPECT_EQ(TextItem("+2")->Color, GainGreen);
    // Both on one row: the gain at the right, the loss left of it.
    ASSERT_NE(TextItem("+1"), nullptr);
    ASSERT_NE(TextItem("-3"), nullptr);
    EXPECT_LT(TextItem("-3")->Position.X, TextItem("+1")->Position.X);
    ASSERT_NE(TextItem("earlier, added up"), nullptr);
    EXPECT_EQ(TextItem("earlier, added up")->Color, Hud->MutedTextColor) << "a summary is muted";

    Log.Entries.clear();
    // Twelve entries are more than the eight rows that fit, so the oldest must drop out of view.
    for (int32 Wave = 1; Wave <= 12; ++Wave)
    {
        Log.Entries.push_back({Wave, -1, 1, FString::Printf("Leak %d", Wave)});
    }
    Frame();
    EXPECT_TRUE(Drew("Leak 12")) << "newest first";
    // This relies on Drew comparing whole texts, since "Leak 12" contains "Leak 1".
    EXPECT_FALSE(Drew("Leak 1"));
}

TEST_F(BwHUDLifeHistoryTest, TheFlashTintsTheEdgesUnlessCalmAndTheCaptionFades)
{
    // With the clock frozen, a frame's time minus the moment's 1000.0 is the exact age of the
    // flash: 1000.3 draws it at 0.3 s.
    ABwHUD::FrozenClock->WallSeconds = 1000.0;
    FBwMoment Leak(EBwMoment::LifeLost, 2);
    Leak.Count = 2;
    Hud->HandleMoment(Leak, 1000.0);
    ABwHUD::FrozenClock->WallSeconds = 1000.3;
    Frame();
    EXPECT_EQ(RedBoxes(), 12) << "three frames of four bands";
    const FString Caption = DrewStarting("LIFE LOST");
    EXPECT_FALSE(Caption.IsEmpty());
    EXPECT_EQ(TextItem(Caption)->Color.A, 1.0f);

    // The clock stays at 0.3 s, where the edges were just drawn, so the setting alone removes
    // them.
    FBwPlayerSettings::Get().bCalmFlashes = true;
    Frame();
    EXPECT_EQ(RedBoxes(), 0);
    EXPECT_FALSE(DrewStarting("LIFE LOST").IsEmpty()) << "the caption still shows";
    // The setting must be off again before the next check, or the missing edges there would say
    // nothing about their age.
    FBwPlayerSettings::Get().bCalmFlashes = false;

    ABwHUD::FrozenClock->WallSeconds = 1001.35;
    Frame();
    EXPECT_EQ(RedBoxes(), 0) << "the edges are done after 0.6 s";
    EXPECT_NEAR(TextItem(DrewStarting("LIFE LOST"))->Color.A, 0.5f, 1e-3f) << "half faded at 1.35 s";
    ABwHUD::FrozenClock->WallSeconds = 1001.6;
    Frame();
    // At 1.6 s the caption is no longer drawn at all, not merely drawn transparent.
    EXPECT_TRUE(DrewStarting("LIFE LOST").IsEmpty());
}
