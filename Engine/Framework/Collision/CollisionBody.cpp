#include "Collision/CollisionBody.h"

#include "Math/MathUtility.h"
#include "Math/Quat.h"

#include <cmath>
#include <limits>

namespace BwCollisionBodyPrivate
{
// A transform that flattens an axis this much can't be undone to trace triangles in their own space.
constexpr double SmallestScale = 1e-8;
// Below this share of the segment's length, the segment runs parallel to a box's faces.
constexpr double ParallelTolerance = 1e-12;

bool CanUndoScale(const FVector& Scale)
{
    return std::fabs(Scale.X) > SmallestScale && std::fabs(Scale.Y) > SmallestScale &&
           std::fabs(Scale.Z) > SmallestScale;
}

FVector GetFacingNormal(FVector Normal, const FVector& Delta)
{
    Normal.Normalize();
    return (Normal | Delta) > 0.0 ? -Normal : Normal;
}
} // namespace BwCollisionBodyPrivate

bool FCollisionBody::LineTrace(const FVector& Start, const FVector& End, FShapeHit& OutHit) const
{
    if (!Mesh || !BwCollisionBodyPrivate::CanUndoScale(BodyToWorld.GetScale3D()))
    {
        return LineTraceOrientedBox(Start, End, BodyToWorld, LocalBox, OutHit);
    }
    // The segment's times are the same in the body's space: the transform keeps straight lines and ratios.
    FShapeHit LocalHit;
    if (!Mesh->LineTrace(BodyToWorld.InverseTransformPosition(Start), BodyToWorld.InverseTransformPosition(End),
                         LocalHit))
    {
        return false;
    }
    // Normals turn with the inverse scale, so that they stay at right angles to stretched faces.
    const FVector WorldNormal = BodyToWorld.GetRotation().RotateVector(LocalHit.Normal / BodyToWorld.GetScale3D());
    OutHit = LocalHit;
    OutHit.Normal = BwCollisionBodyPrivate::GetFacingNormal(WorldNormal, End - Start);
    return true;
}

bool FCollisionBody::LineTraceOrientedBox(const FVector& Start, const FVector& End, const FTransform& BoxToWorld,
                                          const FBox& LocalBox, FShapeHit& OutHit)
{
    if (!LocalBox.IsValid)
    {
        return false;
    }
    const FQuat& Rotation = BoxToWorld.GetRotation();
    const FVector& Scale = BoxToWorld.GetScale3D();
    const FVector LocalExtent = LocalBox.GetExtent();
    const FVector FromCentre = Start - BoxToWorld.TransformPosition(LocalBox.GetCenter());
    const FVector Delta = End - Start;
    const double Parallel = BwCollisionBodyPrivate::ParallelTolerance * Delta.Size();

    double Enter = -std::numeric_limits<double>::max();
    double Exit = std::numeric_limits<double>::max();
    FVector EnterNormal = FVector::ZeroVector;
    for (int32 AxisIndex = 0; AxisIndex < 3; ++AxisIndex)
    {
        FVector LocalAxis = FVector::ZeroVector;
        LocalAxis[AxisIndex] = 1.0;
        const FVector Axis = Rotation.RotateVector(LocalAxis);
        const double Half = std::fabs(LocalExtent[AxisIndex] * Scale[AxisIndex]);
        const double Along = Axis | FromCentre;
        const double Speed = Axis | Delta;
        if (std::fabs(Speed) <= Parallel)
        {
            // Edge-on, a flat box shows no face to meet.
            if (Half == 0.0 || std::fabs(Along) > Half)
            {
                return false;
            }
            continue;
        }
        double Near = (-Half - Along) / Speed;
        double Far = (Half - Along) / Speed;
        if (Near > Far)
        {
            std::swap(Near, Far);
        }
        if (Near > Enter)
        {
            Enter = Near;
            EnterNormal = Speed > 0.0 ? -Axis : Axis;
        }
        Exit = FMath::Min(Exit, Far);
        if (Enter > Exit)
        {
            return false;
        }
    }
    if (Exit < 0.0 || Enter > 1.0)
    {
        return false;
    }
    if (Enter < 0.0)
    {
        OutHit = FShapeHit{0.0, -Delta.GetSafeNormal(), INDEX_NONE, true};
        return true;
    }
    OutHit = FShapeHit{Enter, EnterNormal, INDEX_NONE, false};
    return true;
}
