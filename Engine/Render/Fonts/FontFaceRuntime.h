#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <stb/stb_truetype.h>

#include <array>
#include <atomic>
#include <memory>

// A face as stb_truetype reads it, and the metrics every text layout needs. Owned by its UFontFace.
struct FFontFaceRuntime
{
    stbtt_fontinfo Info{};
    // In font units.
    int32 Ascent = 0;
    int32 Descent = 0;
    int32 LineGap = 0;
    int32 UnitsPerEm = 1;
    // Unique for the process, so glyph caches can key on it.
    uint32 FaceId = 0;

    // The glyph of the code point; 0 (the face's missing-glyph box) when it has none.
    int32 FindGlyph(uint32 Codepoint) const;
    // A glyph's advance in font units.
    int32 GetAdvance(int32 Glyph) const;
    // The kerning between two glyphs of the face in font units; First and Second are their code points.
    int32 GetKerning(uint32 First, int32 FirstGlyph, uint32 Second, int32 SecondGlyph) const;
    // Font units to pixels for an em of that many pixels.
    float GetScaleForEm(float EmPixels) const { return stbtt_ScaleForMappingEmToPixels(&Info, EmPixels); }
    // Reads the tables below once the face is initialised.
    void CacheLookups();

    // Every line of every frame's text asks for the same few glyphs, advances and pairs: stb_truetype searches its
    // tables on each ask, so the ASCII glyphs, every glyph's advance and the ASCII pairs' kerning (filled as first
    // asked, from any thread) are kept.
    static constexpr uint32 CachedCodepoints = 128;
    static constexpr int16 UnknownKerning = INT16_MIN;
    std::array<int32, CachedCodepoints> AsciiGlyphs{};
    TArray<int32> Advances;
    std::unique_ptr<std::atomic<int16>[]> AsciiKerning;
};
