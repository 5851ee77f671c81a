#pragma once

#include "Math/Vector.h"

// The loop a thrown weapon flies: out along Direction to Length at half way round, Width / 2 to the side at a
// quarter and three quarters round, and back to Origin.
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

    // The share 0..1 of the loop flown when it first comes within Radius of the point (heights ignored), or -1
    // when it never does.
    float FindPassFraction(const FVector& Point, float Radius) const;
};
