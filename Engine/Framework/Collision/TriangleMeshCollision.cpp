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

// The cell along one axis of a centre's scaled offset; one off the numbers lands in the first cell rather than
// being cast undefined.
uint64 MortonCell(const double Scaled)
{
    return Scaled >= 0.0 ? static_cast<uint64>(std::min(Scaled, MortonCellsPerAxis - 1.0)) : 0;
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
    if (Items.size() < 2)
    {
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
    Triangles.clear();
    Nodes.clear();
    Bounds = FBox();
}

void FTriangleMeshCollision::Build(const TArray<FVector>& Positions, const TArray<uint32>& Indices)
{
    Reset();
    // The triangles are put in the order of their centres along a curve that fills space (a Morton order),
    // then the tree halves runs of that order: one sort instead of a median search at every level, so a terrain
    // of tens of thousands of triangles builds in a couple of milliseconds. Any split would answer traces the
    // same (the nearest triangle, then the lowest face index); the order only keeps the boxes small. Each
    // triangle is written once, already in that order: a terrain's are megabytes.
    TArray<FBuildItem> Items = MakeBuildItems(Positions, Indices);
    if (Items.empty())
    {
        return;
    }
    BwCollisionMath::SortByKeyThenIndex(Items);
    Triangles.reserve(Items.size());
    for (const FBuildItem& Item : Items)
    {
        const size_t First = static_cast<size_t>(Item.Index) * 3;
        Triangles.push_back(FTriangle{Positions[Indices[First]], Positions[Indices[First + 1]],
                                      Positions[Indices[First + 2]], Item.Index});
    }
    Nodes.reserve(static_cast<size_t>(CountNodes(static_cast<int32>(Triangles.size()))));
    BuildNode(0, static_cast<int32>(Triangles.size()));
    MakeNodeBounds();
    Bounds = Nodes[0].Bounds;
}

TArray<FTriangleMeshCollision::FBuildItem> FTriangleMeshCollision::MakeBuildItems(const TArray<FVector>& Positions,
                                                                                  const TArray<uint32>& Indices)
{
    using namespace BwTriangleMeshCollisionPrivate;
    TArray<FBuildItem> Items;
    Items.reserve(Indices.size() / 3);
    // Each centre is worked out once and kept until its code is known.
    TArray<FVector> Centres;
    Centres.reserve(Indices.size() / 3);
    const TArray<uint8> FinitePositions = FindFinitePositions(Positions);
    FVector Low = FVector::ZeroVector;
    FVector High = FVector::ZeroVector;
    for (size_t First = 0; First + 2 < Indices.size(); First += 3)
    {
        if (!IsUsableTriangle(FinitePositions, Indices, First))
        {
            continue;
        }
        const FVector Centre = CentreOf(Positions, Indices, First);
        if (Items.empty())
        {
            Low = Centre;
            High = Centre;
        }
        GrowBoxByPoint(Low, High, Centre);
        Items.push_back(FBuildItem{0, static_cast<int32>(First / 3)});
        Centres.push_back(Centre);
    }
    // One scale for every axis, so that the order splits the widest way first, as a cube of cells would.
    const double Extent = (High - Low).GetMax();
    const double Scale = Extent > 0.0 && std::isfinite(Extent) ? (MortonCellsPerAxis - 1.0) / Extent : 0.0;
    for (size_t Index = 0; Index < Items.size(); ++Index)
    {
        const FVector& Centre = Centres[Index];
        Items[Index].Key = SpreadBits(MortonCell((Centre.X - Low.X) * Scale)) |
                           SpreadBits(MortonCell((Centre.Y - Low.Y) * Scale)) << 1 |
                           SpreadBits(MortonCell((Centre.Z - Low.Z) * Scale)) << 2;
    }
    return Items;
}

int32 FTriangleMeshCollision::CountNodes(const int32 Count)
{
    if (Count <= BwTriangleMeshCollisionPrivate::MaxLeafTriangles)
    {
        return 1;
    }
    return 1 + CountNodes(Count / 2) + CountNodes(Count - Count / 2);
}

int32 FTriangleMeshCollision::BuildNode(const int32 First, const int32 Count)
{
    const int32 NodeIndex = static_cast<int32>(Nodes.size());
    Nodes.push_back(FNode{FBox(), First, Count, INDEX_NONE, INDEX_NONE});
    if (Count <= BwTriangleMeshCollisionPrivate::MaxLeafTriangles)
    {
        return NodeIndex;
    }
    const int32 Half = Count / 2;
    const int32 Left = BuildNode(First, Half);
    const int32 Right = BuildNode(First + Half, Count - Half);
    FNode& Node = Nodes[static_cast<size_t>(NodeIndex)];
    Node.Left = Left;
    Node.Right = Right;
    Node.Count = 0;
    return NodeIndex;
}

void FTriangleMeshCollision::MakeNodeBounds()
{
    using BwTriangleMeshCollisionPrivate::GrowBoxByPoint;
    // A node's children come after it, so walking back meets every child before its parent; the boxes are
    // padded only once every parent has its tight box from its children's.
    for (size_t NodeIndex = Nodes.size(); NodeIndex-- > 0;)
    {
        FNode& Node = Nodes[NodeIndex];
        if (Node.Left != INDEX_NONE)
        {
            const FBox& Left = Nodes[static_cast<size_t>(Node.Left)].Bounds;
            const FBox& Right = Nodes[static_cast<size_t>(Node.Right)].Bounds;
            Node.Bounds = FBox(Left.Min.ComponentMin(Right.Min), Left.Max.ComponentMax(Right.Max));
            continue;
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
    for (FNode& Node : Nodes)
    {
        Node.Bounds = BwTriangleMeshCollisionPrivate::PadBox(Node.Bounds);
    }
}

bool FTriangleMeshCollision::LineTrace(const FVector& Start, const FVector& End, FShapeHit& OutHit) const
{
    if (Nodes.empty())
    {
        return false;
    }
    const FVector Delta = End - Start;
    double BestTime = 1.0;
    const FTriangle* Best = nullptr;
    // Each node splits its triangles in halves, so an int32 count gives fewer than 32 levels; the walk holds at
    // most one node a level and one more, and a traced frame allocates nothing.
    std::array<int32, 64> Pending;
    size_t PendingCount = 0;
    Pending[PendingCount++] = 0;
    while (PendingCount > 0)
    {
        const FNode& Node = Nodes[static_cast<size_t>(Pending[--PendingCount])];
        double Enter = 0.0;
        double Exit = 0.0;
        if (!BwCollisionMath::ClipSegmentToBox(Start, Delta, BestTime, Node.Bounds, Enter, Exit))
        {
            continue;
        }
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
                (!Best || Time < BestTime || Triangle.FaceIndex < Best->FaceIndex))
            {
                BestTime = Time;
                Best = &Triangle;
            }
        }
    }
    if (!Best)
    {
        return false;
    }
    FVector Normal = (Best->B - Best->A) ^ (Best->C - Best->A);
    Normal.Normalize();
    if ((Normal | Delta) > 0.0)
    {
        Normal = -Normal;
    }
    OutHit = FShapeHit{BestTime, Normal, Best->FaceIndex, false};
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
