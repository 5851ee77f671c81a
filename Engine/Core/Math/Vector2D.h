#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Text/String.h"

// A point or direction in the plane (screen pixels, ground X and Y), in double precision.
struct FVector2D
{
    double X = 0.0;
    double Y = 0.0;

    static const FVector2D ZeroVector;
    static const FVector2D UnitVector;

    constexpr FVector2D() = default;
    constexpr FVector2D(const double InX, const double InY) : X(InX), Y(InY) {}
    explicit constexpr FVector2D(const double InF) : X(InF), Y(InF) {}
    // The X and Y of a 3D vector.
    explicit FVector2D(const FVector& V);
    explicit FVector2D(const FIntPoint& Point);

    constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
    constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
    constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
    constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
    constexpr FVector2D operator*(const double Scale) const { return FVector2D(X * Scale, Y * Scale); }
    constexpr FVector2D operator/(const double Scale) const { return FVector2D(X / Scale, Y / Scale); }
    constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
    friend constexpr FVector2D operator*(const double Scale, const FVector2D& V) { return V * Scale; }
    // Dot product.
    constexpr double operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
    // The Z of the 3D cross product: positive when V lies counter-clockwise of this one (Y up).
    constexpr double operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

    FVector2D& operator+=(const FVector2D& V) { return *this = *this + V; }
    FVector2D& operator-=(const FVector2D& V) { return *this = *this - V; }
    FVector2D& operator*=(const FVector2D& V) { return *this = *this * V; }
    FVector2D& operator/=(const FVector2D& V) { return *this = *this / V; }
    FVector2D& operator*=(const double Scale) { return *this = *this * Scale; }
    FVector2D& operator/=(const double Scale) { return *this = *this / Scale; }
    constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
    constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }

    // 0 is X, anything else Y.
    double& operator[](const int32 Index) { return Index == 0 ? X : Y; }
    double operator[](const int32 Index) const { return Index == 0 ? X : Y; }

    static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
    static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
    static double Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
    static constexpr double DistSquared(const FVector2D& A, const FVector2D& B) { return (B - A).SizeSquared(); }

    double Size() const { return std::sqrt(X * X + Y * Y); }
    constexpr double SizeSquared() const { return X * X + Y * Y; }
    double Length() const { return Size(); }
    constexpr double SquaredLength() const { return SizeSquared(); }

    constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
    // Every component within the tolerance of 0.
    bool IsNearlyZero(double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;
    bool Equals(const FVector2D& V, double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;
    bool ContainsNaN() const { return !std::isfinite(X) || !std::isfinite(Y); }

    // The unit vector in this direction, or zero when the squared size is not above the tolerance.
    FVector2D GetSafeNormal(double Tolerance = UE_DOUBLE_SMALL_NUMBER) const;
    // Makes this a unit vector and returns true; leaves it as zero and returns false when it is too short.
    bool Normalize(double Tolerance = UE_DOUBLE_SMALL_NUMBER);

    FVector2D GetAbs() const { return FVector2D(std::fabs(X), std::fabs(Y)); }
    constexpr double GetMax() const { return FMath::Max(X, Y); }
    constexpr double GetMin() const { return FMath::Min(X, Y); }
    constexpr FVector2D ComponentMin(const FVector2D& V) const
    {
        return FVector2D(FMath::Min(X, V.X), FMath::Min(Y, V.Y));
    }
    constexpr FVector2D ComponentMax(const FVector2D& V) const
    {
        return FVector2D(FMath::Max(X, V.X), FMath::Max(Y, V.Y));
    }

    // "X=%3.3f Y=%3.3f"
    FString ToString() const;
};

inline constexpr FVector2D FVector2D::ZeroVector(0.0, 0.0);
inline constexpr FVector2D FVector2D::UnitVector(1.0, 1.0);
