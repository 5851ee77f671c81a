#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"
#include "Text/String.h"

// A rotation as three angles in degrees, in double precision, with the engine's meaning: Yaw turns about Z
// (positive from +X toward +Y), Pitch about Y (positive noses up), Roll about X (positive takes +Y toward -Z).
// Applied to a vector, roll acts first, then pitch, then yaw.
struct FRotator
{
    double Pitch = 0.0;
    double Yaw = 0.0;
    double Roll = 0.0;

    static const FRotator ZeroRotator;

    constexpr FRotator() = default;
    constexpr FRotator(const double InPitch, const double InYaw, const double InRoll)
        : Pitch(InPitch), Yaw(InYaw), Roll(InRoll)
    {
    }
    explicit constexpr FRotator(const double InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
    explicit FRotator(const FQuat& Quat);

    constexpr FRotator operator+(const FRotator& R) const
    {
        return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll);
    }
    constexpr FRotator operator-(const FRotator& R) const
    {
        return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll);
    }
    constexpr FRotator operator*(const double Scale) const
    {
        return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale);
    }
    friend constexpr FRotator operator*(const double Scale, const FRotator& R) { return R * Scale; }
    FRotator& operator+=(const FRotator& R) { return *this = *this + R; }
    FRotator& operator-=(const FRotator& R) { return *this = *this - R; }
    FRotator& operator*=(const double Scale) { return *this = *this * Scale; }
    // Exact comparison of the three angles as stored (360 and 0 differ; Equals does not).
    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

    // Every angle is a whole number of turns.
    bool IsZero() const;
    // Every angle within the tolerance of a whole number of turns.
    bool IsNearlyZero(double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;
    // The same rotation angle by angle, within the tolerance, whatever the turns.
    bool Equals(const FRotator& R, double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;
    bool ContainsNaN() const { return !std::isfinite(Pitch) || !std::isfinite(Yaw) || !std::isfinite(Roll); }

    // An angle brought into [0, 360).
    static double ClampAxis(double Angle);
    // An angle brought into (-180, 180].
    static double NormalizeAxis(double Angle);
    // Every angle in (-180, 180].
    FRotator GetNormalized() const;
    void Normalize() { *this = GetNormalized(); }
    // Every angle in [0, 360).
    FRotator Clamp() const;
    // The rotation that undoes this one.
    FRotator GetInverse() const;

    // The unit vector this rotation turns +X onto (roll plays no part).
    FVector Vector() const;
    FQuat Quaternion() const;
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;

    // "P=%f Y=%f R=%f"
    FString ToString() const;
};

inline constexpr FRotator FRotator::ZeroRotator(0.0, 0.0, 0.0);
