#pragma once

#include "Hud/BwInterfacePalette.h"
#include "Styling/ButtonStyle.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateFontInfo.h"
#include "Text/String.h"
#include "Types/Attribute.h"

class UFont;
class UFontFace;
class UObject;
struct FCharacterRange;

// The one look of every menu screen, panel, prompt and tooltip: the interface palette of the active theme, its
// panel brushes and two button styles (the ordinary one and the selected choice's). One for the process, made
// on first use with the palette of no theme; the theme replaces the palette (SetPalette) and the brushes and
// styles are rebuilt in place, so widgets keep their pointers to them and read colours and fonts through the
// attributes below at every paint. Game thread only.
class FBwMenuStyle : public FBwInterfacePalette
{
public:
    // The style without building anything.
    static FBwMenuStyle& Instance();
    // The style with its brushes built.
    static FBwMenuStyle& Get();

    static const FButtonStyle& GetButtonStyle();
    static const FButtonStyle& GetSelectedButtonStyle();
    static const FSlateBrush& GetPanelBrush();
    static const FSlateBrush& GetSolidPanelBrush();
    // The radius of the panel brushes: the palette's corner radius times 1.5.
    static float GetCornerRadius();

    // The font at a size, bold or regular: the theme's runtime font (times its face scale) or the engine's.
    FSlateFontInfo Font(float Size, bool bBold) const;
    static TAttribute<FSlateFontInfo> FontAttribute(float Size, bool bBold);
    static TAttribute<FSlateColor> TextColorAttribute();
    static TAttribute<FSlateColor> MutedTextColorAttribute();
    static TAttribute<FSlateColor> AccentColorAttribute();

    // The theme's palette (or none's): every member copied, the brushes rebuilt at once.
    static void SetPalette(const FBwInterfacePalette& InPalette);

    FSlateRoundedBoxBrush PanelBrush{FLinearColor::Black, 4.0f};
    FSlateRoundedBoxBrush SolidPanelBrush{FLinearColor::Black, 4.0f};
    FButtonStyle ButtonStyle;
    FButtonStyle SelectedButtonStyle;
    bool bBrushesBuilt = false;

private:
    FBwMenuStyle();
    void BuildBrushes();
};

// The interface font at a size in a face named as the theme names them: "Bold" is the bold face, any other name
// the regular one.
FSlateFontInfo BwMenuFont(float Size, const FString& StyleName);

// The contrast ratio of two colours by their luminances (1 to 21): what the high-contrast palette is held to.
float BwContrastRatio(const FLinearColor& A, const FLinearColor& B);

// The code points the symbols face draws in the interface's runtime fonts, whatever lettering the theme brings:
// the shapes players use in names.
const TArray<FCharacterRange>& BwShapeCharacterRanges();

// A runtime font named as a face ("Regular" or "Bold"), owned by the outer: a typeface with the two faces
// "Regular" and "Bold", and, with a shapes face, the shapes of BwShapeCharacterRanges from it.
UFont* BwMakeRuntimeFont(UObject* Outer, FName Name, UFontFace* Regular, UFontFace* Bold, UFontFace* Shapes);
