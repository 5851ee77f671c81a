#pragma once

#include "Containers/Containers.h"
#include "Engine/Canvas.h"
#include "Text/String.h"

class FSlateWindowElementList;
struct FSlateDrawElement;

// The toolkit's one back end: a frame's draw list onto the frame's canvas. Elements are drawn layer by layer;
// within a layer (where widgets don't overlap) they are grouped by clip rectangle and by what they sample
// (white triangles, each texture, the glyph atlas) so the canvas batches them into few draws. Rounded boxes
// and polylines become triangle lists whose outer edges fade over a pixel (antialiased). Its buffers are kept
// between frames. Game thread only.
class FSlateCanvasRenderer
{
public:
    void DrawElements(const FSlateWindowElementList& ElementList, UCanvas& Canvas);

private:
    void SortElements(const FSlateWindowElementList& ElementList);
    void DrawBox(const FSlateDrawElement& Element, UCanvas& Canvas);
    void DrawRoundedBox(const FSlateDrawElement& Element, UCanvas& Canvas);
    void DrawText(const FSlateDrawElement& Element, const FSlateWindowElementList& ElementList, UCanvas& Canvas);
    void DrawLines(const FSlateDrawElement& Element, const FSlateWindowElementList& ElementList, UCanvas& Canvas);
    void SetClip(const FSlateWindowElementList& ElementList, int32 ClipIndex, UCanvas& Canvas);
    // A closed contour of the rounded box at an inset from its edge (negative: outside it).
    void MakeContour(const FSlateDrawElement& Element, double Inset, int32 Segments,
                     TArray<FVector2D>& OutPoints) const;
    // Triangles between two contours of the same length, their colours at each.
    void AddRing(const TArray<FVector2D>& Outer, const FLinearColor& OuterColor, const TArray<FVector2D>& Inner,
                 const FLinearColor& InnerColor);
    void AddFan(const TArray<FVector2D>& Contour, const FLinearColor& Color);

    TArray<int32> Order;
    TArray<FCanvasUVTri> Triangles;
    TArray<FVector2D> ContourA;
    TArray<FVector2D> ContourB;
    TArray<FVector2D> ContourC;
    TArray<FVector2D> ContourD;
    FString TextScratch;
    int32 CurrentClip = INDEX_NONE;
};
