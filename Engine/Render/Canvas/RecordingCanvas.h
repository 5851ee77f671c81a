#pragma once

#include "Containers/Containers.h"
#include "Engine/Canvas.h"
#include "Text/String.h"

#include <span>

#include "RecordingCanvas.generated.h"

// What one canvas call drew.
enum class ECanvasDrawKind : uint8
{
    Box,
    Line,
    Tile,
    Triangles,
    Polygon,
    Text,
    PushClip,
    PopClip,
};

// One canvas call as the recording canvas keeps it. Position and Size are the call's rectangle (a line's two ends,
// a polygon's centre and radii, a text's top-left corner and measured width and height, a clip's rectangle).
struct FCanvasDrawItem
{
    ECanvasDrawKind Kind = ECanvasDrawKind::Box;
    FVector2D Position = FVector2D::ZeroVector;
    FVector2D Size = FVector2D::ZeroVector;
    // A tile's texture part: its first corner and its size (a negative size mirrors).
    FVector2D UV = FVector2D::ZeroVector;
    FVector2D UVSize = FVector2D::ZeroVector;
    FLinearColor Color = FLinearColor::White;
    const UTexture* Texture = nullptr;
    EBlendMode BlendMode = BLEND_Translucent;
    // A line's thickness, a tile's rotation in degrees, a text's scale.
    float Value = 0.0f;
    // A polygon's sides, or the first and count of a triangle list's entries in GetTriangles.
    int32 First = 0;
    int32 Count = 0;
    const UFont* Font = nullptr;
    FString Text;

    bool operator==(const FCanvasDrawItem& Other) const;
    // One line: the kind, the rectangle, the colour and what else the kind has, numbers to two decimals.
    FString Describe() const;
};

// A canvas that keeps every call instead of drawing it, with the real fonts' metrics (text measures as the
// renderer's canvas measures it), so code that draws on a canvas runs without a window or GL and what it drew
// can be read and compared. Items are kept between frames and reused, so a frame that draws what the last one
// drew allocates nothing. Game thread only.
UCLASS(Transient)
class URecordingCanvas : public UCanvas
{
    GENERATED_BODY()
public:
    // Forgets the calls for a frame of that size and view.
    void BeginFrame(int32 Width, int32 Height, const FSceneView& View);
    // The calls of this frame, in order.
    std::span<const FCanvasDrawItem> GetItems() const { return {Items.data(), static_cast<size_t>(Count)}; }
    // The triangles of the triangle lists, which their items index.
    const TArray<FCanvasUVTri>& GetTriangles() const { return Triangles; }
    // The items that drew text, in order.
    void GetTexts(TArray<FString>& OutTexts) const;
    // Every item's description, a line each.
    FString Describe() const;
    // The two frames drew the same (triangles included).
    bool SameAs(const URecordingCanvas& Other) const;

    void K2_DrawBox(FVector2D ScreenPosition, FVector2D ScreenSize, FLinearColor RenderColor) override;
    void K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness,
                     FLinearColor RenderColor) override;
    void K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize,
                        FVector2D CoordinatePosition, FVector2D CoordinateSize = FVector2D(1.0, 1.0),
                        FLinearColor RenderColor = FLinearColor::White, EBlendMode BlendMode = BLEND_Translucent,
                        float Rotation = 0.0f, FVector2D PivotPoint = FVector2D(0.5, 0.5)) override;
    void K2_DrawTriangle(UTexture* RenderTexture, const TArray<FCanvasUVTri>& InTriangles,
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

private:
    // The next item, reused from an earlier frame when there is one.
    FCanvasDrawItem& AddItem(ECanvasDrawKind Kind);

    TArray<FCanvasDrawItem> Items;
    int32 Count = 0;
    TArray<FCanvasUVTri> Triangles;
};
