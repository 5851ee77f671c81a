#pragma once

#include "Containers/Containers.h"
#include "Engine/Canvas.h"
#include "Fonts/FontMeasure.h"

#include <span>

#include "RenderCanvas.generated.h"

class UTexture;
struct FCachedGlyph;
struct FFontFaceRuntime;

// What a canvas triangle samples. Each vertex carries it, so untextured triangles join the draw of whatever
// texture is bound around them.
enum class ECanvasTextureKind : uint8
{
    // Untextured: the vertex colours alone.
    White,
    Texture,
    // A page of the glyph cache: coverage in one channel.
    GlyphPage,
};

// A corner of a canvas triangle: pixels, texture coordinates, a linear colour and what it samples (the
// ECanvasTextureKind as a float, which the shading program reads per vertex).
struct FCanvasVertex
{
    float X = 0.0f;
    float Y = 0.0f;
    float U = 0.0f;
    float V = 0.0f;
    FLinearColor Color = FLinearColor::White;
    float Sampling = 0.0f;
};

// Triangles that share a blend mode, a clip rectangle and the one texture they sample: one draw for the renderer.
// Kind is White while none of its triangles samples a texture; untextured triangles may sit in any batch.
struct FCanvasBatch
{
    ECanvasTextureKind Kind = ECanvasTextureKind::White;
    const UTexture* Texture = nullptr;
    int32 GlyphPage = INDEX_NONE;
    EBlendMode BlendMode = BLEND_Translucent;
    bool bClipped = false;
    // The clip rectangle in whole pixels (left, top, right, bottom).
    int32 ClipLeft = 0;
    int32 ClipTop = 0;
    int32 ClipRight = 0;
    int32 ClipBottom = 0;
    // Its vertices in the stream, and the indices that make its triangles of them (three a triangle): a quad is
    // four vertices and a polygon a fan round its centre, each corner stored once.
    uint32 FirstVertex = 0;
    uint32 NumVertices = 0;
    uint32 FirstIndex = 0;
    uint32 NumIndices = 0;
    // Consecutive batches of one blend mode and clip are drawn together, each texture on a unit of its own: the
    // unit this batch's texture is bound to in that draw, and whether the batch starts a draw.
    int32 TextureUnit = 0;
    bool bStartsDraw = true;
};

// The canvas of the renderer's frames: every draw becomes triangles in batches, in the order drawn, which the
// renderer submits once a frame, after the HUD and the interface layers have drawn (one vertex stream and the
// indices into it). A draw
// joins the last batch while the blend mode and the clip stay and it samples nothing or the same texture, so
// panels, their text and their icons are a few draws. Textures other than 2D textures and render targets draw as white.
// Game thread only.
UCLASS(Transient)
class URenderCanvas : public UCanvas
{
    GENERATED_BODY()
public:
    // Empties the canvas for a frame of that size and view.
    void BeginFrame(int32 Width, int32 Height, const FSceneView& View);
    std::span<const FCanvasVertex> GetVertices() const { return {Vertices.data(), NumVertices}; }
    // Into GetVertices, three a triangle, in the order drawn.
    std::span<const uint32> GetIndices() const { return {Indices.data(), NumIndices}; }
    const TArray<FCanvasBatch>& GetBatches() const { return Batches; }

    void K2_DrawBox(FVector2D ScreenPosition, FVector2D ScreenSize, FLinearColor RenderColor) override;
    void K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness,
                     FLinearColor RenderColor) override;
    void K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize,
                        FVector2D CoordinatePosition, FVector2D CoordinateSize = FVector2D(1.0, 1.0),
                        FLinearColor RenderColor = FLinearColor::White, EBlendMode BlendMode = BLEND_Translucent,
                        float Rotation = 0.0f, FVector2D PivotPoint = FVector2D(0.5, 0.5)) override;
    void K2_DrawTriangle(UTexture* RenderTexture, const TArray<FCanvasUVTri>& Triangles,
                         EBlendMode BlendMode = BLEND_Translucent) override;
    void K2_DrawPolygon(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D Radius, int32 NumberOfSides,
                        FLinearColor RenderColor) override;

    float DrawText(const UFont* Font, const FString& Text, float X, float Y, float XScale = 1.0f,
                   float YScale = 1.0f) override;
    void TextSize(const UFont* Font, const FString& Text, float& XL, float& YL, float ScaleX = 1.0f,
                  float ScaleY = 1.0f) const override;
    float GetBaseline(const UFont* Font, float Scale = 1.0f) const override;

    void PushClipRect(float X, float Y, float Width, float Height) override;
    void PopClipRect() override;

    // Polygons are limited to this many sides.
    static constexpr int32 MaxPolygonSides = 1024;
    // A draw samples at most this many textures, each on a texture unit of its own: a panel's glyph page and its
    // corners' textures, so that a HUD frame is a few draws. A software rasterizer (Mesa's llvmpipe) looks up every
    // unit of the draw's program at every pixel: with eight, a HUD frame's pixels took it about twice as long.
    static constexpr int32 MaxDrawTextures = 4;

private:
    struct FClipRect
    {
        int32 Left = 0;
        int32 Top = 0;
        int32 Right = 0;
        int32 Bottom = 0;
    };

    // The batch the next triangles join: the last one when it matches, else a new one. Also sets what the next
    // triangles' vertices sample.
    FCanvasBatch& GetBatch(ECanvasTextureKind Kind, const UTexture* Texture, int32 GlyphPage, EBlendMode BlendMode);
    void AddQuad(FCanvasBatch& Batch, const FCanvasVertex (&Corners)[4]);
    // The two triangles of the quad whose four corners start at First, as the last six indices.
    void WriteQuadIndices(uint32 First);
    void AddTriangle(FCanvasBatch& Batch, const FCanvasVertex& A, const FCanvasVertex& B, const FCanvasVertex& C);
    // That many more vertices and indices at the streams' ends, counted in the batch, for the caller to write in
    // full (each vertex sampling what the batch's draw set); the first new vertex's place. Pointers into the
    // streams hold until the next call.
    uint32 Extend(FCanvasBatch& Batch, uint32 NumNewVertices, uint32 NumNewIndices);
    // The texture to sample, or null (with a warning once) for a kind this canvas can't draw.
    static const UTexture* ResolveTexture(UTexture* Texture);
    static const UFont* ResolveFont(const UFont* Font);

    // The streams' storage, kept between frames and only grown: the first NumVertices and NumIndices are this
    // frame's.
    TArray<FCanvasVertex> Vertices;
    TArray<uint32> Indices;
    size_t NumVertices = 0;
    size_t NumIndices = 0;
    TArray<FCanvasBatch> Batches;
    TArray<FClipRect> ClipStack;
    FTextLineLayout LayoutScratch;
    // What LayoutScratch holds: a shadow and its text, one line drawn twice in a row, are laid out once. Forgotten
    // at each frame's start, before any font it names could go.
    const UFont* LayoutFont = nullptr;
    FString LayoutText;
    float LayoutScale = 0.0f;
    float PendingSampling = 0.0f;
    // The glyphs this canvas found in the glyph cache lately, by face, glyph and em size: a HUD frame draws the same
    // few digits by hundreds. Each names the cache's generation it was found in.
    struct FGlyphMemo
    {
        int64 FaceId = -1;
        int32 GlyphIndex = INDEX_NONE;
        float EmPixels = 0.0f;
        uint32 Generation = 0;
        const FCachedGlyph* Glyph = nullptr;
    };
    static constexpr int32 NumGlyphMemos = 256;
    TArray<FGlyphMemo> GlyphMemos;
    const FCachedGlyph* FindGlyph(const FFontFaceRuntime& Face, int32 GlyphIndex, float EmPixels);
    // The textures of the draw the last batch belongs to, by unit.
    struct FDrawTexture
    {
        ECanvasTextureKind Kind = ECanvasTextureKind::White;
        const UTexture* Texture = nullptr;
        int32 GlyphPage = INDEX_NONE;
    };
    FDrawTexture DrawTextures[MaxDrawTextures];
    int32 NumDrawTextures = 0;
    // The unit of that texture in the last batch's draw, taking a free unit for a new one; INDEX_NONE when all
    // are taken.
    int32 FindOrAddDrawTexture(ECanvasTextureKind Kind, const UTexture* Texture, int32 GlyphPage);
};
