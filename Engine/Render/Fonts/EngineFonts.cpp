/*
 * Builds four runtime fonts from three font files the first time one is requested, and hands out
 * the same objects from then on: a regular and a bold font at the default size, and a pair scaled
 * for the HUD. All four share the same faces and differ only in object name, default face name and
 * scaling factor. A face whose file can't be read logs a warning and stays in the fonts, so the
 * getters still return an object.
 */
#include "Fonts/EngineFonts.h"

#include "Fonts/Font.h"
#include "Fonts/FontFace.h"
#include "Fonts/FontMeasure.h"
#include "RenderLog.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

namespace BwEngineFontsPrivate
{
UFontFace* LoadFace(const char* Filename, const char* Name)
{
    UFontFace* const Face = NewObject<UFontFace>(GetTransientPackage(), FName(Name));
    // Nothing refers to the new face until MakeFont stores it, so the root set keeps garbage
    // collection from taking it.
    Face->AddToRoot();
    FString Error;
    if (!Face->LoadFromFile(Filename, Error))
    {
        UE_LOG(LogRender, Warning,
               "The engine's font can't be read: %s (install fonts-dejavu-core and fonts-noto-core). Its text is not "
               "drawn.",
               *Error);
    }
    return Face;
}

struct FEngineFontSet
{
    UFont* Regular = nullptr;
    UFont* Bold = nullptr;
    UFont* HudRegular = nullptr;
    UFont* HudBold = nullptr;
};

// FaceName has to match an entry name below, "Regular" or "Bold"; both faces are in every font.
UFont* MakeFont(const char* Name, const char* FaceName, UFontFace* Regular, UFontFace* Bold, UFontFace* Shapes)
{
    UFont* const Font = NewObject<UFont>(GetTransientPackage(), FName(Name));
    Font->AddToRoot();
    Font->FontCacheType = EFontCacheType::Runtime;
    Font->LegacyFontName = FName(FaceName);
    Font->LegacyFontSize = FEngineFonts::DefaultFontSize;
    Font->CompositeFont.DefaultTypeface.Fonts = {FTypefaceEntry{FName("Regular"), Regular},
                                                 FTypefaceEntry{FName("Bold"), Bold}};
    FCompositeSubFont SubFont;
    // The one shapes face stands under both names, so bold text finds it too.
    SubFont.Typeface.Fonts = {FTypefaceEntry{FName("Regular"), Shapes}, FTypefaceEntry{FName("Bold"), Shapes}};
    SubFont.CharacterRanges = {FCharacterRange{FEngineFonts::ShapesFirst, FEngineFonts::ShapesLast}};
    Font->CompositeFont.SubTypefaces = {SubFont};
    return Font;
}

const FEngineFontSet& GetFontSet()
{
    // Initialised once, on the first call. The lambda must not call the FEngineFonts getters,
    // which would re-enter this initialisation.
    static const FEngineFontSet Set = []
    {
        UFontFace* const Regular = LoadFace(FEngineFonts::RegularFile, "EngineFace_Regular");
        UFontFace* const Bold = LoadFace(FEngineFonts::BoldFile, "EngineFace_Bold");
        UFontFace* const Shapes = LoadFace(FEngineFonts::ShapesFile, "EngineFace_Shapes");
        FEngineFontSet Fonts;
        Fonts.Regular = MakeFont("EngineFont_Regular", "Regular", Regular, Bold, Shapes);
        Fonts.Bold = MakeFont("EngineFont_Bold", "Bold", Regular, Bold, Shapes);
        Fonts.HudRegular = MakeFont("EngineFont_HudRegular", "Regular", Regular, Bold, Shapes);
        Fonts.HudBold = MakeFont("EngineFont_HudBold", "Bold", Regular, Bold, Shapes);
        // Without a readable face the line has no height, and the HUD font stays at the default size.
        const float DefaultLine = FFontMeasure::GetLineHeight(*Fonts.HudRegular, 1.0f);
        // Measured before any factor is set: a default line of 16 and a target of 20 would give
        // 1.25.
        const float Factor = DefaultLine > 0.0f ? FEngineFonts::HudLineHeight / DefaultLine : 1.0f;
        Fonts.HudRegular->ScalingFactor = Factor;
        // Bold takes the regular font's factor rather than its own measurement, so both scale
        // alike.
        Fonts.HudBold->ScalingFactor = Factor;
        return Fonts;
    }();
    return Set;
}
} // namespace BwEngineFontsPrivate

UFont* FEngineFonts::GetDefaultFont()
{
    return BwEngineFontsPrivate::GetFontSet().Regular;
}

UFont* FEngineFonts::GetDefaultBoldFont()
{
    return BwEngineFontsPrivate::GetFontSet().Bold;
}

UFont* FEngineFonts::GetHudFont()
{
    return BwEngineFontsPrivate::GetFontSet().HudRegular;
}

UFont* FEngineFonts::GetHudBoldFont()
{
    return BwEngineFontsPrivate::GetFontSet().HudBold;
}
