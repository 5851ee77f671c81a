#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector2D.h"
#include "Text/String.h"

// An axis-aligned rectangle in double precision (screen rectangles, ground areas). As with FBox, a rectangle
// that is not valid is empty.
struct FBox2D
{
    FVector2D Min;
    FVector2D Max;
    bool bIsValid = false;

    constexpr FBox2D() = default;
    constexpr FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}
    // The smallest rectangle holding every point; not valid when there are none.
    explicit FBox2D(const TArray<FVector2D>& Points);

    constexpr bool operator==(const FBox2D& Other) const
    {
        return Min == Other.Min && Max == Other.Max && bIsValid == Other.bIsValid;
    }
    constexpr bool operator!=(const FBox2D& Other) const { return !(*this == Other); }
    // Grows to hold the point or rectangle.
    FBox2D& operator+=(const FVector2D& Point);
    FBox2D& operator+=(const FBox2D& Other);
    FBox2D operator+(const FVector2D& Point) const { return FBox2D(*this) += Point; }
    FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }

    // Grown by W on every side (shrunk for a negative W); an empty rectangle stays empty.
    FBox2D ExpandBy(double W) const;
    FBox2D ShiftBy(const FVector2D& Offset) const;

    FVector2D GetCenter() const { return (Min + Max) * 0.5; }
    // Half the size on each axis.
    FVector2D GetExtent() const { return (Max - Min) * 0.5; }
    FVector2D GetSize() const { return Max - Min; }
    double GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }

    // The rectangles meet; touching edges count.
    bool Intersect(const FBox2D& Other) const;
    // The common part; an empty rectangle when they do not meet.
    FBox2D Overlap(const FBox2D& Other) const;
    // Strictly inside on both axes.
    bool IsInside(const FVector2D& Point) const;
    // Inside or on an edge.
    bool IsInsideOrOn(const FVector2D& Point) const;
    // Both corners of the other rectangle strictly inside.
    bool IsInside(const FBox2D& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }

    // "bIsValid=%s, Min=(%s), Max=(%s)" with "true" or "false" and the corners' vector texts.
    FString ToString() const;
};
