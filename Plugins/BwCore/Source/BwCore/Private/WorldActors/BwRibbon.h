#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

// A flat strip along a line of points: three vertices per cross-section (left edge, middle, right edge).
struct FBwRibbon
{
    TArray<FVector> Vertices;
    // U across the strip (0, 0.5, 1), V along it in half widths.
    TArray<FVector2D> UVs;
    // The horizontal direction of each vertex's cross-section.
    TArray<FVector> Directions;
    // Three per triangle.
    TArray<int32> Triangles;
};

// The strip of the half width along the points, each point with its distance along the line. Where the line
// turns by more than 5 degrees the point gets a rounded corner of 5-degree steps; the inner edge of a tight
// bend loses its loop. Empty for fewer than 2 points, a distance count that differs, or no width.
FBwRibbon BwBuildRibbon(const TArray<FVector>& Points, const TArray<float>& Distances, float HalfWidth);

// Removes the loops of one edge polyline in place, in the ground plane: where a segment crosses one of the 400
// before it (its neighbour aside), the points between move onto the crossing.
void BwUntangleEdge(TArray<FVector>& Points);
