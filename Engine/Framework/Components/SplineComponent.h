#pragma once

#include "Components/PrimitiveComponent.h"
#include "Components/SplineCurve.h"
#include "Containers/Containers.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

#include "SplineComponent.generated.h"

// Whether positions and directions are given and read in the world or in the spline component's own space.
enum class ESplineCoordinateSpace : uint8
{
    World,
    Local,
};

// A curve through points, as the engine's spline (FSplineCurve says how it runs and how distances are
// measured). The points are kept in the component's own space; a map sets them as "SplinePoints", a list of
// { "Position": ..., "Type": ... } (tangents only for "CurveCustomTangent" points), with "bClosedLoop".
// Whatever changes the points (these functions, a map, a copy), what is read afterwards follows them: a
// reflective writer tells the component through PostEditImport. Distances take the component's world scale.
// Rotations along the curve turn X along the curve and Z as near to up as that allows. Nothing collides with a
// spline.
UCLASS()
class USplineComponent : public UPrimitiveComponent
{
    GENERATED_BODY()
public:
    USplineComponent();
    ~USplineComponent() override;

    // A curve point at the end. With bUpdateSpline false the curve is worked out when it is next read.
    void AddSplinePoint(const FVector& Position, ESplineCoordinateSpace CoordinateSpace, bool bUpdateSpline = true);
    // The points become curve points at these positions.
    void SetSplinePoints(const TArray<FVector>& InPoints, ESplineCoordinateSpace CoordinateSpace,
                         bool bUpdateSpline = true);
    void ClearSplinePoints(bool bUpdateSpline = true);
    // Refused, with a warning, for a point it doesn't have.
    void SetSplinePointType(int32 PointIndex, ESplinePointType Type, bool bUpdateSpline = true);
    ESplinePointType GetSplinePointType(int32 PointIndex) const;
    void SetClosedLoop(bool bInClosedLoop, bool bUpdateSpline = true);
    bool IsClosedLoop() const { return bClosedLoop; }
    // Works the curve out now (reading does it when needed).
    void UpdateSpline();

    int32 GetNumberOfSplinePoints() const { return static_cast<int32>(SplinePoints.size()); }
    int32 GetNumberOfSplineSegments() const;
    // The index is clamped to the points (a loop's index past the last is the first); without points the zero
    // vector (local), or the component's place (world).
    FVector GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace CoordinateSpace) const;

    float GetSplineLength() const;
    // Distances are clamped to the curve: before its start the first point, past its end the end.
    FVector GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    // Unit length along the curve; zero where the curve stands still.
    FVector GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    FQuat GetQuaternionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    FRotator GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace) const;
    // GetLocationAtDistanceAlongSpline and GetQuaternionAtDistanceAlongSpline together, with the points looked
    // at and the key found once (an enemy's walk asks for both every step).
    void GetLocationAndQuaternionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace CoordinateSpace,
                                                       FVector& OutLocation, FQuat& OutRotation) const;
    // 0 for a point it doesn't have.
    float GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const;
    // The curve's input key at a distance: point i is at key i.
    float GetInputKeyAtDistanceAlongSpline(float Distance) const;

    FVector GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    FVector GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    FQuat GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;
    FRotator GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace CoordinateSpace) const;

    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
    // A map or another reflective writer set the points: the next read compares them with the curve's.
    void PostEditImport() override;

    // Changes each time the curve is worked out again (its points, loop, steps or scale changed): while it stays
    // the same, so does every place and turn along the curve in the component's own space.
    uint32 GetCurveVersion() const
    {
        GetCurve();
        return CurveVersion;
    }
    // Changes each time the curve is worked out again or the component's world transform changes: while it
    // stays the same, so does every place and turn along the curve in the world.
    uint32 GetWorldCurveVersion() const
    {
        GetCurve();
        return WorldCurveVersion;
    }
    // GetWorldCurveVersion() == Version, known without working anything out: false whenever something may have
    // changed since the curve was last worked out (the points, loop, steps or world transform), whether it did
    // or not. Whoever asks for places every step checks this and takes the long way only then.
    bool IsKnownWorldCurveVersion(const uint32 Version) const
    {
        return IsCurveCurrent() && WorldCurveVersion == Version;
    }
    // The world curve stands as it did when GetChangeNumber() read the number just after GetWorldCurveVersion():
    // the number is raised by whatever it follows (its points, their types, the loop, a move of the component or
    // of a parent) and each time the world curve version changes; the steps, set from outside without a call, are
    // compared apart. Cheaper than IsKnownWorldCurveVersion, for whoever asks for places every step.
    bool IsUnchangedSince(const uint32 ChangeNumber) const
    {
        return GetChangeNumber() == ChangeNumber && CurveStepsAsSet == ReparamStepsPerSegment;
    }

    // Length steps per segment in the table from distance to key (at least 1).
    UPROPERTY() int32 ReparamStepsPerSegment = 10;

protected:
    UPROPERTY() TArray<FSplinePoint> SplinePoints;
    UPROPERTY() bool bClosedLoop = false;

private:
    // The curve of the points as they are now, worked out again when they (or the scale) changed. Inline: every
    // enemy's step reads the curve, and a call would cost as much as the check.
    const FSplineCurve& GetCurve() const { return IsCurveCurrent() ? Curve : UpdateCurve(); }
    // Nothing the curve is worked out from changed since it last was, nor may have: a component behind a move
    // counts as moved until UpdateCurve catches it up.
    bool IsCurveCurrent() const
    {
        return bCurveBuilt && CurvePointsRevision == PointsRevision && bCurveClosedLoop == bClosedLoop &&
               CurveStepsAsSet == ReparamStepsPerSegment && IsKnownTransformVersion(CurveTransformVersion);
    }
    // GetCurve's check when something may have changed, and the rebuild when something did.
    const FSplineCurve& UpdateCurve() const;
    void PointsChanged(bool bUpdateSpline);
    FVector ToLocalPosition(const FVector& Position, ESplineCoordinateSpace CoordinateSpace) const;

    mutable FSplineCurve Curve;
    // Counts the changes of the points and the loop: while it stays at what the curve last saw, the points
    // are not compared again (every enemy's step reads the curve).
    uint32 PointsRevision = 0;
    mutable uint32 CurvePointsRevision = 0;
    // What the curve was worked out from.
    mutable TArray<FSplinePoint> CurvePoints;
    mutable bool bCurveClosedLoop = false;
    // ReparamStepsPerSegment as it was set, and as the curve used it.
    mutable int32 CurveStepsAsSet = 0;
    mutable int32 CurveSteps = 0;
    mutable FVector CurveScale = FVector::ZeroVector;
    // The world transform the curve was last checked under; the curve itself takes only its scale.
    mutable uint32 CurveTransformVersion = 0;
    mutable bool bCurveBuilt = false;
    mutable uint32 CurveVersion = 0;
    mutable uint32 WorldCurveVersion = 0;
};
