#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Box.h"
#include "Math/Vector.h"

// Where a segment met a shape: how far along it (0 at the start, 1 at the end), the shape's normal there
// turned to face the start, and for meshes which triangle.
struct FShapeHit
{
    double Time = 0.0;
    FVector Normal = FVector::ZeroVector;
    int32 FaceIndex = INDEX_NONE;
    bool bStartPenetrating = false;
};

namespace BwCollisionMath
{
// A number to sort by beside the index of what it orders.
struct FKeyedIndex
{
    uint64 Key = 0;
    int32 Index = INDEX_NONE;
};
// Sorts by key, then by index among equal keys.
void SortByKeyThenIndex(TArray<FKeyedIndex>& Items);
} // namespace BwCollisionMath

// Triangles in a tree of boxes, for finding the first triangle a segment meets among many (a terrain of tens
// of thousands) quickly. Triangles count from both sides; an edge or corner shared by two triangles belongs
// to both, so a segment through it never slips between them.
class FTriangleMeshCollision
{
public:
    // Three indices per triangle into the positions; a triangle naming a missing position or the same one twice,
    // or with a corner that is not finite, is left out, but keeps its number for the face index of the others.
    void Build(const TArray<FVector>& Positions, const TArray<uint32>& Indices);
    void Reset();

    bool IsEmpty() const { return Triangles.empty(); }
    int32 GetNumTriangles() const { return static_cast<int32>(Triangles.size()); }
    // Not valid when empty.
    const FBox& GetBounds() const { return Bounds; }

    // The nearest triangle the segment meets, in the mesh's own space. Never a start inside: a mesh has no inside.
    bool LineTrace(const FVector& Start, const FVector& End, FShapeHit& OutHit) const;

private:
    struct FTriangle
    {
        FVector A;
        FVector B;
        FVector C;
        int32 FaceIndex = INDEX_NONE;
    };
    // A box round a run of triangles: a leaf holds the run, an inner node two children.
    struct FNode
    {
        FBox Bounds;
        int32 First = 0;
        int32 Count = 0;
        int32 Left = INDEX_NONE;
        int32 Right = INDEX_NONE;
    };

    // A kept triangle's place in the Morton order of the centres (the key) beside its face index.
    using FBuildItem = BwCollisionMath::FKeyedIndex;
    static TArray<FBuildItem> MakeBuildItems(const TArray<FVector>& Positions, const TArray<uint32>& Indices);
    static int32 CountNodes(int32 Count);
    int32 BuildNode(int32 First, int32 Count);
    // Each node's box round its triangles, padded.
    void MakeNodeBounds();
    static bool SegmentMeetsTriangle(const FTriangle& Triangle, const FVector& Start, const FVector& Delta,
                                     double MaxTime, double& OutTime);

    TArray<FTriangle> Triangles;
    TArray<FNode> Nodes;
    FBox Bounds;
};

namespace BwCollisionMath
{
// The part of the segment Start + t Delta (t from 0 to MaxTime) inside the box, as times; false when none.
// Faces count as inside.
bool ClipSegmentToBox(const FVector& Start, const FVector& Delta, double MaxTime, const FBox& Box, double& OutEnter,
                      double& OutExit);
} // namespace BwCollisionMath
