/*
 * Checks the small window that sets how loud a tower and its kind are heard. The volumes live in
 * the controller; the tests change them directly or through the HUD's slider and mute methods,
 * then read them back or look at the drawn texts. Row 0 of the window is the tower and row 1 its
 * kind. The window depends on the tower window's speaker button, which has to be shown again
 * before each draw, or the window closes.
 */
#include "BwHudRecordingMatch.h"
#include "WorldActors/Audio/BwTowerVolumes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDSoundFocusTest
{
class HudSoundFocusTest : public FBwHudRecordingMatch
{
protected:
    // A tower of the player's, selected, with its sound window open under the tower window's speaker button.
    ABwTowerBase* OpenOnATower()
    {
        ABwTowerBase* const Tower = BuildTower(0);
        if (!Tower)
        {
            // Returns null instead of asserting, because a fatal gtest assertion can't be used in
            // a function that returns a value; the tests assert on the result.
            return nullptr;
        }
        Controller->SelectTowers({Tower}, false);
        // The first frame draws the tower window and with it the speaker button that the sound
        // window hangs on. The second draws the sound window itself, which fills its box and
        // slider positions.
        Frame();
        Hud->ToggleSoundFocus(Tower);
        Frame();
        return Tower;
    }
};

TEST_F(HudSoundFocusTest, TheRowsShowEachVolumeAndTheLineTheQuieterOfThem)
{
    ABwTowerBase* const Tower = OpenOnATower();
    ASSERT_NE(Tower, nullptr);
    ASSERT_TRUE(Hud->SoundFocusBox.bIsValid) << "the window is open under the speaker button";
    FBwTowerVolumes& Volumes = Controller->TowerVolumes;
    struct FCase
    {
        const char* What;
        float Tower;
        float Kind;
        const char* TowerRow;
        const char* KindRow;
        const char* Result;
    };
    // The result is the smaller of the two volumes: 0.35 and 0.6 give 35%. If either is 0, the
    // line says "Not heard" instead of a percentage.
    const FCase Cases[] = {
        {"untouched", 1.0f, 1.0f, "100%", "100%", "Heard at 100%. Of the two, the quieter counts."},
        {"the tower at half", 0.5f, 1.0f, "50%", "100%", "Heard at 50%. Of the two, the quieter counts."},
        {"its kind muted", 1.0f, 0.0f, "100%", "Muted", "Not heard. Of the two, the quieter counts."},
        {"both turned down", 0.35f, 0.6f, "35%", "60%", "Heard at 35%. Of the two, the quieter counts."},
    };
    for (const FCase& Case : Cases)
    {
        Volumes.SetTowerVolume(*Tower, Case.Tower);
        Volumes.SetKindVolume(*Tower, Case.Kind);
        Frame();
        // The window draws the tower's row, then its kind's, then the result line.
        const TArray<FString> Drawn = Texts();
        const auto Result = std::find(Drawn.begin(), Drawn.end(), FString(Case.Result));
        ASSERT_NE(Result, Drawn.end()) << Case.What;
        TArray<FString> Values;
        // Values are gathered up to the result line and then counted from the back, because other
        // parts of the HUD may draw percentages earlier.
        for (auto It = Drawn.begin(); It != Result; ++It)
        {
            if (It->EndsWith("%") || *It == "Muted")
            {
                Values.push_back(*It);
            }
        }
        // Each value is drawn over its shadow.
        ASSERT_GE(Values.size(), 4u) << Case.What;
        // The last four values are the tower's twice and then the kind's twice, shadow first. The
        // third from the end is thus the tower's own text and the last one the kind's.
        EXPECT_EQ(Values[Values.size() - 3], Case.TowerRow) << Case.What;
        EXPECT_EQ(Values.back(), Case.KindRow) << Case.What;
    }
}

TEST_F(HudSoundFocusTest, MuteButtonsAndTracksSetTheVolumeInSteps)
{
    ABwTowerBase* const Tower = OpenOnATower();
    ASSERT_NE(Tower, nullptr);
    FBwTowerVolumes& Volumes = Controller->TowerVolumes;
    // The track must have been drawn: with a width of 0, every share below would land on the same
    // point.
    ASSERT_GT(Hud->SoundSliderWidth[0], 0.0f);
    const float Left = Hud->SoundSliderLeft[0];
    const float Length = Hud->SoundSliderWidth[0];
    struct FCase
    {
        float Share;
        float Volume;
    };
    // A drag to 37 % of the track sets 0.35; past either end holds at the end.
    for (const FCase& Case : {FCase{0.37f, 0.35f}, FCase{0.38f, 0.4f}, FCase{-0.2f, 0.0f}, FCase{1.4f, 1.0f}})
    {
        // Volumes move in steps of 0.05 and take the nearest one: 0.37 is closer to 0.35 than to
        // 0.40, while 0.38 is closer to 0.40. The method takes a screen position, so the share is
        // turned into one first.
        Hud->DragVolumeTo(*Controller, 0, Left + Case.Share * Length);
        EXPECT_NEAR(BwTowerVolumeSetting(Volumes, *Tower), Case.Volume, 1e-5f) << Case.Share;
    }
    EXPECT_FLOAT_EQ(BwTowerKindVolume(Volumes, *Tower), 1.0f) << "the kind's track is another";

    // A mute button mutes what sounds and gives a muted row its full volume back.
    Hud->DragVolumeTo(*Controller, 1, Hud->SoundSliderLeft[1] + 0.5f * Hud->SoundSliderWidth[1]);
    // The kind stands at 0.5 before it is muted, so the 1.0 after the second click shows that the
    // earlier volume isn't remembered.
    Hud->ToggleMute(*Controller, 1);
    EXPECT_FLOAT_EQ(BwTowerKindVolume(Volumes, *Tower), 0.0f);
    Hud->ToggleMute(*Controller, 1);
    EXPECT_FLOAT_EQ(BwTowerKindVolume(Volumes, *Tower), 1.0f);
}

TEST_F(HudSoundFocusTest, TheWindowHangsUnderItsButtonOrAboveItNearTheBottom)
{
    ABwTowerBase* const Tower = OpenOnATower();
    ASSERT_NE(Tower, nullptr);
    const float S = Hud->UIScale;
    struct FCase
    {
        const char* What;
        float ButtonTop;
        bool bBelow;
    };
    const FCase Cases[] = {
        {"near the top", 100.0f, true},
        {"near the bottom", 680.0f, false},
    };
    for (const FCase& Case : Cases)
    {
        // Draws the sound window alone, without a whole frame. The tower window doesn't run here,
        // so the three fields below supply what it would have left behind.
        BeginPrimitives();
        const FBox2D Button(FVector2D(600.0, Case.ButtonTop), FVector2D(630.0, Case.ButtonTop + 30.0));
        Hud->bSoundFocusOpen = true;
        Hud->bSoundButtonShown = true;
        Hud->SoundButtonBox = Button;
        Hud->DrawSoundFocus(*Controller);
        const FBox2D Box = Hud->SoundFocusBox;
        ASSERT_TRUE(Box.bIsValid) << Case.What;
        EXPECT_NEAR(Box.Max.X, Button.Max.X, 0.01) << "its right edge under the button's, " << Case.What;
        if (Case.bBelow)
        {
            // The button is 30 high, so near the top the window starts at 130 + 4 S; near the
            // bottom it ends at 680 - 4 S, above the button.
            EXPECT_NEAR(Box.Min.Y, Button.Max.Y + 4.0 * S, 0.01) << Case.What;
        }
        else
        {
            EXPECT_NEAR(Box.Max.Y, Button.Min.Y - 4.0 * S, 0.01) << Case.What;
        }
        EXPECT_FALSE(Hud->bSoundButtonShown) << "the tower window shows the button again each frame";
    }

    // A frame in which the tower window shows no speaker button closes the window.
    BeginPrimitives();
    // The flag was cleared by the last draw in the loop and isn't set again here, which is the
    // same as a frame without the button.
    Hud->DrawSoundFocus(*Controller);
    EXPECT_FALSE(Hud->bSoundFocusOpen);
    EXPECT_FALSE(Hud->SoundFocusBox.bIsValid);
}
} // namespace BwHUDSoundFocusTest
