/*
 * Checks that menu colours and brushes follow the palette last given to the style, and that a face
 * name picks the right font. The style is one shared object, so the fixture's cases put the
 * default palette back when they end. The font check reads the style but changes nothing, so it
 * needs no fixture.
 */
#include "MenuScreens/BwMenuStyle.h"

#include "Hud/BwInterfacePalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace
{
// The style is the process's one: each case leaves it with the palette of no theme.
class BwMenuStyleTest : public ::testing::Test
{
protected:
    void TearDown() override { FBwMenuStyle::SetPalette(FBwInterfacePalette::FromTheme(nullptr, nullptr, nullptr)); }
};

TEST_F(BwMenuStyleTest, AttributesMadeBeforeAPaletteChangeAnswerTheNewPalette)
{
    // Taken before SetPalette on purpose: an attribute holding a copied colour would still answer
    // the old one below.
    const TAttribute<FSlateColor> Accent = FBwMenuStyle::AccentColorAttribute();
    const TAttribute<FSlateColor> Text = FBwMenuStyle::TextColorAttribute();
    const TAttribute<FSlateColor> Muted = FBwMenuStyle::MutedTextColorAttribute();
    FBwInterfacePalette Palette = FBwInterfacePalette::FromTheme(nullptr, nullptr, nullptr);
    Palette.UIAccentColor = FLinearColor(0.1f, 0.9f, 0.2f, 1.0f);
    Palette.Text = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
    Palette.MutedText = FLinearColor(0.2f, 0.2f, 0.3f, 1.0f);
    Palette.Panel = FLinearColor(0.3f, 0.0f, 0.0f, 0.5f);
    FBwMenuStyle::SetPalette(Palette);
    EXPECT_EQ(Accent.Get().GetSpecifiedColor(), Palette.UIAccentColor);
    EXPECT_EQ(Text.Get().GetSpecifiedColor(), Palette.Text);
    EXPECT_EQ(Muted.Get().GetSpecifiedColor(), Palette.MutedText);
    // The panel brushes are rebuilt at once: the fill keeps the panel's colour, at least 85 % opaque.
    EXPECT_EQ(FBwMenuStyle::GetPanelBrush().TintColor.GetSpecifiedColor(), FLinearColor(0.3f, 0.0f, 0.0f, 0.85f));
}

TEST_F(BwMenuStyleTest, ThePanelBrushIsBuiltFromTheDefaultPaletteBeforeAnyTheme)
{
    const FBwInterfacePalette Defaults = FBwInterfacePalette::FromTheme(nullptr, nullptr, nullptr);
    FLinearColor Fill = Defaults.Panel;
    // The same floor as the style's, so the case holds whatever alpha the default panel has.
    Fill.A = std::max(Defaults.Panel.A, 0.85f);
    EXPECT_EQ(FBwMenuStyle::GetPanelBrush().TintColor.GetSpecifiedColor(), Fill);
    EXPECT_TRUE(FBwMenuStyle::Instance().bBrushesBuilt);
}
} // namespace

namespace
{
TEST(BwMenuFont, TheFaceNamedBoldIsTheBoldFaceAndAnyOtherNameTheRegular)
{
    const FBwMenuStyle& Style = FBwMenuStyle::Get();
    // The match is exact: "bold" in small letters and an empty name both give the regular face.
    const std::pair<const char*, bool> Cases[] = {{"Bold", true}, {"Regular", false}, {"bold", false}, {"", false}};
    for (const auto& [Name, bBold] : Cases)
    {
        EXPECT_EQ(BwMenuFont(12.0f, Name), Style.Font(12.0f, bBold)) << Name;
    }
}
} // namespace
