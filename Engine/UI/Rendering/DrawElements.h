#pragma once

#include "Containers/Containers.h"
#include "Layout/Geometry.h"
#include "Math/LinearColor.h"
#include "Math/Vector4.h"
#include "Styling/SlateBrush.h"
#include "Text/String.h"
#include "Types/SlateEnums.h"
#include "Types/SlateRect.h"

#include <string_view>

class FSlateWindowElementList;
class UFont;
class UObject;
struct FSlateFontInfo;

enum class ESlateDrawElementType : uint8
{
    // A brush over a box: an image (or white), nine parts, or a rounded box with its outline.
    Box = 0,
    // One line of text, its top-left corner at the position.
    Text = 1,
    // A polyline through points, of a thickness.
    Lines = 2,
};

// One thing the interface draws, in absolute pixels, on a layer (higher layers draw later), inside a clip
// rectangle. The colours are final: every tint and the opacity down the tree are in them.
struct FSlateDrawElement
{
    // A brush over the geometry, tinted (the brush's own tint times the given one). Brushes that draw nothing
    // add nothing.
    static void MakeBox(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& PaintGeometry,
                        const FSlateBrush* Brush, ESlateDrawEffect DrawEffect = ESlateDrawEffect::None,
                        const FLinearColor& Tint = FLinearColor::White);
    // A line of text in the font at the geometry's scale.
    static void MakeText(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& PaintGeometry,
                         std::string_view Text, const FSlateFontInfo& FontInfo,
                         ESlateDrawEffect DrawEffect = ESlateDrawEffect::None,
                         const FLinearColor& Tint = FLinearColor::White);
    // A polyline through points in the geometry's layout units (from its top-left corner); the thickness is in
    // layout units too. Antialiased lines fade over a pixel at each edge.
    static void MakeLines(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& PaintGeometry,
                          const TArray<FVector2D>& Points, ESlateDrawEffect DrawEffect = ESlateDrawEffect::None,
                          const FLinearColor& Tint = FLinearColor::White, bool bAntialias = true,
                          float Thickness = 1.0f);

    // One line saying what the element draws, for tests and logs.
    FString Describe(const FSlateWindowElementList& ElementList) const;

    ESlateDrawElementType Type = ESlateDrawElementType::Box;
    int32 Layer = 0;
    // Into the list's clip rectangles; INDEX_NONE when nothing clips it.
    int32 ClipIndex = INDEX_NONE;
    FVector2D Position = FVector2D::ZeroVector;
    FVector2D Size = FVector2D::ZeroVector;
    float Scale = 1.0f;
    // The fill, the text's colour or the line's colour.
    FLinearColor Color = FLinearColor::White;

    // Boxes: how, with what image, its nine-part margin, corner radii and outline (in pixels).
    ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
    UObject* Resource = nullptr;
    FMargin Margin;
    FVector4 CornerRadii = FVector4(0.0, 0.0, 0.0, 0.0);
    FLinearColor OutlineColor = FLinearColor::Transparent;
    float OutlineWidth = 0.0f;

    // Text: the font as resolved, the em in pixels, the bytes in the list's text.
    const UFont* Font = nullptr;
    float EmPixels = 0.0f;
    int32 TextStart = 0;
    int32 TextLength = 0;

    // Lines: the points (absolute) in the list's points, the thickness in pixels.
    int32 PointStart = 0;
    int32 PointCount = 0;
    float Thickness = 1.0f;
    bool bAntialias = true;
};

// The draw elements of one frame of the interface, in the order painted, with the text, points and clip
// rectangles they refer to. Reset keeps every buffer's room, so a frame like the last allocates nothing.
class FSlateWindowElementList
{
public:
    void Reset();

    int32 Num() const { return static_cast<int32>(Elements.size()); }
    const FSlateDrawElement& operator[](const int32 Index) const { return Elements[static_cast<size_t>(Index)]; }
    const TArray<FSlateDrawElement>& GetElements() const { return Elements; }
    std::string_view GetText(const FSlateDrawElement& Element) const;
    const FVector2D* GetPoints(const FSlateDrawElement& Element) const;

    // Drawing until the matching pop shows only inside the rectangle (and those pushed before it).
    void PushClip(const FSlateRect& AbsoluteRect);
    void PopClip();
    // The rectangle elements are clipped by now; INDEX_NONE when none.
    int32 GetClipIndex() const { return ClipStack.empty() ? INDEX_NONE : ClipStack.back(); }
    const FSlateRect& GetClipRect(const int32 ClipIndex) const { return ClipRects[static_cast<size_t>(ClipIndex)]; }
    int32 NumClipRects() const { return static_cast<int32>(ClipRects.size()); }

    // The opacity of the widget painting now: outlines, which no element tint reaches, take it.
    float GetInheritedOpacity() const { return InheritedOpacity; }
    void SetInheritedOpacity(const float Opacity) { InheritedOpacity = Opacity; }

    // Every element, one line each.
    FString Describe() const;

    FSlateDrawElement& AddElement(ESlateDrawElementType Type, int32 Layer, const FPaintGeometry& PaintGeometry);
    int32 AddText(std::string_view Text);
    int32 AddPoint(const FVector2D& Point);

private:
    TArray<FSlateDrawElement> Elements;
    std::string TextBytes;
    TArray<FVector2D> Points;
    TArray<FSlateRect> ClipRects;
    TArray<int32> ClipStack;
    float InheritedOpacity = 1.0f;
};
