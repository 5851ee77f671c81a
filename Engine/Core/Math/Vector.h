#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Math/Vector2D.h"
#include "Text/String.h"

// A point or direction in the world, in double precision. The axes are the engine's: X forward, Y right,
// Z up, in centimetres.
struct FVector
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    static const FVector ZeroVector;
    static const FVector OneVector;
    static const FVector UpVector;
    static const FVector DownVector;
    static const FVector ForwardVector;
    static const FVector BackwardVector;
    static const FVector RightVector;
    static const FVector LeftVector;
    static const FVector XAxisVector;
    static const FVector YAxisVector;
    static const FVector ZAxisVector;

    constexpr FVector() = default;
    constexpr FVector(const double InX, const double InY, const double InZ) : X(InX), Y(InY), Z(InZ) {}
    explicit constexpr FVector(const double InF) : X(InF), Y(InF), Z(InF) {}
    explicit constexpr FVector(const FVector2D& V, const double InZ = 0.0) : X(V.X), Y(V.Y), Z(InZ) {}

    constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
    constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
    constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
    constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
    constexpr FVector operator*(const double Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
    constexpr FVector operator/(const double Scale) const { return FVector(X / Scale, Y / Scale, Z / Scale); }
    constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
    friend constexpr FVector operator*(const double Scale, const FVector& V) { return V * Scale; }
    // Dot product.
    constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    // Cross product.
    constexpr FVector operator^(const FVector& V) const
    {
        return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
    }

    FVector& operator+=(const FVector& V) { return *this = *this + V; }
    FVector& operator-=(const FVector& V) { return *this = *this - V; }
    FVector& operator*=(const FVector& V) { return *this = *this * V; }
    FVector& operator/=(const FVector& V) { return *this = *this / V; }
    FVector& operator*=(const double Scale) { return *this = *this * Scale; }
    FVector& operator/=(const double Scale) { return *this = *this / Scale; }
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector& V) const { return !(*this == V); }

    // 0 is X, 1 is Y, anything else Z.
    double& operator[](const int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
    double operator[](const int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

    static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
    static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
    static double Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
    static double Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
    static constexpr double DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
    // Distances in the horizontal plane, ignoring Z.
    static double Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }
    static constexpr double DistSquared2D(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }

    double Size() const { return std::sqrt(SizeSquared()); }
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
    double Length() const { return Size(); }
    constexpr double SquaredLength() const { return SizeSquared(); }
    double Size2D() const { return std::sqrt(SizeSquared2D()); }
    constexpr double SizeSquared2D() const { return X * X + Y * Y; }

    constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }
    // Every component within the tolerance of 0.
    bool IsNearlyZero(double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;
    bool Equals(const FVector& V, double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;
    // Squared size within 0.01 of 1.
    bool IsNormalized() const { return std::fabs(1.0 - SizeSquared()) < 0.01; }
    bool ContainsNaN() const { return !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z); }

    // The unit vector in this direction: this vector itself when its squared size is exactly 1, zero when the
    // squared size is below the tolerance.
    FVector GetSafeNormal(double Tolerance = UE_DOUBLE_SMALL_NUMBER) const;
    // The unit vector of the horizontal part (Z dropped), by the same rules.
    FVector GetSafeNormal2D(double Tolerance = UE_DOUBLE_SMALL_NUMBER) const;
    // Makes this a unit vector and returns true when the squared size is above the tolerance; otherwise
    // leaves it unchanged and returns false.
    bool Normalize(double Tolerance = UE_DOUBLE_SMALL_NUMBER);

    FVector GetAbs() const { return FVector(std::fabs(X), std::fabs(Y), std::fabs(Z)); }
    constexpr double GetMax() const { return FMath::Max3(X, Y, Z); }
    constexpr double GetMin() const { return FMath::Min3(X, Y, Z); }
    double GetAbsMax() const { return FMath::Max3(std::fabs(X), std::fabs(Y), std::fabs(Z)); }
    double GetAbsMin() const { return FMath::Min3(std::fabs(X), std::fabs(Y), std::fabs(Z)); }
    constexpr FVector ComponentMin(const FVector& V) const
    {
        return FVector(FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z));
    }
    constexpr FVector ComponentMax(const FVector& V) const
    {
        return FVector(FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z));
    }

    // The rotator that points along this vector: yaw atan2(Y, X), pitch from the horizontal, roll 0.
    FRotator Rotation() const;
    FRotator ToOrientationRotator() const;

    // "X=%3.3f Y=%3.3f Z=%3.3f"
    FString ToString() const;
};

inline constexpr FVector FVector::ZeroVector(0.0, 0.0, 0.0);
inline constexpr FVector FVector::OneVector(1.0, 1.0, 1.0);
inline constexpr FVector FVector::UpVector(0.0, 0.0, 1.0);
inline constexpr FVector FVector::DownVector(0.0, 0.0, -1.0);
inline constexpr FVector FVector::ForwardVector(1.0, 0.0, 0.0);
inline constexpr FVector FVector::BackwardVector(-1.0, 0.0, 0.0);
inline constexpr FVector FVector::RightVector(0.0, 1.0, 0.0);
inline constexpr FVector FVector::LeftVector(0.0, -1.0, 0.0);
inline constexpr FVector FVector::XAxisVector(1.0, 0.0, 0.0);
inline constexpr FVector FVector::YAxisVector(0.0, 1.0, 0.0);
inline constexpr FVector FVector::ZAxisVector(0.0, 0.0, 1.0);
