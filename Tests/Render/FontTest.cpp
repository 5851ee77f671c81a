#include "Fonts/Font.h"
#include "Canvas/RenderCanvas.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Fonts/EngineFonts.h"
#include "Fonts/FontCache.h"
#include "Fonts/FontFace.h"
#include "Fonts/FontFaceRuntime.h"
#include "Fonts/FontMeasure.h"
#include "LogCapture.h"
#include "OpenGL/OpenGLRenderer.h"
#include "RenderTestSupport.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <iterator>

namespace BwFontTest
{
float Width(const FString& Text, const UFont* Font = FEngineFonts::GetDefaultFont(), const float Scale = 1.0f)
{
    float Measured = 0.0f;
    float Height = 0.0f;
    FFontMeasure::MeasureLine(*Font, Text, Scale, Measured, Height);
    return Measured;
}

TEST(FontTest, TheDefaultFontIsDejaVuSansAboutTwentyPixelsALine)
{
    const UFont& Font = *FEngineFonts::GetDefaultFont();
    ASSERT_NE(Font.GetPrimaryFace(), nullptr);
    ASSERT_NE(Font.GetPrimaryFace()->GetRuntime(), nullptr);
    // DejaVu Sans: ascent 1901 and descent 483 of 2048 units; 13 points are 17 1/3 pixels an em.
    EXPECT_NEAR(FFontMeasure::GetLineHeight(Font, 1.0f), 17.3333f * 2384.0f / 2048.0f, 0.01f);
    EXPECT_NEAR(FFontMeasure::GetBaseline(Font, 1.0f), 17.3333f * 1901.0f / 2048.0f, 0.01f);
    EXPECT_NEAR(FFontMeasure::GetLineHeight(Font, 2.0f), 2.0f * FFontMeasure::GetLineHeight(Font, 1.0f), 1e-4f);
    EXPECT_NEAR(Width("Hg", &Font, 2.0f), 2.0f * Width("Hg", &Font), 1e-3f);
}

TEST(FontTest, KerningPullsPairsTogether)
{
    EXPECT_LT(Width("AV"), Width("A") + Width("V") - 0.5f);
    EXPECT_LT(Width("To"), Width("T") + Width("o") - 0.5f);
    EXPECT_NEAR(Width("HH"), 2.0f * Width("H"), 1e-4f);
}

// A line carried on a piece at a time comes to the very width of the pieces measured joined: kerning across a
// seam, a glyph from a fallback face and a control character all count as they would in one line.
TEST(FontTest, ALineCarriedOnPieceByPieceMeasuresAsTheWholeLine)
{
    const UFont& Font = *FEngineFonts::GetDefaultFont();
    const struct
    {
        const char* What;
        TArray<FString> Pieces;
    } Cases[] = {
        {"a kerned pair across the seam", {"A", "V"}},
        {"words and the spaces between", {"To", " ", "Wave", " ", "AVA"}},
        {"a shape from the symbols face", {"Burn ", "\xe2\x96\xb2", " x3"}},
        {"a control character at a seam", {"Ta", "\t", "Yo"}},
        {"an empty piece", {"Ty", "", "po"}},
    };
    for (const auto& Case : Cases)
    {
        for (const float Scale : {1.0f, 1.7f})
        {
            FLineRun Run;
            FString Whole;
            for (const FString& Piece : Case.Pieces)
            {
                FFontMeasure::ContinueLine(Font, *Piece, Scale, Run);
                Whole += Piece;
            }
            EXPECT_EQ(Run.Pen, Width(Whole, &Font, Scale)) << Case.What << " at " << Scale;
        }
    }
}

TEST(FontTest, ShapesComeFromTheSymbolsFaceAndMissingGlyphsFallBack)
{
    const UFont& Font = *FEngineFonts::GetDefaultFont();
    const FFontFaceRuntime* const Text = Font.GetPrimaryFace()->GetRuntime();
    FTextLineLayout Layout;
    FFontMeasure::LayOutLine(Font, "A\u25CF\u2B22\U0010FFFD", 1.0f, Layout);
    ASSERT_EQ(Layout.Glyphs.size(), 4u);
    EXPECT_EQ(Layout.Glyphs[0].Face, Text);
    EXPECT_NE(Layout.Glyphs[1].Face, Text);
    EXPECT_NE(Layout.Glyphs[1].GlyphIndex, 0);
    EXPECT_EQ(Layout.Glyphs[2].Face, Layout.Glyphs[1].Face);
    EXPECT_NE(Layout.Glyphs[2].GlyphIndex, 0);
    // No face has it: the text face's missing-glyph box.
    EXPECT_EQ(Layout.Glyphs[3].Face, Text);
    EXPECT_EQ(Layout.Glyphs[3].GlyphIndex, 0);
    // Pen positions only grow.
    EXPECT_LT(Layout.Glyphs[0].PenX, Layout.Glyphs[1].PenX);
    EXPECT_GT(Layout.Width, Layout.Glyphs[3].PenX);
}

TEST(FontTest, TheShippedShapesFontHasEveryShapeTheInterfaceFontsHandItOver)
{
    // The code points the interface fonts draw from the shapes face, in the order they list them.
    const uint32 Shapes[] = {0x25CF, 0x25B2, 0x25A0, 0x25C6, 0x2605, 0x2665, 0x2B1F, 0x2B22, 0x25BC,
                             0x25C0, 0x25B6, 0x2660, 0x2663, 0x25CB, 0x25B3, 0x25A1, 0x25C7, 0x2606,
                             0x2661, 0x2B20, 0x2B21, 0x25D0, 0x25D1, 0x25D2, 0x25D3, 0x25C9, 0x25CE,
                             0x25C8, 0x25A3, 0x2B23, 0x2B2C, 0x2B2D, 0x25E2, 0x25E3, 0x25E4, 0x25E5};
    static_assert(sizeof(Shapes) / sizeof(Shapes[0]) == 36);
    UFontFace* const Face = NewObject<UFontFace>(GetTransientPackage());
    FString Error;
    ASSERT_TRUE(Face->LoadFromFile(
        FPaths::Combine(FPaths::ProjectPluginsDir(), "BwCore/Fonts/NotoSansSymbols2-Shapes.ttf"), Error))
        << *Error;
    for (const uint32 Shape : Shapes)
    {
        EXPECT_NE(Face->GetRuntime()->FindGlyph(Shape), 0) << std::hex << Shape;
    }
    CollectGarbage();
}

TEST(FontTest, FontFilesThatAreNoSoundFontAreRefusedAndDrawNothing)
{
    TArray<uint8> Good;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Good, FEngineFonts::RegularFile));
    struct FCase
    {
        const char* Name;
        TArray<uint8> Bytes;
        const char* Logged;
    };
    TArray<uint8> Truncated(Good.begin(), Good.begin() + 400);
    TArray<uint8> FarTable = Good;
    // The first table's offset now points far past the end of the file.
    FarTable[12 + 8] = 0x7F;
    const FCase Cases[] = {
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "no TrueType or OpenType font"},
        {"cut short", Truncated, "lies outside the file"},
        {"a table past the end", FarTable, "lies outside the file"},
    };
    for (const FCase& Case : Cases)
    {
        const FLogCapture Log;
        UFontFace* const Face = NewObject<UFontFace>(GetTransientPackage());
        Face->SetFontFaceData(Case.Bytes);
        EXPECT_EQ(Face->GetRuntime(), nullptr) << Case.Name;
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Case.Logged), 1) << Case.Name;

        UFont* const Font = NewObject<UFont>(GetTransientPackage());
        Font->CompositeFont.DefaultTypeface.Fonts = {FTypefaceEntry{FName("Regular"), Face}};
        EXPECT_EQ(Width("Hg", Font), 0.0f) << Case.Name;
        EXPECT_EQ(FFontMeasure::GetLineHeight(*Font, 1.0f), 0.0f) << Case.Name;
    }
    CollectGarbage();
}

TEST(FontTest, GlyphsAreRasterisedOncePerSizeAndDroppedWhenTheCacheOverflows)
{
    FFontGlyphCache& Cache = FFontGlyphCache::Get();
    Cache.Clear();
    const FFontFaceRuntime& Face = *FEngineFonts::GetDefaultFont()->GetPrimaryFace()->GetRuntime();
    const int32 Glyph = Face.FindGlyph('W');
    const FCachedGlyph* const First = Cache.FindOrAddGlyph(Face, Glyph, 20.0f);
    ASSERT_NE(First, nullptr);
    EXPECT_GT(First->Width, 0);
    EXPECT_EQ(Cache.FindOrAddGlyph(Face, Glyph, 20.1f), First);
    EXPECT_NE(Cache.FindOrAddGlyph(Face, Glyph, 21.0f), First);
    const uint32 Generation = Cache.GetGeneration();
    // Big glyphs fill pages fast; at the start of a frame past the limit everything goes.
    for (int32 Code = 'A'; Code <= 'Z' && static_cast<int32>(Cache.GetPages().size()) <= FFontGlyphCache::EvictAtPages;
         ++Code)
    {
        for (float Size = 120.0f; Size < 256.0f; Size += 2.0f)
        {
            Cache.FindOrAddGlyph(Face, Face.FindGlyph(static_cast<uint32>(Code)), Size);
        }
    }
    EXPECT_GT(static_cast<int32>(Cache.GetPages().size()), FFontGlyphCache::EvictAtPages);
    Cache.BeginFrame();
    EXPECT_TRUE(Cache.GetPages().empty());
    EXPECT_NE(Cache.GetGeneration(), Generation);
}
// Glyphs added to a page the renderer already holds, on its shelf in use and on new shelves below, draw as they do
// from a page uploaded whole.
TEST(FontTest, GlyphsAddedToAPageInUseDrawAsOnesUploadedWithTheWholePage)
{
    FOpenGLRenderer* const Renderer = BwRenderTest::GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    FFontGlyphCache& Cache = FFontGlyphCache::Get();
    const auto Draw = [&](const bool bMore, TArray<uint8>& OutPixels)
    {
        URenderCanvas& Canvas = Renderer->BeginView(BwRenderTest::GoldenSize, FSceneView());
        Canvas.DrawText(nullptr, "Wave", 4.0f, 4.0f);
        if (bMore)
        {
            Canvas.DrawText(nullptr, "Gold 12", 4.0f, 30.0f);
            // Wider than a page at this size: the last letters start a shelf of their own.
            Canvas.DrawText(nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4.0f, 60.0f, 0.5f, 4.0f);
        }
        Renderer->FlushCanvas();
        FIntPoint Size;
        ASSERT_TRUE(Renderer->ReadPixels(OutPixels, Size));
        Renderer->Present();
    };
    Cache.Clear();
    TArray<uint8> Pixels;
    Draw(false, Pixels);
    const int32 ShelfTop = Cache.GetPages().front().ShelfY;
    TArray<uint8> Updated;
    Draw(true, Updated);
    ASSERT_EQ(Cache.GetPages().size(), 1u);
    EXPECT_GT(Cache.GetPages().front().ShelfY, ShelfTop);
    // The same glyphs in the same places of a page the renderer makes again whole.
    Cache.Clear();
    TArray<uint8> Whole;
    Draw(true, Whole);
    EXPECT_TRUE(Updated == Whole);
    EXPECT_FALSE(Updated == Pixels);
}

// A page that changes in frame after frame, while the frames before may still draw with it, goes up each time
// with all its glyphs: each frame of new lines draws as the same lines do from a page made at once.
TEST(FontTest, GlyphsAddedInFramesInFlightDrawAsOnesUploadedWithTheWholePage)
{
    FOpenGLRenderer* const Renderer = BwRenderTest::GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    FFontGlyphCache& Cache = FFontGlyphCache::Get();
    struct FLine
    {
        const char* Text;
        float Scale;
    };
    // Each frame draws the lines before it and one more, drawn narrow: the big ones fill shelves of their own.
    const FLine Lines[] = {
        {"Wave", 1.0f},    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3.0f}, {"abcdefghijklmnopqrstuvwxyz", 3.5f},
        {"Gold 12", 1.0f}, {"0123456789 ABCDEFGHIJKLM", 4.0f},   {"NOPQRSTUVWXYZ cleared!", 4.5f},
    };
    constexpr int32 LineCount = static_cast<int32>(std::size(Lines));
    const auto Draw = [&](const int32 Drawn, TArray<uint8>& OutPixels)
    {
        URenderCanvas& Canvas = Renderer->BeginView(BwRenderTest::GoldenSize, FSceneView());
        for (int32 Line = 0; Line < Drawn; ++Line)
        {
            Canvas.DrawText(nullptr, Lines[Line].Text, 4.0f, 4.0f + 24.0f * static_cast<float>(Line), 0.3f,
                            Lines[Line].Scale);
        }
        Renderer->FlushCanvas();
        FIntPoint Size;
        ASSERT_TRUE(Renderer->ReadPixels(OutPixels, Size));
        Renderer->Present();
    };
    Cache.Clear();
    TArray<TArray<uint8>> Frames(LineCount);
    for (int32 Drawn = 1; Drawn <= LineCount; ++Drawn)
    {
        Draw(Drawn, Frames[Drawn - 1]);
    }
    ASSERT_EQ(Cache.GetPages().size(), 1u);
    for (int32 Drawn = 2; Drawn <= LineCount; ++Drawn)
    {
        Cache.Clear();
        TArray<uint8> Whole;
        Draw(Drawn, Whole);
        EXPECT_TRUE(Frames[Drawn - 1] == Whole) << Drawn << " lines";
        EXPECT_FALSE(Frames[Drawn - 1] == Frames[Drawn - 2]) << Drawn << " lines";
    }
}
} // namespace BwFontTest
