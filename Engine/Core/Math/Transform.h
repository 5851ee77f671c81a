#pragma once

#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

// Scale, then rotation, then translation, applied to a point in that order. A * B is the transform that
// applies A first and then B (a child's relative transform times its parent's world transform gives the
// child's world transform). Composition and inversion are exact for uniform scale; with non-uniform scale
// under rotation they are, as in the engine, the nearest scale-rotation-translation.
struct FTransform
{
    FQuat Rotation = FQuat::Identity;
    FVector Translation = FVector::ZeroVector;
    FVector Scale3D = FVector::OneVector;

    static const FTransform Identity;

    constexpr FTransform() = default;
    explicit constexpr FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    explicit constexpr FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
    constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation,
                         const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
    {
    }

    FTransform operator*(const FTransform& Other) const;
    FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }
    bool Equals(const FTransform& Other, double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;

    const FVector& GetLocation() const { return Translation; }
    const FVector& GetTranslation() const { return Translation; }
    const FQuat& GetRotation() const { return Rotation; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    const FVector& GetScale3D() const { return Scale3D; }
    void SetLocation(const FVector& InLocation) { Translation = InLocation; }
    void SetTranslation(const FVector& InTranslation) { Translation = InTranslation; }
    void SetRotation(const FQuat& InRotation) { Rotation = InRotation; }
    void SetScale3D(const FVector& InScale3D) { Scale3D = InScale3D; }

    FVector TransformPosition(const FVector& V) const;
    FVector TransformPositionNoScale(const FVector& V) const;
    FVector TransformVector(const FVector& V) const;
    FVector TransformVectorNoScale(const FVector& V) const;
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
    // The inverse forms; an axis scaled by (nearly) 0 maps to 0 instead of dividing by it.
    FVector InverseTransformPosition(const FVector& V) const;
    FVector InverseTransformPositionNoScale(const FVector& V) const;
    FVector InverseTransformVector(const FVector& V) const;
    FVector InverseTransformVectorNoScale(const FVector& V) const;
    FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

    FTransform Inverse() const;
    // This transform as seen from Other: the X with X * Other == this.
    FTransform GetRelativeTransform(const FTransform& Other) const;

    // 1 / S per axis, and 0 for an axis whose scale is within the tolerance of 0.
    static FVector GetSafeScaleReciprocal(const FVector& Scale, double Tolerance = UE_DOUBLE_SMALL_NUMBER);
};

inline constexpr FTransform FTransform::Identity{};
