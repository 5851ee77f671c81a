#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/AxisBox.h"
#include "Math/Vector.h"
#include "Text/String.h"

// An axis-aligned box in double precision. A box that is not valid is empty: it holds no point, meets no
// other box, and takes the first point or valid box added to it as its whole extent.
struct FBox
{
    FVector Min;
    FVector Max;
    bool IsValid = false;

    constexpr FBox() = default;
    constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(true) {}
    // The smallest box holding every point; not valid when there are none.
    explicit FBox(const TArray<FVector>& Points);
    FBox(const FVector* Points, int32 Count);
    static FBox BuildAABB(const FVector& Origin, const FVector& Extent)
    {
        return FBox(Origin - Extent, Origin + Extent);
    }

    constexpr bool operator==(const FBox& Other) const
    {
        return Min == Other.Min && Max == Other.Max && IsValid == Other.IsValid;
    }
    constexpr bool operator!=(const FBox& Other) const { return !(*this == Other); }
    // Grows to hold the point or box.
    // In the header: a mesh's bounds and collision tree add every vertex, millions at a map's load.
    FBox& operator+=(const FVector& Point)
    {
        BwAxisBox::Include(Min, Max, IsValid, Point, Point);
        return *this;
    }
    FBox& operator+=(const FBox& Other);
    FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
    FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }

    // Grown by W on every side (shrunk for a negative W); an empty box stays empty.
    FBox ExpandBy(double W) const { return ExpandBy(FVector(W)); }
    FBox ExpandBy(const FVector& V) const;
    FBox ShiftBy(const FVector& Offset) const;

    FVector GetCenter() const { return (Min + Max) * 0.5; }
    // Half the size on each axis.
    FVector GetExtent() const { return (Max - Min) * 0.5; }
    FVector GetSize() const { return Max - Min; }
    double GetVolume() const;
    void GetCenterAndExtents(FVector& OutCenter, FVector& OutExtents) const;

    // The boxes meet; touching faces count.
    bool Intersect(const FBox& Other) const;
    // The common part of the two boxes; an empty box when they do not meet.
    FBox Overlap(const FBox& Other) const;
    // Strictly inside on every axis.
    bool IsInside(const FVector& Point) const;
    // Inside or on a face.
    bool IsInsideOrOn(const FVector& Point) const;
    // Both corners of the other box strictly inside.
    bool IsInside(const FBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }

    // The box around this box's eight corners after the transform.
    FBox TransformBy(const FTransform& Transform) const;

    // "IsValid=%s, Min=(%s), Max=(%s)" with "true" or "false" and the corners' vector texts.
    FString ToString() const;
};
