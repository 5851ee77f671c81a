#pragma once

#include "CoreTypes.h"

#include <stb/stb_truetype.h>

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
    // Font units to pixels for an em of that many pixels.
    float GetScaleForEm(float EmPixels) const { return stbtt_ScaleForMappingEmToPixels(&Info, EmPixels); }
};
