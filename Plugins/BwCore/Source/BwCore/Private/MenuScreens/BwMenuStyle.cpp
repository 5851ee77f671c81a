/*
 * Keeps the menu's palette and derives the brushes, button styles and fonts from it. The style is
 * a single object: Get builds the brushes the first time they are wanted, while SetPalette
 * overwrites the palette part and rebuilds them at once. Since rebuilding assigns to the same
 * members, pointers to them stay valid, and the attribute makers ask the style again at each
 * evaluation. The rest is helpers for contrast and for assembling a runtime font with a separate
 * face for shapes.
 */
#include "MenuScreens/BwMenuStyle.h"

#include "Fonts/Font.h"
#include "Fonts/FontFace.h"
#include "Styling/CoreStyle.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>

namespace BwMenuStylePrivate
{
FSlateRoundedBoxBrush Rounded(const FLinearColor& Fill, const float Radius,
                              const FLinearColor& Outline = FLinearColor::Transparent, const float Width = 0.0f)
{
    return FSlateRoundedBoxBrush(Fill, Radius, Outline, Width);
}

// The engine's "Button" style, or its default button style.
FButtonStyle EngineButtonStyle()
{
    // The style is returned by value, so callers can change their copy without touching the
    // engine's.
    const FButtonStyle* const Named = FCoreStyle::Get().FindButtonStyle("Button");
    return Named ? *Named : FCoreStyle::Get().GetButtonStyle();
}
} // namespace BwMenuStylePrivate

FBwMenuStyle::FBwMenuStyle()
{
    // Only the palette part is assigned. The brushes stay unbuilt until Get or SetPalette, and the
    // button styles hold the engine's look until then.
    static_cast<FBwInterfacePalette&>(*this) = FBwInterfacePalette::FromTheme(nullptr, nullptr, nullptr);
    ButtonStyle = BwMenuStylePrivate::EngineButtonStyle();
    SelectedButtonStyle = ButtonStyle;
}

FBwMenuStyle& FBwMenuStyle::Instance()
{
    // Made on the first call and never replaced, which is what lets widgets hold pointers into it.
    static FBwMenuStyle Style;
    return Style;
}

FBwMenuStyle& FBwMenuStyle::Get()
{
    FBwMenuStyle& Style = Instance();
    // BuildBrushes must read the members directly: calling Get, or a getter that uses it, before
    // the flag is set would come back here without end.
    if (!Style.bBrushesBuilt)
    {
        Style.BuildBrushes();
    }
    return Style;
}

void FBwMenuStyle::BuildBrushes()
{
    using namespace BwMenuStylePrivate;
    const FLinearColor& A = UIAccentColor;
    const float R = CornerRadius;
    FLinearColor PanelFill = Panel;
    // The panel's opacity is raised to a minimum, never lowered, so text stays readable over the
    // match. A palette alpha of 0.6 becomes 0.85 here and 0.94 for the solid panel; an alpha of 1
    // stays 1 in both.
    PanelFill.A = std::max(Panel.A, 0.85f);
    PanelBrush = Rounded(PanelFill, R * 1.5f, PanelEdge, 1.0f);
    PanelFill.A = std::max(Panel.A, 0.94f);
    SolidPanelBrush = Rounded(PanelFill, R * 1.5f, PanelEdge, 1.0f);
    const float ButtonRadius = R * 1.2f;

    // Starting again from the engine's style means that whatever isn't set below holds the
    // engine's value, not one left from the previous palette.
    ButtonStyle = EngineButtonStyle();
    // The fills are white at a low alpha, so the panel shows through, and the button brightens
    // from 0.08 to 0.14 to 0.24 as it is hovered and pressed.
    ButtonStyle.Normal = Rounded(FLinearColor(1.0f, 1.0f, 1.0f, 0.08f), ButtonRadius, PanelEdge, 1.0f);
    ButtonStyle.Hovered = Rounded(FLinearColor(1.0f, 1.0f, 1.0f, 0.14f), ButtonRadius, A, 2.0f);
    ButtonStyle.Pressed = Rounded(FLinearColor(1.0f, 1.0f, 1.0f, 0.24f), ButtonRadius, A, 2.0f);
    ButtonStyle.Disabled = Rounded(FLinearColor(1.0f, 1.0f, 1.0f, 0.03f), ButtonRadius);
    // Equal paddings keep the label from shifting when the button is pressed.
    ButtonStyle.NormalPadding = FMargin(0.0f);
    ButtonStyle.PressedPadding = FMargin(0.0f);
    ButtonStyle.NormalForeground = Text;
    ButtonStyle.HoveredForeground = Text;
    ButtonStyle.PressedForeground = Text;
    ButtonStyle.DisabledForeground = MutedText;

    // The disabled brush and foreground aren't set for this style, so they stay the engine's.
    SelectedButtonStyle = EngineButtonStyle();
    SelectedButtonStyle.Normal = Rounded(A, ButtonRadius);
    // The products take every channel, alpha too: a hovered fill may pass an alpha of 1, as chosen.
    SelectedButtonStyle.Hovered = Rounded(A * 1.1f, ButtonRadius);
    // An accent channel of 0.8 becomes 0.68 here and 0.88 when hovered. An opaque accent also
    // drops to an alpha of 0.85.
    SelectedButtonStyle.Pressed = Rounded(A * 0.85f, ButtonRadius);
    SelectedButtonStyle.NormalPadding = FMargin(0.0f);
    SelectedButtonStyle.PressedPadding = FMargin(0.0f);
    SelectedButtonStyle.NormalForeground = AccentText;
    SelectedButtonStyle.HoveredForeground = AccentText;
    SelectedButtonStyle.PressedForeground = AccentText;
    bBrushesBuilt = true;
}

const FButtonStyle& FBwMenuStyle::GetButtonStyle()
{
    return Get().ButtonStyle;
}

const FButtonStyle& FBwMenuStyle::GetSelectedButtonStyle()
{
    return Get().SelectedButtonStyle;
}

const FSlateBrush& FBwMenuStyle::GetPanelBrush()
{
    return Get().PanelBrush;
}

const FSlateBrush& FBwMenuStyle::GetSolidPanelBrush()
{
    return Get().SolidPanelBrush;
}

float FBwMenuStyle::GetCornerRadius()
{
    // The factor has to match the one BuildBrushes gives the panel brushes.
    return Get().CornerRadius * 1.5f;
}

FSlateFontInfo FBwMenuStyle::Font(const float Size, const bool bBold) const
{
    // The base class must be named, as this method hides the base's and would otherwise call
    // itself.
    return FBwInterfacePalette::Font(Size, bBold);
}

TAttribute<FSlateFontInfo> FBwMenuStyle::FontAttribute(const float Size, const bool bBold)
{
    // Only the size and weight are captured; the font itself is looked up at each evaluation, so a
    // new palette reaches widgets that already exist.
    return TAttribute<FSlateFontInfo>::CreateLambda([Size, bBold] { return FBwMenuStyle::Get().Font(Size, bBold); });
}

TAttribute<FSlateColor> FBwMenuStyle::TextColorAttribute()
{
    return TAttribute<FSlateColor>::CreateLambda([] { return FSlateColor(FBwMenuStyle::Get().Text); });
}

TAttribute<FSlateColor> FBwMenuStyle::MutedTextColorAttribute()
{
    return TAttribute<FSlateColor>::CreateLambda([] { return FSlateColor(FBwMenuStyle::Get().MutedText); });
}

TAttribute<FSlateColor> FBwMenuStyle::AccentColorAttribute()
{
    return TAttribute<FSlateColor>::CreateLambda([] { return FSlateColor(FBwMenuStyle::Get().UIAccentColor); });
}

void FBwMenuStyle::SetPalette(const FBwInterfacePalette& InPalette)
{
    // Instance is used rather than Get, which could first build brushes for the palette about to
    // be replaced.
    FBwMenuStyle& Style = Instance();
    static_cast<FBwInterfacePalette&>(Style) = InPalette;
    Style.BuildBrushes();
}

FSlateFontInfo BwMenuFont(const float Size, const FString& StyleName)
{
    // The case matters: "bold" gives the regular face.
    return FBwMenuStyle::Get().Font(Size, StyleName.Equals("Bold", ESearchCase::CaseSensitive));
}

float BwContrastRatio(const FLinearColor& A, const FLinearColor& B)
{
    const float First = BwLuminance(A);
    const float Second = BwLuminance(B);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. The 0.05
    // avoids a division by zero: white on black is 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(First, Second) + 0.05f) / (std::min(First, Second) + 0.05f);
}

const TArray<FCharacterRange>& BwShapeCharacterRanges()
{
    static const TArray<FCharacterRange> Ranges = []
    {
        const int32 Points[] = {0x25CF, 0x25B2, 0x25A0, 0x25C6, 0x2605, 0x2665, 0x2B1F, 0x2B22, 0x25BC,
                                0x25C0, 0x25B6, 0x2660, 0x2663, 0x25CB, 0x25B3, 0x25A1, 0x25C7, 0x2606,
                                0x2661, 0x2B20, 0x2B21, 0x25D0, 0x25D1, 0x25D2, 0x25D3, 0x25C9, 0x25CE,
                                0x25C8, 0x25A3, 0x2B23, 0x2B2C, 0x2B2D, 0x25E2, 0x25E3, 0x25E4, 0x25E5};
        // Stops the build when a point is added or dropped without changing the count here.
        static_assert(std::size(Points) == 36, "the shapes of names");
        TArray<FCharacterRange> List;
        for (const int32 Point : Points)
        {
            // Each range starts and ends at the same point, so no neighbouring character is drawn
            // from the shapes face by accident.
            List.push_back(FCharacterRange{Point, Point});
        }
        return List;
    }();
    return Ranges;
}

UFont* BwMakeRuntimeFont(UObject* const Outer, const FName Name, UFontFace* const Regular, UFontFace* const Bold,
                         UFontFace* const Shapes)
{
    UFont* const Font = NewObject<UFont>(Outer, NAME_None);
    Font->FontCacheType = EFontCacheType::Runtime;
    // Without a bold face the regular one is entered under both names, so a request for "Bold"
    // still finds a face.
    Font->CompositeFont.DefaultTypeface.Fonts = {FTypefaceEntry{FName("Regular"), Regular},
                                                 FTypefaceEntry{FName("Bold"), Bold ? Bold : Regular}};
    if (Shapes)
    {
        FCompositeSubFont SubFont;
        // The one shapes face is entered under both names too, so shapes are found in bold text as
        // well as regular.
        SubFont.Typeface.Fonts = {FTypefaceEntry{FName("Regular"), Shapes}, FTypefaceEntry{FName("Bold"), Shapes}};
        SubFont.CharacterRanges = BwShapeCharacterRanges();
        Font->CompositeFont.SubTypefaces = {SubFont};
    }
    // The name passed in is the default face to draw with, not the object's name, which was left
    // to the engine above.
    Font->LegacyFontName = Name;
    Font->LegacyFontSize = 10;
    return Font;
}
