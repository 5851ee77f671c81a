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

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& Transform) const
{
    // Each of the box's axes turned and scaled; the new extent is the sum of their sizes along each world axis.
    const FQuat& Rotation = Transform.GetRotation();
    const FVector& Scale = Transform.GetScale3D();
    const FVector AxisX = Rotation.RotateVector(FVector(Scale.X, 0.0, 0.0));
    const FVector AxisY = Rotation.RotateVector(FVector(0.0, Scale.Y, 0.0));
    const FVector AxisZ = Rotation.RotateVector(FVector(0.0, 0.0, Scale.Z));
    FBoxSphereBounds Result;
    Result.Origin = Transform.TransformPosition(Origin);
    Result.BoxExtent = (AxisX * BoxExtent.X).GetAbs() + (AxisY * BoxExtent.Y).GetAbs() + (AxisZ * BoxExtent.Z).GetAbs();
    Result.SphereRadius = SphereRadius * Scale.GetAbsMax();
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
