#include "BwHudRecordingMatch.h"
#include "Hud/BwControlsHelpRows.h"
#include "Players/BwKeyBindings.h"

#include <gtest/gtest.h>

namespace BwHUDControlsHelpTest
{
class HudControlsHelpTest : public FBwHudRecordingMatch
{
protected:
    // The text size the rows were drawn at (the first row's description).
    float RowScale() const
    {
        for (const FCanvasDrawItem* const Text : ItemsOf(ECanvasDrawKind::Text))
        {
            if (Text->Text == FString("Build here / select a tower"))
            {
                return static_cast<float>(Text->Value);
            }
        }
        return 0.0f;
    }
};

TEST(BwControlsHelpRows, ThirtyThreeRowsWithThePlayersKeysAsTheyAreNow)
{
    TArray<FBwControlsRow> Rows;
    BwMakeControlsRows(Rows);
    ASSERT_EQ(Rows.size(), 33u);
    const std::pair<int32, const char*> Keys[] = {
        {0, "1-9 or the tower bar"},
        {1, "Wheel or = / - while building"},
        {4, "Left-click"},
        {14, "U"},
        {24, "[ and ]"},
        {29, "W A S D or left-drag, wheel"},
        {30, "Esc"},
        {32, "F1"},
    };
    for (const auto& [Index, Expected] : Keys)
    {
        EXPECT_STREQ(*Rows[Index].Keys, Expected) << Index;
    }
    EXPECT_STREQ(*Rows[32].Description, "This list (Settings > Controls changes the keys)");
}

TEST_F(HudControlsHelpTest, ItCoversTheWorldAndNamesAReboundKeyAtOnce)
{
    Frame();
    EXPECT_EQ(DrewStarting("Controls  ("), FString());
    Controller->ToggleControlsHelp();
    ASSERT_TRUE(Controller->bShowControls);
    Frame();
    EXPECT_TRUE(Drew("Controls  (F1 or Esc to close)"));
    // The window covers the world: a point in it is over a window.
    EXPECT_TRUE(Hud->IsPointOverWindow(FVector2D(640.0, 360.0)));

    // Bound elsewhere in the settings, the new key shows at once (the scenario test presses it).
    BwBindKey(FName("Controls"), EKeys::F7);
    Frame();
    EXPECT_TRUE(Drew("Controls  (F7 or Esc to close)"));
    BwResetKeyBindings();
}

TEST_F(HudControlsHelpTest, ANarrowScreenShrinksTheRowsAndAShortOneScrollsThem)
{
    Controller->bShowControls = true;
    Size = {2560, 1440};
    Frame();
    const float Wide = RowScale();
    Size = {1024, 1440};
    Frame();
    const float Narrow = RowScale();
    ASSERT_GT(Wide, 0.0f);
    ASSERT_GT(Narrow, 0.0f);
    EXPECT_LT(Narrow, Wide);

    // Short: the first rows show, the last don't until the wheel turns.
    Size = {2560, 400};
    Frame();
    EXPECT_TRUE(Drew("Build here / select a tower"));
    EXPECT_FALSE(Drew("This list (Settings > Controls changes the keys)"));
    for (int32 Step = 0; Step < 40; ++Step)
    {
        Hud->ScrollAt(FVector2D(1280.0, 200.0), -1.0f);
    }
    Frame();
    EXPECT_TRUE(Drew("This list (Settings > Controls changes the keys)"));
}
} // namespace BwHUDControlsHelpTest
