/*
 * Runs the interface's scaling, contrast and number-shortening functions over tables of inputs,
 * then checks the settings that drive them. Everything happens in RunTest, top to bottom, and the
 * sections don't depend on each other. The scale is tested at chosen sizes and then swept to show
 * that it never falls and can be undone. Palettes are judged by measured contrast and not by exact
 * colours, so the high-contrast colours may change as long as they stay readable. Only the
 * settings block touches shared state, and it is scoped for that reason.
 */
#include "AutomationTest.h"
#include "Checks/BwSettingsKept.h"
#include "Hud/BwInterfacePalette.h"
#include "Hud/BwNumberTexts.h"
#include "Math/Color.h"
#include "Math/LinearColor.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwInterfaceSettings.h"
#include "Profile/BwPlayerSettings.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>
#include <cmath>

// The interface's accessibility: the text scale and its undoing, the high-contrast palette over any theme's
// colours, the short texts of stacks and armour, and the accessibility settings.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAccessibilityTest, "Brambleward.Settings.Accessibility",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwAccessibilityTestsPrivate
{
// The bytes are sRGB-encoded and become linear values, which is what the blending and contrast
// sums below work on. Alpha is only divided by 255, so 230 becomes about 0.90 and 128 about 0.50.
FLinearColor Srgb(const uint8 R, const uint8 G, const uint8 B, const uint8 A)
{
    return FLinearColor::FromSRGBColor(FColor(R, G, B, A));
}

// A look of the default palette with four of its colours changed.
FBwInterfacePalette MakePalette(const FLinearColor& Panel, const FLinearColor& MutedText, const FLinearColor& Accent,
                                const FLinearColor& Good)
{
    // Colours that aren't passed in, such as Text and AccentText, keep the values used when there
    // is no theme.
    FBwInterfacePalette Palette = FBwInterfacePalette::FromTheme(nullptr, nullptr, nullptr);
    Palette.Panel = Panel;
    Palette.MutedText = MutedText;
    Palette.UIAccentColor = Accent;
    Palette.Good = Good;
    return Palette;
}
} // namespace BwAccessibilityTestsPrivate

bool FBwAccessibilityTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwAccessibilityTestsPrivate;
    for (const float Size : {0.6f, 0.95f, 1.0f, 1.3f, 1.9f, 2.5f, 3.2f})
    {
        TestEqual(FString::Printf("At 100%% a line of %.2f stays %.2f", Size, Size), BwApplyTextScale(Size, 1.0f),
                  Size);
    }
    TestEqual("At 200% body text is twice as big", BwApplyTextScale(1.0f, 2.0f), 2.0f);
    TestEqual("At 200% small text is twice as big", BwApplyTextScale(0.85f, 2.0f), 1.7f);
    TestEqual("At 200% a banner of 3.2 stays 3.2", BwApplyTextScale(3.2f, 2.0f), 3.2f);
    // 0.5263158 is 1 / 1.9, so this compares growth factors: the drawn size over the asked size
    // for each line. With body text at 2.0, the 1.9 line passes only if it is drawn smaller than
    // 3.8.
    TestTrue("At 200% a big line (1.9) grows less than body text",
             BwApplyTextScale(1.0f, 2.0f) > 0.5263158f * BwApplyTextScale(1.9f, 2.0f));
    TestEqual("A size past 200% counts as 200%", BwApplyTextScale(1.0f, 3.0f), 2.0f);
    TestEqual("A size under 100% counts as 100%", BwApplyTextScale(1.0f, 0.5f), 1.0f);
    // Gathered over all five scales and 401 sizes each, so the single check after the loops covers
    // 2005 round trips and names the largest error.
    float Worst = 0.0f;
    for (const float Scale : {1.0f, 1.25f, 1.5f, 1.75f, 2.0f})
    {
        bool bRising = true;
        // Starts below zero so that the first size, 0, has nothing larger to be compared with.
        float Before = -1.0f;
        for (int32 Step = 0; Step <= 400; ++Step)
        {
            const float Size = static_cast<float>(Step) * 0.01f;
            const float Drawn = BwApplyTextScale(Size, Scale);
            // The small slack absorbs float rounding. A level stretch passes here but not the
            // undoing below: two sizes 0.01 apart that were drawn alike couldn't both be recovered
            // to within 0.001.
            bRising = bRising && Drawn >= Before - 0.0001f;
            Before = Drawn;
            Worst = std::max(Worst, std::fabs(BwRemoveTextScale(Drawn, Scale) - Size));
        }
        TestTrue(FString::Printf("At %.0f%% a bigger line is never drawn smaller", Scale * 100.0f), bRising);
    }
    TestTrue(FString::Printf("UnscaledText finds the scale that draws at a size (worst %.5f off)", Worst),
             Worst < 0.001f);

    struct FLook
    {
        const char* Name;
        FBwInterfacePalette Palette;
    };
    // The looks are picked to be hard. One is light, one has a see-through panel and tones close
    // to each other, and in the last the panel and the three given colours are all black, so it
    // passes only if the palette moves them apart.
    const FLook Looks[] = {
        {"Default", FBwInterfacePalette::FromTheme(nullptr, nullptr, nullptr)},
        {"a light look", MakePalette(Srgb(240, 230, 210, 230), Srgb(120, 110, 100, 255), Srgb(40, 60, 160, 255),
                                     Srgb(20, 120, 40, 255))},
        {"a washed-out look",
         MakePalette(Srgb(90, 90, 90, 120), Srgb(100, 100, 100, 255), Srgb(110, 90, 80, 255), Srgb(90, 110, 90, 255))},
        {"an all-black look",
         MakePalette(Srgb(0, 0, 0, 128), Srgb(0, 0, 0, 255), Srgb(0, 0, 0, 255), Srgb(0, 0, 0, 255))},
    };
    for (const FLook& Look : Looks)
    {
        const FBwInterfacePalette High = BwHighContrastPalette(Look.Palette);
        const FLinearColor& P = High.Panel;
        // The panel blended over pure white, as if the brightest scene showed through it: P * A +
        // 1 * (1 - A), rearranged. A black panel at 0.95 gives (0 - 1) * 0.95 + 1 = 0.05, a little
        // lighter than the panel itself, and the texts are measured against that.
        const FLinearColor Backdrop((P.R - 1.0f) * P.A + 1.0f, (P.G - 1.0f) * P.A + 1.0f, (P.B - 1.0f) * P.A + 1.0f,
                                    1.0f);
        TestTrue(FString::Printf("%s's panels are nearly solid (%.2f)", Look.Name, P.A), P.A >= 0.95f);
        const std::pair<const char*, FLinearColor> Colours[] = {{"text", High.Text},
                                                                {"muted text", High.MutedText},
                                                                {"accent", High.UIAccentColor},
                                                                {"good colour", High.Good}};
        for (const auto& [Name, Colour] : Colours)
        {
            const float Ratio = BwContrastRatio(Colour, Backdrop);
            TestTrue(
                FString::Printf("%s: its %s stands %.2f:1 on its panel (at least %.0f)", Look.Name, Name, Ratio, 7.0f),
                Ratio >= 7.0f);
        }
        // Words on the accent have the accent colour right behind them, so the blended panel plays
        // no part here.
        const float OnAccent = BwContrastRatio(High.AccentText, High.UIAccentColor);
        TestTrue(FString::Printf("%s: words on its accent stand %.2f:1 (at least 4.5)", Look.Name, OnAccent),
                 OnAccent >= 4.5f);
    }
    // The darker colour comes first and the result is still 21, so the ratio must put the lighter
    // one on top whatever the argument order. 21 is the top of the usual contrast scale: (1 +
    // 0.05) / (0 + 0.05).
    TestEqual("Black on white is 21:1",
              BwContrastRatio(FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)), 21.0f,
              0.01f);
    const FLinearColor Green(0.3f, 0.5f, 0.2f, 1.0f);
    TestEqual("A colour on itself is 1:1", BwContrastRatio(Green, Green), 1.0f);

    struct FStackCase
    {
        int32 Count;
        const char* Text;
    };
    // Below two stacks there is no text at all. Larger counts are cut, not rounded: 1250 reads
    // 1.2k, 9999 reads 9.9k and 999999 reads 999k. The decimal goes when it is zero, or from ten
    // units up, as in 12k. The last row is the largest int32, which still counts in millions.
    const FStackCase Stacks[] = {
        {-3, ""},       {0, ""},          {1, ""},         {2, "2"},          {7, "7"},
        {999, "999"},   {1000, "1k"},     {1250, "1.2k"},  {9999, "9.9k"},    {10000, "10k"},
        {12345, "12k"}, {999999, "999k"}, {1000000, "1m"}, {1550000, "1.5m"}, {2147483647, "2147m"}};
    for (const FStackCase& Case : Stacks)
    {
        TestEqual(FString::Printf("%d stacks read '%s'", Case.Count, Case.Text), BwCompactCount(Case.Count),
                  FString(Case.Text));
    }
    struct FArmourCase
    {
        float Value;
        const char* Text;
    };
    // Unlike a stack count, armour shows a text for zero and for negative values. Small values are
    // rounded to one decimal, so 0.04 reads 0 and 9.96 reads 10. From ten up the decimal goes, as
    // with 16.4, and a negative value keeps its sign in front of the same short form.
    const FArmourCase Armours[] = {{0.0f, "0"},       {0.04f, "0"},  {1.0f, "1"},     {2.5f, "2.5"},
                                   {9.96f, "10"},     {12.0f, "12"}, {16.4f, "16"},   {999.0f, "999"},
                                   {1250.0f, "1.2k"}, {-3.0f, "-3"}, {-0.5f, "-0.5"}, {-1500.0f, "-1.5k"}};
    for (const FArmourCase& Case : Armours)
    {
        TestEqual(FString::Printf("Armour %g reads '%s'", Case.Value, Case.Text), BwCompactNumber(Case.Value),
                  FString(Case.Text));
    }

    {
        // Made before the first write to the shared settings and destroyed at the end of this
        // block, so its lifetime spans every change made here. Keep new writes to the settings
        // inside the block.
        const FBwSettingsKept Kept;
        FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
        Settings.TextScale = 1.5f;
        Settings.bCalmFlashes = true;
        Settings.bHighContrast = true;
        Settings.bStatusSymbols = false;
        TestEqual("TextScale reads the setting", BwGetTextScale(), 1.5f);
        TestTrue("Calm flashes on", BwCalmFlashes());
        TestTrue("High contrast on", BwHighContrast());
        TestFalse("Status symbols off", BwShowStatusSymbols());
        // The field itself holds 5.0 after this; the limit is applied when the scale is read, so
        // code that needs the bounded value must go through BwGetTextScale.
        Settings.TextScale = 5.0f;
        TestEqual("A text size past 200% (a hand-edited file) reads as 200%", BwGetTextScale(), 2.0f);
    }
    // A newly built object, apart from the shared one, so these checks see the declared defaults
    // and not what the player has chosen.
    const FBwPlayerSettings Fresh;
    TestFalse("As the game comes, calm flashes are off", Fresh.bCalmFlashes);
    TestFalse("As the game comes, high contrast is off", Fresh.bHighContrast);
    TestTrue("As the game comes, status symbols are on", Fresh.bStatusSymbols);
    TestEqual("As the game comes, the text is 100%", Fresh.TextScale, 1.0f);
    return true;
}
