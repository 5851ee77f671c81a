#include "Hud/BwInterfacePalette.h"

#include "Fonts/EngineFonts.h"
#include "Fonts/Font.h"
#include "Styling/CoreStyle.h"
#include "Theme/BwInterfaceStyle.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwInterfacePalettePrivate
{
// A theme's figures kept within what the HUD can draw: a radius or face scale that isn't a number, is negative or
// too large would break the panels' corner textures and every text's size.
float ClampFigure(const float Value, const float Low, const float High, const float Default)
{
    return std::isfinite(Value) ? std::clamp(Value, Low, High) : Default;
}
} // namespace BwInterfacePalettePrivate

FBwInterfacePalette FBwInterfacePalette::FromTheme(const UBwThemeDataAsset* Theme, const UFont* Font,
                                                   const UFont* InBoldFont)
{
    using namespace BwInterfacePalettePrivate;
    FBwInterfacePalette Palette;
    // The theme's interface style, once the theme carries one, is read here; until then every theme draws with the
    // style's defaults.
    const FBwInterfaceStyle Style;
    Palette.AccentText = Style.AccentText;
    Palette.Panel = Style.Panel;
    Palette.PanelEdge = Style.PanelEdge;
    Palette.Text = Style.Text;
    Palette.MutedText = Style.MutedText;
    Palette.Good = Style.Good;
    Palette.CornerRadius = ClampFigure(Style.CornerRadius, 0.0f, BwMaxThemeCornerRadius, 4.5f);
    Palette.bHeavyTopEdge = Style.bHeavyTopEdge;
    Palette.RegularFont = Font;
    Palette.BoldFont = InBoldFont ? InBoldFont : Font;
    Palette.FaceScale = Font ? ClampFigure(Style.FaceScale, 0.1f, BwMaxThemeFaceScale, 1.0f) : 1.0f;
    if (Theme && !Theme->ResourceName.IsEmpty())
    {
        Palette.ResourceName = FText::FromString(Theme->ResourceName.ToString());
    }
    return Palette;
}

const UFont* FBwInterfacePalette::GetFace(const bool bBold) const
{
    if (bBold && BoldFont)
    {
        return BoldFont;
    }
    if (RegularFont)
    {
        return RegularFont;
    }
    return bBold ? FEngineFonts::GetHudBoldFont() : FEngineFonts::GetHudFont();
}

FSlateFontInfo FBwInterfacePalette::Font(const float Size, const bool bBold) const
{
    const FName Face = bBold ? FName("Bold") : FName("Regular");
    if (RegularFont)
    {
        return FSlateFontInfo(RegularFont, Size * FaceScale, Face);
    }
    return FCoreStyle::GetDefaultFontStyle(Face, Size);
}

FBwInterfacePalette BwPaletteForTheme(const UObject* WorldContextObject)
{
    // The theme subsystem's interface fonts join here once it builds them from the theme's faces.
    return FBwInterfacePalette::FromTheme(BwGetActiveTheme(WorldContextObject), nullptr, nullptr);
}
