#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <array>

// One mesh of a model as the model reader holds it: vertex positions and triangles of vertex indices.
struct FBwModelMesh
{
    TArray<std::array<float, 3>> Positions;
    TArray<std::array<int32, 3>> Triangles;
};

// Twice the area, seen along the direction, of the triangles that lie flat within the tolerance at the model's
// lowest point along it: how well the model stands on that side. 0 without meshes.
float BwModelBaseArea(const TArray<FBwModelMesh>& Meshes, const std::array<float, 3>& Direction, float Tolerance);
