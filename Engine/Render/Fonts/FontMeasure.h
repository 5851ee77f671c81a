#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <string_view>

class UFont;
struct FFontFaceRuntime;

// One glyph of a laid-out line: its face and glyph, and where its pen position lies from the line's start.
struct FLaidOutGlyph
{
    const FFontFaceRuntime* Face = nullptr;
    int32 GlyphIndex = 0;
    float PenX = 0.0f;
};

// A line of text in a font at a scale: its glyphs, its advance (with kerning) and the line's height and
// baseline, all in pixels. The line's metrics are its font's primary face's; a font without a usable face gives
// an empty line of height 0.
struct FTextLineLayout
{
    TArray<FLaidOutGlyph> Glyphs;
    float Width = 0.0f;
    float Height = 0.0f;
    float Baseline = 0.0f;
    // The pixels of an em the glyphs are drawn at.
    float EmPixels = 0.0f;
};

// A line measured a piece at a time (a paragraph being wrapped tries one more word on the line it has): where the
// pen stands and what the next piece kerns against, as measuring the pieces joined leaves them.
struct FLineRun
{
    float Pen = 0.0f;
    const FFontFaceRuntime* PreviousFace = nullptr;
    uint32 PreviousCodepoint = 0;
    int32 PreviousGlyph = 0;
    size_t Bytes = 0;
};

// Lays out one line: code points in order (control characters are skipped), each from the first of the font's
// faces (UFont) that has it, advanced by the face's advance, kerned against the previous one when both come from
// one face. Measuring and drawing both go through here, so a measured width is the drawn one. Game thread only.
class FFontMeasure
{
public:
    // Text longer than this many bytes is laid out only up to it.
    static constexpr size_t MaxLineBytes = 64 * 1024;

    static void LayOutLine(const UFont& Font, std::string_view Text, float Scale, FTextLineLayout& OutLayout);
    // The width and height of the line without keeping its glyphs.
    static void MeasureLine(const UFont& Font, std::string_view Text, float Scale, float& OutWidth, float& OutHeight);
    // Carries the run on over Text: its Pen is then the width MeasureLine gives for all its pieces joined, to the
    // last bit, without walking the earlier pieces again.
    static void ContinueLine(const UFont& Font, std::string_view Text, float Scale, FLineRun& Run);
    // The distance from a line's top to its baseline.
    static float GetBaseline(const UFont& Font, float Scale);
    static float GetLineHeight(const UFont& Font, float Scale);

private:
    template <class TOnGlyph>
    static void WalkLine(const UFont& Font, std::string_view Text, float EmPixels, FLineRun& Run, TOnGlyph&& OnGlyph);
};
