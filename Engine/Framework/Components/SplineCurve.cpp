/*
 * Turns points into a piecewise curve that is evaluated by key, where point i sits at key i, and
 * keeps a table that turns distances into keys. Build does all the preparation in order: the
 * lengths need the tangents, and the search buckets need the finished table. The Eval functions
 * find the segment with LocateKey and evaluate that segment, while GetKeyAtDistance searches the
 * table and interpolates. Nothing follows later changes to the inputs, so they need a new Build.
 * Scale affects the lengths alone; positions, derivatives and bounds stay in the points' own
 * space.
 */
#include "Components/SplineCurve.h"

#include "Math/MathUtility.h"

#include <algorithm>
#include <cmath>

namespace BwSplineCurvePrivate
{
// The engine's smallest span between a point's neighbours' keys when it divides by it.
constexpr double SmallestKeySpan = 1e-4;

// Five-point Gauss-Legendre quadrature on [-1, 1], with the engine's single-precision values.
struct FGaussLegendreNode
{
    double Abscissa;
    double Weight;
};
// The weights add up to 2, the width of [-1, 1]; GetSegmentLength scales the sum by half of Param
// to fit its own range.
constexpr FGaussLegendreNode GaussLegendreNodes[] = {
    {0.0, 0.5688889},          {-0.5384693, 0.47862867}, {0.5384693, 0.47862867},
    {-0.90617985, 0.23692688}, {0.90617985, 0.23692688},
};

bool IsCurveType(const ESplinePointType Type)
{
    // A new cubic type must be added here too: the default branch of EvalPositionInSegment would
    // already draw it as a cubic, but GetBounds would pass over its turning points.
    return Type == ESplinePointType::Curve || Type == ESplinePointType::CurveClamped ||
           Type == ESplinePointType::CurveCustomTangent;
}

// A segment from a point of the type runs one way all along it (or stands still).
bool HasFixedDirection(const ESplinePointType Type)
{
    return Type == ESplinePointType::Linear || Type == ESplinePointType::Constant;
}

FVector CubicInterp(const FVector& P0, const FVector& T0, const FVector& P1, const FVector& T1, const double A)
{
    const double A2 = A * A;
    const double A3 = A2 * A;
    // A cubic Hermite blend. At A = 0 only P0 counts and at 1 only P1; at 0.5 the points weigh 0.5
    // each, T0 0.125 and T1 -0.125.
    return P0 * (2.0 * A3 - 3.0 * A2 + 1.0) + T0 * (A3 - 2.0 * A2 + A) + T1 * (A3 - A2) + P1 * (-2.0 * A3 + 3.0 * A2);
}

FVector CubicInterpDerivative(const FVector& P0, const FVector& T0, const FVector& P1, const FVector& T1,
                              const double A)
{
    // The result is T0 at A = 0 and T1 at 1, so two cubic segments join without a kink when the
    // point between them has equal arrive and leave tangents. GetSegmentLength and GetBounds spell
    // out the same coefficients, and all three must change together.
    const FVector CoeffA = P0 * 6.0 + T0 * 3.0 + T1 * 3.0 - P1 * 6.0;
    const FVector CoeffB = P0 * -6.0 - T0 * 4.0 - T1 * 2.0 + P1 * 6.0;
    return CoeffA * (A * A) + CoeffB * A + T0;
}

// Adds the roots in (0, 1) of A t^2 + B t + C to the times.
void AddUnitRoots(const double A, const double B, const double C, TArray<double>& OutTimes)
{
    // With A near zero the quadratic is treated as a line, which avoids dividing by almost
    // nothing: B = -2 and C = 1 give 0.5. With B near zero as well, the derivative is constant and
    // there is no turning point to add.
    if (std::fabs(A) < 1e-12)
    {
        if (std::fabs(B) > 1e-12)
        {
            OutTimes.push_back(-C / B);
        }
    }
    else
    {
        // A negative discriminant means that the curve doesn't turn back along this axis. With
        // both points at 0 and both tangents 1, A = 6, B = -6 and C = 1 give about 0.789 and
        // 0.211. Roots outside (0, 1) are added as well; GetBounds leaves them out.
        const double Discriminant = B * B - 4.0 * A * C;
        if (Discriminant >= 0.0)
        {
            const double Root = std::sqrt(Discriminant);
            OutTimes.push_back((-B + Root) / (2.0 * A));
            OutTimes.push_back((-B - Root) / (2.0 * A));
        }
    }
}
} // namespace BwSplineCurvePrivate

bool FSplinePoint::operator==(const FSplinePoint& Other) const
{
    // A new field must be compared here too, or PointsDiffer would call points that differ in it
    // equal and the component would keep its old curve.
    return Position == Other.Position && ArriveTangent == Other.ArriveTangent && LeaveTangent == Other.LeaveTangent &&
           Type == Other.Type;
}

void FSplineCurve::Build(const TArray<FSplinePoint>& InPoints, const bool bInClosedLoop, const int32 InStepsPerSegment,
                         const FVector& Scale3D)
{
    // A copy of its own, because SetTangents writes into the points.
    Points = InPoints;
    bClosedLoop = bInClosedLoop;
    SetTangents();
    SetStraightRotations();
    // At least 1, since the step is divided by it below.
    const int32 Steps = FMath::Max(InStepsPerSegment, 1);
    const int32 NumSegments = GetNumSegments();
    ReparamTable.clear();
    // One entry per step and one for the end: 3 segments of 10 steps make 31 entries.
    ReparamTable.reserve(static_cast<size_t>(NumSegments) * static_cast<size_t>(Steps) + 1);
    double Accumulated = 0.0;
    for (int32 Segment = 0; Segment < NumSegments; ++Segment)
    {
        for (int32 Step = 0; Step < Steps; ++Step)
        {
            // Param stays below 1 here; a segment's end is the first entry of the next segment, or
            // the closing entry after the loop.
            const double Param = static_cast<double>(Step) / Steps;
            // Each length is measured from the segment's start rather than added step by step, so
            // errors don't pile up within a segment.
            const double Length = Step == 0 ? 0.0 : GetSegmentLength(Segment, Param, Scale3D);
            ReparamTable.push_back(FReparamEntry{Accumulated + Length, Segment + Param});
        }
        Accumulated += GetSegmentLength(Segment, 1.0, Scale3D);
    }
    // Without segments this is the sole entry, at distance 0 and key 0, so a built table is never
    // empty.
    ReparamTable.push_back(FReparamEntry{Accumulated, static_cast<double>(NumSegments)});
    StepsPerSegment = Steps;
    SetReparamBuckets();
}

void FSplineCurve::SetReparamBuckets()
{
    ReparamBuckets.clear();
    // Zero tells FindEntryAfter that there are no buckets and that it must use the binary search.
    // Each early return below leaves it so.
    BucketsPerDistance = 0.0;
    // Only a table whose distances rise has one entry beyond each distance that a search from anywhere finds.
    for (size_t Entry = 1; Entry < ReparamTable.size(); ++Entry)
    {
        // Written as a negated comparison so that a distance that is not a number also ends here.
        if (!(ReparamTable[Entry].Distance >= ReparamTable[Entry - 1].Distance))
        {
            return;
        }
    }
    const size_t NumBuckets = ReparamTable.size();
    if (!(GetLength() > 0.0))
    {
        return;
    }
    const double PerDistance = static_cast<double>(NumBuckets) / GetLength();
    // A tiny length can make the division overflow to infinity.
    if (!std::isfinite(PerDistance))
    {
        return;
    }
    // Each bucket covers an equal stretch of distance and holds the first entry beyond its start,
    // or the last entry if there is none. Distances 0, 10, 20 and 40 make four buckets starting at
    // 0, 10, 20 and 30, which hold entries 1, 2, 3 and 3. Entry never goes back, so filling them
    // takes one pass over the table.
    ReparamBuckets.resize(NumBuckets);
    size_t Entry = 0;
    for (size_t Bucket = 0; Bucket < NumBuckets; ++Bucket)
    {
        const double Start = static_cast<double>(Bucket) / PerDistance;
        while (Entry + 1 < ReparamTable.size() && ReparamTable[Entry].Distance <= Start)
        {
            ++Entry;
        }
        ReparamBuckets[Bucket] = static_cast<uint32>(Entry);
    }
    // Set last, when the buckets are ready to use.
    BucketsPerDistance = PerDistance;
}

int32 FSplineCurve::GetNumSegments() const
{
    return bClosedLoop ? GetNumPoints() : FMath::Max(GetNumPoints() - 1, 0);
}

void FSplineCurve::SetTangents()
{
    using BwSplineCurvePrivate::IsCurveType;
    const int32 NumPoints = GetNumPoints();
    const int32 Last = NumPoints - 1;
    // Rising order matters: from the second point on, a curve point after a straight or constant
    // one copies tangents that this loop has just set.
    for (int32 Index = 0; Index < NumPoints; ++Index)
    {
        // At an open end the point stands in for its missing neighbour, which adds a zero
        // difference below.
        const int32 PrevIndex = Index == 0 ? (bClosedLoop ? Last : 0) : Index - 1;
        const int32 NextIndex = Index == Last ? (bClosedLoop ? 0 : Last) : Index + 1;
        FSplinePoint& Point = Points[static_cast<size_t>(Index)];
        const FSplinePoint& Prev = Points[static_cast<size_t>(PrevIndex)];
        const FSplinePoint& Next = Points[static_cast<size_t>(NextIndex)];
        switch (Point.Type)
        {
        case ESplinePointType::Curve:
        case ESplinePointType::CurveClamped:
            if (IsCurveType(Prev.Type))
            {
                // The neighbours' keys, the loop's wrapping ones one before the first and one after the last.
                const double PrevKey = bClosedLoop && Index == 0 ? Index - 1.0 : static_cast<double>(PrevIndex);
                const double NextKey = bClosedLoop && Index == Last ? Index + 1.0 : static_cast<double>(NextIndex);
                // The sum comes to Next minus Prev, divided by the keys between them. Open points
                // at 0, 10 and 40 get tangents 10, 20 and 30. A lone open point has a span of 0,
                // and the smallest span keeps 0 from being divided by 0.
                const FVector Tangent = ((Point.Position - Prev.Position) + (Next.Position - Point.Position)) /
                                        FMath::Max(BwSplineCurvePrivate::SmallestKeySpan, NextKey - PrevKey);
                Point.ArriveTangent = Tangent;
                Point.LeaveTangent = Tangent;
            }
            else
            {
                // After a straight or constant stretch the curve takes its tangents, so as not to kink.
                Point.ArriveTangent = Prev.ArriveTangent;
                Point.LeaveTangent = Prev.LeaveTangent;
            }
            break;
        case ESplinePointType::Linear:
            // The open end of a straight run keeps the direction it arrived along: with none, the curve would
            // face nowhere at its very end.
            if (NextIndex == Index && PrevIndex != Index && Prev.Type == ESplinePointType::Linear)
            {
                Point.ArriveTangent = Point.Position - Prev.Position;
            }
            else
            {
                Point.ArriveTangent = Next.Position - Point.Position;
            }
            Point.LeaveTangent = Point.ArriveTangent;
            break;
        case ESplinePointType::Constant:
            Point.ArriveTangent = FVector::ZeroVector;
            Point.LeaveTangent = FVector::ZeroVector;
            break;
        // The tangents stay as they were given.
        case ESplinePointType::CurveCustomTangent:
            break;
        }
    }
}

void FSplineCurve::SetStraightRotations()
{
    const int32 NumSegments = GetNumSegments();
    // Cubic segments keep an unused identity, so that the index of a rotation is the index of its
    // segment.
    StraightRotations.assign(static_cast<size_t>(NumSegments), FQuat::Identity);
    for (int32 Segment = 0; Segment < NumSegments; ++Segment)
    {
        const FSplinePoint& Start = Points[static_cast<size_t>(Segment)];
        if (BwSplineCurvePrivate::HasFixedDirection(Start.Type))
        {
            const FSplinePoint& End = Points[static_cast<size_t>(GetNextIndex(Segment))];
            // The direction is the same all along such a segment, so one rotation taken at its
            // start serves every key in it. A Constant segment has no direction and gets the
            // identity.
            StraightRotations[static_cast<size_t>(Segment)] =
                MakeRotationFromXZ(EvalDerivativeInSegment(Start, End, 0.0), FVector::UpVector);
        }
    }
}

[[gnu::always_inline]] inline FSplineCurve::FKeyPlace FSplineCurve::LocateKey(const double Key) const
{
    // Keys are the point indices; a loop's closing segment runs from the last key to the number of points.
    const int32 NumPoints = GetNumPoints();
    const int32 Last = NumPoints - 1;
    FKeyPlace Place;
    // Not a number counts as before the start.
    if (!(Key >= 0.0))
    {
        Place.bBeforeStart = true;
        return Place;
    }
    // With 4 points, key 3.25 is past the end of an open curve, but in a loop it is a quarter of
    // the way from point 3 to point 0. A loop ends at key 4, back at point 0; larger keys don't go
    // round again.
    if (Key >= Last && (!bClosedLoop || Key >= NumPoints))
    {
        Place.Index = bClosedLoop ? 0 : Last;
        return Place;
    }
    // The key is not negative here, so its floor is its whole part.
    Place.Index = Key >= Last ? Last : static_cast<int32>(Key);
    Place.Alpha = Key - Place.Index;
    Place.bInSegment = true;
    return Place;
}

[[gnu::always_inline]] inline FVector FSplineCurve::EvalPositionInSegment(const FSplinePoint& Start,
                                                                          const FSplinePoint& End, const double Alpha)
{
    // The start point's type decides how the whole segment runs; the end point adds its position
    // and, for a cubic, its arrive tangent. Constant holds the start until the next key.
    switch (Start.Type)
    {
    case ESplinePointType::Constant:
        return Start.Position;
    case ESplinePointType::Linear:
        return FMath::Lerp(Start.Position, End.Position, Alpha);
    default:
        return BwSplineCurvePrivate::CubicInterp(Start.Position, Start.LeaveTangent, End.Position, End.ArriveTangent,
                                                 Alpha);
    }
}

FVector FSplineCurve::EvalDerivativeInSegment(const FSplinePoint& Start, const FSplinePoint& End, const double Alpha)
{
    switch (Start.Type)
    {
    case ESplinePointType::Constant:
        return FVector::ZeroVector;
    case ESplinePointType::Linear:
        // The change per key, and a segment is one key long, so this is the full difference
        // between the points.
        return End.Position - Start.Position;
    default:
        return BwSplineCurvePrivate::CubicInterpDerivative(Start.Position, Start.LeaveTangent, End.Position,
                                                           End.ArriveTangent, Alpha);
    }
}

FVector FSplineCurve::EvalPosition(const double Key) const
{
    if (Points.empty())
    {
        return FVector::ZeroVector;
    }
    const FKeyPlace Place = LocateKey(Key);
    const FSplinePoint& Start = Points[static_cast<size_t>(Place.Index)];
    if (!Place.bInSegment)
    {
        return Start.Position;
    }
    return EvalPositionInSegment(Start, Points[static_cast<size_t>(GetNextIndex(Place.Index))], Place.Alpha);
}

FVector FSplineCurve::EvalDerivative(const double Key) const
{
    if (Points.empty())
    {
        return FVector::ZeroVector;
    }
    const FKeyPlace Place = LocateKey(Key);
    const FSplinePoint& Start = Points[static_cast<size_t>(Place.Index)];
    if (!Place.bInSegment)
    {
        // Outside the curve the tangent at the nearer end is used, so that the direction holds
        // there. A loop's end takes the arrive tangent of point 0, where the closing segment comes
        // in.
        return Place.bBeforeStart ? Start.LeaveTangent : Start.ArriveTangent;
    }
    return EvalDerivativeInSegment(Start, Points[static_cast<size_t>(GetNextIndex(Place.Index))], Place.Alpha);
}

void FSplineCurve::EvalPositionAndRotation(const double Key, FVector& OutPosition, FQuat& OutRotation) const
{
    if (Points.empty())
    {
        OutPosition = FVector::ZeroVector;
        OutRotation = MakeRotationFromXZ(FVector::ZeroVector, FVector::UpVector);
        return;
    }
    // Places the key once for both answers. They must stay equal to what EvalPosition and
    // MakeRotationFromXZ on EvalDerivative give, so changes to the edge cases belong in all of
    // them.
    const FKeyPlace Place = LocateKey(Key);
    const FSplinePoint& Start = Points[static_cast<size_t>(Place.Index)];
    if (!Place.bInSegment)
    {
        OutPosition = Start.Position;
        OutRotation =
            MakeRotationFromXZ(Place.bBeforeStart ? Start.LeaveTangent : Start.ArriveTangent, FVector::UpVector);
        return;
    }
    const FSplinePoint& End = Points[static_cast<size_t>(GetNextIndex(Place.Index))];
    OutPosition = EvalPositionInSegment(Start, End, Place.Alpha);
    // Straight segments take the rotation prepared by Build, which spares normalising and a square
    // root on each call.
    OutRotation = BwSplineCurvePrivate::HasFixedDirection(Start.Type)
                      ? StraightRotations[static_cast<size_t>(Place.Index)]
                      : MakeRotationFromXZ(EvalDerivativeInSegment(Start, End, Place.Alpha), FVector::UpVector);
}

[[gnu::always_inline]] inline size_t FSplineCurve::FindEntryAfter(const double Distance) const
{
    // The caller makes sure that the table has entries and that Distance is not at or below the
    // first one. A distance that is not a number fails the comparison too; the binary search then
    // returns the table's size, which the caller reads as the last key.
    if (BucketsPerDistance == 0.0 || !(Distance < ReparamTable.back().Distance))
    {
        const auto After =
            std::upper_bound(ReparamTable.begin(), ReparamTable.end(), Distance,
                             [](const double Value, const FReparamEntry& Entry) { return Value < Entry.Distance; });
        return static_cast<size_t>(After - ReparamTable.begin());
    }
    // From the distance's stretch, on to the first entry beyond it and back while the one before is beyond it
    // too: the first entry's distance is below it and the last one's above, so both stop inside the table.
    const double Bucket = std::min(Distance * BucketsPerDistance, static_cast<double>(ReparamBuckets.size() - 1));
    size_t Entry = ReparamBuckets[static_cast<size_t>(Bucket)];
    while (ReparamTable[Entry].Distance <= Distance)
    {
        ++Entry;
    }
    while (ReparamTable[Entry - 1].Distance > Distance)
    {
        --Entry;
    }
    return Entry;
}

double FSplineCurve::GetKeyAtDistance(const double Distance) const
{
    if (ReparamTable.empty() || Distance <= ReparamTable.front().Distance)
    {
        return ReparamTable.empty() ? 0.0 : ReparamTable.front().Key;
    }
    // The last entry at or before the distance, and a straight line to the next.
    const size_t AfterIndex = FindEntryAfter(Distance);
    if (AfterIndex == ReparamTable.size())
    {
        return ReparamTable.back().Key;
    }
    const FReparamEntry& After = ReparamTable[AfterIndex];
    const FReparamEntry& Before = ReparamTable[AfterIndex - 1];
    const double Span = After.Distance - Before.Distance;
    // In a table whose distances rise, the span is above 0 here; this guards the division for one
    // whose distances don't.
    if (Span <= 0.0)
    {
        return Before.Key;
    }
    // Between distances 20 and 40, distance 25 lies a quarter of the way from one key to the next.
    return FMath::Lerp(Before.Key, After.Key, (Distance - Before.Distance) / Span);
}

double FSplineCurve::GetLength() const
{
    return ReparamTable.empty() ? 0.0 : ReparamTable.back().Distance;
}

double FSplineCurve::GetDistanceAtPoint(const int32 PointIndex) const
{
    // The number of segments itself is allowed: it is the last point of an open curve, and for a
    // loop the return to point 0, which gives the whole length.
    if (PointIndex < 0 || PointIndex > GetNumSegments())
    {
        return 0.0;
    }
    // Relies on Build writing exactly StepsPerSegment entries for each segment: with 10 steps,
    // point 2 is at entry 20.
    const size_t Entry = static_cast<size_t>(PointIndex) * static_cast<size_t>(StepsPerSegment);
    return Entry < ReparamTable.size() ? ReparamTable[Entry].Distance : 0.0;
}

double FSplineCurve::GetSegmentLength(const int32 SegmentIndex, const double Param, const FVector& Scale3D) const
{
    if (SegmentIndex < 0 || SegmentIndex >= GetNumSegments())
    {
        return 0.0;
    }
    const FSplinePoint& Start = Points[static_cast<size_t>(SegmentIndex)];
    const FSplinePoint& End = Points[static_cast<size_t>(GetNextIndex(SegmentIndex))];
    const FVector& P0 = Start.Position;
    const FVector& T0 = Start.LeaveTangent;
    const FVector& P1 = End.Position;
    const FVector& T1 = End.ArriveTangent;
    if (Start.Type == ESplinePointType::Linear)
    {
        // The scale is applied per axis before measuring, since an uneven scale stretches segments
        // differently by direction.
        return ((P1 - P0) * Scale3D).Size() * Param;
    }
    if (Start.Type == ESplinePointType::Constant)
    {
        // Nothing until the very end, where it jumps the whole way.
        return Param == 1.0 ? ((P1 - P0) * Scale3D).Size() : 0.0;
    }
    // The integral of the speed |dP/dt| over [0, Param].
    const FVector Coeff1 = ((P0 - P1) * 2.0 + T0 + T1) * 3.0;
    const FVector Coeff2 = (P1 - P0) * 6.0 - T0 * 4.0 - T1 * 2.0;
    const FVector& Coeff3 = T0;
    const double HalfParam = Param * 0.5;
    double Length = 0.0;
    for (const BwSplineCurvePrivate::FGaussLegendreNode& Node : BwSplineCurvePrivate::GaussLegendreNodes)
    {
        // Maps the node from [-1, 1] to [0, Param]: for Param 0.5 the middle node lands on 0.25.
        const double Alpha = HalfParam * (1.0 + Node.Abscissa);
        const FVector Derivative = ((Coeff1 * Alpha + Coeff2) * Alpha + Coeff3) * Scale3D;
        Length += Derivative.Size() * Node.Weight;
    }
    // Half of Param makes up for the narrower range. At a steady speed of 10 over a whole segment,
    // the weighted sum is 20 and the length 10.
    return Length * HalfParam;
}

FBox FSplineCurve::GetBounds() const
{
    FBox Box;
    // For straight and constant segments the points alone are enough; a cubic can swing out beyond
    // its ends and needs the second loop.
    for (const FSplinePoint& Point : Points)
    {
        Box += Point.Position;
    }
    for (int32 Segment = 0; Segment < GetNumSegments(); ++Segment)
    {
        const FSplinePoint& Start = Points[static_cast<size_t>(Segment)];
        if (!BwSplineCurvePrivate::IsCurveType(Start.Type))
        {
            continue;
        }
        // Where the curve turns back along an axis: the roots of the derivative's quadratic.
        const FSplinePoint& End = Points[static_cast<size_t>(GetNextIndex(Segment))];
        const FVector A = (Start.Position - End.Position) * 6.0 + Start.LeaveTangent * 3.0 + End.ArriveTangent * 3.0;
        const FVector B = (End.Position - Start.Position) * 6.0 - Start.LeaveTangent * 4.0 - End.ArriveTangent * 2.0;
        TArray<double> Times;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            BwSplineCurvePrivate::AddUnitRoots(A[Axis], B[Axis], Start.LeaveTangent[Axis], Times);
        }
        for (const double Time : Times)
        {
            // The ends at 0 and 1 are points already in the box.
            if (Time > 0.0 && Time < 1.0)
            {
                // The whole position is added, not just the axis that turns; it lies on the curve,
                // so it doesn't make the box too large.
                Box += EvalPosition(Segment + Time);
            }
        }
    }
    return Box;
}

FQuat FSplineCurve::MakeRotationFromXZ(const FVector& Direction, const FVector& Up)
{
    const FVector AxisX = Direction.GetSafeNormal();
    // A direction too short to normalise gives no rotation, so the identity is returned before the
    // axes are built from it.
    if (AxisX.IsZero())
    {
        return FQuat::Identity;
    }
    FVector Norm = Up.GetSafeNormal();
    if (FMath::IsNearlyEqual(std::fabs(AxisX | Norm), 1.0))
    {
        // Up along the direction gives no plane: any other axis will do.
        Norm =
            std::fabs(AxisX.Z) < 1.0 - UE_DOUBLE_KINDA_SMALL_NUMBER ? FVector(0.0, 0.0, 1.0) : FVector(1.0, 0.0, 0.0);
    }
    // Normalised because Up need not be at right angles to the direction, which shortens the
    // product. AxisZ comes from two perpendicular unit vectors and is of unit length already.
    const FVector AxisY = (Norm ^ AxisX).GetSafeNormal();
    const FVector AxisZ = AxisX ^ AxisY;

    // The quaternion of the matrix whose rows are the axes.
    const double M[3][3] = {{AxisX.X, AxisX.Y, AxisX.Z}, {AxisY.X, AxisY.Y, AxisY.Z}, {AxisZ.X, AxisZ.Y, AxisZ.Z}};
    const double Trace = M[0][0] + M[1][1] + M[2][2];
    // With a positive trace, W is large enough to divide by. Direction X with Z up gives trace 3
    // and the quaternion (0, 0, 0, 1).
    if (Trace > 0.0)
    {
        const double InvS = 1.0 / std::sqrt(Trace + 1.0);
        const double S = 0.5 * InvS;
        return FQuat((M[1][2] - M[2][1]) * S, (M[2][0] - M[0][2]) * S, (M[0][1] - M[1][0]) * S, 0.5 / InvS);
    }
    int32 I = 0;
    if (M[1][1] > M[0][0])
    {
        I = 1;
    }
    if (M[2][2] > M[I][I])
    {
        I = 2;
    }
    constexpr int32 NextAxis[3] = {1, 2, 0};
    const int32 J = NextAxis[I];
    const int32 K = NextAxis[J];
    const double InvS = 1.0 / std::sqrt(M[I][I] - M[J][J] - M[K][K] + 1.0);
    const double S = 0.5 * InvS;
    double Q[4];
    Q[I] = 0.5 / InvS;
    Q[3] = (M[J][K] - M[K][J]) * S;
    Q[J] = (M[I][J] + M[J][I]) * S;
    Q[K] = (M[I][K] + M[K][I]) * S;
    return FQuat(Q[0], Q[1], Q[2], Q[3]);
}
