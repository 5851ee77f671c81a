/*
 * Builds a theme's two runtime fonts from its style's face references. Each font has the theme's
 * face as its default typeface and, when the shapes face loads, a sub-font that takes over the
 * range of shape characters. The shapes face is loaded once a call and shared by both fonts.
 */
#include "Theme/BwInterfaceFonts.h"

#include "Fonts/EngineFonts.h"
#include "Fonts/Font.h"
#include "Fonts/FontFace.h"
#include "Math/MathUtility.h"
#include "Theme/BwInterfaceStyle.h"
#include "Theme/BwShapesFont.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"

namespace BwInterfaceFontsPrivate
{
UFont* MakeFont(UObject* const Outer, UFontFace* const Face, UFontFace* const Shapes, const float Scale)
{
    UFont* const Font = NewObject<UFont>(Outer);
    Font->FontCacheType = EFontCacheType::Runtime;
    Font->LegacyFontName = FName("Regular");
    // The scale is held to 0.25 to 4 and the rounded size to at least 1, so a scale of 0 still
    // gives a quarter of the default size and one of 10 gives four times it.
    Font->LegacyFontSize = FMath::Max(
        1, static_cast<int32>(FMath::RoundToInt(FEngineFonts::DefaultFontSize * FMath::Clamp(Scale, 0.25f, 4.0f))));
    // Both fonts name this single entry Regular, as LegacyFontName does; the bold font differs
    // only in the face behind it.
    Font->CompositeFont.DefaultTypeface.Fonts = {FTypefaceEntry{FName("Regular"), Face}};
    // The shapes in names, from the symbol face where the theme's lettering has none.
    if (Shapes)
    {
        FCompositeSubFont SubFont;
        // The one symbol face stands under both names, so shapes are found whichever of the two
        // weights is asked for.
        SubFont.Typeface.Fonts = {FTypefaceEntry{FName("Regular"), Shapes}, FTypefaceEntry{FName("Bold"), Shapes}};
        SubFont.CharacterRanges = {FCharacterRange{FEngineFonts::ShapesFirst, FEngineFonts::ShapesLast}};
        Font->CompositeFont.SubTypefaces = {SubFont};
    }
    return Font;
}
} // namespace BwInterfaceFontsPrivate

void BwMakeThemeFonts(const FBwInterfaceStyle& Style, UObject* const Outer, UFont*& OutRegular, UFont*& OutBold)
{
    OutRegular = nullptr;
    OutBold = nullptr;
    // The cast also gives null for an object that is no font face, which ends the call before the
    // shapes file is read.
    UFontFace* const Regular = Cast<UFontFace>(Style.Face.GetObject());
    if (!Regular)
    {
        return;
    }
    UFontFace* const BoldFace = Cast<UFontFace>(Style.BoldFace.GetObject());
    UFontFace* const Shapes = BwLoadShapesFont(Outer);
    OutRegular = BwInterfaceFontsPrivate::MakeFont(Outer, Regular, Shapes, Style.FaceScale);
    OutBold = BwInterfaceFontsPrivate::MakeFont(Outer, BoldFace ? BoldFace : Regular, Shapes, Style.FaceScale);
}
