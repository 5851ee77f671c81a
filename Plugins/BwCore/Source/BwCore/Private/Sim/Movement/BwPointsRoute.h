#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Sim/Movement/BwSimRoute.h"

// A route made of a list of points: the ways enemies find over open ground and other explicit routes. Built
// once from the points it takes over; it never changes afterwards. Look-ups bisect the running distances.
class FBwPointsRoute : public IBwSimRoute
{
public:
    explicit FBwPointsRoute(TArray<FVector> InPoints);

    float GetLength() const override { return Length; }
    // The zero vector without points; the first point with one point or no length.
    FVector GetLocationAtDistance(float Distance) const override;
    // The ground heading of the segment at the distance; the zero rotator without a segment or along a
    // vertical or empty one. Slopes don't tilt it.
    FRotator GetRotationAtDistance(float Distance) const override;
    const TArray<FVector>* GetPoints() const override { return &Points; }
    // Both from one search for the segment.
    void GetPlaceAtDistance(float Distance, FVector& OutLocation, FRotator& OutRotation) const override;
    // It keeps no places: an enemy's cursor has nothing to point at.
    void GetPlaceAtDistanceFrom(FBwRouteCursor& /*Cursor*/, const float Distance, FVector& OutLocation,
                                FRotator& OutRotation) const override
    {
        FBwPointsRoute::GetPlaceAtDistance(Distance, OutLocation, OutRotation);
    }

private:
    // The distance kept within 0 .. Length (NaN counts as 0).
    float ClampDistance(float Distance) const;
    // The segment a clamped distance lies in: a distance exactly on an inner point starts the segment that
    // begins there, and the end of the route lies in the last segment.
    int32 FindSegment(float Distance) const;
    // The location at a clamped distance within its segment, with at least two points and a length.
    FVector GetLocationInSegment(size_t Segment, float Clamped) const;
    // The heading of a segment's ground direction, as GetRotationAtDistance gives it.
    FRotator GetSegmentHeading(size_t Segment) const;

    TArray<FVector> Points;
    // The running 3D length at each point: 0 at the first.
    TArray<float> Distances;
    // The last running length; 0 for fewer than two points.
    float Length = 0.0f;
    // Each segment's heading, worked out once: the points never change.
    TArray<FRotator> Headings;
};
