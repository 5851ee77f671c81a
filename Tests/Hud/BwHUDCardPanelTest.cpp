/*
 * Draws lists of lines into the HUD's card panel and checks the size, place, scrolling, folding
 * and click areas that come out. Begin sets the scales and clears the edges of the neighbouring
 * controls, a test may then put some of those back, and Draw empties the canvas and the area lists
 * before drawing one panel. Scroll offsets and the last title live on in the HUD between draws,
 * which the scrolling tests rely on. Expected sizes are mostly worked out from LineHeight and
 * Room, so they follow the scales in force.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwCardLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace BwHUDCardPanelTest
{
// The card panel on a recording canvas after a frame of the match, at an interface scale the test sets; the panel's
// click and covered areas are read alone, without the frame's.
class HudCardPanelTest : public FBwHudRecordingMatch
{
protected:
    // With the control edges at 0 nothing pushes the panel down: its top is then 134 px times the
    // scale for the panel of the shrinking test, and 224 px for a tall card at scale 1.
    void Begin(const float Scale = 1.0f, const float Text = 1.0f)
    {
        BeginPrimitives();
        Hud->UIScale = Scale;
        Hud->TextScale = Text;
        Hud->LeftControlsBottom = 0.0f;
        Hud->LeftControlsRight = 0.0f;
        Hud->TopLeftBottom = 0.0f;
        Hud->ForecastBottom = 0.0f;
    }
    void Draw(const TArray<FBwCardLine>& Lines, const bool bCardWindow, const bool bTall, const bool bScrollable,
              const float Extra = 0.0f, const TArray<FBwCardLine>* Footer = nullptr)
    {
        // Only the canvas and the area lists start anew here; scales, control edges and
        // ScrollOffsets carry over from earlier draws.
        Canvas->BeginFrame(Size.X, Size.Y, FSceneView());
        Hud->ClickAreas.clear();
        Hud->CoveredAreas.clear();
        Hud->DrawCardPanel(Lines, bCardWindow, bTall, bScrollable, Footer, Extra);
    }
    // Count lines of size 1 named "Line 0", "Line 1"..., each with the gap above it.
    static TArray<FBwCardLine> Numbered(const int32 Count, const float Gap = 0.0f)
    {
        TArray<FBwCardLine> Lines;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            FBwCardLine Line;
            Line.Text = FString::Printf("Line %d", Index);
            // The first line gets no gap, so a list measures Count lines and Count - 1 gaps: 40
            // lines of 25 px with gaps of 10 come to 1390.
            Line.GapAbove = Index == 0 ? 0.0f : Gap;
            Lines.push_back(Line);
        }
        return Lines;
    }
    float LineHeight() const { return Hud->ScaleWithText(25.0f, 1.0f); }
    float Room(const float Top) const { return Hud->GetWindowBottom() - Top; }
};

TEST_F(HudCardPanelTest, APanelThatDoesNotScrollShrinksEveryLineAndGapAlikeNeverBelowSixTenths)
{
    Size = FIntPoint(2560, 1600);
    for (const float Scale : {0.65f, 1.3f, 2.6f})
    {
        Begin(Scale);
        const float S = Scale;
        const float Top = 134.0f * S;
        const float A = Room(Top);
        ASSERT_GT(A, 36.0f * S) << Scale;
        struct FCase
        {
            float Overflow;
            bool bAtFloor;
        };
        for (const FCase Case : {FCase{1.25f, false}, FCase{4.0f, true}})
        {
            // Picks enough lines to overflow the space inside the padding by the wanted factor.
            // With 1000 px inside and lines of 25, 1.25 gives 50 lines or 1250 px, shrunk by 0.8
            // to fit; 4 gives 160 lines or 4000 px, which would need 0.25 and stops at 0.6.
            // Rounding up can make the true overflow slightly larger, so the factor is worked out
            // again from C.
            const int32 Count = static_cast<int32>(std::ceil(Case.Overflow * (A - 36.0f * S) / LineHeight()));
            const float C = static_cast<float>(Count) * LineHeight();
            Draw(Numbered(Count), false, true, false);
            const float D = Case.bAtFloor ? 0.6f : (A - 36.0f * S) / C;
            if (Case.bAtFloor)
            {
                // What still doesn't fit runs below the panel.
                EXPECT_NEAR(Hud->CardHeight, 0.6f * C + 36.0f * S, 0.05f) << Scale;
                EXPECT_GT(Hud->CardHeight, A);
            }
            else
            {
                EXPECT_NEAR(Hud->CardHeight, A, 0.05f) << Scale << " fills its room exactly";
                EXPECT_NEAR(Hud->CardY, Top, 0.05f);
            }
            EXPECT_NEAR(Hud->CardX, 24.0f * S, 0.01f);
            const FCanvasDrawItem* const First = TextItem("Line 0");
            const FCanvasDrawItem* const Second = TextItem("Line 1");
            ASSERT_NE(First, nullptr);
            ASSERT_NE(Second, nullptr);
            // The distance between two neighbours carries the factor itself, so this catches a
            // panel of the right height whose lines aren't shrunk.
            EXPECT_NEAR(Second->Position.Y - First->Position.Y, D * LineHeight(), 0.05f) << Scale;
            // Every line shows, shrunk: the whole list is drawn.
            EXPECT_NE(TextItem(FString::Printf("Line %d", Count - 1)), nullptr);
        }
    }
}

TEST_F(HudCardPanelTest, ATallCardTakesSixTenthsOfTheCanvasOrTenLinesWithinItsRoom)
{
    struct FCase
    {
        int32 Height;
        float Text;
        float Expected;
        const char* What;
    };
    // At scale 1 a line is 25 px at text scale 1 and 50 px at text scale 2; the card's top is 224.
    const FCase Cases[] = {
        {1440, 1.0f, 864.0f, "60% of a tall canvas"},
        {1440, 2.0f, 864.0f, "ten lines of 50 and the padding are 536: still 60%"},
        {720, 1.0f, 432.0f, "60% of 720"},
    };
    // Three lines are far shorter than the expected heights, so the height comes from the canvas,
    // not the text: 0.6 * 1440 = 864 and 0.6 * 720 = 432. It is still held to the room below 224,
    // which counts as at least 8 lines.
    for (const FCase& Case : Cases)
    {
        Size = FIntPoint(1280, Case.Height);
        Begin(1.0f, Case.Text);
        Draw(Numbered(3), true, true, false);
        const float A = Room(224.0f);
        EXPECT_NEAR(Hud->CardHeight, std::min(std::max(8.0f * LineHeight(), A), Case.Expected), 0.05f) << Case.What;
    }
    // Text scale 2 on a short canvas: ten lines and the padding (536) beat 60% (432), held to the room.
    Size = FIntPoint(1280, 900);
    Begin(1.0f, 2.0f);
    Draw(Numbered(3), true, true, false);
    EXPECT_NEAR(Hud->CardHeight, std::min(std::max(400.0f, Room(224.0f)), 536.0f), 0.05f);
}

TEST_F(HudCardPanelTest, WithoutRoomBelowTheWaveControlsTheCardStandsBesideThem)
{
    Begin(1.0f);
    Hud->LeftControlsRight = 300.0f;
    Hud->TopLeftBottom = 90.0f;
    Hud->ForecastBottom = 120.0f;
    // The cases are set from the real window bottom, so they leave the same room wherever it lies.
    const float Bottom = Hud->GetWindowBottom();
    struct FCase
    {
        float ControlsBottom;
        int32 Lines;
        bool bBeside;
        const char* What;
    };
    // Below the controls comes a 10 px gap, so the cases leave 90, 90 and 240 px. Twelve lines
    // need 336 with their padding, and neither that nor 8 lines fit in 90; two lines need 86 and
    // do; 240 holds 8 lines even with padding (236).
    const FCase Cases[] = {
        {Bottom - 100.0f, 12, true, "100 px left, fewer than its text and fewer than 8 lines"},
        {Bottom - 100.0f, 2, false, "two lines and the padding fit in 100 px"},
        {Bottom - 250.0f, 12, false, "8 lines (200 px) fit below the controls"},
    };
    for (const FCase& Case : Cases)
    {
        Hud->LeftControlsBottom = Case.ControlsBottom;
        Draw(Numbered(Case.Lines), true, false, false);
        if (Case.bBeside)
        {
            // The controls' right edge at 300 plus a gap of 10. The 130 below is made the same
            // way: the larger of 90 and 120, plus 10.
            EXPECT_NEAR(Hud->CardX, 310.0f, 0.01f) << Case.What;
            EXPECT_GE(Hud->CardY, 130.0f - 0.01f) << "below the top-left stack and the forecast strip";
            EXPECT_GE(Hud->CardHeight, 4.0f * LineHeight() - 0.01f) << "never fewer than 4 lines";
        }
        else
        {
            EXPECT_NEAR(Hud->CardX, 24.0f, 0.01f) << Case.What;
            EXPECT_GE(Hud->CardY, Case.ControlsBottom + 10.0f - 0.01f);
        }
    }
}

TEST_F(HudCardPanelTest, AnotherTitleStartsTheScrolledCardAtTheTopAndTheFirstShownLineKeepsNoGap)
{
    Size = FIntPoint(1280, 480);
    Begin(1.0f);
    TArray<FBwCardLine> Lines = Numbered(40, 10.0f);
    Lines[0].Text = "Ember Spire";
    const FName Card("Card");
    struct FCase
    {
        const char* Title;
        bool bToTop;
    };
    const FCase Cases[] = {{"Ember Spire", false}, {"EMBER spire", false}, {"Frost Spire", true}};
    // This draw makes "Ember Spire" the title the panel remembers, so the first case is a redraw
    // of the same card. Letter case is ignored, so "EMBER spire" is still that card. "Frost Spire"
    // stands last because it replaces the remembered title.
    Draw(Lines, true, false, false);
    for (const FCase& Case : Cases)
    {
        Lines[0].Text = Case.Title;
        Hud->ScrollOffsets[Card] = 3.0f;
        Draw(Lines, true, false, false);
        EXPECT_EQ(Hud->ScrollOffsets[Card], Case.bToTop ? 0.0f : 3.0f) << Case.Title;
        EXPECT_EQ(Hud->CardFirstLine, Case.bToTop ? 0 : 3) << Case.Title;
    }

    // The top line of an unscrolled card and the first shown line of a scrolled one stand alike.
    Lines[0].Text = "Frost Spire";
    // The title stays that of the last case, so the scroll to 3 below isn't taken for a change of
    // card and reset.
    Hud->ScrollOffsets[Card] = 0.0f;
    Draw(Lines, true, false, false);
    const FCanvasDrawItem* const Top = TextItem("Frost Spire");
    ASSERT_NE(Top, nullptr);
    // Measured from CardY, so a panel that moved between the two draws still compares alike.
    const double TopY = Top->Position.Y - Hud->CardY;
    Hud->ScrollOffsets[Card] = 3.0f;
    Draw(Lines, true, false, false);
    const FCanvasDrawItem* const Scrolled = TextItem("Line 3");
    ASSERT_NE(Scrolled, nullptr);
    EXPECT_NEAR(Scrolled->Position.Y - Hud->CardY, TopY, 0.01) << "its gap of 10 is left out";
    const FCanvasDrawItem* const Next = TextItem("Line 4");
    ASSERT_NE(Next, nullptr);
    EXPECT_NEAR(Next->Position.Y - Scrolled->Position.Y, 10.0 + LineHeight(), 0.01) << "the next keeps its gap";
    EXPECT_EQ(TextItem("Line 2"), nullptr);
    // The card's wheel area spans the whole panel.
    ASSERT_FALSE(Hud->CoveredAreas.empty());
    EXPECT_EQ(Hud->CoveredAreas.back().Key, Card);
    EXPECT_NEAR(Hud->CoveredAreas.back().Box.Min.Y, Hud->CardY, 0.01);
    EXPECT_NEAR(Hud->CoveredAreas.back().Box.Max.Y, Hud->CardY + Hud->CardHeight, 0.01);
}

TEST_F(HudCardPanelTest, OnlyShownPartHeadersFoldAndTheirStripsShowWhetherTheyAreOpen)
{
    Size = FIntPoint(1280, 480);
    Begin(1.0f);
    TArray<FBwCardLine> Lines = Numbered(40);
    Lines[1].PartId = 7;
    Lines[1].bPartOpen = true;
    Lines[5].PartId = 8;
    const FName Card("Card");
    struct FCase
    {
        float Scroll;
        bool bOpenShown;
        bool bClosedShown;
    };
    for (const FCase Case : {FCase{0.0f, true, true}, FCase{3.0f, false, true}, FCase{6.0f, false, false}})
    {
        Hud->ScrollOffsets[Card] = Case.Scroll;
        Draw(Lines, true, false, false);
        EXPECT_EQ(FindArea(EBwHudAction::ToggleCardPart, 7) != nullptr, Case.bOpenShown) << Case.Scroll;
        EXPECT_EQ(FindArea(EBwHudAction::ToggleCardPart, 8) != nullptr, Case.bClosedShown) << Case.Scroll;
    }
    Hud->ScrollOffsets[Card] = 0.0f;
    Draw(Lines, true, false, false);
    EXPECT_NE(TextItem("-"), nullptr) << "an open part's marker";
    EXPECT_NE(TextItem("+"), nullptr) << "a closed part's marker";
    const FBwClickArea* const Open = FindArea(EBwHudAction::ToggleCardPart, 7);
    ASSERT_NE(Open, nullptr);
    EXPECT_TRUE(Open->bEnabled);
    // At scale 1 the panel is 600 wide; the strip starts 4.5 inside its left edge and is 582 wide.
    EXPECT_NEAR(Open->Box.Min.X, Hud->CardX + 4.5, 0.01);
    EXPECT_NEAR(Open->Box.Max.X - Open->Box.Min.X, 600.0 - 18.0, 0.01);
    EXPECT_NEAR(Open->Box.Max.Y - Open->Box.Min.Y, LineHeight(), 0.01);
    // Panels other than the card window draw headers as plain lines.
    Draw(Lines, false, false, true);
    // The offset is still 0, so both headers are in view and the missing area and marker come from
    // the kind of panel alone.
    EXPECT_EQ(FindArea(EBwHudAction::ToggleCardPart, 7), nullptr);
    EXPECT_EQ(TextItem("+"), nullptr);
}

TEST_F(HudCardPanelTest, AnEmptyListDrawsABarePanelAndTheCardWindowKeepsItsCloseButton)
{
    Begin(1.0f);
    const TArray<FBwCardLine> None;
    struct FCase
    {
        bool bCardWindow;
        bool bTall;
        bool bScrollable;
        float Extra;
        float Expected;
        const char* What;
    };
    // The canvas is 720 high, so 60% is 432; the room counts as at least 8 lines, 200 px.
    const float Tall = std::min(std::max(8.0f * 25.0f, Room(224.0f)), 432.0f);
    const FCase Cases[] = {
        {true, false, false, 28.0f, 36.0f + 28.0f, "a card window that isn't tall: its padding and the extra top"},
        {false, false, true, 0.0f, 36.0f, "merge preview"},
        {false, true, false, 0.0f, 36.0f, "a panel that doesn't scroll: its padding alone"},
        {true, true, false, 28.0f, Tall, "a tall card keeps its height"},
    };
    for (const FCase& Case : Cases)
    {
        Draw(None, Case.bCardWindow, Case.bTall, Case.bScrollable, Case.Extra);
        EXPECT_NEAR(Hud->CardHeight, Case.Expected, 0.01f) << Case.What;
        // The card window has two areas with this action: FindArea gives the disabled panel body,
        // while the button is last in the list.
        const FBwClickArea* const Close = FindArea(EBwHudAction::ResetPickState);
        EXPECT_EQ(Close != nullptr, Case.bCardWindow) << Case.What;
        EXPECT_EQ(TextItem("X") != nullptr, Case.bCardWindow) << Case.What;
        if (Case.bCardWindow)
        {
            // The panel swallows clicks; the close button, registered after it, takes them.
            EXPECT_FALSE(Close->bEnabled);
            EXPECT_TRUE(Hud->ClickAreas.back().bEnabled);
            EXPECT_EQ(Hud->ClickAreas.back().Action, static_cast<uint8>(EBwHudAction::ResetPickState));
            EXPECT_NEAR(Hud->ClickAreas.back().Box.Min.X, Hud->CardX + 600.0 - 38.0, 0.01);
        }
    }
}

TEST_F(HudCardPanelTest, AFooterStandsBelowTheScrolledTextUnscrolled)
{
    Size = FIntPoint(1280, 480);
    Begin(1.0f);
    TArray<FBwCardLine> Footer = Numbered(2);
    Footer[0].Text = "Click to merge";
    Footer[1].Text = "Shift-click to queue";
    Footer[1].GapAbove = 4.0f;
    const FName Card("Card");
    for (const float Scroll : {0.0f, 5.0f})
    {
        Hud->ScrollOffsets[Card] = Scroll;
        Draw(Numbered(40), false, false, true, 0.0f, &Footer);
        const FCanvasDrawItem* const Last = TextItem("Shift-click to queue");
        const FCanvasDrawItem* const First = TextItem("Click to merge");
        ASSERT_NE(Last, nullptr);
        ASSERT_NE(First, nullptr);
        EXPECT_NEAR(Last->Position.Y - First->Position.Y, 4.0 + LineHeight(), 0.01) << Scroll;
        // The footer's two lines end at the bottom padding, where the text's first line starts at the top one.
        if (const FCanvasDrawItem* const Body = TextItem("Line 0"))
        {
            // The footer is 2 * 25 + 4 = 54 high, so it starts at CardHeight - 18 - 54 down the
            // panel; the text starts at 18, which leaves CardHeight - 90 between them.
            const double Footing = First->Position.Y - Body->Position.Y;
            EXPECT_NEAR(Footing, Hud->CardHeight - 2.0 * 18.0 - (2.0 * LineHeight() + 4.0), 0.01);
        }
        else
        {
            EXPECT_GT(Scroll, 0.0f) << "the first line shows on an unscrolled panel";
        }
        // Scrolled or not, the merge preview takes the wheel anywhere on the screen, first in the list.
        ASSERT_FALSE(Hud->CoveredAreas.empty());
        // First in the list and reaching the canvas's right edge, unlike the card window's area,
        // which comes last and ends with its own panel.
        EXPECT_EQ(Hud->CoveredAreas.front().Key, Card);
        EXPECT_NEAR(Hud->CoveredAreas.front().Box.Max.X, static_cast<double>(Size.X), 0.01);
    }
}
} // namespace BwHUDCardPanelTest
