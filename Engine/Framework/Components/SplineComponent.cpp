/*
 * Holds the editable points in local space and answers questions about the curve through them, by
 * distance or by input key. The editing functions end in PointsChanged, which marks the curve as
 * possibly stale; functions that need the curve go through GetCurve, which turns to UpdateCurve
 * when something may have changed. The built curve is a cache in mutable members, so even a const
 * read can write to the component. FSplineCurve works in local space, and the component's
 * transform is applied afterwards to what is asked for in the world.
 */
#include "Components/SplineComponent.h"

#include "Components/ComponentLogs.h"
#include "Math/MathUtility.h"

#include <cstring>
#include <type_traits>

namespace BwSplineComponentPrivate
{
// Enough for any curve a map draws; keeps a stray setting from making a huge table.
constexpr int32 MaxReparamStepsPerSegment = 1000;

// Whether the points differ from those the curve was built from. They are first compared as bytes (the kept
// copy is a byte copy): equal bytes are equal points. Only when the bytes differ are the points compared value
// by value, where -0 and +0 still count as the same point.
bool PointsDiffer(const TArray<FSplinePoint>& Built, const TArray<FSplinePoint>& Now)
{
    // Comparing points as raw memory needs a trivially copyable type; a member with its own
    // copying, such as a string, would break that and stops the build here.
    static_assert(std::is_trivially_copyable_v<FSplinePoint>);
    // The sizes come first because memcmp reads Now.size() points from both arrays. Two empty
    // arrays skip it, since their data pointers may be null.
    if (Built.size() == Now.size() &&
        (Now.empty() || std::memcmp(Built.data(), Now.data(), Now.size() * sizeof(FSplinePoint)) == 0))
    {
        return false;
    }
    return Built != Now;
}
} // namespace BwSplineComponentPrivate

USplineComponent::USplineComponent() = default;
USplineComponent::~USplineComponent() = default;

void USplineComponent::AddSplinePoint(const FVector& Position, const ESplineCoordinateSpace CoordinateSpace,
                                      const bool bUpdateSpline)
{
    // A world position is converted under the transform the component has now; a later move
    // carries the point along.
    SplinePoints.push_back(FSplinePoint(ToLocalPosition(Position, CoordinateSpace)));
    PointsChanged(bUpdateSpline);
}

void USplineComponent::SetSplinePoints(const TArray<FVector>& InPoints, const ESplineCoordinateSpace CoordinateSpace,
                                       const bool bUpdateSpline)
{
    // The old points go together with their types and custom tangents. PointsChanged runs once
    // after the loop, so the curve is built at most once however many points come in.
    SplinePoints.clear();
    SplinePoints.reserve(InPoints.size());
    for (const FVector& Position : InPoints)
    {
        SplinePoints.push_back(FSplinePoint(ToLocalPosition(Position, CoordinateSpace)));
    }
    PointsChanged(bUpdateSpline);
}

void USplineComponent::ClearSplinePoints(const bool bUpdateSpline)
{
    SplinePoints.clear();
    PointsChanged(bUpdateSpline);
}

void USplineComponent::SetSplinePointType(const int32 PointIndex, const ESplinePointType Type, const bool bUpdateSpline)
{
    // Valid indices run from 0 to the number of points less one. A refused call returns before
    // PointsChanged, so nothing is marked as changed.
    if (PointIndex < 0 || PointIndex >= GetNumberOfSplinePoints())
    {
        UE_LOG(LogPrimitiveComponent, Warning, "SetSplinePointType: %s has no point %d (it has %d)", *GetFullName(),
               PointIndex, GetNumberOfSplinePoints());
        return;
    }
    // SetTangents writes its tangents into the curve's own copy of the points. A switch to
    // CurveCustomTangent therefore takes the tangents stored in SplinePoints, not those the curve
    // last ran with.
    SplinePoints[static_cast<size_t>(PointIndex)].Type = Type;
    PointsChanged(bUpdateSpline);
}

ESplinePointType USplineComponent::GetSplinePointType(const int32 PointIndex) const
{
    if (PointIndex < 0 || PointIndex >= GetNumberOfSplinePoints())
    {
        // This answer looks the same as that for a real Constant point, so a caller to whom it
        // matters checks the index first.
        return ESplinePointType::Constant;
    }
    return SplinePoints[static_cast<size_t>(PointIndex)].Type;
}

void USplineComponent::SetClosedLoop(const bool bInClosedLoop, const bool bUpdateSpline)
{
    bClosedLoop = bInClosedLoop;
    PointsChanged(bUpdateSpline);
}

void USplineComponent::UpdateSpline()
{
    // Clearing the flag forces a build even when the points are the same, so each call raises both
    // curve versions. UpdateCurve leaves the bounds alone; after edits made with bUpdateSpline
    // false, this call refreshes them.
    bCurveBuilt = false;
    GetCurve();
    UpdateBounds();
}

int32 USplineComponent::GetNumberOfSplineSegments() const
{
    // Four points make 3 segments when open and 4 when closed, the last one running back to point
    // 0. Max turns the -1 of an open spline without points into 0.
    return bClosedLoop ? GetNumberOfSplinePoints() : FMath::Max(GetNumberOfSplinePoints() - 1, 0);
}

// Reads the stored points directly, so it doesn't need the curve to be worked out.
FVector USplineComponent::GetLocationAtSplinePoint(const int32 PointIndex,
                                                   const ESplineCoordinateSpace CoordinateSpace) const
{
    const int32 NumPoints = GetNumberOfSplinePoints();
    FVector Location = FVector::ZeroVector;
    if (NumPoints > 0)
    {
        // As the engine: a loop's point past the last is the first; others are clamped to the points.
        const int32 Index = bClosedLoop && PointIndex >= NumPoints ? 0 : FMath::Clamp(PointIndex, 0, NumPoints - 1);
        Location = SplinePoints[static_cast<size_t>(Index)].Position;
    }
    return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(Location)
                                                            : Location;
}

float USplineComponent::GetSplineLength() const
{
    return static_cast<float>(GetCurve().GetLength());
}

FVector USplineComponent::GetLocationAtDistanceAlongSpline(const float Distance,
                                                           const ESplineCoordinateSpace CoordinateSpace) const
{
    // Two steps: the reparam table turns the distance into a key, then the key is evaluated. The
    // direction and quaternion versions below go the same way.
    return GetLocationAtSplineInputKey(GetInputKeyAtDistanceAlongSpline(Distance), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtDistanceAlongSpline(const float Distance,
                                                            const ESplineCoordinateSpace CoordinateSpace) const
{
    return GetDirectionAtSplineInputKey(GetInputKeyAtDistanceAlongSpline(Distance), CoordinateSpace);
}

FQuat USplineComponent::GetQuaternionAtDistanceAlongSpline(const float Distance,
                                                           const ESplineCoordinateSpace CoordinateSpace) const
{
    return GetQuaternionAtSplineInputKey(GetInputKeyAtDistanceAlongSpline(Distance), CoordinateSpace);
}

FRotator USplineComponent::GetRotationAtDistanceAlongSpline(const float Distance,
                                                            const ESplineCoordinateSpace CoordinateSpace) const
{
    return GetQuaternionAtDistanceAlongSpline(Distance, CoordinateSpace).Rotator();
}

void USplineComponent::GetLocationAndQuaternionAtDistanceAlongSpline(const float Distance,
                                                                     const ESplineCoordinateSpace CoordinateSpace,
                                                                     FVector& OutLocation, FQuat& OutRotation) const
{
    const FSplineCurve& Built = GetCurve();
    // The key as GetInputKeyAtDistanceAlongSpline gives it, a float, so that both answers match the apart ones.
    const float Key = static_cast<float>(Built.GetKeyAtDistance(Distance));
    FVector Location;
    FQuat Local;
    Built.EvalPositionAndRotation(Key, Location, Local);
    if (CoordinateSpace == ESplineCoordinateSpace::Local)
    {
        OutLocation = Location;
        OutRotation = Local;
        return;
    }
    const FTransform& Frame = GetComponentTransform();
    OutLocation = Frame.TransformPosition(Location);
    // The local turn is applied first and the component's rotation after it; swapping the factors
    // would give another rotation.
    OutRotation = Frame.GetRotation() * Local;
}

float USplineComponent::GetDistanceAlongSplineAtSplinePoint(const int32 PointIndex) const
{
    return static_cast<float>(GetCurve().GetDistanceAtPoint(PointIndex));
}

float USplineComponent::GetInputKeyAtDistanceAlongSpline(const float Distance) const
{
    return static_cast<float>(GetCurve().GetKeyAtDistance(Distance));
}

FVector USplineComponent::GetLocationAtSplineInputKey(const float InKey,
                                                      const ESplineCoordinateSpace CoordinateSpace) const
{
    const FVector Location = GetCurve().EvalPosition(InKey);
    return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(Location)
                                                            : Location;
}

FVector USplineComponent::GetDirectionAtSplineInputKey(const float InKey,
                                                       const ESplineCoordinateSpace CoordinateSpace) const
{
    // The derivative is taken by key, so its length depends on how far apart the points lie;
    // normalising leaves just the direction. A zero derivative, as on a Constant segment, stays
    // zero.
    const FVector Direction = GetCurve().EvalDerivative(InKey).GetSafeNormal();
    if (CoordinateSpace == ESplineCoordinateSpace::Local)
    {
        return Direction;
    }
    // Normalised again because the transform can change the length.
    return GetComponentTransform().TransformVector(Direction).GetSafeNormal();
}

FQuat USplineComponent::GetQuaternionAtSplineInputKey(const float InKey,
                                                      const ESplineCoordinateSpace CoordinateSpace) const
{
    // Up is the component's own Z here, so in the world the rotations tilt with a tilted
    // component.
    const FQuat Local = FSplineCurve::MakeRotationFromXZ(GetCurve().EvalDerivative(InKey), FVector::UpVector);
    return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().GetRotation() * Local : Local;
}

FRotator USplineComponent::GetRotationAtSplineInputKey(const float InKey,
                                                       const ESplineCoordinateSpace CoordinateSpace) const
{
    return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).Rotator();
}

void USplineComponent::PostEditImport()
{
    Super::PostEditImport();
    // The writer went past the editing functions, so the revision is raised here; otherwise
    // GetCurve would keep handing out the curve of the old points.
    PointsChanged(false);
}

FBoxSphereBounds USplineComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    // The box is in local space and unscaled, since scale enters the curve's distances alone; the
    // whole of LocalToWorld is still to be applied.
    const FBox Box = GetCurve().GetBounds();
    return Box.IsValid ? FBoxSphereBounds(Box).TransformBy(LocalToWorld) : Super::CalcBounds(LocalToWorld);
}

// Kept out of GetCurve, which every enemy's step calls several times, so that its usual path stays short.
[[gnu::noinline]] const FSplineCurve& USplineComponent::UpdateCurve() const
{
    // A setting of 0 is used as 1, and one of 5000 as 1000.
    const int32 Steps = FMath::Clamp(ReparamStepsPerSegment, 1, BwSplineComponentPrivate::MaxReparamStepsPerSegment);
    const FVector& Scale = GetComponentTransform().GetScale3D();
    // Both flags must be read before the lines below overwrite the marks they compare with.
    const bool bPointsMayDiffer = CurvePointsRevision != PointsRevision;
    const bool bMoved = CurveTransformVersion != GetTransformVersion();
    CurvePointsRevision = PointsRevision;
    // The setting is kept unclamped because IsCurveCurrent compares it with the raw property.
    // Keeping 1000 for a setting of 5000 would send each read back here.
    CurveStepsAsSet = ReparamStepsPerSegment;
    CurveTransformVersion = GetTransformVersion();
    // The points are compared last, and only if their revision moved. Setting a point's type to
    // the one it has, without an update, thus keeps the curve and its version.
    if (bCurveBuilt && bCurveClosedLoop == bClosedLoop && CurveSteps == Steps && CurveScale == Scale &&
        !(bPointsMayDiffer && BwSplineComponentPrivate::PointsDiffer(CurvePoints, SplinePoints)))
    {
        // A move or turn with the same scale leaves the local curve and its lengths as they were,
        // so CurveVersion stays and the world version alone rises.
        if (bMoved)
        {
            ++WorldCurveVersion;
            RaiseChangeNumber();
        }
        return Curve;
    }
    Curve.Build(SplinePoints, bClosedLoop, Steps, Scale);
    // The inputs are copied separately because SetTangents alters the curve's own points, which
    // could then differ from SplinePoints without any edit.
    CurvePoints = SplinePoints;
    bCurveClosedLoop = bClosedLoop;
    CurveSteps = Steps;
    CurveScale = Scale;
    bCurveBuilt = true;
    ++CurveVersion;
    ++WorldCurveVersion;
    RaiseChangeNumber();
    return Curve;
}

void USplineComponent::PointsChanged(const bool bUpdateSpline)
{
    ++PointsRevision;
    // Raised at once, even when the build waits, so that IsUnchangedSince turns false before
    // anyone reads the curve again.
    RaiseChangeNumber();
    if (bUpdateSpline)
    {
        UpdateSpline();
    }
}

FVector USplineComponent::ToLocalPosition(const FVector& Position, const ESplineCoordinateSpace CoordinateSpace) const
{
    return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformPosition(Position)
                                                            : Position;
}
