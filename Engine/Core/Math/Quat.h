#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"
#include "Text/String.h"

// A rotation as a unit quaternion in double precision. In a product A * B the right-hand factor acts first:
// (A * B).RotateVector(V) == A.RotateVector(B.RotateVector(V)).
struct FQuat
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 1.0;

    static const FQuat Identity;

    constexpr FQuat() = default;
    constexpr FQuat(const double InX, const double InY, const double InZ, const double InW)
        : X(InX), Y(InY), Z(InZ), W(InW)
    {
    }
    explicit FQuat(const FRotator& Rotator);
    // A turn of AngleRadians about the axis, which must be a unit vector. The turn follows the right-hand
    // rule on the coordinates: a positive turn about +Z takes +X toward +Y.
    FQuat(const FVector& Axis, double AngleRadians);

    constexpr FQuat operator*(const FQuat& Q) const
    {
        return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                     W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
    }
    FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
    FVector operator*(const FVector& V) const { return RotateVector(V); }
    // Exact comparison of the four components (a quaternion and its negation are the same rotation but
    // compare unequal here; Equals treats them as one).
    constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }

    bool Equals(const FQuat& Q, double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;
    bool IsIdentity(double Tolerance = UE_DOUBLE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }
    bool ContainsNaN() const;

    double Size() const { return std::sqrt(SizeSquared()); }
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    bool IsNormalized() const { return std::fabs(1.0 - SizeSquared()) < UE_THRESH_QUAT_NORMALIZED; }
    // Scales to unit size; a quaternion whose squared size is below the tolerance becomes the identity.
    void Normalize(double Tolerance = UE_DOUBLE_SMALL_NUMBER);
    FQuat GetNormalized(double Tolerance = UE_DOUBLE_SMALL_NUMBER) const;
    // The inverse of a unit quaternion (its conjugate).
    constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }
    // The angle turned, in radians, in [0, 2 pi].
    double GetAngle() const { return 2.0 * FMath::Acos(W); }

    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FVector GetAxisX() const { return RotateVector(FVector::XAxisVector); }
    FVector GetAxisY() const { return RotateVector(FVector::YAxisVector); }
    FVector GetAxisZ() const { return RotateVector(FVector::ZAxisVector); }
    FVector GetForwardVector() const { return GetAxisX(); }
    FVector GetRightVector() const { return GetAxisY(); }
    FVector GetUpVector() const { return GetAxisZ(); }

    // The same rotation as angles; at straight up or down (pitch +-90) yaw takes the turn and roll follows.
    FRotator Rotator() const;
    // Rotator().Yaw alone, for a caller that keeps only the heading (the same in every case Rotator has).
    double GetRotatorYaw() const;

    // The shortest rotation that turns the unit vector A onto the unit vector B.
    static FQuat FindBetweenNormals(const FVector& A, const FVector& B);
    // The same for vectors of any length.
    static FQuat FindBetweenVectors(const FVector& A, const FVector& B);
    static FQuat FindBetween(const FVector& A, const FVector& B) { return FindBetweenVectors(A, B); }

    // "X=%.9f Y=%.9f Z=%.9f W=%.9f"
    FString ToString() const;
};

inline constexpr FQuat FQuat::Identity(0.0, 0.0, 0.0, 1.0);
