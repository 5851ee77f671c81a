#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <unordered_map>

struct FFontFaceRuntime;

// A glyph's bitmap in an atlas page and where it sits from its pen position on the baseline, in pixels of the
// size it was rasterised at.
struct FCachedGlyph
{
    int32 Page = INDEX_NONE;
    int32 X = 0;
    int32 Y = 0;
    int32 Width = 0;
    int32 Height = 0;
    // From the pen position to the bitmap's left edge, and from the baseline down to its top edge.
    int32 OffsetX = 0;
    int32 OffsetY = 0;
    // The pixels of an em it was rasterised at.
    float EmPixels = 0.0f;
};

// One square page of glyph coverage (one byte a pixel), which the renderer uploads when its serial moves on.
struct FFontAtlasPage
{
    TArray<uint8> Coverage;
    uint32 Serial = 0;
    // Shelf packing: the current shelf's top, height and next free place.
    int32 ShelfY = 0;
    int32 ShelfHeight = 0;
    int32 ShelfX = 0;
};

// The glyphs the canvas has drawn, rasterised by stb_truetype into atlas pages as first needed, keyed by face,
// em size (in quarter pixels) and glyph. Bounded: once more than EvictAtPages pages are in use at the start of a
// frame, everything is dropped and rasterised again; within a frame, a glyph that finds no room is not drawn.
// Game thread only.
class FFontGlyphCache
{
public:
    static constexpr int32 PageSize = 1024;
    static constexpr int32 MaxPages = 8;
    static constexpr int32 EvictAtPages = 6;
    // Glyphs are rasterised at most this big; larger text draws them scaled up.
    static constexpr float MaxRasterEmPixels = 256.0f;

    static FFontGlyphCache& Get();

    // Called by the renderer before a frame's canvas draws.
    void BeginFrame();
    // The glyph at that em size; null when it has no room (or the em size is not positive).
    const FCachedGlyph* FindOrAddGlyph(const FFontFaceRuntime& Face, int32 GlyphIndex, float EmPixels);

    const TArray<FFontAtlasPage>& GetPages() const { return Pages; }
    // Moves on when the pages are dropped, so the renderer lets go of its copies.
    uint32 GetGeneration() const { return Generation; }
    void Clear();

    // The size a glyph of that em is rasterised at.
    static float QuantizeEmPixels(float EmPixels);

private:
    struct FGlyphKey
    {
        uint32 FaceId = 0;
        int32 QuarterPixels = 0;
        int32 GlyphIndex = 0;
        bool operator==(const FGlyphKey& Other) const
        {
            return FaceId == Other.FaceId && QuarterPixels == Other.QuarterPixels && GlyphIndex == Other.GlyphIndex;
        }
    };
    struct FGlyphKeyHash
    {
        size_t operator()(const FGlyphKey& Key) const noexcept
        {
            return (static_cast<size_t>(Key.FaceId) * 1000003u) ^ (static_cast<size_t>(Key.QuarterPixels) * 8191u) ^
                   static_cast<size_t>(Key.GlyphIndex);
        }
    };

    bool Allocate(int32 Width, int32 Height, int32& OutPage, int32& OutX, int32& OutY);

    std::unordered_map<FGlyphKey, FCachedGlyph, FGlyphKeyHash> Glyphs;
    TArray<FFontAtlasPage> Pages;
    uint32 Generation = 1;
};
