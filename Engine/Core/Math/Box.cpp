/*
 * Grows, tests and transforms axis-aligned 3D boxes, with the per-axis rules left to BwAxisBox.
 * Both array constructors start empty and add one point at a time through operator+=. Methods that
 * test, move or combine boxes check IsValid first, because the corners of an empty box bound
 * nothing.
 */
#include "Math/Box.h"

#include "Math/AxisBox.h"
#include "Math/Transform.h"

FBox::FBox(const TArray<FVector>& Points) : FBox(Points.data(), static_cast<int32>(Points.size())) {}

FBox::FBox(const FVector* Points, const int32 Count)
{
    // A null pointer, or a count of zero or less, skips the loop and leaves the box empty.
    for (int32 Index = 0; Points != nullptr && Index < Count; ++Index)
    {
        *this += Points[Index];
    }
}

FBox& FBox::operator+=(const FBox& Other)
{
    if (Other.IsValid)
    {
        BwAxisBox::Include(Min, Max, IsValid, Other.Min, Other.Max);
    }
    return *this;
}

FBox FBox::ExpandBy(const FVector& V) const
{
    return IsValid ? FBox(Min - V, Max + V) : *this;
}

FBox FBox::ShiftBy(const FVector& Offset) const
{
    return IsValid ? FBox(Min + Offset, Max + Offset) : *this;
}

double FBox::GetVolume() const
{
    const FVector Size = GetSize();
    return Size.X * Size.Y * Size.Z;
}

void FBox::GetCenterAndExtents(FVector& OutCenter, FVector& OutExtents) const
{
    OutExtents = GetExtent();
    OutCenter = Min + OutExtents;
}

bool FBox::Intersect(const FBox& Other) const
{
    return IsValid && Other.IsValid && BwAxisBox::Meet<3>(Min, Max, Other.Min, Other.Max);
}

FBox FBox::Overlap(const FBox& Other) const
{
    if (!Intersect(Other))
    {
        return FBox();
    }
    return FBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
}

bool FBox::IsInside(const FVector& Point) const
{
    return IsValid && BwAxisBox::Holds<3>(Min, Max, Point, false);
}

bool FBox::IsInsideOrOn(const FVector& Point) const
{
    return IsValid && BwAxisBox::Holds<3>(Min, Max, Point, true);
}

FBox FBox::TransformBy(const FTransform& Transform) const
{
    if (!IsValid)
    {
        return FBox();
    }
    FBox Result;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // Bits 0, 1 and 2 of Corner pick the X, Y and Z side, so 5 gives Max.X, Min.Y, Max.Z. A
        // rotation can make any corner the outermost, so transforming Min and Max alone would not
        // be enough.
        const FVector Point((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
        Result += Transform.TransformPosition(Point);
    }
    return Result;
}

FString FBox::ToString() const
{
    return FString::Printf("IsValid=%s, Min=(%s), Max=(%s)", IsValid ? "true" : "false", *Min.ToString(),
                           *Max.ToString());
}
