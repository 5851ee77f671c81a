#include "Theme/BwInterfaceFonts.h"

#include "Fonts/EngineFonts.h"
#include "Fonts/Font.h"
#include "Fonts/FontFace.h"
#include "Math/MathUtility.h"
#include "Theme/BwInterfaceStyle.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"

namespace BwInterfaceFontsPrivate
{
// The shapes sub-typeface of the engine's font, so that names keep their symbols in a theme's lettering.
const FCompositeSubFont* FindShapes()
{
    const UFont* const Engine = FEngineFonts::GetDefaultFont();
    return Engine && !Engine->CompositeFont.SubTypefaces.empty() ? &Engine->CompositeFont.SubTypefaces.front()
                                                                 : nullptr;
}

UFont* MakeFont(UObject* const Outer, UFontFace* const Face, const float Scale)
{
    UFont* const Font = NewObject<UFont>(Outer);
    Font->FontCacheType = EFontCacheType::Runtime;
    Font->LegacyFontName = FName("Regular");
    Font->LegacyFontSize = FMath::Max(
        1, static_cast<int32>(FMath::RoundToInt(FEngineFonts::DefaultFontSize * FMath::Clamp(Scale, 0.25f, 4.0f))));
    Font->CompositeFont.DefaultTypeface.Fonts = {FTypefaceEntry{FName("Regular"), Face}};
    if (const FCompositeSubFont* const Shapes = FindShapes())
    {
        Font->CompositeFont.SubTypefaces = {*Shapes};
    }
    return Font;
}
} // namespace BwInterfaceFontsPrivate

void BwMakeInterfaceFonts(const FBwInterfaceStyle& Style, UObject* const Outer, UFont*& OutRegular, UFont*& OutBold)
{
    OutRegular = nullptr;
    OutBold = nullptr;
    UFontFace* const Regular = Cast<UFontFace>(Style.Face.GetObject());
    if (!Regular)
    {
        return;
    }
    UFontFace* const BoldFace = Cast<UFontFace>(Style.BoldFace.GetObject());
    OutRegular = BwInterfaceFontsPrivate::MakeFont(Outer, Regular, Style.FaceScale);
    OutBold = BwInterfaceFontsPrivate::MakeFont(Outer, BoldFace ? BoldFace : Regular, Style.FaceScale);
}
