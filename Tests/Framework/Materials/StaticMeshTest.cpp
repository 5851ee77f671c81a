/*
 * Takes one mesh through a table of vertex edits and compares its bounding box after each. The
 * edits work on the list the step before left behind, so the rows must stay in order. Vertices are
 * changed directly, with no call that tells the mesh about it.
 */
#include "Materials/StaticMesh.h"

#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwStaticMeshTest
{
struct FBoxCase
{
    const char* Step;
    // Edits the mesh's own vertex array in place.
    std::function<void(TArray<FStaticMeshVertex>&)> Change;
    bool bValid;
    FVector Min;
    FVector Max;
};

// Sets the position alone; the other members keep their defaults.
FStaticMeshVertex At(const double X, const double Y, const double Z)
{
    return FStaticMeshVertex{FVector(X, Y, Z)};
}
} // namespace BwStaticMeshTest

// The box is asked for again and again (every actor showing the mesh), so it is kept: each step changes the
// vertices and the box must follow.
TEST(StaticMeshTest, TheBoundingBoxFollowsTheVerticesAsTheyChange)
{
    using BwStaticMeshTest::At;
    UStaticMesh* const Mesh = NewObject<UStaticMesh>();
    const BwStaticMeshTest::FBoxCase Steps[] = {
        {"no vertices", [](TArray<FStaticMeshVertex>&) {}, false, FVector::ZeroVector, FVector::ZeroVector},
        {"a triangle",
         [](TArray<FStaticMeshVertex>& Vertices) {
             // The box takes each axis by itself: its far corner (100, 50, 20) is no vertex of the
             // triangle.
             Vertices = {At(0, 0, 0), At(100, 0, 0), At(0, 50, 20)};
         },
         true, FVector(0, 0, 0), FVector(100, 50, 20)},
        {"a vertex added below", [](TArray<FStaticMeshVertex>& Vertices) { Vertices.push_back(At(-10, 5, -30)); }, true,
         FVector(-10, 0, -30), FVector(100, 50, 20)},
        {"a new, longer list",
         [](TArray<FStaticMeshVertex>& Vertices) {
             // The last vertex lies inside the box, so taking it off must change nothing; taking
             // off (-1, -2, -3) after it must move Min to (1, 2, 3).
             Vertices = TArray<FStaticMeshVertex>{At(1, 2, 3), At(4, 5, 6), At(7, 8, 9), At(-1, -2, -3), At(0, 0, 0)};
         },
         true, FVector(-1, -2, -3), FVector(7, 8, 9)},
        {"a vertex taken off", [](TArray<FStaticMeshVertex>& Vertices) { Vertices.pop_back(); }, true,
         FVector(-1, -2, -3), FVector(7, 8, 9)},
        {"the one below taken off", [](TArray<FStaticMeshVertex>& Vertices) { Vertices.pop_back(); }, true,
         FVector(1, 2, 3), FVector(7, 8, 9)},
        {"cleared", [](TArray<FStaticMeshVertex>& Vertices) { Vertices.clear(); }, false, FVector::ZeroVector,
         FVector::ZeroVector},
    };
    for (const BwStaticMeshTest::FBoxCase& Step : Steps)
    {
        SCOPED_TRACE(Step.Step);
        Step.Change(Mesh->Vertices);
        // The second ask, with nothing changed between, must give the same box as the first.
        for (int32 Ask = 0; Ask < 2; ++Ask)
        {
            const FBox Box = Mesh->GetBoundingBox();
            ASSERT_EQ(Box.IsValid, Step.bValid);
            // Min and Max of an invalid box aren't compared, so the zero vectors in those rows are
            // never read.
            if (Step.bValid)
            {
                EXPECT_EQ(Box.Min, Step.Min) << *Box.Min.ToString();
                EXPECT_EQ(Box.Max, Step.Max) << *Box.Max.ToString();
            }
        }
    }
}
