#include "Collision/TriangleMeshCollision.h"

#include "Math/MathUtility.h"

#include <algorithm>
#include <cmath>

namespace BwTriangleMeshCollisionPrivate
{
// Leaves hold this many triangles at most.
constexpr int32 MaxLeafTriangles = 4;
// How far a hit may lie outside a triangle's edges in its own coordinates, so that shared edges hold.
constexpr double EdgeTolerance = 1e-9;
// Below this share of the sizes involved, a segment counts as parallel to a triangle's plane.
constexpr double ParallelTolerance = 1e-12;

// Node boxes grow a little so that rounding in the box test never prunes a triangle that lies on a face.
FBox PadBox(const FBox& Box)
{
    return Box.ExpandBy(FMath::Max(1e-6, Box.GetSize().GetMax() * 1e-9));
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

void FTriangleMeshCollision::Reset()
{
    Triangles.clear();
    Nodes.clear();
    Bounds = FBox();
}

void FTriangleMeshCollision::Build(const TArray<FVector>& Positions, const TArray<uint32>& Indices)
{
    Reset();
    const size_t NumPositions = Positions.size();
    Triangles.reserve(Indices.size() / 3);
    for (size_t Index = 0; Index + 2 < Indices.size(); Index += 3)
    {
        const uint32 IndexA = Indices[Index];
        const uint32 IndexB = Indices[Index + 1];
        const uint32 IndexC = Indices[Index + 2];
        if (IndexA >= NumPositions || IndexB >= NumPositions || IndexC >= NumPositions || IndexA == IndexB ||
            IndexA == IndexC || IndexB == IndexC)
        {
            continue;
        }
        Triangles.push_back(
            FTriangle{Positions[IndexA], Positions[IndexB], Positions[IndexC], static_cast<int32>(Index / 3)});
    }
    if (Triangles.empty())
    {
        return;
    }
    // The tree is split over the triangles' centres and numbers, then the triangles are laid out in the tree's
    // order and the boxes made from the leaves up: a terrain of tens of thousands of triangles builds in a few
    // milliseconds, not moving whole triangles at every level.
    TArray<FBuildItem> Items;
    Items.reserve(Triangles.size());
    for (size_t Index = 0; Index < Triangles.size(); ++Index)
    {
        const FTriangle& Triangle = Triangles[Index];
        Items.push_back(FBuildItem{(Triangle.A + Triangle.B + Triangle.C) / 3.0, static_cast<int32>(Index)});
    }
    Nodes.reserve(2 * Triangles.size() / BwTriangleMeshCollisionPrivate::MaxLeafTriangles + 1);
    BuildNode(0, static_cast<int32>(Triangles.size()), Items);
    TArray<int32> Order(Items.size());
    for (size_t Index = 0; Index < Items.size(); ++Index)
    {
        Order[Index] = Items[Index].Triangle;
    }
    TArray<FBuildItem>().swap(Items);
    // Lays the triangles out in the tree's order in place, one cycle of the permutation at a time.
    for (size_t Start = 0; Start < Order.size(); ++Start)
    {
        if (Order[Start] < 0)
        {
            continue;
        }
        const FTriangle First = Triangles[Start];
        size_t At = Start;
        for (;;)
        {
            const size_t From = static_cast<size_t>(Order[At]);
            Order[At] = -1;
            if (From == Start)
            {
                Triangles[At] = First;
                break;
            }
            Triangles[At] = Triangles[From];
            At = From;
        }
    }
    MakeNodeBounds();
    Bounds = Nodes[0].Bounds;
}

int32 FTriangleMeshCollision::BuildNode(const int32 First, const int32 Count, TArray<FBuildItem>& Items)
{
    const int32 NodeIndex = static_cast<int32>(Nodes.size());
    Nodes.push_back(FNode{FBox(), First, Count, INDEX_NONE, INDEX_NONE});
    if (Count <= BwTriangleMeshCollisionPrivate::MaxLeafTriangles)
    {
        return NodeIndex;
    }
    // Split at the median centre along the axis where the centres spread most.
    const auto Begin = Items.begin() + First;
    FVector Low = Begin->Centre;
    FVector High = Begin->Centre;
    for (auto It = Begin + 1; It != Begin + Count; ++It)
    {
        Low = Low.ComponentMin(It->Centre);
        High = High.ComponentMax(It->Centre);
    }
    const FVector Spread = High - Low;
    const int32 Axis = Spread.X >= Spread.Y && Spread.X >= Spread.Z ? 0 : (Spread.Y >= Spread.Z ? 1 : 2);
    const int32 Half = Count / 2;
    double FVector::*const Key = Axis == 0 ? &FVector::X : (Axis == 1 ? &FVector::Y : &FVector::Z);
    std::nth_element(Begin, Begin + Half, Begin + Count,
                     [Key](const FBuildItem& A, const FBuildItem& B) { return A.Centre.*Key < B.Centre.*Key; });
    const int32 Left = BuildNode(First, Half, Items);
    const int32 Right = BuildNode(First + Half, Count - Half, Items);
    FNode& Node = Nodes[static_cast<size_t>(NodeIndex)];
    Node.Left = Left;
    Node.Right = Right;
    Node.Count = 0;
    return NodeIndex;
}

void FTriangleMeshCollision::MakeNodeBounds()
{
    // A node's children come after it, so walking back meets every child before its parent.
    TArray<FBox> Tight(Nodes.size());
    for (size_t NodeIndex = Nodes.size(); NodeIndex-- > 0;)
    {
        const FNode& Node = Nodes[NodeIndex];
        FBox& Box = Tight[NodeIndex];
        if (Node.Left != INDEX_NONE)
        {
            Box = Tight[static_cast<size_t>(Node.Left)];
            Box += Tight[static_cast<size_t>(Node.Right)];
            continue;
        }
        for (int32 Index = Node.First; Index < Node.First + Node.Count; ++Index)
        {
            const FTriangle& Triangle = Triangles[static_cast<size_t>(Index)];
            Box += Triangle.A;
            Box += Triangle.B;
            Box += Triangle.C;
        }
    }
    for (size_t NodeIndex = 0; NodeIndex < Nodes.size(); ++NodeIndex)
    {
        Nodes[NodeIndex].Bounds = BwTriangleMeshCollisionPrivate::PadBox(Tight[NodeIndex]);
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
    // Balanced by construction, so the depth stays near log2 of the triangle count.
    TArray<int32> Pending{0};
    while (!Pending.empty())
    {
        const FNode& Node = Nodes[static_cast<size_t>(Pending.back())];
        Pending.pop_back();
        double Enter = 0.0;
        double Exit = 0.0;
        if (!BwCollisionMath::ClipSegmentToBox(Start, Delta, BestTime, Node.Bounds, Enter, Exit))
        {
            continue;
        }
        if (Node.Left != INDEX_NONE)
        {
            Pending.push_back(Node.Left);
            Pending.push_back(Node.Right);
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
