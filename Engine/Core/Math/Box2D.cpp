/*
 * Applies the shared BwAxisBox rules to rectangles on two axes. Rectangles grow from empty through
 * operator+=, which the array constructor calls for each point. Tests and moves check bIsValid
 * first, so an empty rectangle meets nothing, holds no point and stays empty when expanded or
 * shifted.
 */
#include "Math/Box2D.h"

#include "Math/AxisBox.h"

FBox2D::FBox2D(const TArray<FVector2D>& Points)
{
    for (const FVector2D& Point : Points)
    {
        *this += Point;
    }
}

FBox2D& FBox2D::operator+=(const FVector2D& Point)
{
    BwAxisBox::Include(Min, Max, bIsValid, Point, Point);
    return *this;
}

FBox2D& FBox2D::operator+=(const FBox2D& Other)
{
    if (Other.bIsValid)
    {
        BwAxisBox::Include(Min, Max, bIsValid, Other.Min, Other.Max);
    }
    return *this;
}

FBox2D FBox2D::ExpandBy(const double W) const
{
    return bIsValid ? FBox2D(Min - FVector2D(W), Max + FVector2D(W)) : *this;
}

FBox2D FBox2D::ShiftBy(const FVector2D& Offset) const
{
    return bIsValid ? FBox2D(Min + Offset, Max + Offset) : *this;
}

bool FBox2D::Intersect(const FBox2D& Other) const
{
    return bIsValid && Other.bIsValid && BwAxisBox::Meet<2>(Min, Max, Other.Min, Other.Max);
}

FBox2D FBox2D::Overlap(const FBox2D& Other) const
{
    if (!Intersect(Other))
    {
        return FBox2D();
    }
    // X ranges 0 to 4 and 3 to 9 give 3 to 4. Rectangles that only touch give a valid result with
    // zero width or height.
    return FBox2D(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
}

bool FBox2D::IsInside(const FVector2D& Point) const
{
    return bIsValid && BwAxisBox::Holds<2>(Min, Max, Point, false);
}

bool FBox2D::IsInsideOrOn(const FVector2D& Point) const
{
    return bIsValid && BwAxisBox::Holds<2>(Min, Max, Point, true);
}

FString FBox2D::ToString() const
{
    return FString::Printf("bIsValid=%s, Min=(%s), Max=(%s)", bIsValid ? "true" : "false", *Min.ToString(),
                           *Max.ToString());
}
