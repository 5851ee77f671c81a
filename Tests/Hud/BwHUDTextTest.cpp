// Text that must fit a width or a box, and the tooltip at the mouse: where it opens, how its paragraphs wrap and
// that a request lasts one frame.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPlayerSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDTextTestPrivate
{
class BwHUDTextTest : public FBwHudRecordingMatch
{
protected:
    // The texts the tooltip drew, without their shadows, top to bottom.
    TArray<FCanvasDrawItem> TooltipLines(const FVector2D& Mouse)
    {
        // The mouse is set by hand and DrawTooltip is called on its own, so the texts recorded all
        // belong to the tooltip.
        Hud->MousePosition = Mouse;
        Canvas->BeginFrame(Size.X, Size.Y, FSceneView());
        Hud->DrawTooltip();
        TArray<FCanvasDrawItem> Lines;
        const FLinearColor Shadow(0.0f, 0.0f, 0.0f, 0.8f);
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Text))
        {
            // A text is drawn with a shadow in this very colour. Without the filter each line
            // would be counted twice.
            if (Item->Color != Shadow && !Item->Text.IsEmpty())
            {
                Lines.push_back(*Item);
            }
        }
        return Lines;
    }
};
} // namespace BwHUDTextTestPrivate

using BwHUDTextTestPrivate::BwHUDTextTest;

TEST_F(BwHUDTextTest, TheTooltipOpensBesideTheMouseAndTurnsAwayFromTheEdges)
{
    BeginPrimitives();
    const float S = Hud->UIScale;
    const FString Title = "Frost";
    // The box is the title plus 10 S on either side; the height adds the same margins to one title
    // row.
    const float Width = 20.0f * S + Hud->MeasureLabel(Title, 1.0f, 1);
    const float Height = Hud->ScaleWithText(26.0f, 1.0f) + 20.0f * S;
    // With S at 1 and the mouse at 100, 100 the box opens at 118, 122. Where it would pass the
    // right edge it slides back until 4 S remain. Where it would pass the bottom it turns over and
    // ends 10 S above the mouse.
    const struct
    {
        const char* What;
        FVector2D Mouse;
        float BoxX;
        float BoxY;
    } Cases[] = {
        {"room everywhere", {100.0, 100.0}, 100.0f + 18.0f * S, 100.0f + 22.0f * S},
        {"near the right edge", {1270.0, 100.0}, 1280.0f - Width - 4.0f * S, 100.0f + 22.0f * S},
        {"near the bottom", {100.0, 715.0}, 100.0f + 18.0f * S, 715.0f - Height - 10.0f * S},
        {"near the top right corner", {1275.0, 2.0}, 1280.0f - Width - 4.0f * S, 2.0f + 22.0f * S},
    };
    for (const auto& Case : Cases)
    {
        // Asked for again in each case, because drawing a tooltip uses up the request.
        Hud->SetTooltip(Title, FString());
        const TArray<FCanvasDrawItem> Lines = TooltipLines(Case.Mouse);
        ASSERT_EQ(Lines.size(), 1u) << Case.What;
        EXPECT_NEAR(Lines[0].Position.X, Case.BoxX + 10.0f * S, 0.01) << Case.What;
        EXPECT_NEAR(Lines[0].Position.Y, Case.BoxY + 10.0f * S, 1.5) << Case.What;
        EXPECT_EQ(Lines[0].Color, Hud->AccentColor) << "SetTooltip colours the title with the accent";
    }
}

TEST_F(BwHUDTextTest, BlankParagraphsAreDroppedAndTitleAndBodyStandSixApart)
{
    BeginPrimitives();
    const float S = Hud->UIScale;
    const FVector2D Mouse(100.0, 100.0);
    // The box opens 22 S under the mouse and its text starts 10 S inside.
    const float Top = 100.0f + 22.0f * S + 10.0f * S;
    Hud->SetTooltip(FString(), "First\n\n\nSecond\n");
    TArray<FCanvasDrawItem> Lines = TooltipLines(Mouse);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0].Text, FString("First"));
    EXPECT_EQ(Lines[1].Text, FString("Second"));
    EXPECT_NEAR(Lines[0].Position.Y, Top, 1.5) << "a body alone has 10 S above it";
    // Exactly one body row apart, so the empty paragraphs left no gap behind.
    EXPECT_NEAR(Lines[1].Position.Y - Lines[0].Position.Y, Hud->ScaleWithText(22.0f, 0.9f), 0.01);
    EXPECT_EQ(Lines[0].Color, Hud->TextColor);

    Hud->SetTooltipColored("Frost", "First", FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
    Lines = TooltipLines(Mouse);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0].Color, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
    // One title row of 26 and then the gap of 6 S. That gap is there only when a title and a body
    // are both given.
    EXPECT_NEAR(Lines[1].Position.Y - Lines[0].Position.Y, Hud->ScaleWithText(26.0f, 1.0f) + 6.0f * S, 0.01);

    // The request was for that frame alone, and the colour is white again for the next one.
    EXPECT_EQ(Hud->TooltipColour, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(TooltipLines(Mouse).empty());
    Hud->SetTooltip("Frost", "First");
    // The request is fresh here, so it is the mouse's place outside the window that stops the
    // drawing.
    EXPECT_TRUE(TooltipLines(FVector2D(-1.0, -1.0)).empty()) << "no mouse, no tooltip";
}

TEST_F(BwHUDTextTest, TheWrapWidthStaysBetween120And460)
{
    // Sixty short words, too long for one line at either width. As the words are short, the widest
    // line comes close to the limit it was wrapped to.
    FString Body;
    for (int32 Word = 0; Word < 60; ++Word)
    {
        Body += "ab ";
    }
    const struct
    {
        FIntPoint Canvas;
        float Low;
        float High;
    } Cases[] = {
        {{120, 720}, 0.0f, 120.0f},
        {{2560, 720}, 400.0f, 460.0f},
    };
    for (const auto& Case : Cases)
    {
        // Changed before BeginPrimitives, so that the HUD's scale and the wrap width both follow
        // the new canvas.
        Size = Case.Canvas;
        BeginPrimitives();
        const float S = Hud->UIScale;
        Hud->SetTooltip(FString(), Body);
        float Widest = 0.0f;
        const TArray<FCanvasDrawItem> Lines = TooltipLines(FVector2D(10.0, 10.0));
        ASSERT_GT(Lines.size(), 1u) << Case.Canvas.X;
        for (const FCanvasDrawItem& Line : Lines)
        {
            Widest = std::max(Widest, Hud->MeasureLabel(Line.Text, 0.9f, 0));
        }
        EXPECT_LE(Widest, Case.High * S) << Case.Canvas.X;
        EXPECT_GE(Widest, Case.Low * S) << Case.Canvas.X;
        if (Case.Canvas.X == 120)
        {
            // Shows that the lower limit held. With S at 1 the canvas of 120 less 68 would leave
            // 52 units, so a line wider than that can only come from the limit of 120 S.
            EXPECT_GT(Widest, 120.0f - 68.0f * S) << "never narrower than 120 S";
        }
    }
}

TEST_F(BwHUDTextTest, TextShrinksToAWidthAndGrowsWithTheTextScaleOnlyAsFarAsTheBoxAllows)
{
    const FString Text = "Start wave now";
    for (const float Scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE(Scale);
        // Set before BeginPrimitives, which brings the setting into the HUD's own TextScale read
        // below.
        FBwPlayerSettings::Get().TextScale = Scale;
        BeginPrimitives();
        const float T = Hud->TextScale;
        const float Width = Hud->MeasureLabel(Text, 1.0f, 0);
        // The size that looks, with the text scale applied, as size 1 does without it. The height
        // of a box may shrink a text to this size but no further.
        const float Low = BwRemoveTextScale(1.0f, T);
        const float OneLine = 1.0f * Hud->UIScale * Hud->LineUnitHeight;
        EXPECT_EQ(Hud->FitTextSize(Text, 1.0f, Width + 1.0f), 1.0f) << "a text that fits keeps its size";
        // Half the width within a tolerance of 5 per cent, because the measured width need not
        // follow the size exactly.
        EXPECT_NEAR(Hud->MeasureLabel(Text, Hud->FitTextSize(Text, 1.0f, Width / 2.0f), 0), Width / 2.0f,
                    0.05f * Width);
        // A negative width counts as no width: the size stops at a floor and doesn't turn
        // negative.
        EXPECT_EQ(Hud->FitTextSize(Text, 1.0f, -5.0f), std::min(1.0f, BwRemoveTextScale(0.0f, T)));
        EXPECT_NEAR(Hud->TextSizeForHeight(OneLine), Low, 1e-4);

        const struct
        {
            const char* What;
            float Height;
            float Expected;
        } Boxes[] = {
            {"a tall box", 10.0f * OneLine, 1.0f},
            {"a box one line high at the size", OneLine, Low},
            {"a box of no height", 0.0f, Low},
            {"a box of negative height", -20.0f, Low},
        };
        for (const auto& Box : Boxes)
        {
            // The width is far more than the text needs, so the height alone decides the size.
            EXPECT_NEAR(Hud->FitTextSizeToBox(Text, 1.0f, 10000.0f, Box.Height, false), Box.Expected, 1e-4) << Box.What;
        }
        // Now the box is tall and only the width limits.
        const float Narrow = Hud->FitTextSizeToBox(Text, 1.0f, Width / 4.0f, 10.0f * OneLine, false);
        EXPECT_LT(Narrow, Low) << "the width step may go below the unscaled look";
    }
}
