/*
 * Compares FVector values, brings them to unit length and turns them into a rotator or text. The
 * tolerance of the two comparisons applies to each axis on its own; that of the normalising
 * methods applies to the squared size, so it is tested before any root or division.
 */
#include "Math/Vector.h"

#include "Math/Rotator.h"

bool FVector::IsNearlyZero(const double Tolerance) const
{
    return std::fabs(X) <= Tolerance && std::fabs(Y) <= Tolerance && std::fabs(Z) <= Tolerance;
}

bool FVector::Equals(const FVector& V, const double Tolerance) const
{
    return std::fabs(X - V.X) <= Tolerance && std::fabs(Y - V.Y) <= Tolerance && std::fabs(Z - V.Z) <= Tolerance;
}

FVector FVector::GetSafeNormal(const double Tolerance) const
{
    const double SquareSum = SizeSquared();
    // A unit vector is handed back untouched, so normalising twice changes nothing.
    if (SquareSum == 1.0)
    {
        return *this;
    }
    if (SquareSum < Tolerance)
    {
        return ZeroVector;
    }
    // (3, 0, 4) has a squared size of 25, so Scale is 0.2 and the result is (0.6, 0, 0.8).
    const double Scale = 1.0 / std::sqrt(SquareSum);
    return FVector(X * Scale, Y * Scale, Z * Scale);
}

FVector FVector::GetSafeNormal2D(const double Tolerance) const
{
    const double SquareSum = SizeSquared2D();
    if (SquareSum == 1.0)
    {
        return FVector(X, Y, 0.0);
    }
    if (SquareSum < Tolerance)
    {
        return ZeroVector;
    }
    const double Scale = 1.0 / std::sqrt(SquareSum);
    return FVector(X * Scale, Y * Scale, 0.0);
}

bool FVector::Normalize(const double Tolerance)
{
    const double SquareSum = SizeSquared();
    if (SquareSum > Tolerance)
    {
        *this *= 1.0 / std::sqrt(SquareSum);
        return true;
    }
    return false;
}

FRotator FVector::Rotation() const
{
    // The horizontal length is never negative, which keeps pitch within -90 to 90. A vertical
    // vector needs no special case: (0, 0, 1) gives pitch 90 and yaw 0.
    return FRotator(FMath::RadiansToDegrees(std::atan2(Z, std::sqrt(X * X + Y * Y))),
                    FMath::RadiansToDegrees(std::atan2(Y, X)), 0.0);
}

FRotator FVector::ToOrientationRotator() const
{
    return Rotation();
}

FString FVector::ToString() const
{
    return FString::Printf("X=%3.3f Y=%3.3f Z=%3.3f", X, Y, Z);
}
