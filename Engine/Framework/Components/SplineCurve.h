#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Box.h"
#include "Math/Quat.h"
#include "Math/Vector.h"
#include "UObject/ObjectMacros.h"

#include "SplineCurve.generated.h"

// How the curve runs from a point to the next. Saved in maps, so the numbers are fixed.
UENUM()
enum class ESplinePointType : uint8
{
    // A straight line to the next point.
    Linear = 0,
    // A smooth curve with tangents worked out from the neighbours (Catmull-Rom: half the way from the previous
    // point to the next).
    Curve = 1,
    // Stays at this point until the next.
    Constant = 2,
    // As Curve (the engine clamps only curves of single numbers, not of points).
    CurveClamped = 3,
    // A curve with the tangents the point gives.
    CurveCustomTangent = 4,
};

// One point of a spline, in the spline component's own space.
USTRUCT()
struct FSplinePoint
{
    GENERATED_BODY()

    FSplinePoint() = default;
    explicit FSplinePoint(const FVector& InPosition, const ESplinePointType InType = ESplinePointType::Curve)
        : Position(InPosition), Type(InType)
    {
    }
    bool operator==(const FSplinePoint& Other) const;

    UPROPERTY() FVector Position = FVector::ZeroVector;
    // Read only for CurveCustomTangent points; the others work theirs out.
    UPROPERTY() FVector ArriveTangent = FVector::ZeroVector;
    UPROPERTY() FVector LeaveTangent = FVector::ZeroVector;
    UPROPERTY() ESplinePointType Type = ESplinePointType::Curve;
};

// The engine's spline curve over a list of points: a cubic Hermite curve with input key i at point i (and the
// closing segment from the last point back to the first up to key N for a closed loop), tangents worked out
// as the engine's automatic tangents, and a table from distance to key with a number of steps per segment,
// each step's length measured by five-point Gauss-Legendre quadrature. Distances take the scale given.
class FSplineCurve
{
public:
    void Build(const TArray<FSplinePoint>& InPoints, bool bInClosedLoop, int32 InStepsPerSegment,
               const FVector& Scale3D);

    int32 GetNumPoints() const { return static_cast<int32>(Points.size()); }
    int32 GetNumSegments() const;
    bool IsClosedLoop() const { return bClosedLoop; }
    // The points with their tangents as worked out.
    const TArray<FSplinePoint>& GetPoints() const { return Points; }

    // Position and first derivative at a key (clamped to the curve's keys); zero without points.
    FVector EvalPosition(double Key) const;
    FVector EvalDerivative(double Key) const;
    // EvalPosition and MakeRotationFromXZ(EvalDerivative, +Z) from one look-up of the key, the rotation of a
    // straight or constant segment as Build worked it out: its direction is the same all along it.
    void EvalPositionAndRotation(double Key, FVector& OutPosition, FQuat& OutRotation) const;
    // The key at a distance along the curve, clamped to the curve.
    double GetKeyAtDistance(double Distance) const;
    double GetLength() const;
    // The distance to the point; 0 for a point it doesn't have.
    double GetDistanceAtPoint(int32 PointIndex) const;
    // The length of the segment from its start to Param (0 to 1).
    double GetSegmentLength(int32 SegmentIndex, double Param, const FVector& Scale3D) const;
    // The box round the curve itself (its bulges included); not valid without points.
    FBox GetBounds() const;

    // The rotation whose X axis is the direction and whose Z axis is as near to Up as that allows; the identity
    // for a zero direction.
    static FQuat MakeRotationFromXZ(const FVector& Direction, const FVector& Up);

private:
    struct FReparamEntry
    {
        double Distance = 0.0;
        double Key = 0.0;
    };

    // Where a key falls: inside the segment that starts at point Index, Alpha of the way along; or held at
    // point Index, before the first key or from the curve's end on.
    struct FKeyPlace
    {
        int32 Index = 0;
        double Alpha = 0.0;
        bool bInSegment = false;
        bool bBeforeStart = false;
    };

    void SetTangents();
    // The rotation along each straight or constant segment, the identity along the others.
    void SetStraightRotations();
    // The table's entries by stretches of distance, where its distances rise.
    void SetReparamBuckets();
    // The number of the first entry whose distance is beyond the one given (the number of entries where none
    // is), as a binary search finds it; for a distance beyond the first entry's.
    size_t FindEntryAfter(double Distance) const;
    // Needs at least one point.
    FKeyPlace LocateKey(double Key) const;
    // Position and first derivative Alpha of the way along the segment from Start to End.
    static FVector EvalPositionInSegment(const FSplinePoint& Start, const FSplinePoint& End, double Alpha);
    static FVector EvalDerivativeInSegment(const FSplinePoint& Start, const FSplinePoint& End, double Alpha);
    int32 GetNextIndex(int32 Index) const { return Index + 1 < GetNumPoints() ? Index + 1 : 0; }

    TArray<FSplinePoint> Points;
    TArray<FReparamEntry> ReparamTable;
    // For each of as many equal stretches of distance as the table has entries, the first entry beyond the
    // stretch's start, and the stretches per unit of distance; none (0) where the table's distances don't rise.
    TArray<uint32> ReparamBuckets;
    double BucketsPerDistance = 0.0;
    TArray<FQuat> StraightRotations;
    int32 StepsPerSegment = 1;
    bool bClosedLoop = false;
};
