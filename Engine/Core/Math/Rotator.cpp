#include "Math/Rotator.h"

#include "Math/Quat.h"

namespace BwRotatorPrivate
{
// Where the rotation takes the three unit axes: the rows of its rotation matrix.
struct FRotatorAxes
{
    FVector X;
    FVector Y;
    FVector Z;
};

FRotatorAxes MakeAxes(const FRotator& R)
{
    double SP = 0.0, CP = 0.0, SY = 0.0, CY = 0.0, SR = 0.0, CR = 0.0;
    FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(R.Pitch));
    FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(R.Yaw));
    FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(R.Roll));
    return FRotatorAxes{FVector(CP * CY, CP * SY, SP),
                        FVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP),
                        FVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP)};
}
} // namespace BwRotatorPrivate

FRotator::FRotator(const FQuat& Quat) : FRotator(Quat.Rotator()) {}

bool FRotator::IsZero() const
{
    return ClampAxis(Pitch) == 0.0 && ClampAxis(Yaw) == 0.0 && ClampAxis(Roll) == 0.0;
}

bool FRotator::IsNearlyZero(const double Tolerance) const
{
    return std::fabs(NormalizeAxis(Pitch)) <= Tolerance && std::fabs(NormalizeAxis(Yaw)) <= Tolerance &&
           std::fabs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::Equals(const FRotator& R, const double Tolerance) const
{
    return (*this - R).IsNearlyZero(Tolerance);
}

double FRotator::ClampAxis(const double Angle)
{
    double Clamped = FMath::Fmod(Angle, 360.0);
    if (Clamped < 0.0)
    {
        Clamped += 360.0;
    }
    // A tiny negative remainder rounds up to a full turn, which is 0.
    return Clamped >= 360.0 ? 0.0 : Clamped;
}

double FRotator::NormalizeAxis(const double Angle)
{
    // Each step is exact (a remainder, then one turn added or taken off a value within a turn), so an angle
    // already in range comes back unchanged and normalising twice changes nothing.
    double Normalized = FMath::Fmod(Angle, 360.0);
    if (Normalized > 180.0)
    {
        Normalized -= 360.0;
    }
    else if (Normalized <= -180.0)
    {
        Normalized += 360.0;
    }
    return Normalized;
}

FRotator FRotator::GetNormalized() const
{
    return FRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll));
}

FRotator FRotator::Clamp() const
{
    return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll));
}

FRotator FRotator::GetInverse() const
{
    return Quaternion().Inverse().Rotator();
}

FVector FRotator::Vector() const
{
    // Whole turns are taken off first so that large angles lose no precision in the sine.
    double SP = 0.0, CP = 0.0, SY = 0.0, CY = 0.0;
    FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0)));
    FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0)));
    return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
    // Half angles of each axis rotation, composed roll first, then pitch, then yaw.
    double SP = 0.0, CP = 0.0, SY = 0.0, CY = 0.0, SR = 0.0, CR = 0.0;
    FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0)) * 0.5);
    FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0)) * 0.5);
    FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(FMath::Fmod(Roll, 360.0)) * 0.5);
    return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
                 CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
    const BwRotatorPrivate::FRotatorAxes Axes = BwRotatorPrivate::MakeAxes(*this);
    return Axes.X * V.X + Axes.Y * V.Y + Axes.Z * V.Z;
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
    const BwRotatorPrivate::FRotatorAxes Axes = BwRotatorPrivate::MakeAxes(*this);
    return FVector(V | Axes.X, V | Axes.Y, V | Axes.Z);
}

FString FRotator::ToString() const
{
    return FString::Printf("P=%f Y=%f R=%f", Pitch, Yaw, Roll);
}
