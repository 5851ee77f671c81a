#include "Collision/TriangleMeshCollision.h"

#include "Math/MathUtility.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace BwTriangleMeshCollisionPrivate
{
// Leaves hold this many triangles at most.
constexpr int32 MaxLeafTriangles = 4;
// How far a hit may lie outside a triangle's edges in its own coordinates, so that shared edges hold.
constexpr double EdgeTolerance = 1e-9;
// Below this share of the sizes involved, a segment counts as parallel to a triangle's plane.
constexpr double ParallelTolerance = 1e-12;
// The cells of the Morton order along each axis: 21 bits each fill a 64-bit code.
constexpr double MortonCellsPerAxis = 2097152.0;
// About this many triangles a tile: a tile is made whole on its first trace, and the tiles' own tree is walked by
// every trace.
constexpr double TrianglesPerTile = 64.0;
// The grid's cells along an axis at most, so that a thin mesh's grid stays bounded.
constexpr double MaxTileCellsPerAxis = 1024.0;

// Eleven bits spread out to every third bit.
constexpr std::array<uint64, 2048> MakeSpreadTable()
{
    std::array<uint64, 2048> Table{};
    for (uint64 Value = 0; Value < Table.size(); ++Value)
    {
        for (int32 Bit = 0; Bit < 11; ++Bit)
        {
            Table[Value] |= (Value >> Bit & 1) << (3 * Bit);
        }
    }
    return Table;
}
constexpr std::array<uint64, 2048> SpreadTable = MakeSpreadTable();

// The low 21 bits spread out to every third bit, for interleaving three axes: in two looks at a table (16 KB),
// since every triangle of a terrain of tens of thousands takes three.
constexpr uint64 SpreadBits(const uint64 Bits)
{
    return SpreadTable[Bits & 2047] | SpreadTable[Bits >> 11 & 1023] << 33;
}
static_assert(SpreadBits(0x1fffff) == 0x1249249249249249ULL && SpreadBits(0b101) == 0b1000001 &&
              SpreadBits(0x800) == 1ULL << 33);

// The cell along one axis of a centre's scaled offset, among Cells; one off the numbers lands in the first cell
// rather than being cast undefined.
uint64 CellOf(const double Scaled, const double Cells)
{
    return Scaled >= 0.0 ? static_cast<uint64>(std::min(Scaled, Cells - 1.0)) : 0;
}

// Whether each position has finite coordinates: a corner off the numbers would meet every segment at a time that
// is not a number. Worked out once a position, since a terrain's corners are each shared by six triangles.
TArray<uint8> FindFinitePositions(const TArray<FVector>& Positions)
{
    TArray<uint8> Finite(Positions.size());
    for (size_t Index = 0; Index < Positions.size(); ++Index)
    {
        Finite[Index] = Positions[Index].ContainsNaN() ? 0 : 1;
    }
    return Finite;
}

// Whether the three indices from First name three different positions, each with finite coordinates.
inline bool IsUsableTriangle(const TArray<uint8>& FinitePositions, const TArray<uint32>& Indices, const size_t First)
{
    const size_t NumPositions = FinitePositions.size();
    const uint32 A = Indices[First];
    const uint32 B = Indices[First + 1];
    const uint32 C = Indices[First + 2];
    if (A >= NumPositions || B >= NumPositions || C >= NumPositions || A == B || A == C || B == C)
    {
        return false;
    }
    return FinitePositions[A] && FinitePositions[B] && FinitePositions[C];
}

// A box grown by a point. A kept triangle's corners are finite and its centre never a NaN (a sum of finite numbers
// may overflow but never cancels an infinity), where std::min and std::max give what FMath's do, in one
// instruction each.
inline void GrowBoxByPoint(FVector& Low, FVector& High, const FVector& Point)
{
    Low.X = std::min(Low.X, Point.X);
    Low.Y = std::min(Low.Y, Point.Y);
    Low.Z = std::min(Low.Z, Point.Z);
    High.X = std::max(High.X, Point.X);
    High.Y = std::max(High.Y, Point.Y);
    High.Z = std::max(High.Z, Point.Z);
}

inline FVector CentreOf(const TArray<FVector>& Positions, const TArray<uint32>& Indices, const size_t First)
{
    return (Positions[Indices[First]] + Positions[Indices[First + 1]] + Positions[Indices[First + 2]]) / 3.0;
}

// Node boxes grow a little so that rounding in the box test never prunes a triangle that lies on a face.
inline FBox PadBox(const FBox& Box)
{
    const FVector Pad(FMath::Max(1e-6, Box.GetSize().GetMax() * 1e-9));
    return FBox(Box.Min - Pad, Box.Max + Pad);
}

// The grid the triangles are dealt into by their centres: cells across the two widest axes of the finite
// positions, as near square as the count allows.
struct FTileGrid
{
    int32 AxisU = 0;
    int32 AxisV = 1;
    double LowU = 0.0;
    double LowV = 0.0;
    double ScaleU = 0.0;
    double ScaleV = 0.0;
    double CellsU = 1.0;
    double CellsV = 1.0;

    size_t GetNumCells() const { return static_cast<size_t>(CellsU) * static_cast<size_t>(CellsV); }
    uint64 GetCellU(const FVector& Centre) const { return CellOf((Centre[AxisU] - LowU) * ScaleU, CellsU); }
    uint64 GetCellV(const FVector& Centre) const { return CellOf((Centre[AxisV] - LowV) * ScaleV, CellsV); }
    size_t GetCell(const FVector& Centre) const
    {
        return static_cast<size_t>(GetCellV(Centre) * static_cast<uint64>(CellsU) + GetCellU(Centre));
    }
};

// How many cells an extent gets, and the scale from an offset along it to its cell.
void FitAxis(const double Extent, const double Cells, double& OutCells, double& OutScale)
{
    const bool bUsable = Extent > 0.0 && std::isfinite(Extent) && Cells >= 1.0;
    OutCells = bUsable ? std::clamp(std::round(Cells), 1.0, MaxTileCellsPerAxis) : 1.0;
    OutScale = bUsable ? OutCells / Extent : 0.0;
}

FTileGrid MakeTileGrid(const TArray<FVector>& Positions, const TArray<uint8>& FinitePositions, const size_t NumFaces)
{
    FTileGrid Grid;
    FVector Low = FVector::ZeroVector;
    FVector High = FVector::ZeroVector;
    bool bAny = false;
    for (size_t Index = 0; Index < Positions.size(); ++Index)
    {
        if (!FinitePositions[Index])
        {
            continue;
        }
        if (!bAny)
        {
            Low = Positions[Index];
            High = Positions[Index];
            bAny = true;
        }
        GrowBoxByPoint(Low, High, Positions[Index]);
    }
    const FVector Size = High - Low;
    for (int32 Axis = 1; Axis < 3; ++Axis)
    {
        if (Size[Axis] > Size[Grid.AxisU])
        {
            Grid.AxisU = Axis;
        }
    }
    Grid.AxisV = Grid.AxisU == 0 ? 1 : 0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Axis != Grid.AxisU && Size[Axis] > Size[Grid.AxisV])
        {
            Grid.AxisV = Axis;
        }
    }
    Grid.LowU = Low[Grid.AxisU];
    Grid.LowV = Low[Grid.AxisV];
    const double NumCells = std::max(1.0, static_cast<double>(NumFaces) / TrianglesPerTile);
    const double ExtentU = Size[Grid.AxisU];
    const double ExtentV = Size[Grid.AxisV];
    // A flat or unbounded second axis leaves every cell along the first.
    const bool bSquare = ExtentV > 0.0 && std::isfinite(ExtentU) && std::isfinite(ExtentV);
    FitAxis(ExtentU, bSquare ? std::sqrt(NumCells * (ExtentU / ExtentV)) : NumCells, Grid.CellsU, Grid.ScaleU);
    FitAxis(ExtentV, bSquare ? NumCells / Grid.CellsU : 0.0, Grid.CellsV, Grid.ScaleV);
    return Grid;
}
} // namespace BwTriangleMeshCollisionPrivate

bool BwCollisionMath::ClipSegmentToBox(const FVector& Start, const FVector& Delta, const double MaxTime,
                                       const FBox& Box, double& OutEnter, double& OutExit)
{
    if (!Box.IsValid)
    {
        return false;
    }
    double Enter = 0.0;
    double Exit = MaxTime;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Delta[Axis] == 0.0)
        {
            if (Start[Axis] < Box.Min[Axis] || Start[Axis] > Box.Max[Axis])
            {
                return false;
            }
            continue;
        }
        const double Inverse = 1.0 / Delta[Axis];
        double Near = (Box.Min[Axis] - Start[Axis]) * Inverse;
        double Far = (Box.Max[Axis] - Start[Axis]) * Inverse;
        if (Near > Far)
        {
            std::swap(Near, Far);
        }
        Enter = FMath::Max(Enter, Near);
        Exit = FMath::Min(Exit, Far);
        if (Enter > Exit)
        {
            return false;
        }
    }
    OutEnter = Enter;
    OutExit = Exit;
    return true;
}

void BwCollisionMath::SortByKeyThenIndex(TArray<FKeyedIndex>& Items)
{
    // The items are dealt into buckets by their keys' highest bits, then each bucket is sorted by comparing: a
    // terrain's tens of thousands of triangles fall into hundreds of buckets, and sorting each on its own
    // takes far fewer comparisons than sorting them all together.
    constexpr int32 BucketBits = 13;
    constexpr size_t NumBuckets = size_t{1} << BucketBits;
    const auto ByKeyThenIndex = [](const FKeyedIndex& A, const FKeyedIndex& B)
    { return A.Key < B.Key || (A.Key == B.Key && A.Index < B.Index); };
    // A tile's few dozen sort faster by comparing alone than by clearing and walking the buckets.
    constexpr size_t FewItems = 256;
    if (Items.size() < FewItems)
    {
        std::sort(Items.begin(), Items.end(), ByKeyThenIndex);
        return;
    }
    // The buckets count in 32 bits, half the memory to clear; more items than that go the long way.
    if (Items.size() > std::numeric_limits<uint32>::max())
    {
        std::sort(Items.begin(), Items.end(), ByKeyThenIndex);
        return;
    }
    uint64 AllBits = 0;
    for (const FKeyedIndex& Item : Items)
    {
        AllBits |= Item.Key;
    }
    const int32 Shift = std::max(0, static_cast<int32>(std::bit_width(AllBits)) - BucketBits);
    // Where each bucket starts among the dealt items, and one past the last.
    TArray<uint32> Starts(NumBuckets + 1, 0);
    for (const FKeyedIndex& Item : Items)
    {
        ++Starts[(Item.Key >> Shift) + 1];
    }
    for (size_t Bucket = 1; Bucket <= NumBuckets; ++Bucket)
    {
        Starts[Bucket] += Starts[Bucket - 1];
    }
    // The next free place in each bucket, which ends at the bucket's end.
    TArray<uint32> Ends(Starts.begin(), Starts.end() - 1);
    TArray<FKeyedIndex> Dealt(Items.size());
    for (const FKeyedIndex& Item : Items)
    {
        Dealt[Ends[Item.Key >> Shift]++] = Item;
    }
    for (size_t Bucket = 0; Bucket < NumBuckets; ++Bucket)
    {
        if (Ends[Bucket] - Starts[Bucket] > 1)
        {
            std::sort(Dealt.begin() + Starts[Bucket], Dealt.begin() + Ends[Bucket], ByKeyThenIndex);
        }
    }
    Items.swap(Dealt);
}

void FTriangleMeshCollision::Reset()
{
    MeshPositions.clear();
    MeshIndices.clear();
    Faces.clear();
    Tiles.clear();
    Triangles.clear();
    Nodes.clear();
    NumTriangles = 0;
    Bounds = FBox();
}

void FTriangleMeshCollision::Build(const TArray<FVector>& Positions, const TArray<uint32>& Indices)
{
    Reset();
    const TArray<int32> TileOrder = DealIntoTiles(Positions, Indices);
    if (TileOrder.empty())
    {
        return;
    }
    MeshPositions = Positions;
    MeshIndices = Indices;
    Nodes.reserve(2 * TileOrder.size() - 1);
    BuildTileNode(TileOrder, 0, static_cast<int32>(TileOrder.size()));
    MakeNodeBounds(0, 0);
    Bounds = Nodes[0].Bounds;
}

TArray<int32> FTriangleMeshCollision::DealIntoTiles(const TArray<FVector>& Positions, const TArray<uint32>& Indices)
{
    using namespace BwTriangleMeshCollisionPrivate;
    const TArray<uint8> FinitePositions = FindFinitePositions(Positions);
    const size_t NumFaces = Indices.size() / 3;
    const FTileGrid Grid = MakeTileGrid(Positions, FinitePositions, NumFaces);
    // One look at each triangle: its cell, and its corners grow the cell's box.
    constexpr uint32 LeftOut = std::numeric_limits<uint32>::max();
    TArray<uint32> CellOfFace(NumFaces, LeftOut);
    TArray<int32> CellCounts(Grid.GetNumCells(), 0);
    TArray<FVector> CellLows(Grid.GetNumCells());
    TArray<FVector> CellHighs(Grid.GetNumCells());
    for (size_t Face = 0; Face < NumFaces; ++Face)
    {
        const size_t First = Face * 3;
        if (!IsUsableTriangle(FinitePositions, Indices, First))
        {
            continue;
        }
        const FVector& A = Positions[Indices[First]];
        const FVector& B = Positions[Indices[First + 1]];
        const FVector& C = Positions[Indices[First + 2]];
        const size_t Cell = Grid.GetCell((A + B + C) / 3.0);
        if (CellCounts[Cell]++ == 0)
        {
            CellLows[Cell] = A;
            CellHighs[Cell] = A;
        }
        GrowBoxByPoint(CellLows[Cell], CellHighs[Cell], A);
        GrowBoxByPoint(CellLows[Cell], CellHighs[Cell], B);
        GrowBoxByPoint(CellLows[Cell], CellHighs[Cell], C);
        CellOfFace[Face] = static_cast<uint32>(Cell);
        ++NumTriangles;
    }
    // The filled cells become tiles, each a run of Faces in face order; CellCounts turns into each cell's tile.
    TArray<FBuildItem> Order;
    int32 NextFace = 0;
    for (size_t Cell = 0; Cell < CellCounts.size(); ++Cell)
    {
        if (CellCounts[Cell] == 0)
        {
            continue;
        }
        const uint64 CellU = Cell % static_cast<size_t>(Grid.CellsU);
        const uint64 CellV = Cell / static_cast<size_t>(Grid.CellsU);
        Order.push_back(FBuildItem{SpreadBits(CellU) | SpreadBits(CellV) << 1, static_cast<int32>(Tiles.size())});
        Tiles.push_back(FTile{FBox(CellLows[Cell], CellHighs[Cell]), NextFace, 0});
        NextFace += CellCounts[Cell];
        CellCounts[Cell] = static_cast<int32>(Tiles.size()) - 1;
    }
    Faces.resize(static_cast<size_t>(NumTriangles));
    for (size_t Face = 0; Face < NumFaces; ++Face)
    {
        if (CellOfFace[Face] == LeftOut)
        {
            continue;
        }
        FTile& Tile = Tiles[static_cast<size_t>(CellCounts[CellOfFace[Face]])];
        Faces[static_cast<size_t>(Tile.FirstFace + Tile.NumFaces++)] = static_cast<int32>(Face);
    }
    // The tiles in the Morton order of their cells, so that halving runs of them keeps the boxes small.
    std::sort(Order.begin(), Order.end(),
              [](const FBuildItem& Left, const FBuildItem& Right) { return Left.Key < Right.Key; });
    TArray<int32> TileOrder;
    TileOrder.reserve(Order.size());
    for (const FBuildItem& Item : Order)
    {
        TileOrder.push_back(Item.Index);
    }
    return TileOrder;
}

int32 FTriangleMeshCollision::BuildTileNode(const TArray<int32>& TileOrder, const int32 First, const int32 Count)
{
    const int32 NodeIndex = static_cast<int32>(Nodes.size());
    Nodes.push_back(FNode{});
    if (Count == 1)
    {
        Nodes[static_cast<size_t>(NodeIndex)].Tile = TileOrder[static_cast<size_t>(First)];
        return NodeIndex;
    }
    const int32 Half = Count / 2;
    const int32 Left = BuildTileNode(TileOrder, First, Half);
    const int32 Right = BuildTileNode(TileOrder, First + Half, Count - Half);
    FNode& Node = Nodes[static_cast<size_t>(NodeIndex)];
    Node.Left = Left;
    Node.Right = Right;
    return NodeIndex;
}

void FTriangleMeshCollision::BuildTile(const int32 NodeIndex) const
{
    // The triangles are put in the order of their centres along a curve that fills space (a Morton order),
    // then the tree halves runs of that order: one sort instead of a median search at every level. Any split
    // would answer traces the same (the nearest triangle, then the lowest face index); the order only keeps the
    // boxes small.
    const FTile& Tile = Tiles[static_cast<size_t>(Nodes[static_cast<size_t>(NodeIndex)].Tile)];
    TArray<FBuildItem> Items = MakeBuildItems(Tile);
    BwCollisionMath::SortByKeyThenIndex(Items);
    const int32 First = static_cast<int32>(Triangles.size());
    for (const FBuildItem& Item : Items)
    {
        const size_t Corner = static_cast<size_t>(Item.Index) * 3;
        Triangles.push_back(FTriangle{MeshPositions[MeshIndices[Corner]], MeshPositions[MeshIndices[Corner + 1]],
                                      MeshPositions[MeshIndices[Corner + 2]], Item.Index});
    }
    // The tile's root is made in the tile's own node, so no node is left that nothing names; its box is the
    // tile's, padded alike.
    const size_t FirstChild = Nodes.size();
    BuildNode(static_cast<size_t>(NodeIndex), First, Tile.NumFaces);
    MakeNodeBounds(static_cast<size_t>(NodeIndex), FirstChild);
}

TArray<FTriangleMeshCollision::FBuildItem> FTriangleMeshCollision::MakeBuildItems(const FTile& Tile) const
{
    using namespace BwTriangleMeshCollisionPrivate;
    TArray<FBuildItem> Items;
    Items.reserve(static_cast<size_t>(Tile.NumFaces));
    // Each centre is worked out once and kept until its code is known.
    TArray<FVector> Centres;
    Centres.reserve(static_cast<size_t>(Tile.NumFaces));
    FVector Low = FVector::ZeroVector;
    FVector High = FVector::ZeroVector;
    for (int32 Place = Tile.FirstFace; Place < Tile.FirstFace + Tile.NumFaces; ++Place)
    {
        const int32 Face = Faces[static_cast<size_t>(Place)];
        const FVector Centre = CentreOf(MeshPositions, MeshIndices, static_cast<size_t>(Face) * 3);
        if (Items.empty())
        {
            Low = Centre;
            High = Centre;
        }
        GrowBoxByPoint(Low, High, Centre);
        Items.push_back(FBuildItem{0, Face});
        Centres.push_back(Centre);
    }
    // One scale for every axis, so that the order splits the widest way first, as a cube of cells would.
    const double Extent = (High - Low).GetMax();
    const double Scale = Extent > 0.0 && std::isfinite(Extent) ? (MortonCellsPerAxis - 1.0) / Extent : 0.0;
    for (size_t Index = 0; Index < Items.size(); ++Index)
    {
        const FVector& Centre = Centres[Index];
        Items[Index].Key = SpreadBits(CellOf((Centre.X - Low.X) * Scale, MortonCellsPerAxis)) |
                           SpreadBits(CellOf((Centre.Y - Low.Y) * Scale, MortonCellsPerAxis)) << 1 |
                           SpreadBits(CellOf((Centre.Z - Low.Z) * Scale, MortonCellsPerAxis)) << 2;
    }
    return Items;
}

void FTriangleMeshCollision::BuildNode(const size_t NodeIndex, const int32 First, const int32 Count) const
{
    Nodes[NodeIndex] = FNode{FBox(), First, Count, INDEX_NONE, INDEX_NONE, INDEX_NONE};
    if (Count <= BwTriangleMeshCollisionPrivate::MaxLeafTriangles)
    {
        return;
    }
    const int32 Half = Count / 2;
    const int32 Left = static_cast<int32>(Nodes.size());
    Nodes.emplace_back();
    BuildNode(static_cast<size_t>(Left), First, Half);
    const int32 Right = static_cast<int32>(Nodes.size());
    Nodes.emplace_back();
    BuildNode(static_cast<size_t>(Right), First + Half, Count - Half);
    FNode& Node = Nodes[NodeIndex];
    Node.Left = Left;
    Node.Right = Right;
    Node.Count = 0;
}

void FTriangleMeshCollision::MakeNodeBounds(const size_t Root, const size_t FirstNode) const
{
    // A node's children come after it, so walking back meets every child before its parent; the boxes are
    // padded only once every parent has its tight box from its children's.
    for (size_t NodeIndex = Nodes.size(); NodeIndex-- > FirstNode;)
    {
        FitNodeBounds(Nodes[NodeIndex]);
    }
    if (Root < FirstNode)
    {
        FitNodeBounds(Nodes[Root]);
        Nodes[Root].Bounds = BwTriangleMeshCollisionPrivate::PadBox(Nodes[Root].Bounds);
    }
    for (size_t NodeIndex = FirstNode; NodeIndex < Nodes.size(); ++NodeIndex)
    {
        Nodes[NodeIndex].Bounds = BwTriangleMeshCollisionPrivate::PadBox(Nodes[NodeIndex].Bounds);
    }
}

void FTriangleMeshCollision::FitNodeBounds(FNode& Node) const
{
    using BwTriangleMeshCollisionPrivate::GrowBoxByPoint;
    if (Node.Left != INDEX_NONE)
    {
        const FBox& Left = Nodes[static_cast<size_t>(Node.Left)].Bounds;
        const FBox& Right = Nodes[static_cast<size_t>(Node.Right)].Bounds;
        Node.Bounds = FBox(Left.Min.ComponentMin(Right.Min), Left.Max.ComponentMax(Right.Max));
        return;
    }
    if (Node.Tile != INDEX_NONE)
    {
        Node.Bounds = Tiles[static_cast<size_t>(Node.Tile)].Bounds;
        return;
    }
    const FTriangle* const First = &Triangles[static_cast<size_t>(Node.First)];
    FVector Low = First->A;
    FVector High = First->A;
    for (const FTriangle* Triangle = First; Triangle != First + Node.Count; ++Triangle)
    {
        GrowBoxByPoint(Low, High, Triangle->A);
        GrowBoxByPoint(Low, High, Triangle->B);
        GrowBoxByPoint(Low, High, Triangle->C);
    }
    Node.Bounds = FBox(Low, High);
}

bool FTriangleMeshCollision::LineTrace(const FVector& Start, const FVector& End, FShapeHit& OutHit) const
{
    if (Nodes.empty())
    {
        return false;
    }
    const FVector Delta = End - Start;
    double BestTime = 1.0;
    int32 Best = INDEX_NONE;
    // Each node splits its tiles or triangles in halves, so the million tiles at most give 21 levels and a tile's
    // int32 count fewer than 32 more; the walk holds at most one node a level and one more. Once the tiles it
    // reaches are made, a traced frame allocates nothing.
    std::array<int32, 64> Pending;
    size_t PendingCount = 0;
    Pending[PendingCount++] = 0;
    while (PendingCount > 0)
    {
        const size_t NodeIndex = static_cast<size_t>(Pending[--PendingCount]);
        double Enter = 0.0;
        double Exit = 0.0;
        if (!BwCollisionMath::ClipSegmentToBox(Start, Delta, BestTime, Nodes[NodeIndex].Bounds, Enter, Exit))
        {
            continue;
        }
        if (Nodes[NodeIndex].Tile != INDEX_NONE)
        {
            BuildTile(static_cast<int32>(NodeIndex));
        }
        const FNode& Node = Nodes[NodeIndex];
        if (Node.Left != INDEX_NONE)
        {
            Pending[PendingCount++] = Node.Left;
            Pending[PendingCount++] = Node.Right;
            continue;
        }
        for (int32 Index = Node.First; Index < Node.First + Node.Count; ++Index)
        {
            const FTriangle& Triangle = Triangles[static_cast<size_t>(Index)];
            double Time = 0.0;
            if (SegmentMeetsTriangle(Triangle, Start, Delta, BestTime, Time) &&
                (Best == INDEX_NONE || Time < BestTime ||
                 Triangle.FaceIndex < Triangles[static_cast<size_t>(Best)].FaceIndex))
            {
                BestTime = Time;
                Best = Index;
            }
        }
    }
    if (Best == INDEX_NONE)
    {
        return false;
    }
    const FTriangle& Hit = Triangles[static_cast<size_t>(Best)];
    FVector Normal = (Hit.B - Hit.A) ^ (Hit.C - Hit.A);
    Normal.Normalize();
    if ((Normal | Delta) > 0.0)
    {
        Normal = -Normal;
    }
    OutHit = FShapeHit{BestTime, Normal, Hit.FaceIndex, false};
    return true;
}

bool FTriangleMeshCollision::SegmentMeetsTriangle(const FTriangle& Triangle, const FVector& Start, const FVector& Delta,
                                                  const double MaxTime, double& OutTime)
{
    // Moller and Trumbore: the hit as the segment's time and the triangle's own coordinates (U, V).
    const FVector EdgeB = Triangle.B - Triangle.A;
    const FVector EdgeC = Triangle.C - Triangle.A;
    const FVector P = Delta ^ EdgeC;
    const double Determinant = EdgeB | P;
    const double Sizes = EdgeB.Size() * EdgeC.Size() * Delta.Size();
    if (std::fabs(Determinant) <= BwTriangleMeshCollisionPrivate::ParallelTolerance * Sizes)
    {
        return false;
    }
    const double Inverse = 1.0 / Determinant;
    const FVector FromA = Start - Triangle.A;
    const double U = (FromA | P) * Inverse;
    constexpr double Tolerance = BwTriangleMeshCollisionPrivate::EdgeTolerance;
    if (U < -Tolerance || U > 1.0 + Tolerance)
    {
        return false;
    }
    const FVector Q = FromA ^ EdgeB;
    const double V = (Delta | Q) * Inverse;
    if (V < -Tolerance || U + V > 1.0 + Tolerance)
    {
        return false;
    }
    const double Time = (EdgeC | Q) * Inverse;
    if (Time < 0.0 || Time > MaxTime)
    {
        return false;
    }
    OutTime = Time;
    return true;
}
