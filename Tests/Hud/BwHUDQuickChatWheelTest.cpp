// The quick-chat wheel as drawn: nothing while closed, the five phrases around the centre, the aimed one filled
// and joined to the disc by a line, and radii that follow the text scale.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwPlayerController.h"
#include "Players/BwQuickChat.h"
#include "Profile/BwPlayerSettings.h"

#include <gtest/gtest.h>

namespace BwHUDQuickChatWheelTestPrivate
{
class BwHUDQuickChatWheelTest : public FBwHudRecordingMatch
{
protected:
    static constexpr FVector2D Centre{640.0, 400.0};
    // Sets the controller's fields directly, as if the wheel had been opened with the pointer at
    // Centre. Nothing is drawn until the next Frame.
    void Open()
    {
        Controller->bQuickChatOpen = true;
        Controller->QuickChatCentre = Centre;
    }
    // The texts drawn of the five phrases, by where they stand.
    const FCanvasDrawItem* PhraseText(const uint8 Phrase) const
    {
        for (const FCanvasDrawItem& Item : Items())
        {
            if (Item.Kind == ECanvasDrawKind::Text && Item.Text == BwQuickChatText(Phrase))
            {
                return &Item;
            }
        }
        return nullptr;
    }
    // Counts the lines of the whole HUD, not just the wheel's, so a count means something only
    // next to another one from the same scene.
    int32 Lines() const { return static_cast<int32>(ItemsOf(ECanvasDrawKind::Line).size()); }
};
} // namespace BwHUDQuickChatWheelTestPrivate

using BwHUDQuickChatWheelTestPrivate::BwHUDQuickChatWheelTest;

TEST_F(BwHUDQuickChatWheelTest, ClosedItDrawsNothingAndOpenItTakesNoClicks)
{
    Controller->ForcedCursorScreenPoint = Centre;
    Frame();
    const int32 LinesClosed = Lines();
    EXPECT_FALSE(Drew("Build here"));
    Open();
    Frame();
    // BwNoQuickChatPhrase does two jobs: it is the value for "no phrase" and, as the first number
    // after the real ones, the end of this loop.
    for (uint8 Phrase = 0; Phrase < BwNoQuickChatPhrase; ++Phrase)
    {
        EXPECT_NE(PhraseText(Phrase), nullptr) << static_cast<int32>(Phrase);
    }
    EXPECT_EQ(Lines(), LinesClosed) << "the pointer on the centre aims at nothing";
    // The point lies 135 scaled units straight up, on the label of phrase 0, where a click area
    // would be if the wheel had one.
    EXPECT_FALSE(Hud->HandleClick(Centre + FVector2D(0.0, -135.0 * Hud->QuickChatScale)))
        << "the controller, not the HUD, takes a click on the wheel";
}

TEST_F(BwHUDQuickChatWheelTest, OnlyAPointerBetweenTheDeadZoneAndTheRimAimsAtAPhrase)
{
    Open();
    Frame();
    // Read after a frame because drawing updates the scale; the offsets below have to grow with it
    // to stay on the same side of the dead zone and the rim.
    const float F = Hud->QuickChatScale;
    struct FCase
    {
        const char* What;
        FVector2D Offset;
        uint8 Phrase;
    };
    // Five phrases stand 72 degrees apart, clockwise from the top, so phrase 3 is at 216 degrees.
    // The offset (-80, 110) points exactly there, at a distance of about 136.
    const FCase Cases[] = {
        {"straight up", FVector2D(0.0, -135.0 * F), 0},
        {"inside the dead zone", FVector2D(0.0, -30.0 * F), BwNoQuickChatPhrase},
        {"past the rim", FVector2D(0.0, -300.0 * F), BwNoQuickChatPhrase},
        {"down left", FVector2D(-80.0 * F, 110.0 * F), 3},
    };
    for (const FCase& Case : Cases)
    {
        Controller->ForcedCursorScreenPoint = Centre + Case.Offset;
        Frame();
        EXPECT_EQ(Controller->GetQuickChatChoice(), Case.Phrase) << Case.What;
        const bool bAimed = Case.Phrase != BwNoQuickChatPhrase;
        bool bAccentText = false;
        for (uint8 Phrase = 0; Phrase < BwNoQuickChatPhrase; ++Phrase)
        {
            const FCanvasDrawItem* const Text = PhraseText(Phrase);
            ASSERT_NE(Text, nullptr);
            const bool bInAccentText = Text->Color == Hud->Palette.AccentText;
            // When nothing is aimed at, Case.Phrase equals no phrase in the loop, so the same
            // comparison demands that none is in the accent colour.
            EXPECT_EQ(bInAccentText, Phrase == Case.Phrase) << Case.What << ", phrase " << static_cast<int32>(Phrase);
            bAccentText = bAccentText || bInAccentText;
        }
        EXPECT_EQ(bAccentText, bAimed) << Case.What;
    }
}

TEST_F(BwHUDQuickChatWheelTest, PhraseZeroStandsAboveTheCentreAndALargerTextPushesTheLabelsOut)
{
    Open();
    Controller->ForcedCursorScreenPoint = Centre;
    Frame();
    const float F1 = Hud->QuickChatScale;
    const FCanvasDrawItem* Up = PhraseText(0);
    ASSERT_NE(Up, nullptr);
    const double Rise1 = Centre.Y - Up->Position.Y;
    EXPECT_GT(Rise1, 100.0 * F1);

    FBwPlayerSettings::Get().TextScale = 1.5f;
    Frame();
    EXPECT_NEAR(Hud->QuickChatScale, 1.5f * F1, 1e-4f);
    // Looked up again because the earlier pointer belongs to the previous frame's items.
    Up = PhraseText(0);
    ASSERT_NE(Up, nullptr);
    // At 1.5 times the scale the label moves from 135 to 202.5 units of the first scale, 67.5
    // further out. The bound of 40 leaves room for the text's own larger size.
    EXPECT_GT(Centre.Y - Up->Position.Y, Rise1 + 40.0 * F1) << "the labels stand 135 f out, and f grew by half";
}
