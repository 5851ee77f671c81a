/*
 * Puts the theme download prompt and the loading overlay on a test viewport, then checks the words
 * painted and the answers handed back. ShowPrompt builds a prompt whose OnChoice appends to
 * Answers, gives it the keyboard and paints it. Shown and CentreOfText read what was painted, so a
 * test has to show and paint before it looks for a text or clicks on one. The size texts are
 * checked apart, without a viewport.
 */
#include "Menu/SBwThemePrompt.h"
#include "BwMenuTest.h"
#include "Menu/SBwMainMenu.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"

#include <gtest/gtest.h>

namespace
{
using BwUITest::FUITest;

TEST(SBwThemePromptSizes, SizesReadInKbMbAndGb)
{
    // The unit is picked before rounding: 1073741823 is one byte short of a GB, so it stays in MB
    // and rounds up to 1,024 MB. KB are cut to whole numbers instead (1048575 is 1,023 KB), and
    // zero or a negative count gives 1 KB. MB and GB keep one decimal and drop a zero: 1101004
    // bytes is just under 1.05 MB, so 1 MB.
    const struct
    {
        int64 Bytes;
        const char* Text;
    } Cases[] = {
        {-5, "1 KB"},           {0, "1 KB"},         {1023, "1 KB"},    {1024, "1 KB"},           {1048575, "1,023 KB"},
        {1048576, "1 MB"},      {1572864, "1.5 MB"}, {1101004, "1 MB"}, {1073741823, "1,024 MB"}, {1073741824, "1 GB"},
        {3758096384, "3.5 GB"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(SBwThemePrompt::FormatSize(Case.Bytes).ToString(), Case.Text) << Case.Bytes;
    }
}

// The prompt and the overlay on a viewport of their own.
class SBwThemePromptTest : public FUITest
{
protected:
    TSharedRef<SBwThemeDownloadPrompt> ShowPrompt(const bool bUpdate, const bool bCanCheck, const bool bSigned)
    {
        const TSharedRef<SBwThemeDownloadPrompt> Prompt =
            SNew(SBwThemeDownloadPrompt)
                .ThemeName(FText::FromString("Misty Moor"))
                .DownloadSize(1572864)
                .bUpdate(bUpdate)
                .bCanCheckSignature(bCanCheck)
                .bSigned(bSigned)
                .OnChoice_Lambda([this](const EBwThemePromptChoice Choice) { Answers.push_back(Choice); });
        Show(Prompt, 95);
        // Slate sends key presses to the focused widget, so the key tests depend on this.
        FSlateApplication::Get().SetKeyboardFocus(Prompt, EFocusCause::SetDirectly);
        Paint();
        Paint();
        return Prompt;
    }

    FString Shown() const { return FString::Join(PaintedTexts(), " "); }

    FVector2D CentreOfText(const std::string_view Text) const
    {
        const FSlateDrawElement* const Element = BwUITest::FindTextElement(Elements, Text);
        // EXPECT_NE doesn't end the test: a missing text gives the zero vector, and a click that
        // follows lands in the top-left corner.
        EXPECT_NE(Element, nullptr) << "no painted text \"" << Text << "\"";
        return Element ? Element->Position + Element->Size * 0.5 : FVector2D::ZeroVector;
    }

    // Grows over all the prompts of one test, so clear it before showing another.
    TArray<EBwThemePromptChoice> Answers;
};

TEST_F(SBwThemePromptTest, ANewThemeAsksToDownloadItsSize)
{
    ShowPrompt(false, false, false);
    EXPECT_TRUE(Shown().Contains("Download the host's theme? The host is playing with Misty Moor, which isn't on this "
                                 "PC. It's 1.5 MB, from the host's PC over your network. Without it you play with "
                                 "your own theme; the game is the same either way. Download Always download Use mine "
                                 "Always download stops asking on this PC."))
        << *Shown();
}

TEST_F(SBwThemePromptTest, AnotherVersionAsksToUpdateAndTheSignatureLineNeedsAKey)
{
    ShowPrompt(true, true, false);
    EXPECT_TRUE(Shown().Contains("Get the host's version? The host's copy of Misty Moor is different from yours. Its "
                                 "version is 1.5 MB,"))
        << *Shown();
    EXPECT_TRUE(Shown().Contains("A player made this theme. Brambleward hasn't checked it. Download"));
}

TEST_F(SBwThemePromptTest, ASignedThemeSaysSoOnlyWithAKey)
{
    ShowPrompt(false, true, true);
    EXPECT_TRUE(Shown().Contains("Brambleward has checked this theme."));
}

TEST_F(SBwThemePromptTest, WithoutAKeyThereIsNoSignatureLine)
{
    // The theme is signed, but without a key that can't be told. Both signature lines contain
    // "checked", so its absence rules out either.
    ShowPrompt(false, false, true);
    EXPECT_FALSE(Shown().Contains("checked"));
}

TEST_F(SBwThemePromptTest, TwoClicksHandBackOneAnswer)
{
    ShowPrompt(false, false, false);
    const FVector2D Download = CentreOfText("Download");
    EXPECT_TRUE(Click(Download));
    EXPECT_TRUE(Click(Download));
    EXPECT_TRUE(Click(CentreOfText("Use mine")));
    EXPECT_EQ(Answers, TArray<EBwThemePromptChoice>{EBwThemePromptChoice::Download});
}

TEST_F(SBwThemePromptTest, KeysAnswerOnceAndGoNoFurther)
{
    const struct
    {
        FKey Key;
        EBwThemePromptChoice Choice;
    } Cases[] = {{EKeys::Enter, EBwThemePromptChoice::Download}, {EKeys::Escape, EBwThemePromptChoice::Decline}};
    for (const auto& Case : Cases)
    {
        Answers.clear();
        ShowPrompt(false, false, false);
        EXPECT_TRUE(TapKey(EKeys::A));
        EXPECT_TRUE(TapKey(Case.Key));
        // An Enter after the answer would add Download if the prompt still listened; after Escape
        // the list has to stay at Decline alone.
        EXPECT_TRUE(TapKey(EKeys::Enter));
        EXPECT_EQ(Answers, TArray<EBwThemePromptChoice>{Case.Choice});
    }
}

TEST_F(SBwThemePromptTest, NothingBehindHearsAPressOrTheWheel)
{
    ShowPrompt(false, false, false);
    // The corner is outside the buttons: the press has to be taken, yet it must not count as
    // declining.
    EXPECT_TRUE(Click(FVector2D(4.0, 4.0)));
    EXPECT_TRUE(Wheel(FVector2D(640.0, 360.0), -2.0f));
    EXPECT_TRUE(Answers.empty());
}

TEST_F(SBwThemePromptTest, TheOverlayFollowsItsAttributes)
{
    // The overlay's lambdas refer to these two locals, so a new value shows at the next paint
    // without rebuilding the widget.
    TOptional<float> Share;
    FText Detail = FText::FromString("");
    Show(SNew(SBwThemeLoading)
             .Caption(FText::FromString("Loading Misty Moor"))
             .Percent_Lambda([&Share] { return Share; })
             .Detail_Lambda([&Detail] { return Detail; }),
         90);
    Paint();
    Paint();
    EXPECT_TRUE(Shown().Contains("Loading Misty Moor"));
    Share = 0.5f;
    Detail = FText::FromString("768 KB of 1.5 MB");
    Paint();
    Paint();
    EXPECT_TRUE(Shown().Contains("768 KB of 1.5 MB"));
}
} // namespace
