#include "Fonts/FontMeasure.h"

#include "Fonts/Font.h"
#include "Fonts/FontFace.h"
#include "Fonts/FontFaceRuntime.h"
#include "Text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace BwFontMeasurePrivate
{
// The face that draws the code point and its glyph: the first choice (First, its runtime FirstRuntime) when it
// has the glyph, else the first fallback that has it, else the first choice's missing-glyph box. The fallbacks are
// listed only when a glyph is missing, once a line: Fallbacks is null until then.
void PickGlyph(const UFont& Font, const FFontFaceRuntime* const FirstRuntime, TArray<const UFontFace*>*& Fallbacks,
               const uint32 Codepoint, const FFontFaceRuntime*& OutFace, int32& OutGlyph)
{
    if (FirstRuntime)
    {
        const int32 Glyph = FirstRuntime->FindGlyph(Codepoint);
        if (Glyph != 0)
        {
            OutFace = FirstRuntime;
            OutGlyph = Glyph;
            return;
        }
    }
    if (!Fallbacks)
    {
        // Kept between lines (each thread its own), so laying out text allocates nothing once warm.
        thread_local TArray<const UFontFace*> Kept;
        Fallbacks = &Kept;
        Font.GetFallbackFaces(Kept);
    }
    for (const UFontFace* const Face : *Fallbacks)
    {
        const FFontFaceRuntime* const Runtime = Face->GetRuntime();
        if (Runtime && Runtime != FirstRuntime)
        {
            const int32 Glyph = Runtime->FindGlyph(Codepoint);
            if (Glyph != 0)
            {
                OutFace = Runtime;
                OutGlyph = Glyph;
                return;
            }
        }
    }
    OutFace = FirstRuntime;
    OutGlyph = 0;
}

// The lowest code point any typeface for ranges claims (0 for a range reaching below 0; past every code point
// without such typefaces).
uint32 GetFirstRangedCodepoint(const UFont& Font)
{
    uint32 First = UINT32_MAX;
    for (const FCompositeSubFont& SubFont : Font.CompositeFont.SubTypefaces)
    {
        for (const FCharacterRange& Range : SubFont.CharacterRanges)
        {
            if (Range.Upper >= Range.Lower && Range.Upper >= 0)
            {
                First = std::min(First, static_cast<uint32>(std::max(Range.Lower, 0)));
            }
        }
    }
    return First;
}

const FFontFaceRuntime* GetPrimaryRuntime(const UFont& Font)
{
    const UFontFace* const Face = Font.GetPrimaryFace();
    return Face ? Face->GetRuntime() : nullptr;
}
} // namespace BwFontMeasurePrivate

template <class TOnGlyph>
void FFontMeasure::WalkLine(const UFont& Font, const std::string_view Text, const float EmPixels, FLineRun& Run,
                            TOnGlyph&& OnGlyph)
{
    using namespace BwFontMeasurePrivate;
    // The font's fallback faces, listed at the first glyph the first choice lacks.
    TArray<const UFontFace*>* Fallbacks = nullptr;
    // Code points below every range of the typefaces for ranges (letters, digits) take the primary face first.
    const uint32 PrimaryBelow = GetFirstRangedCodepoint(Font);
    const UFontFace* const Primary = Font.GetPrimaryFace();
    const FFontFaceRuntime* const PrimaryRuntime = Primary ? Primary->GetRuntime() : nullptr;
    const std::string_view Bounded =
        Text.substr(0, std::min(Text.size(), MaxLineBytes - std::min(Run.Bytes, MaxLineBytes)));
    Run.Bytes += Bounded.size();
    float& Pen = Run.Pen;
    const FFontFaceRuntime*& PreviousFace = Run.PreviousFace;
    uint32& PreviousCodepoint = Run.PreviousCodepoint;
    int32& PreviousGlyph = Run.PreviousGlyph;
    // The pixels of a font unit of the face last asked (most lines keep to one face).
    const FFontFaceRuntime* ScaleFace = nullptr;
    float Scale = 0.0f;
    size_t Index = 0;
    uint32 Codepoint = 0;
    while (FUtf8::DecodeNext(Bounded, Index, Codepoint))
    {
        if (Codepoint < 0x20 || Codepoint == 0x7F)
        {
            continue;
        }
        const FFontFaceRuntime* Face = nullptr;
        int32 Glyph = 0;
        const bool bPrimaryFirst = Codepoint < PrimaryBelow;
        const UFontFace* const First = bPrimaryFirst ? Primary : Font.FindFaceForCodepoint(Codepoint);
        const FFontFaceRuntime* const FirstRuntime =
            bPrimaryFirst ? PrimaryRuntime : (First ? First->GetRuntime() : nullptr);
        PickGlyph(Font, FirstRuntime, Fallbacks, Codepoint, Face, Glyph);
        if (!Face)
        {
            PreviousFace = nullptr;
            continue;
        }
        if (Face != ScaleFace)
        {
            Scale = stbtt_ScaleForMappingEmToPixels(&Face->Info, EmPixels);
            ScaleFace = Face;
        }
        if (Face == PreviousFace)
        {
            Pen += static_cast<float>(Face->GetKerning(PreviousCodepoint, PreviousGlyph, Codepoint, Glyph)) * Scale;
        }
        OnGlyph(Face, Glyph, Pen);
        Pen += static_cast<float>(Face->GetAdvance(Glyph)) * Scale;
        PreviousFace = Face;
        PreviousCodepoint = Codepoint;
        PreviousGlyph = Glyph;
    }
}

void FFontMeasure::LayOutLine(const UFont& Font, const std::string_view Text, const float Scale,
                              FTextLineLayout& OutLayout)
{
    OutLayout.Glyphs.clear();
    OutLayout.EmPixels = Font.GetEmPixels() * std::max(Scale, 0.0f);
    OutLayout.Height = GetLineHeight(Font, Scale);
    OutLayout.Baseline = GetBaseline(Font, Scale);
    if (OutLayout.EmPixels <= 0.0f)
    {
        OutLayout.Width = 0.0f;
        return;
    }
    FLineRun Run;
    WalkLine(Font, Text, OutLayout.EmPixels, Run,
             [&OutLayout](const FFontFaceRuntime* Face, const int32 Glyph, const float Pen) {
                 OutLayout.Glyphs.push_back(FLaidOutGlyph{Face, Glyph, Pen});
             });
    OutLayout.Width = Run.Pen;
}

void FFontMeasure::MeasureLine(const UFont& Font, const std::string_view Text, const float Scale, float& OutWidth,
                               float& OutHeight)
{
    OutHeight = GetLineHeight(Font, Scale);
    FLineRun Run;
    ContinueLine(Font, Text, Scale, Run);
    OutWidth = Run.Pen;
}

void FFontMeasure::ContinueLine(const UFont& Font, const std::string_view Text, const float Scale, FLineRun& Run)
{
    const float EmPixels = Font.GetEmPixels() * std::max(Scale, 0.0f);
    if (EmPixels > 0.0f)
    {
        WalkLine(Font, Text, EmPixels, Run, [](const FFontFaceRuntime*, int32, float) {});
    }
}

float FFontMeasure::GetBaseline(const UFont& Font, const float Scale)
{
    const FFontFaceRuntime* const Face = BwFontMeasurePrivate::GetPrimaryRuntime(Font);
    if (!Face)
    {
        return 0.0f;
    }
    return static_cast<float>(Face->Ascent) * Face->GetScaleForEm(Font.GetEmPixels() * std::max(Scale, 0.0f));
}

float FFontMeasure::GetLineHeight(const UFont& Font, const float Scale)
{
    const FFontFaceRuntime* const Face = BwFontMeasurePrivate::GetPrimaryRuntime(Font);
    if (!Face)
    {
        return 0.0f;
    }
    return static_cast<float>(Face->Ascent - Face->Descent) *
           Face->GetScaleForEm(Font.GetEmPixels() * std::max(Scale, 0.0f));
}
