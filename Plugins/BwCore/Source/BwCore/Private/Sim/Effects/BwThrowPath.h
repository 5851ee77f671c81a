#pragma once

#include "Math/Vector.h"

// The loop a thrown weapon flies: out along Direction to Length at half way round, Width / 2 to the side at a
// quarter and three quarters round, and back to Origin. It is flown as 24 straight legs of 15 degrees; a place's
// share of the way round is its angle / 360.
struct FBwThrowPath
{
    FVector Origin = FVector::ZeroVector;
    // Horizontal unit vector towards the target (z 0).
    FVector Direction = FVector(1.0, 0.0, 0.0);
    // Direction turned a quarter left: (-y, x, 0).
    FVector Side = FVector(0.0, 1.0, 0.0);
    float Length = 0.0f;
    // The loop's full width.
    float Width = 0.0f;

    // The loop a throw from From at the target makes: out to the target, but at least half the range and at most
    // the range (along X when the target stands at From), and never wider than it is long.
    static FBwThrowPath ForThrow(const FVector& From, const FVector& Target, float Range, float ThrowWidth);

    // The loop's point at the angle round it, in radians: Origin at 0, the far end at pi.
    FVector PointAt(double Radians) const;

    // The share 0..1 of the loop flown when it first comes within Radius of the point (heights ignored), or -1
    // when it never does.
    float FindPassFraction(const FVector& Point, float Radius) const;
    // The same share under the name the boomerang cases use.
    float TouchShare(const FVector& Point, float Radius) const { return FindPassFraction(Point, Radius); }
    // The share of the way round of the place on the leg nearest the point (heights ignored; the first of
    // equally near legs).
    float NearestShare(const FVector& Point) const;
};

// One boomerang throw's loop, as the boomerang cases and the throw's visuals know it.
using FBwBoomerangLoop = FBwThrowPath;
