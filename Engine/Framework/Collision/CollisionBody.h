#pragma once

#include "Collision/TriangleMeshCollision.h"
#include "CoreTypes.h"
#include "Math/Box.h"
#include "Math/Transform.h"

// One shape a component collides with: a box, or triangles, in the body's own space, placed in the world by
// its transform. A component gives one body (a mesh, a procedural section) or one per instance.
struct FCollisionBody
{
    FTransform BodyToWorld;
    // The simple shape; may be flat on any axis (a plane).
    FBox LocalBox;
    // The triangles, when the body answers with them; the owner keeps them alive.
    const FTriangleMeshCollision* Mesh = nullptr;
    // The instance of an instanced mesh; INDEX_NONE otherwise.
    int32 Item = INDEX_NONE;

    // The nearest point where the segment meets the body, with the normal in world space. A segment that
    // starts inside the box hits at once (Time 0, normal against the segment). Triangles under a transform
    // that flattens an axis answer as their box.
    bool LineTrace(const FVector& Start, const FVector& End, FShapeHit& OutHit) const;

    // The box placed in the world: its centre, its unit axes and its half sizes (any may be 0).
    static bool LineTraceOrientedBox(const FVector& Start, const FVector& End, const FTransform& BoxToWorld,
                                     const FBox& LocalBox, FShapeHit& OutHit);
};
