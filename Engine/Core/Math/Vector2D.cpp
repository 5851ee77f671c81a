/*
 * Builds FVector2D from other types, compares it axis by axis, normalises it and formats it.
 */
#include "Math/Vector2D.h"

#include "Math/IntPoint.h"
#include "Math/Vector.h"

FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y) {}

FVector2D::FVector2D(const FIntPoint& Point) : X(Point.X), Y(Point.Y) {}

bool FVector2D::IsNearlyZero(const double Tolerance) const
{
    return std::fabs(X) <= Tolerance && std::fabs(Y) <= Tolerance;
}

bool FVector2D::Equals(const FVector2D& V, const double Tolerance) const
{
    return std::fabs(X - V.X) <= Tolerance && std::fabs(Y - V.Y) <= Tolerance;
}

FVector2D FVector2D::GetSafeNormal(const double Tolerance) const
{
    const double SquareSum = SizeSquared();
    if (SquareSum > Tolerance)
    {
        const double Scale = 1.0 / std::sqrt(SquareSum);
        return FVector2D(X * Scale, Y * Scale);
    }
    return ZeroVector;
}

// A vector too short to normalise is overwritten with zero, unlike in FVector::Normalize, which
// keeps the old value. The zero is also how failure is recognised afterwards.
bool FVector2D::Normalize(const double Tolerance)
{
    *this = GetSafeNormal(Tolerance);
    return !IsZero();
}

FString FVector2D::ToString() const
{
    return FString::Printf("X=%3.3f Y=%3.3f", X, Y);
}
