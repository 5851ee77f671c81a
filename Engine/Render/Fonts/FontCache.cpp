/*
 * Turns a request for a face, glyph and size into a bitmap packed in an atlas page. The size is
 * rounded first, so close sizes share one bitmap; a miss then takes room on the last page and is
 * drawn straight into its coverage. Nothing is evicted singly: Clear drops it all, and BeginFrame
 * calls it ahead of a frame's draws, since it ends every pointer FindOrAddGlyph has returned.
 */
#include "Fonts/FontCache.h"

#include "Fonts/FontFaceRuntime.h"

#include <algorithm>
#include <cmath>

FFontGlyphCache& FFontGlyphCache::Get()
{
    static FFontGlyphCache Cache;
    return Cache;
}

float FFontGlyphCache::QuantizeEmPixels(const float EmPixels)
{
    const float Clamped = std::min(EmPixels, MaxRasterEmPixels);
    // Rounds to the nearest quarter pixel: 17.3 gives floor(69.2 + 0.5) / 4 = 17.25. A size under
    // 0.125 becomes 0, which FindOrAddGlyph turns away.
    return std::floor(Clamped * 4.0f + 0.5f) / 4.0f;
}

void FFontGlyphCache::BeginFrame()
{
    if (static_cast<int32>(Pages.size()) > EvictAtPages)
    {
        Clear();
    }
}

void FFontGlyphCache::Clear()
{
    Glyphs.clear();
    Pages.clear();
    ++Generation;
}

bool FFontGlyphCache::Allocate(const int32 Width, const int32 Height, int32& OutPage, int32& OutX, int32& OutY)
{
    // One pixel of space round every glyph, so that filtering never reads a neighbour.
    const int32 PaddedWidth = Width + 1;
    const int32 PaddedHeight = Height + 1;
    if (PaddedWidth > PageSize || PaddedHeight > PageSize)
    {
        return false;
    }
    if (!Pages.empty())
    {
        // Only the last page is tried; room left on earlier ones stays unused.
        FFontAtlasPage& Page = Pages.back();
        if (Page.ShelfX + PaddedWidth > PageSize)
        {
            Page.ShelfY += Page.ShelfHeight;
            Page.ShelfX = 0;
            Page.ShelfHeight = 0;
        }
        if (Page.ShelfY + PaddedHeight <= PageSize)
        {
            OutPage = static_cast<int32>(Pages.size()) - 1;
            OutX = Page.ShelfX;
            OutY = Page.ShelfY;
            Page.ShelfX += PaddedWidth;
            Page.ShelfHeight = std::max(Page.ShelfHeight, PaddedHeight);
            return true;
        }
    }
    if (static_cast<int32>(Pages.size()) >= MaxPages)
    {
        return false;
    }
    FFontAtlasPage& NewPage = Pages.emplace_back();
    NewPage.Coverage.assign(static_cast<size_t>(PageSize) * PageSize, 0);
    NewPage.ShelfX = PaddedWidth;
    NewPage.ShelfHeight = PaddedHeight;
    OutPage = static_cast<int32>(Pages.size()) - 1;
    OutX = 0;
    OutY = 0;
    return true;
}

const FCachedGlyph* FFontGlyphCache::FindOrAddGlyph(const FFontFaceRuntime& Face, const int32 GlyphIndex,
                                                    const float EmPixels)
{
    const float RasterEm = QuantizeEmPixels(EmPixels);
    if (RasterEm <= 0.0f)
    {
        return nullptr;
    }
    // RasterEm is a whole number of quarters, so the cast loses nothing: 17.25 gives 69.
    const FGlyphKey Key{Face.FaceId, static_cast<int32>(RasterEm * 4.0f), GlyphIndex};
    if (const auto Found = Glyphs.find(Key); Found != Glyphs.end())
    {
        return &Found->second;
    }
    const float Scale = Face.GetScaleForEm(RasterEm);
    int X0 = 0;
    int Y0 = 0;
    int X1 = 0;
    int Y1 = 0;
    stbtt_GetGlyphBitmapBox(&Face.Info, GlyphIndex, Scale, Scale, &X0, &Y0, &X1, &Y1);
    FCachedGlyph Glyph;
    Glyph.Width = std::max(X1 - X0, 0);
    Glyph.Height = std::max(Y1 - Y0, 0);
    Glyph.OffsetX = X0;
    Glyph.OffsetY = Y0;
    Glyph.EmPixels = RasterEm;
    // A glyph without ink, such as a space, is cached with no page and takes no atlas room.
    if (Glyph.Width > 0 && Glyph.Height > 0)
    {
        if (!Allocate(Glyph.Width, Glyph.Height, Glyph.Page, Glyph.X, Glyph.Y))
        {
            // The failure isn't cached, so the glyph is tried again at the next request.
            return nullptr;
        }
        FFontAtlasPage& Page = Pages[static_cast<size_t>(Glyph.Page)];
        uint8* const Target = Page.Coverage.data() + static_cast<size_t>(Glyph.Y) * PageSize + Glyph.X;
        stbtt_MakeGlyphBitmap(&Face.Info, Target, Glyph.Width, Glyph.Height, PageSize, Scale, Scale, GlyphIndex);
        ++Page.Serial;
    }
    // Map entries stay put when the table grows, so this pointer holds until Clear.
    return &Glyphs.emplace(Key, Glyph).first->second;
}
