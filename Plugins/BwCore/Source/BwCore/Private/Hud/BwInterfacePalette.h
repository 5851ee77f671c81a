#pragma once

#include "Math/LinearColor.h"
#include "Styling/SlateFontInfo.h"
#include "Text/Text.h"

class UBwThemeDataAsset;
class UFont;
class UObject;
class UTexture2D;

// The resource's name when the theme gives none, made once.
const FText& BwDefaultResourceName();

// The colours, fonts and shape settings the HUD and the menus draw with, from the active theme's interface
// style and the two interface fonts made from its faces; every value has its default without a theme. A plain
// value: copies are cheap and it owns nothing.
struct FBwInterfacePalette
{
    // The palette of a theme (none: the defaults) with the interface fonts made from its faces (either may be
    // null). Loads nothing.
    static FBwInterfacePalette FromTheme(const UBwThemeDataAsset* Theme, const UFont* Font, const UFont* InBoldFont);

    // The font canvas text is drawn with: the bold one when wanted and set, else the regular one, else the
    // engine's HUD font. Never null.
    const UFont* GetFace(bool bBold) const;
    // The interface font at a size (times FaceScale), as the face "Bold" or "Regular" of the regular font; the
    // engine's default font at the size without one.
    FSlateFontInfo Font(float Size, bool bBold) const;

    FLinearColor UIAccentColor = FLinearColor(1.0f, 0.8f, 0.3f, 1.0f);
    FLinearColor AccentText = FLinearColor(0.010960f, 0.006995f, 0.001518f, 1.0f);
    FLinearColor Panel = FLinearColor(0.004391f, 0.006049f, 0.008023f, 0.780392f);
    FLinearColor PanelEdge = FLinearColor(1.0f, 1.0f, 1.0f, 0.121569f);
    FLinearColor Text = FLinearColor(0.904661f, 0.879622f, 0.806952f, 1.0f);
    FLinearColor MutedText = FLinearColor(0.401978f, 0.439657f, 0.485150f, 1.0f);
    FLinearColor Good = FLinearColor(0.147027f, 0.637597f, 0.194618f, 1.0f);
    // Before interface scaling.
    float CornerRadius = 4.5f;
    bool bHeavyTopEdge = false;
    const UFont* RegularFont = nullptr;
    const UFont* BoldFont = nullptr;
    float FaceScale = 1.0f;
    // "Gold" unless the theme names it: one shared text, so that a frame's palette costs no allocation.
    FText ResourceName = BwDefaultResourceName();
    UTexture2D* ResourceIcon = nullptr;
};

// The largest corner radius a theme may ask for, before interface scaling: panels' corner textures are keyed by
// radii below 1024 pixels.
inline constexpr float BwMaxThemeCornerRadius = 64.0f;
// The largest face scale a theme may ask for.
inline constexpr float BwMaxThemeFaceScale = 4.0f;

// The palette of the active theme of the object's game instance (the defaults without one).
FBwInterfacePalette BwPaletteForTheme(const UObject* WorldContextObject);

// The palette made for high contrast: a darker, more opaque panel, white text and edges, readable accents.
FBwInterfacePalette BwHighContrastPalette(const FBwInterfacePalette& Palette);
