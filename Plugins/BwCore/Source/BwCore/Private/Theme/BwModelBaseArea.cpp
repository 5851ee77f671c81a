/*
 * Measures how much flat surface a model rests on along a direction, in two passes over its
 * meshes. The first finds the least dot product of a vertex with the direction; the second sums
 * the triangles whose three corners lie within the tolerance of it. That lowest point is shared by
 * all the meshes, so a mesh that ends higher up adds nothing.
 */
#include "Theme/BwModelBaseArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwModelBaseAreaPrivate
{
using FPoint = std::array<float, 3>;

float Dot(const FPoint& A, const FPoint& B)
{
    return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}

FPoint Minus(const FPoint& A, const FPoint& B)
{
    return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}

FPoint Cross(const FPoint& A, const FPoint& B)
{
    return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}
} // namespace BwModelBaseAreaPrivate

float BwModelBaseArea(const TArray<FBwModelMesh>& Meshes, const std::array<float, 3>& Direction, const float Tolerance)
{
    using namespace BwModelBaseAreaPrivate;
    if (Meshes.empty())
    {
        return 0.0f;
    }
    float Lowest = std::numeric_limits<float>::max();
    for (const FBwModelMesh& Mesh : Meshes)
    {
        for (const FPoint& Position : Mesh.Positions)
        {
            Lowest = std::min(Lowest, Dot(Position, Direction));
        }
    }
    float Area = 0.0f;
    for (const FBwModelMesh& Mesh : Meshes)
    {
        const int64 Count = static_cast<int64>(Mesh.Positions.size());
        // The tolerance is in the positions' own units only when the direction has length 1, as
        // the dot product grows with it.
        const auto IsLow = [&](const int32 Index)
        { return Dot(Mesh.Positions[static_cast<size_t>(Index)], Direction) - Lowest <= Tolerance; };
        for (const std::array<int32, 3>& Triangle : Mesh.Triangles)
        {
            const bool bInside = std::all_of(Triangle.begin(), Triangle.end(),
                                             [Count](const int32 Index) { return Index >= 0 && Index < Count; });
            // The index check must come first: IsLow reads the positions without checking, and a
            // triangle with an index outside them is skipped.
            if (!bInside || !IsLow(Triangle[0]) || !IsLow(Triangle[1]) || !IsLow(Triangle[2]))
            {
                continue;
            }
            const FPoint& A = Mesh.Positions[static_cast<size_t>(Triangle[0])];
            const FPoint& B = Mesh.Positions[static_cast<size_t>(Triangle[1])];
            const FPoint& C = Mesh.Positions[static_cast<size_t>(Triangle[2])];
            // The cross product's length is twice the triangle's area, and the absolute value lets
            // either winding count. Corners (0,0,0), (1,0,0) and (0,1,0) seen along (0,0,1) give
            // -1, so 1 is added for an area of a half.
            Area += std::abs(Dot(Cross(Minus(C, A), Minus(B, A)), Direction));
        }
    }
    return Area;
}
