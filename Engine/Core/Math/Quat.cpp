/*
 * Converts quaternions to and from other forms of rotation, and uses them to turn vectors. Both
 * ways of finding the rotation between two vectors end in one helper, which builds an unscaled
 * quaternion and normalises it. Rotating, unrotating and the angle conversion use the components
 * as they are, so they need a unit quaternion.
 */
#include "Math/Quat.h"

#include "Math/Rotator.h"

namespace BwQuatPrivate
{
// Past this the pitch is taken as exactly +-90 degrees, where yaw and roll turn about the same axis.
constexpr double SingularityThreshold = 0.4999995;

// The half-way quaternion between A and B, with NormAB = |A| |B|.
FQuat FindBetween(const FVector& A, const FVector& B, const double NormAB)
{
    // W is |A||B|(1 + cos) and the cross product below has length |A||B| sin, which is the
    // half-angle quaternion up to scale, so no trigonometry is needed. For +X onto +Y it gives (0,
    // 0, 1, 1), normalised to a quarter turn about Z. If NormAB is 0 all four components are 0 and
    // Normalize yields the identity.
    const double W = NormAB + FVector::DotProduct(A, B);
    FQuat Result;
    if (W >= 1e-6 * NormAB)
    {
        const FVector Axis = FVector::CrossProduct(A, B);
        Result = FQuat(Axis.X, Axis.Y, Axis.Z, W);
    }
    else
    {
        // Opposite directions: any axis at right angles to A does; take one away from A's largest component.
        const double AbsX = std::fabs(A.X);
        const double AbsY = std::fabs(A.Y);
        const double AbsZ = std::fabs(A.Z);
        // W = 0 makes this a half turn. For A = +X the result is (0, 0, 1, 0), a half turn about
        // Z; the choice of branch keeps the axis from being zero for a nonzero A.
        Result = (AbsX > AbsY && AbsX > AbsZ) ? FQuat(-A.Z, 0.0, A.X, 0.0) : FQuat(0.0, -A.Z, A.Y, 0.0);
    }
    Result.Normalize();
    return Result;
}
} // namespace BwQuatPrivate

FQuat::FQuat(const FRotator& Rotator) : FQuat(Rotator.Quaternion()) {}

FQuat::FQuat(const FVector& Axis, const double AngleRadians)
{
    double S = 0.0;
    double C = 0.0;
    FMath::SinCos(&S, &C, AngleRadians * 0.5);
    X = Axis.X * S;
    Y = Axis.Y * S;
    Z = Axis.Z * S;
    W = C;
}

bool FQuat::Equals(const FQuat& Q, const double Tolerance) const
{
    const bool bSame = std::fabs(X - Q.X) <= Tolerance && std::fabs(Y - Q.Y) <= Tolerance &&
                       std::fabs(Z - Q.Z) <= Tolerance && std::fabs(W - Q.W) <= Tolerance;
    // Negating all four components leaves the rotation unchanged, because rotating a vector uses
    // only products of two components.
    const bool bNegated = std::fabs(X + Q.X) <= Tolerance && std::fabs(Y + Q.Y) <= Tolerance &&
                          std::fabs(Z + Q.Z) <= Tolerance && std::fabs(W + Q.W) <= Tolerance;
    return bSame || bNegated;
}

bool FQuat::ContainsNaN() const
{
    // Infinities are reported as well as NaN.
    return !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z) || !std::isfinite(W);
}

void FQuat::Normalize(const double Tolerance)
{
    const double SquareSum = SizeSquared();
    // The tolerance is compared with the squared size. A NaN sum fails this test and so also ends
    // as the identity.
    if (SquareSum >= Tolerance)
    {
        const double Scale = 1.0 / std::sqrt(SquareSum);
        X *= Scale;
        Y *= Scale;
        Z *= Scale;
        W *= Scale;
    }
    else
    {
        *this = Identity;
    }
}

FQuat FQuat::GetNormalized(const double Tolerance) const
{
    FQuat Result(*this);
    Result.Normalize(Tolerance);
    return Result;
}

FVector FQuat::RotateVector(const FVector& V) const
{
    // v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
    const FVector Q(X, Y, Z);
    // For a quarter turn about Z applied to +X, T is (0, 1.414, 0), T * W is (0, 1, 0) and Q x T
    // is (-1, 0, 0), which sum with V to +Y.
    const FVector T = FVector::CrossProduct(Q, V) * 2.0;
    return V + T * W + FVector::CrossProduct(Q, T);
}

FVector FQuat::UnrotateVector(const FVector& V) const
{
    return Inverse().RotateVector(V);
}

FRotator FQuat::Rotator() const
{
    // Half the sine of the pitch, so it runs from -0.5 to 0.5; a pitch of 30 degrees gives 0.25.
    const double SingularityTest = Z * X - W * Y;
    const double Yaw = GetRotatorYaw();
    if (SingularityTest < -BwQuatPrivate::SingularityThreshold)
    {
        return FRotator(-90.0, Yaw, FRotator::NormalizeAxis(-Yaw - 2.0 * FMath::RadiansToDegrees(std::atan2(X, W))));
    }
    if (SingularityTest > BwQuatPrivate::SingularityThreshold)
    {
        // Here 2 * atan2(X, W) is yaw minus roll, so taking it from the yaw leaves the roll. In
        // the branch for -90 it is minus the sum of the two, hence the negated yaw there.
        return FRotator(90.0, Yaw, FRotator::NormalizeAxis(Yaw - 2.0 * FMath::RadiansToDegrees(std::atan2(X, W))));
    }
    const double Pitch = FMath::RadiansToDegrees(FMath::Asin(2.0 * SingularityTest));
    const double Roll = FMath::RadiansToDegrees(std::atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (X * X + Y * Y)));
    return FRotator(Pitch, Yaw, Roll);
}

double FQuat::GetRotatorYaw() const
{
    // YawX and YawY are the X and Y coordinates of the rotated +X axis, so the yaw is its heading
    // in the XY plane.
    const double YawY = 2.0 * (W * Z + X * Y);
    const double YawX = 1.0 - 2.0 * (Y * Y + Z * Z);
    return FMath::RadiansToDegrees(std::atan2(YawY, YawX));
}

FQuat FQuat::FindBetweenNormals(const FVector& A, const FVector& B)
{
    return BwQuatPrivate::FindBetween(A, B, 1.0);
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
    return BwQuatPrivate::FindBetween(A, B, std::sqrt(A.SizeSquared() * B.SizeSquared()));
}

FString FQuat::ToString() const
{
    return FString::Printf("X=%.9f Y=%.9f Z=%.9f W=%.9f", X, Y, Z, W);
}
