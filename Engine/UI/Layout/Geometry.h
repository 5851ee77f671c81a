#pragma once

#include "Math/Vector2D.h"
#include "Types/SlateRect.h"

// Where a widget is drawn: in absolute (viewport) pixels, at its position and scale.
struct FPaintGeometry
{
    FVector2D DrawPosition = FVector2D::ZeroVector;
    FVector2D DrawSize = FVector2D::ZeroVector;
    float DrawScale = 1.0f;
};

// The space a widget is given: a size in its own layout units, and where that space lies in the viewport (its
// top-left corner in pixels and the pixels of one layout unit). Children get geometry made from their parent's,
// so a scale (the interface scale, a scale box) carries down the tree.
struct FGeometry
{
    FGeometry() = default;
    FGeometry(const FVector2D& InLocalSize, const FVector2D& InAbsolutePosition, const float InScale)
        : LocalSize(InLocalSize), AbsolutePosition(InAbsolutePosition), Scale(InScale)
    {
    }
    // The whole viewport at that scale: LocalSize is the viewport's pixels divided by it.
    static FGeometry MakeRoot(const FVector2D& PixelSize, float InScale);

    // A child's space: at an offset in this widget's units, its size in its own units, its scale on top of this.
    FGeometry MakeChild(const FVector2D& ChildOffset, const FVector2D& ChildSize, float ChildScale = 1.0f) const;

    const FVector2D& GetLocalSize() const { return LocalSize; }
    const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
    FVector2D GetAbsoluteSize() const { return LocalSize * Scale; }
    FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return AbsolutePosition + LocalPoint * Scale; }
    FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const
    {
        return (AbsolutePoint - AbsolutePosition) / Scale;
    }
    bool IsUnderLocation(const FVector2D& AbsolutePoint) const
    {
        return GetLayoutBoundingRect().ContainsPoint(AbsolutePoint);
    }
    FSlateRect GetLayoutBoundingRect() const
    {
        return FSlateRect::FromPointAndExtent(AbsolutePosition, GetAbsoluteSize());
    }

    FPaintGeometry ToPaintGeometry() const { return ToPaintGeometry(FVector2D::ZeroVector, LocalSize); }
    // A part of this widget's space, in its units.
    FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& InLocalSize) const;
    // This widget's space grown by that many units on every side.
    FPaintGeometry ToInflatedPaintGeometry(const FVector2D& InflateAmount) const;

    FVector2D LocalSize = FVector2D::ZeroVector;
    FVector2D AbsolutePosition = FVector2D::ZeroVector;
    float Scale = 1.0f;
};
