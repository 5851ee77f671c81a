/*
 * Composes, applies and inverts scale-rotation-translation transforms. Forward methods scale,
 * rotate and then translate; the inverse ones undo those steps in reverse order, using the
 * conjugate rotation and a reciprocal scale that tolerates zero.
 */
#include "Math/Transform.h"

FTransform FTransform::operator*(const FTransform& Other) const
{
    // This transform's translation is treated as a point in Other's space. A child at (1, 0, 0)
    // under a parent with scale 2, yaw 90 and translation (10, 0, 0) ends at (10, 2, 0).
    return FTransform(Other.Rotation * Rotation,
                      Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation,
                      Scale3D * Other.Scale3D);
}

bool FTransform::Equals(const FTransform& Other, const double Tolerance) const
{
    return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
           Scale3D.Equals(Other.Scale3D, Tolerance);
}

FVector FTransform::TransformPosition(const FVector& V) const
{
    return Rotation.RotateVector(Scale3D * V) + Translation;
}

FVector FTransform::TransformPositionNoScale(const FVector& V) const
{
    return Rotation.RotateVector(V) + Translation;
}

FVector FTransform::TransformVector(const FVector& V) const
{
    return Rotation.RotateVector(Scale3D * V);
}

FVector FTransform::TransformVectorNoScale(const FVector& V) const
{
    return Rotation.RotateVector(V);
}

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
    return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
}

FVector FTransform::InverseTransformPositionNoScale(const FVector& V) const
{
    return Rotation.UnrotateVector(V - Translation);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
    return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
}

FVector FTransform::InverseTransformVectorNoScale(const FVector& V) const
{
    return Rotation.UnrotateVector(V);
}

FTransform FTransform::Inverse() const
{
    const FQuat InverseRotation = Rotation.Inverse();
    const FVector InverseScale = GetSafeScaleReciprocal(Scale3D);
    // The inverse also scales before it rotates, so its translation needs the same order to send
    // the original translation back to the origin.
    return FTransform(InverseRotation, InverseRotation.RotateVector(InverseScale * -Translation), InverseScale);
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
    const FVector RecipScale = GetSafeScaleReciprocal(Other.Scale3D);
    const FQuat InverseRotation = Other.Rotation.Inverse();
    // Here the reciprocal scale comes after the rotation, matching
    // Other.InverseTransformPosition(Translation).
    return FTransform(InverseRotation * Rotation,
                      InverseRotation.RotateVector(Translation - Other.Translation) * RecipScale, Scale3D * RecipScale);
}

FVector FTransform::GetSafeScaleReciprocal(const FVector& Scale, const double Tolerance)
{
    const auto Reciprocal = [Tolerance](const double S) { return std::fabs(S) <= Tolerance ? 0.0 : 1.0 / S; };
    return FVector(Reciprocal(Scale.X), Reciprocal(Scale.Y), Reciprocal(Scale.Z));
}
