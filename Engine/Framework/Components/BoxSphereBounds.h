#pragma once

#include "Math/Box.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

// A box and a sphere around the same centre, as components and meshes give their extent: the box for tests
// along the axes, the sphere for quick distance tests.
struct FBoxSphereBounds
{
    FVector Origin = FVector::ZeroVector;
    // Half the box's size on each axis.
    FVector BoxExtent = FVector::ZeroVector;
    double SphereRadius = 0.0;

    FBoxSphereBounds() = default;
    FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, const double InSphereRadius)
        : Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
    {
    }
    // The box's own bounds, the sphere through its corners; zero bounds at the origin for a box that is not valid.
    explicit FBoxSphereBounds(const FBox& Box);

    FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
    // The bounds after the transform: the box round the turned and scaled box, the sphere scaled by the
    // largest scale.
    FBoxSphereBounds TransformBy(const FTransform& Transform) const;
    // Bounds that hold both.
    FBoxSphereBounds operator+(const FBoxSphereBounds& Other) const;

    bool Equals(const FBoxSphereBounds& Other, double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;
};

// FBoxSphereBounds(Box).TransformBy(Transform), to the bit, for a box that moves far more often than it turns,
// grows or changes: what the turn and the scale make of the box is kept, and a move only adds the new place.
class FMovingBoxBounds
{
public:
    FBoxSphereBounds Get(const FBox& Box, const FTransform& Transform);

private:
    FVector BoxMin = FVector::ZeroVector;
    FVector BoxMax = FVector::ZeroVector;
    FQuat Rotation = FQuat::Identity;
    FVector Scale = FVector::ZeroVector;
    bool bKnown = false;
    // The box's bounds turned and scaled, their centre still to be moved by the transform's translation.
    FBoxSphereBounds Turned;
};
