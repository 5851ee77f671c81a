/*
 * Checks text blocks against the font's own numbers: line height, wrapping, justification and the
 * text that reaches the draw list. A block is shown in a top-left box and painted, after which the
 * tests read its lines and sizes or look up its element in the list by the text. Expected heights
 * come from LineHeightOf and expected widths from the measuring function, so no pixel widths are
 * written down for the words.
 */
#include "Widgets/Text/STextBlock.h"
#include "Fonts/Font.h"
#include "Styling/CoreStyle.h"
#include "TextLayout/SlateFontMeasure.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"

namespace BwTextBlockTest
{
using namespace BwUITest;

class STextBlockTest : public FUITest
{
};

// DejaVu Sans's lines are (1901 + 483) / 2048 of an em high; an em is 4/3 of the size in points.
constexpr double LineHeightOf(const double Points)
{
    return Points * 4.0 / 3.0 * 2384.0 / 2048.0;
}

const char* const Sentence = "Set up the new game. What you pick is remembered for next time.";

TEST_F(STextBlockTest, ALineIsAsHighAsTheFontSaysAndAsWideAsItsText)
{
    const TSharedRef<STextBlock> Text =
        SNew(STextBlock).Text(FText::FromString("Host a game")).Font(FCoreStyle::GetDefaultFontStyle("Bold", 18.0f));
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Text]);
    const FSlateWindowElementList& List = Paint();
    EXPECT_NEAR(Text->GetDesiredSize().Y, LineHeightOf(18.0), 1e-3);
    const FSlateDrawElement* const Element = FindTextElement(List, "Host a game");
    // Has to be an ASSERT: the pointer is dereferenced on the next lines, and the lookup yields
    // null when no element carries the text.
    ASSERT_NE(Element, nullptr);
    // 18 points × 4 / 3 = 24.
    EXPECT_FLOAT_EQ(Element->EmPixels, 24.0f);
    EXPECT_EQ(Element->Font->LegacyFontName, FName("Bold"));
    // Bold is wider than regular.
    EXPECT_GT(Text->GetDesiredSize().X,
              FSlateFontMeasure::Measure("Host a game", FCoreStyle::GetDefaultFontStyle("Regular", 18.0f)).X);
}

// Checks both sides of the wrapping: a line may not pass 200 units, and it may not break early
// either. For the second part the next line's first word is added to the line and the longer piece
// measured.
TEST_F(STextBlockTest, WrappedLinesEachFitAndTheNextWordWouldNot)
{
    const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle("Regular", 14.0f);
    const TSharedRef<STextBlock> Text =
        SNew(STextBlock).Text(FText::FromString(Sentence)).Font(Font).WrapTextAt(200.0f);
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Text]);
    Paint();
    const TArray<FWrappedLine>& Lines = Text->GetLines();
    // With a single line the look-ahead in the loop would never run and the test would prove
    // little.
    ASSERT_GE(Lines.size(), 2u);
    // Line starts are used as offsets into this view, so it must cover the same sentence that the
    // block was given.
    const std::string_view Whole(Sentence);
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        const FWrappedLine& Line = Lines[Index];
        EXPECT_LE(Line.Width, 200.0f);
        if (Index + 1 < Lines.size())
        {
            // The line with the next word would be too wide.
            const size_t NextEnd = Whole.find(' ', static_cast<size_t>(Lines[Index + 1].Start));
            // Runs from this line's start to the end of the next line's first word. When no space
            // follows that word it is the last one, and the end of the sentence is taken instead.
            const std::string_view Longer =
                Whole.substr(static_cast<size_t>(Line.Start),
                             (NextEnd == std::string_view::npos ? Whole.size() : NextEnd) - Line.Start);
            EXPECT_GT(FSlateFontMeasure::Measure(Longer, Font).X, 200.0);
        }
    }
    EXPECT_NEAR(Text->GetDesiredSize().Y, Lines.size() * LineHeightOf(14.0), 1e-3);
}

// The width to wrap at is known only once the box allots its 180 units. One paint must be enough
// for both the lines and the height: a block still laid out as a single line would be just one
// line high.
TEST_F(STextBlockTest, TextThatWrapsAtItsWidthIsRightInTheFirstFrame)
{
    const TSharedRef<STextBlock> Text = SNew(STextBlock)
                                            .Text(FText::FromString(Sentence))
                                            .Font(FCoreStyle::GetDefaultFontStyle("Regular", 14.0f))
                                            .AutoWrapText(true);
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(180.0f)[Text]]);
    Paint();
    EXPECT_GE(Text->GetLines().size(), 3u);
    EXPECT_NEAR(Text->GetCachedGeometry().GetLocalSize().Y, Text->GetLines().size() * LineHeightOf(14.0), 1e-3);
}

TEST_F(STextBlockTest, JustificationPlacesEachLine)
{
    struct FCase
    {
        ETextJustify::Type Justify;
        // The part of the free width that lies left of the line: 0 puts it at the left edge, 0.5
        // leaves equal room on both sides, 1 moves it to the right edge.
        double Share;
    };
    const FCase Cases[] = {{ETextJustify::Left, 0.0}, {ETextJustify::Center, 0.5}, {ETextJustify::Right, 1.0}};
    for (const FCase& Case : Cases)
    {
        const TSharedRef<STextBlock> Text =
            SNew(STextBlock).Text(FText::FromString("Back")).Justification(Case.Justify);
        Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(300.0f)[Text]]);
        const FSlateWindowElementList& List = Paint();
        const FSlateDrawElement* const Element = FindTextElement(List, "Back");
        ASSERT_NE(Element, nullptr);
        EXPECT_NEAR(Element->Position.X, (300.0 - Text->GetLines()[0].Width) * Case.Share, 1e-3);
        Viewport->RemoveAllViewportWidgets();
    }
}

// The getter captures Wave by reference, so changing the variable is enough for the next paint to
// show other text; the block isn't told.
TEST_F(STextBlockTest, AGetterIsReadAtEveryPaintAndTheColourFollowsTheForeground)
{
    int32 Wave = 3;
    const TSharedRef<STextBlock> Text =
        SNew(STextBlock).Text_Lambda([&Wave] { return FText::FromString(FString::Printf("Wave %d", Wave)); });
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Text]);
    Paint();
    EXPECT_NE(FindTextElement(Elements, "Wave 3"), nullptr);
    Wave = 4;
    Paint();
    const FSlateDrawElement* const Element = FindTextElement(Elements, "Wave 4");
    ASSERT_NE(Element, nullptr);
    // The block is given no colour of its own, so white has to come from the foreground it is
    // painted with.
    EXPECT_EQ(Element->Color, FLinearColor::White);
}
} // namespace BwTextBlockTest
