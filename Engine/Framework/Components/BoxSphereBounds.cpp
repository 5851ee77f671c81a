#include "Components/BoxSphereBounds.h"

#include "Math/MathUtility.h"
#include "Math/Quat.h"

#include <cmath>

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
    if (Box.IsValid)
    {
        Box.GetCenterAndExtents(Origin, BoxExtent);
        SphereRadius = BoxExtent.Size();
    }
}

namespace BwBoxSphereBoundsPrivate
{
// The bounds turned and scaled by the transform, their centre not yet moved by its translation.
FBoxSphereBounds TurnAndScale(const FBoxSphereBounds& Bounds, const FTransform& Transform)
{
    // Each of the box's axes turned and scaled; the new extent is the sum of their sizes along each world axis.
    const FQuat& Rotation = Transform.GetRotation();
    const FVector& Scale = Transform.GetScale3D();
    const FVector AxisX = Rotation.RotateVector(FVector(Scale.X, 0.0, 0.0));
    const FVector AxisY = Rotation.RotateVector(FVector(0.0, Scale.Y, 0.0));
    const FVector AxisZ = Rotation.RotateVector(FVector(0.0, 0.0, Scale.Z));
    FBoxSphereBounds Result;
    // TransformPosition without the translation, which the caller adds as it does.
    Result.Origin = Rotation.RotateVector(Scale * Bounds.Origin);
    Result.BoxExtent = (AxisX * Bounds.BoxExtent.X).GetAbs() + (AxisY * Bounds.BoxExtent.Y).GetAbs() +
                       (AxisZ * Bounds.BoxExtent.Z).GetAbs();
    Result.SphereRadius = Bounds.SphereRadius * Scale.GetAbsMax();
    return Result;
}
} // namespace BwBoxSphereBoundsPrivate

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& Transform) const
{
    FBoxSphereBounds Result = BwBoxSphereBoundsPrivate::TurnAndScale(*this, Transform);
    Result.Origin = Result.Origin + Transform.GetTranslation();
    return Result;
}

FBoxSphereBounds FMovingBoxBounds::Get(const FBox& Box, const FTransform& Transform)
{
    if (!bKnown || !FMath::SameBits(BoxMin, Box.Min) || !FMath::SameBits(BoxMax, Box.Max) ||
        !FMath::SameBits(Rotation, Transform.GetRotation()) || !FMath::SameBits(Scale, Transform.GetScale3D()))
    {
        BoxMin = Box.Min;
        BoxMax = Box.Max;
        Rotation = Transform.GetRotation();
        Scale = Transform.GetScale3D();
        Turned = BwBoxSphereBoundsPrivate::TurnAndScale(FBoxSphereBounds(Box), Transform);
        bKnown = true;
    }
    FBoxSphereBounds Result = Turned;
    Result.Origin = Result.Origin + Transform.GetTranslation();
    return Result;
}

FBoxSphereBounds FBoxSphereBounds::operator+(const FBoxSphereBounds& Other) const
{
    const FBox Box = GetBox() + Other.GetBox();
    FBoxSphereBounds Result(Box);
    // The sphere that holds both spheres, unless the box's own is smaller.
    const double ToOther = (Other.Origin - Result.Origin).Size() + Other.SphereRadius;
    const double ToThis = (Origin - Result.Origin).Size() + SphereRadius;
    Result.SphereRadius = FMath::Min(Result.SphereRadius, FMath::Max(ToOther, ToThis));
    return Result;
}

bool FBoxSphereBounds::Equals(const FBoxSphereBounds& Other, const double Tolerance) const
{
    return Origin.Equals(Other.Origin, Tolerance) && BoxExtent.Equals(Other.BoxExtent, Tolerance) &&
           std::fabs(SphereRadius - Other.SphereRadius) <= Tolerance;
}
