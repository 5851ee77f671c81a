/*
 * Turns a list of points into a route that is looked up by distance. The constructor sums the
 * running distances and works out the headings; each look-up then clamps its distance, bisects for
 * the segment and interpolates or reads the stored heading. Distances has one entry per point and
 * Headings one per segment, so a segment number indexes both.
 */
#include "Sim/Movement/BwPointsRoute.h"

#include "Math/MathUtility.h"

#include <algorithm>
#include <cmath>

namespace BwPointsRoutePrivate
{
// Segments spanning no more than this are treated as a single point.
constexpr float MinSegmentSpan = 1.0e-4f;
constexpr double MinGroundDirectionSquared = 1.0e-8;
constexpr double NearlyZeroComponent = 1.0e-4;
} // namespace BwPointsRoutePrivate

FBwPointsRoute::FBwPointsRoute(TArray<FVector> InPoints) : Points(std::move(InPoints))
{
    Distances.reserve(Points.size());
    float Running = 0.0f;
    for (size_t Index = 0; Index < Points.size(); ++Index)
    {
        if (Index > 0)
        {
            Running += static_cast<float>(FVector::Dist(Points[Index - 1], Points[Index]));
        }
        Distances.push_back(Running);
    }
    Length = Points.size() >= 2 ? Running : 0.0f;
    if (Points.size() >= 2)
    {
        Headings.reserve(Points.size() - 1);
        for (size_t Segment = 0; Segment + 1 < Points.size(); ++Segment)
        {
            Headings.push_back(GetSegmentHeading(Segment));
        }
    }
}

FVector FBwPointsRoute::GetLocationAtDistance(const float Distance) const
{
    if (Points.empty())
    {
        return FVector::ZeroVector;
    }
    // Written as a negated comparison so that a NaN length also ends here instead of reaching the
    // interpolation.
    if (Points.size() == 1 || !(Length > 0.0f))
    {
        return Points[0];
    }
    const float Clamped = ClampDistance(Distance);
    return GetLocationInSegment(static_cast<size_t>(FindSegment(Clamped)), Clamped);
}

FRotator FBwPointsRoute::GetRotationAtDistance(const float Distance) const
{
    if (Points.size() < 2)
    {
        return FRotator::ZeroRotator;
    }
    return Headings[static_cast<size_t>(FindSegment(ClampDistance(Distance)))];
}

void FBwPointsRoute::GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const
{
    if (Points.size() < 2 || !(Length > 0.0f))
    {
        IBwSimRoute::GetPlaceAtDistance(Distance, OutLocation, OutRotation);
        return;
    }
    const float Clamped = ClampDistance(Distance);
    const size_t Segment = static_cast<size_t>(FindSegment(Clamped));
    OutLocation = GetLocationInSegment(Segment, Clamped);
    OutRotation = Headings[Segment];
}

FVector FBwPointsRoute::GetLocationInSegment(const size_t Segment, const float Clamped) const
{
    using namespace BwPointsRoutePrivate;
    const float Span = Distances[Segment + 1] - Distances[Segment];
    // A segment without real length would divide by nearly zero; its start point is used instead.
    const float Fraction = Span > MinSegmentSpan ? (Clamped - Distances[Segment]) / Span : 0.0f;
    const double T = static_cast<double>(FMath::Clamp(Fraction, 0.0f, 1.0f));
    return Points[Segment] + (Points[Segment + 1] - Points[Segment]) * T;
}

FRotator FBwPointsRoute::GetSegmentHeading(const size_t Segment) const
{
    using namespace BwPointsRoutePrivate;
    const FVector Ground = FVector(Points[Segment + 1] - Points[Segment]).GetSafeNormal2D(MinGroundDirectionSquared);
    if (std::fabs(Ground.X) <= NearlyZeroComponent && std::fabs(Ground.Y) <= NearlyZeroComponent)
    {
        return FRotator::ZeroRotator;
    }
    // Yaw only, in degrees: a segment heading along +Y gives atan2(1, 0), which is 90.
    return FRotator(0.0, FMath::RadiansToDegrees(std::atan2(Ground.Y, Ground.X)), 0.0);
}

float FBwPointsRoute::ClampDistance(const float Distance) const
{
    // A NaN fails the comparison and so falls to 0, the start of the route.
    return Distance >= 0.0f ? FMath::Min(Distance, Length) : 0.0f;
}

int32 FBwPointsRoute::FindSegment(const float Distance) const
{
    // With running distances 0, 100, 250, a distance of 100 gives 2 entries at or before it, hence
    // segment 1. The end, 250, gives 3, hence 2, which the clamp brings back to the last segment,
    // 1. Repeated points share a distance, and the search passes beyond all of them.
    const int32 AtOrBefore =
        static_cast<int32>(std::upper_bound(Distances.begin(), Distances.end(), Distance) - Distances.begin());
    const int32 LastSegment = FMath::Max(static_cast<int32>(Points.size()) - 2, 0);
    return FMath::Clamp(AtOrBefore - 1, 0, LastSegment);
}
