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
//
// The build only deals the triangles into tiles across the mesh's two widest axes; a tile's own tree is made
// on the first trace that reaches it, since a game's traces touch a few places of a large terrain. Which tiles
// are made never changes an answer. A trace may therefore change the tree: trace from one thread at a time.
class FTriangleMeshCollision
{
public:
    // Three indices per triangle into the positions; a triangle naming a missing position or the same one twice,
    // or with a corner that is not finite, is left out, but keeps its number for the face index of the others.
    void Build(const TArray<FVector>& Positions, const TArray<uint32>& Indices);
    void Reset();

    bool IsEmpty() const { return NumTriangles == 0; }
    int32 GetNumTriangles() const { return NumTriangles; }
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
    // A box round a run of triangles: a leaf holds the run, an inner node two children, and a tile not yet
    // made names its tile.
    struct FNode
    {
        FBox Bounds;
        int32 First = 0;
        int32 Count = 0;
        int32 Left = INDEX_NONE;
        int32 Right = INDEX_NONE;
        int32 Tile = INDEX_NONE;
    };
    // The kept triangles whose centres fall in one cell of the grid, as a run of Faces, and the box round them.
    struct FTile
    {
        FBox Bounds;
        int32 FirstFace = 0;
        int32 NumFaces = 0;
    };
    // A triangle's place in the Morton order of its tile's centres (the key) beside its face index.
    using FBuildItem = BwCollisionMath::FKeyedIndex;

    // Fills the tiles and their faces, and gives the tiles in the order the tree over them takes.
    TArray<int32> DealIntoTiles(const TArray<FVector>& Positions, const TArray<uint32>& Indices);
    int32 BuildTileNode(const TArray<int32>& TileOrder, int32 First, int32 Count);
    // Makes the tree of the tile at the node, in the node's place.
    void BuildTile(int32 NodeIndex) const;
    TArray<FBuildItem> MakeBuildItems(const FTile& Tile) const;
    // Fills the node at NodeIndex with a tree of the Count triangles from First; the rest of the tree goes on the end.
    void BuildNode(size_t NodeIndex, int32 First, int32 Count) const;
    // The box of each node from FirstNode on and of Root, padded: Root is FirstNode, or the nodes from FirstNode on
    // are all below it.
    void MakeNodeBounds(size_t Root, size_t FirstNode) const;
    // The node's box round its children's boxes, its tile or its triangles, unpadded.
    void FitNodeBounds(FNode& Node) const;
    static bool SegmentMeetsTriangle(const FTriangle& Triangle, const FVector& Start, const FVector& Delta,
                                     double MaxTime, double& OutTime);

    // The mesh as given, for making tiles later.
    TArray<FVector> MeshPositions;
    TArray<uint32> MeshIndices;
    TArray<int32> Faces;
    TArray<FTile> Tiles;
    // Grown by each tile made.
    mutable TArray<FTriangle> Triangles;
    mutable TArray<FNode> Nodes;
    int32 NumTriangles = 0;
    FBox Bounds;
};

namespace BwCollisionMath
{
// The part of the segment Start + t Delta (t from 0 to MaxTime) inside the box, as times; false when none.
// Faces count as inside.
bool ClipSegmentToBox(const FVector& Start, const FVector& Delta, double MaxTime, const FBox& Box, double& OutEnter,
                      double& OutExit);
} // namespace BwCollisionMath
