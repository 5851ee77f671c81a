/*
 * Holds the triangle mesh's search tree to the answers of a plain search over its triangles, then
 * checks the rules at edges, planes and broken input. The brute-force helpers build a mesh of one
 * triangle at a time, so both sides use the same class and what differs is the search. Where face
 * indices are compared, the nearest hit wins and an equal time goes to the lower face. The last
 * two tests take the parts beneath on their own: clipping a segment to a box and the sort by key
 * and index.
 */
#include "Collision/TriangleMeshCollision.h"

#include "BwAllocationCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace BwTriangleMeshCollisionTest
{
// The nearest hit by trying every triangle, to hold the tree's answer against.
bool BruteForceTrace(const TArray<FVector>& Positions, const TArray<uint32>& Indices, const FVector& Start,
                     const FVector& End, double& OutTime)
{
    bool bHit = false;
    // Hit times run from 0 to 1, so 2 is later than any hit and the first one found replaces it.
    // It is also what the caller is left with when nothing is hit.
    OutTime = 2.0;
    // Written as Index + 2 < size, since size - 2 would wrap round for an empty array. An
    // incomplete last triangle is left out as well.
    for (size_t Index = 0; Index + 2 < Indices.size(); Index += 3)
    {
        FTriangleMeshCollision Single;
        // The indices are used unchecked here, so a mesh with an index past its positions can't be
        // compared this way.
        const TArray<FVector> Corners = {Positions[Indices[Index]], Positions[Indices[Index + 1]],
                                         Positions[Indices[Index + 2]]};
        Single.Build(Corners, {0, 1, 2});
        FShapeHit Hit;
        if (Single.LineTrace(Start, End, Hit) && Hit.Time < OutTime)
        {
            OutTime = Hit.Time;
            bHit = true;
        }
    }
    return bHit;
}

// The nearest hit by trying every triangle, an equal time going to the lower face index.
bool BruteForceHit(const TArray<FVector>& Positions, const TArray<uint32>& Indices, const FVector& Start,
                   const FVector& End, FShapeHit& OutHit)
{
    bool bHit = false;
    for (size_t Index = 0; Index + 2 < Indices.size(); Index += 3)
    {
        FTriangleMeshCollision Single;
        Single.Build({Positions[Indices[Index]], Positions[Indices[Index + 1]], Positions[Indices[Index + 2]]},
                     {0, 1, 2});
        FShapeHit Hit;
        // The strict comparison keeps the earlier triangle on a tie, which is the lower face
        // index. The check on bHit comes first because OutHit holds nothing of this trace until
        // then, and it stays untouched if nothing is hit.
        if (Single.LineTrace(Start, End, Hit) && (!bHit || Hit.Time < OutHit.Time))
        {
            OutHit = Hit;
            // The one-triangle mesh numbers its triangle 0, so the number in the whole mesh is put
            // in: the triangle starting at index 150 is face 50.
            OutHit.FaceIndex = static_cast<int32>(Index / 3);
            bHit = true;
        }
    }
    return bHit;
}

// The indices of a mesh whose positions run three by three, one triangle each.
TArray<uint32> IndicesInOrder(const size_t NumPositions)
{
    TArray<uint32> Indices(NumPositions);
    for (size_t Index = 0; Index < NumPositions; ++Index)
    {
        Indices[Index] = static_cast<uint32>(Index);
    }
    return Indices;
}

// A square of two triangles at height Z, from (0, 0) to (Size, Size), split along its diagonal.
FTriangleMeshCollision MakeSquare(const double Z, const double Size)
{
    FTriangleMeshCollision Mesh;
    // Both triangles run counter-clockwise seen from above and share the edge from corner 0 to
    // corner 2.
    Mesh.Build({FVector(0.0, 0.0, Z), FVector(Size, 0.0, Z), FVector(Size, Size, Z), FVector(0.0, Size, Z)},
               {0, 1, 2, 0, 2, 3});
    return Mesh;
}

// The corners of a height field of CellsX by CellsY cells, in columns of CellsY + 1.
TArray<FVector> GridPositions(const int32 CellsX, const int32 CellsY, const double Step,
                              double (*HeightAt)(int32 I, int32 J))
{
    TArray<FVector> Positions;
    for (int32 I = 0; I <= CellsX; ++I)
    {
        for (int32 J = 0; J <= CellsY; ++J)
        {
            Positions.emplace_back(I * Step, J * Step, HeightAt(I, J));
        }
    }
    return Positions;
}

// The height field's triangles as the terrain lays them out: rows of cells, two triangles each.
TArray<uint32> GridIndices(const uint32 CellsX, const uint32 CellsY)
{
    TArray<uint32> Indices;
    const uint32 Columns = CellsY + 1;
    for (uint32 I = 0; I < CellsX; ++I)
    {
        for (uint32 J = 0; J < CellsY; ++J)
        {
            const uint32 A = I * Columns + J;
            Indices.insert(Indices.end(), {A, A + Columns, A + 1, A + Columns, A + Columns + 1, A + 1});
        }
    }
    return Indices;
}
} // namespace BwTriangleMeshCollisionTest

TEST(TriangleMeshCollisionTest, TheTreeFindsTheSameNearestTriangleAsTryingEveryOne)
{
    // The seed makes runs repeat with one standard library. The distributions' results aren't laid
    // down by the standard, so another library may make other triangles and another number of
    // hits.
    std::mt19937 Random(20743);
    std::uniform_real_distribution<double> Coordinate(-1000.0, 1000.0);
    std::uniform_real_distribution<double> Offset(-150.0, 150.0);
    TArray<FVector> Positions;
    TArray<uint32> Indices;
    for (uint32 Triangle = 0; Triangle < 600; ++Triangle)
    {
        const FVector Centre(Coordinate(Random), Coordinate(Random), Coordinate(Random));
        for (int32 Corner = 0; Corner < 3; ++Corner)
        {
            // Each corner lies within 150 of the centre on each axis, and no corner is shared, so
            // ties on common edges don't arise in this test.
            Positions.push_back(Centre + FVector(Offset(Random), Offset(Random), Offset(Random)));
            Indices.push_back(static_cast<uint32>(Positions.size() - 1));
        }
    }
    FTriangleMeshCollision Mesh;
    Mesh.Build(Positions, Indices);
    // No triangle may have been dropped, or the comparison would run on fewer than were made.
    ASSERT_EQ(Mesh.GetNumTriangles(), 600);

    int32 NumHits = 0;
    for (int32 Trace = 0; Trace < 300; ++Trace)
    {
        const FVector Start(Coordinate(Random), Coordinate(Random), Coordinate(Random));
        const FVector End(Coordinate(Random), Coordinate(Random), Coordinate(Random));
        double ExpectedTime = 0.0;
        const bool bExpected =
            BwTriangleMeshCollisionTest::BruteForceTrace(Positions, Indices, Start, End, ExpectedTime);
        FShapeHit Hit;
        ASSERT_EQ(Mesh.LineTrace(Start, End, Hit), bExpected) << "trace " << Trace;
        if (bExpected)
        {
            ++NumHits;
            // Times are compared within a tolerance and the face isn't compared; the grid tests
            // below ask for exact equality of both.
            EXPECT_NEAR(Hit.Time, ExpectedTime, 1e-12) << "trace " << Trace;
            EXPECT_NEAR(Hit.Normal.Size(), 1.0, 1e-9);
            // The | between vectors is the dot product. A normal facing the start points against
            // the direction of travel, so the product is zero or less.
            EXPECT_LE(Hit.Normal | (End - Start), 0.0) << "the normal faces the start";
        }
    }
    // Enough traces meet something for the comparison to mean anything.
    EXPECT_GT(NumHits, 50);
}

// A height field laid out as the terrain lays it out: rows of cells, two triangles each, so that many centres
// share a coordinate and the tree's splits fall between equal keys.
TEST(TriangleMeshCollisionTest, AGridOfCellsAnswersEveryTraceAsTryingEveryTriangle)
{
    constexpr int32 CellsX = 24;
    constexpr int32 CellsY = 18;
    constexpr double Step = 75.0;
    // Flat in one corner, where equal times meet on shared edges, and rolling elsewhere.
    const TArray<FVector> Positions = BwTriangleMeshCollisionTest::GridPositions(
        CellsX, CellsY, Step,
        [](const int32 I, const int32 J)
        { return I < 8 && J < 8 ? 40.0 : 40.0 + 30.0 * std::sin(I * 0.7) * std::cos(J * 0.9); });
    const TArray<uint32> Indices = BwTriangleMeshCollisionTest::GridIndices(CellsX, CellsY);
    FTriangleMeshCollision Mesh;
    Mesh.Build(Positions, Indices);
    // 24 x 18 cells of two triangles make 864.
    ASSERT_EQ(Mesh.GetNumTriangles(), 2 * CellsX * CellsY);

    struct FCase
    {
        const char* Name;
        FVector Start;
        FVector End;
    };
    // The flat lies at height 40, so a drop there from 500 to -500 meets it at 0.46. Six triangles
    // meet at grid corner (3, 4): faces 79, 80, 81, 114, 115 and 116. If they tie, the answer has
    // to be 79 whichever one the tree reaches first.
    TArray<FCase> Cases = {
        {"down through a corner in the flat", FVector(3 * Step, 4 * Step, 500.0), FVector(3 * Step, 4 * Step, -500.0)},
        {"down through a shared diagonal", FVector(2.5 * Step, 1.5 * Step, 500.0),
         FVector(2.5 * Step, 1.5 * Step, -500.0)},
        {"down through a cell's edge", FVector(5 * Step, 6.5 * Step, 500.0), FVector(5 * Step, 6.5 * Step, -500.0)},
        {"down on the mesh's outer edge", FVector(0.0, 2 * Step, 500.0), FVector(0.0, 2 * Step, -500.0)},
        {"up from below", FVector(12.3 * Step, 9.1 * Step, -500.0), FVector(12.3 * Step, 9.1 * Step, 500.0)},
        {"along the ground over the hills", FVector(-100.0, 700.0, 45.0), FVector(CellsX * Step + 100.0, 600.0, 35.0)},
        {"beside the mesh", FVector(-10.0, 50.0, 500.0), FVector(-10.0, 50.0, -500.0)},
    };
    std::mt19937 Random(5521);
    std::uniform_real_distribution<double> Across(-50.0, CellsX * Step + 50.0);
    for (int32 Trace = 0; Trace < 120; ++Trace)
    {
        // Half the random ones stand on grid lines, where ties between neighbours happen.
        const bool bOnGrid = Trace % 2 == 0;
        const double X = bOnGrid ? Step * static_cast<int32>(Across(Random) / Step) : Across(Random);
        // Brings the range down to the mesh's shorter side: 1800 long in X, 1350 in Y. The margin
        // shrinks with it, to 37.5.
        const double Y = Across(Random) * CellsY / CellsX;
        Cases.push_back({"random", FVector(X, Y, 400.0), FVector(Across(Random), Y, -300.0)});
    }
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FShapeHit Expected;
        const bool bExpected =
            BwTriangleMeshCollisionTest::BruteForceHit(Positions, Indices, Case.Start, Case.End, Expected);
        FShapeHit Hit;
        ASSERT_EQ(Mesh.LineTrace(Case.Start, Case.End, Hit), bExpected);
        if (bExpected)
        {
            // Compared exactly, so the tree has to reach a triangle's time and normal by the same
            // arithmetic as a mesh holding just that triangle. A reordered sum could already fail
            // here.
            EXPECT_EQ(Hit.Time, Expected.Time);
            EXPECT_EQ(Hit.FaceIndex, Expected.FaceIndex);
            EXPECT_EQ(Hit.Normal, Expected.Normal);
        }
    }
    // The terrain is traced for every placement the players and the AI weigh: a trace never touches the heap.
    const int64 Before = BwAllocationCount();
    int32 NumHits = 0;
    // The loop above has run these same traces, so whatever the mesh makes on a first trace exists
    // by now and the count covers tracing alone. SCOPED_TRACE is left out because it uses the heap
    // itself.
    for (const FCase& Case : Cases)
    {
        FShapeHit Hit;
        NumHits += Mesh.LineTrace(Case.Start, Case.End, Hit) ? 1 : 0;
    }
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    EXPECT_GT(NumHits, 100);
}

// A grid large enough to be dealt into many tiles, each made on the first trace that reaches it, with a slanted
// sheet across the whole of it (dealt into one tile, but in the way everywhere) and broken triangles among the
// cells. Traces along the tiles' seams, through shared edges and corners, grazing and in a flat's plane answer as
// trying every triangle, whichever tiles earlier traces made, and in a copy taken halfway.
TEST(TriangleMeshCollisionTest, TracesAcrossTilesAnswerAsTryingEveryTriangleInAnyOrder)
{
    constexpr int32 Cells = 32;
    constexpr double Step = 50.0;
    constexpr double Width = Cells * Step;
    // A flat band, where equal times meet on shared edges, between rolling hills.
    TArray<FVector> Positions = BwTriangleMeshCollisionTest::GridPositions(
        Cells, Cells, Step,
        [](const int32 I, const int32 J)
        { return I >= 10 && I < 20 ? 20.0 : 20.0 + 15.0 * std::sin(I * 0.4) * std::cos(J * 0.3); });
    TArray<uint32> Indices = BwTriangleMeshCollisionTest::GridIndices(Cells, Cells);
    // The number of the first position added after the grid's 33 x 33 corners, 1089.
    const uint32 Sheet = static_cast<uint32>(Positions.size());
    // The sheet climbs from 0 to 45 over 3300 units in X or Y. It passes the flat band's height of
    // 20 where X + Y is about 1267, so it lies below the band on one side of that line and above
    // it on the other, and either can be the nearer hit.
    Positions.insert(Positions.end(), {FVector(-100.0, -100.0, 0.0), FVector(2.0 * Width, -100.0, 45.0),
                                       FVector(-100.0, 2.0 * Width, 45.0),
                                       FVector(std::numeric_limits<double>::quiet_NaN(), 10.0, 10.0)});
    // Three triangles follow the grid's 2048: the sheet as face 2048, one with a corner that is
    // not a number, and one that repeats a corner.
    Indices.insert(Indices.end(), {Sheet, Sheet + 1, Sheet + 2, 5, 6, Sheet + 3, 7, 7, 8});

    struct FCase
    {
        const char* Name;
        FVector Start;
        FVector End;
    };
    const FVector Down(0.0, 0.0, -1000.0);
    TArray<FCase> Cases = {
        {"down a grid corner in the flat", FVector(12 * Step, 16 * Step, 500.0), FVector(12 * Step, 16 * Step, -500.0)},
        {"down a shared diagonal", FVector(14.5 * Step, 3.5 * Step, 500.0), FVector(14.5 * Step, 3.5 * Step, -500.0)},
        {"down a cell's edge", FVector(16 * Step, 7.5 * Step, 500.0), FVector(16 * Step, 7.5 * Step, -500.0)},
        {"down the mesh's corner", FVector(Width, Width, 500.0), FVector(Width, Width, -500.0)},
        {"in the flat's plane", FVector(10 * Step, 0.0, 20.0), FVector(19 * Step, Width, 20.0)},
        {"along a grid line just above the flat", FVector(10 * Step, 8 * Step, 20.001),
         FVector(20 * Step, 8 * Step, 20.001)},
        {"ending on the flat", FVector(11.3 * Step, 9.7 * Step, 60.0), FVector(11.3 * Step, 9.7 * Step, 20.0)},
        {"starting on the flat", FVector(11.3 * Step, 9.7 * Step, 20.0), FVector(11.3 * Step, 9.7 * Step, -20.0)},
        {"grazing the hills", FVector(-50.0, 3.0 * Step, 36.0), FVector(Width + 50.0, 5.0 * Step, 34.0)},
        {"up from below through the sheet", FVector(25.2 * Step, 30.1 * Step, -500.0),
         FVector(25.2 * Step, 30.1 * Step, 500.0)},
        {"across the whole mesh", FVector(-10.0, -10.0, 80.0), FVector(Width + 10.0, Width + 10.0, -40.0)},
        {"beside the mesh", FVector(-150.0, 50.0, 500.0), FVector(-150.0, 50.0, -500.0)},
    };
    // Drops on every few grid points and cell middles, on the seams between tiles as often as not.
    for (int32 I = 0; I <= Cells; I += 3)
    {
        // The steps of 3 and 5 cells give 11 x 7 points and two drops at each, 154 cases.
        for (int32 J = 0; J <= Cells; J += 5)
        {
            const FVector Point(I * Step, J * Step, 300.0);
            Cases.push_back({"down a grid point", Point, Point + Down});
            // At 0.5 and 0.25 of a cell the shares add up to less than 1, so the point lies inside
            // the cell's first triangle, away from its edges and the diagonal.
            Cases.push_back({"down a cell's middle", Point + FVector(0.5 * Step, 0.25 * Step, 0.0),
                             Point + FVector(0.5 * Step, 0.25 * Step, 0.0) + Down});
        }
    }
    std::mt19937 Random(3307);
    std::uniform_real_distribution<double> Across(-60.0, Width + 60.0);
    for (int32 Trace = 0; Trace < 40; ++Trace)
    {
        Cases.push_back({"slanted", FVector(Across(Random), Across(Random), 200.0),
                         FVector(Across(Random), Across(Random), -100.0)});
    }

    FTriangleMeshCollision InOrder;
    InOrder.Build(Positions, Indices);
    // The grid's 2048 triangles and the sheet are counted; the two broken ones are not.
    ASSERT_EQ(InOrder.GetNumTriangles(), 2 * Cells * Cells + 1);
    // Copied before the first trace, so it starts with no tiles made and makes its own in the
    // opposite order.
    FTriangleMeshCollision Reversed = InOrder;
    FTriangleMeshCollision CopiedHalfway;
    int32 NumHits = 0;
    for (size_t Index = 0; Index < Cases.size(); ++Index)
    {
        if (Index == Cases.size() / 2)
        {
            // At this point InOrder has answered the first half of the cases. The copy therefore
            // starts with some tiles made and has to make the others itself, without relying on
            // InOrder.
            CopiedHalfway = InOrder;
        }
        const FCase& Case = Cases[Index];
        // Runs through the same cases from the last to the first, so each mesh meets every case
        // once, but with different traces before it.
        const FCase& Back = Cases[Cases.size() - 1 - Index];
        FShapeHit Expected;
        const bool bExpected =
            BwTriangleMeshCollisionTest::BruteForceHit(Positions, Indices, Case.Start, Case.End, Expected);
        FShapeHit ExpectedBack;
        const bool bExpectedBack =
            BwTriangleMeshCollisionTest::BruteForceHit(Positions, Indices, Back.Start, Back.End, ExpectedBack);
        FShapeHit Hit;
        FShapeHit HitBack;
        SCOPED_TRACE(Case.Name);
        ASSERT_EQ(InOrder.LineTrace(Case.Start, Case.End, Hit), bExpected);
        // The case's name is added by hand because SCOPED_TRACE above names the forward case.
        ASSERT_EQ(Reversed.LineTrace(Back.Start, Back.End, HitBack), bExpectedBack) << Back.Name;
        if (bExpected)
        {
            ++NumHits;
            EXPECT_EQ(Hit.Time, Expected.Time);
            EXPECT_EQ(Hit.FaceIndex, Expected.FaceIndex);
            EXPECT_EQ(Hit.Normal, Expected.Normal);
        }
        if (bExpectedBack)
        {
            EXPECT_EQ(HitBack.Time, ExpectedBack.Time) << Back.Name;
            EXPECT_EQ(HitBack.FaceIndex, ExpectedBack.FaceIndex) << Back.Name;
        }
    }
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FShapeHit Hit;
        FShapeHit Copied;
        // InOrder has been held to the brute-force answers above, so agreeing with it is enough
        // here. Time and FaceIndex are compared after a miss too, so both meshes have to leave
        // them alike.
        ASSERT_EQ(CopiedHalfway.LineTrace(Case.Start, Case.End, Copied), InOrder.LineTrace(Case.Start, Case.End, Hit));
        EXPECT_EQ(Copied.Time, Hit.Time);
        EXPECT_EQ(Copied.FaceIndex, Hit.FaceIndex);
    }
    EXPECT_GT(NumHits, 100) << "enough traces meet the mesh for the comparison to mean anything";
}

// Shapes whose triangles the tree's order has trouble telling apart: centres that coincide, a mesh flat on an
// axis, small triangles beside one far away, and a corner off the numbers.
TEST(TriangleMeshCollisionTest, MeshesThatAreHardToOrderAnswerAsTryingEveryTriangle)
{
    struct FShape
    {
        const char* Name;
        TArray<FVector> Positions;
    };
    TArray<FShape> Shapes;
    // One triangle's corners, about a centre; the triangles number in the order they are added.
    const auto AddTriangle = [](FShape& Shape, const FVector& Centre, const double Size, const int32 Turn)
    {
        const double Angle = Turn * 0.7;
        Shape.Positions.push_back(Centre + FVector(Size * std::cos(Angle), Size * std::sin(Angle), 0.3 * Size));
        Shape.Positions.push_back(Centre + FVector(-Size * std::sin(Angle), Size * std::cos(Angle), -0.2 * Size));
        // This works out to three times the centre less the other two corners, so the three
        // average to the centre. For centre 0, size 10 and turn 0 the corners are (10, 0, 3), (0,
        // 10, -2) and (-10, -10, -1).
        Shape.Positions.push_back(Centre - Shape.Positions[Shape.Positions.size() - 2] -
                                  Shape.Positions[Shape.Positions.size() - 1] + Centre * 2.0);
    };
    FShape Stacked{"every centre at one point", {}};
    for (int32 Index = 0; Index < 40; ++Index)
    {
        // Sizes from 20 to 59 and a different turn each make the triangles differ while their
        // centres agree but for rounding, so sorting by centre can't separate them.
        AddTriangle(Stacked, FVector(10.0, 20.0, 30.0), 20.0 + Index, Index);
    }
    Shapes.push_back(Stacked);
    FShape Wall{"a wall flat in x", {}};
    for (int32 Index = 0; Index < 60; ++Index)
    {
        // Ten columns by six rows at X = 5; triangle 23 starts at Y = 45, Z = 30. Each covers half
        // of its square, so traces can also pass through the gaps.
        const FVector Corner(5.0, 15.0 * (Index % 10), 15.0 * (Index / 10));
        Wall.Positions.insert(Wall.Positions.end(),
                              {Corner, Corner + FVector(0.0, 15.0, 0.0), Corner + FVector(0.0, 0.0, 15.0)});
    }
    Shapes.push_back(Wall);
    FShape FarApart{"small triangles beside one far away", {}};
    for (int32 Index = 0; Index < 50; ++Index)
    {
        AddTriangle(FarApart, FVector(3.0 * (Index % 7), 2.0 * (Index / 7), 1.0 * (Index % 3)), 4.0, Index);
    }
    // Measured against bounds billions of units wide, the fifty near centres almost fall together,
    // which leaves the tree's order little to tell them apart by.
    AddTriangle(FarApart, FVector(4.0e9, -3.0e9, 0.0), 10.0, 1);
    Shapes.push_back(FarApart);
    {
        FTriangleMeshCollision Mesh;
        Mesh.Build(FarApart.Positions, BwTriangleMeshCollisionTest::IndicesInOrder(FarApart.Positions.size()));
        FShapeHit Hit;
        ASSERT_TRUE(Mesh.LineTrace(FVector(4.0e9, -3.0e9, 100.0), FVector(4.0e9, -3.0e9, -100.0), Hit));
        // The far triangle was added after the fifty others, so it is face 50. It is traced
        // separately because the random traces below stay round the near ones.
        EXPECT_EQ(Hit.FaceIndex, 50) << "the far triangle is found where it stands";
    }
    FShape OffTheNumbers{"a corner off the numbers", {}};
    for (int32 Index = 0; Index < 30; ++Index)
    {
        AddTriangle(OffTheNumbers, FVector(12.0 * (Index % 6), 12.0 * (Index / 6), 0.0), 9.0, Index);
    }
    // Position 4 belongs to triangle 1 and position 9 to triangle 3. Those two have no usable
    // place, and the other triangles have to be found under their own numbers all the same.
    OffTheNumbers.Positions[4].X = std::numeric_limits<double>::quiet_NaN();
    OffTheNumbers.Positions[9].Y = std::numeric_limits<double>::infinity();
    Shapes.push_back(OffTheNumbers);

    std::mt19937 Random(7391);
    for (const FShape& Shape : Shapes)
    {
        SCOPED_TRACE(Shape.Name);
        const TArray<uint32> Indices = BwTriangleMeshCollisionTest::IndicesInOrder(Shape.Positions.size());
        FTriangleMeshCollision Mesh;
        Mesh.Build(Shape.Positions, Indices);
        // Traces between points round the finite corners, most of them through the middle of the shape.
        FBox Around;
        for (const FVector& Position : Shape.Positions)
        {
            // The limit on X leaves out the triangle at 4.0e9. With it in the box, the traces
            // would be spread over billions of units and hardly one would meet anything.
            if (std::isfinite(Position.X) && std::isfinite(Position.Y) && std::isfinite(Position.Z) &&
                std::fabs(Position.X) < 1e6)
            {
                Around += Position;
            }
        }
        // The margin also gives the wall some depth: its longest side is 150, so the box grows by
        // 37.5 on each side of X = 5. Without it the traces would lie in the wall's own plane and
        // meet nothing.
        Around = Around.ExpandBy(Around.GetSize().GetMax() * 0.25);
        std::uniform_real_distribution<double> Share(0.0, 1.0);
        const auto Somewhere = [&]
        { return Around.Min + (Around.Max - Around.Min) * FVector(Share(Random), Share(Random), Share(Random)); };
        int32 NumHits = 0;
        for (int32 Trace = 0; Trace < 200; ++Trace)
        {
            const FVector Start = Somewhere();
            // The start mirrored through the middle, moved by a fifth of a random offset. On one
            // axis with the middle at 0, a start at 10 and a random point at 5, the end is 10 - 20
            // + 1 = -9.
            const FVector End = Start + (Around.GetCenter() - Start) * 2.0 + (Somewhere() - Around.GetCenter()) * 0.2;
            FShapeHit Expected;
            const bool bExpected =
                BwTriangleMeshCollisionTest::BruteForceHit(Shape.Positions, Indices, Start, End, Expected);
            FShapeHit Hit;
            ASSERT_EQ(Mesh.LineTrace(Start, End, Hit), bExpected) << "trace " << Trace;
            if (bExpected)
            {
                ++NumHits;
                EXPECT_EQ(Hit.Time, Expected.Time) << "trace " << Trace;
                EXPECT_EQ(Hit.FaceIndex, Expected.FaceIndex) << "trace " << Trace;
            }
        }
        EXPECT_GT(NumHits, 20) << "enough traces meet the shape for the comparison to mean anything";
    }
}

TEST(TriangleMeshCollisionTest, ASegmentThroughASharedEdgeOrCornerNeverSlipsThrough)
{
    const FTriangleMeshCollision Mesh = BwTriangleMeshCollisionTest::MakeSquare(25.0, 100.0);
    // On the diagonal both triangles share, on an outer edge, and on corners.
    const FVector Points[] = {FVector(50.0, 50.0, 0.0), FVector(0.0, 50.0, 0.0), FVector(100.0, 100.0, 0.0),
                              FVector(0.0, 0.0, 0.0), FVector(100.0, 37.5, 0.0)};
    for (const FVector& Point : Points)
    {
        SCOPED_TRACE(*Point.ToString());
        FShapeHit Hit;
        // The segment is 100000 long and still has to meet an edge exactly, so rounding over that
        // length may not open a gap between the triangles.
        ASSERT_TRUE(Mesh.LineTrace(Point + FVector(0.0, 0.0, 50000.0), Point - FVector(0.0, 0.0, 50000.0), Hit));
        EXPECT_NEAR(Hit.Time, (50000.0 - 25.0) / 100000.0, 1e-12);
        EXPECT_TRUE(Hit.Normal.Equals(FVector::UpVector, 1e-12));
    }
    FShapeHit Missed;
    // A thousandth of a unit outside the edge is a miss, so the gap may not be closed by making
    // the triangles larger.
    EXPECT_FALSE(Mesh.LineTrace(FVector(100.001, 50.0, 100.0), FVector(100.001, 50.0, -100.0), Missed));
}

TEST(TriangleMeshCollisionTest, TrianglesAreMetFromBothSidesWithTheNormalFacingTheStart)
{
    const FTriangleMeshCollision Mesh = BwTriangleMeshCollisionTest::MakeSquare(0.0, 100.0);
    FShapeHit FromAbove;
    ASSERT_TRUE(Mesh.LineTrace(FVector(20.0, 10.0, 10.0), FVector(20.0, 10.0, -10.0), FromAbove));
    EXPECT_TRUE(FromAbove.Normal.Equals(FVector::UpVector, 1e-12));
    FShapeHit FromBelow;
    // The same line travelled the other way: the winding stays the same and the normal turns over.
    // From -10 to 10 the plane at 0 is met halfway.
    ASSERT_TRUE(Mesh.LineTrace(FVector(20.0, 10.0, -10.0), FVector(20.0, 10.0, 10.0), FromBelow));
    EXPECT_TRUE(FromBelow.Normal.Equals(FVector::DownVector, 1e-12));
    EXPECT_DOUBLE_EQ(FromBelow.Time, 0.5);
}

TEST(TriangleMeshCollisionTest, SegmentsInTheirPlaneOrShortOfItMeetNothing)
{
    const FTriangleMeshCollision Mesh = BwTriangleMeshCollisionTest::MakeSquare(0.0, 100.0);
    FShapeHit Hit;
    // A segment within the plane has no single point where it crosses, so it counts as a miss even
    // though it runs over the square.
    EXPECT_FALSE(Mesh.LineTrace(FVector(-50.0, 50.0, 0.0), FVector(150.0, 50.0, 0.0), Hit)) << "in the plane";
    EXPECT_FALSE(Mesh.LineTrace(FVector(-50.0, 50.0, 1.0), FVector(150.0, 50.0, 1.0), Hit)) << "above it";
    EXPECT_FALSE(Mesh.LineTrace(FVector(50.0, 50.0, 10.0), FVector(50.0, 50.0, 0.001), Hit)) << "stops short";
    // The end of the segment belongs to it, so a hit at time 1 counts, while ending 0.001 above
    // the square does not.
    EXPECT_TRUE(Mesh.LineTrace(FVector(50.0, 50.0, 10.0), FVector(50.0, 50.0, 0.0), Hit)) << "ends on it";
}

TEST(TriangleMeshCollisionTest, BrokenTrianglesAreLeftOutButKeepTheirNumbers)
{
    const TArray<FVector> Positions = {FVector(0.0, 0.0, 0.0), FVector(10.0, 0.0, 0.0), FVector(0.0, 10.0, 0.0),
                                       FVector(0.0, 0.0, 5.0), FVector(10.0, 0.0, 5.0), FVector(0.0, 10.0, 5.0)};
    // A missing vertex, a repeated corner, a good triangle, then a last incomplete one.
    const TArray<uint32> Indices = {0, 1, 99, 0, 0, 2, 3, 4, 5, 0, 1};
    FTriangleMeshCollision Mesh;
    Mesh.Build(Positions, Indices);
    // Index 99 is past the six positions, 0, 0, 2 has no area, and the last two indices make no
    // triangle, which leaves 3, 4, 5.
    EXPECT_EQ(Mesh.GetNumTriangles(), 1);
    FShapeHit Hit;
    ASSERT_TRUE(Mesh.LineTrace(FVector(1.0, 1.0, 10.0), FVector(1.0, 1.0, -10.0), Hit));
    // Faces are numbered by their place in the index list and not by what was kept, so a caller
    // can look up the triangle's indices at three times the number. The triangle at height 5 is
    // met after 5 of 20, at 0.25.
    EXPECT_EQ(Hit.FaceIndex, 2);
    EXPECT_DOUBLE_EQ(Hit.Time, 0.25);

    FTriangleMeshCollision Empty;
    // With nothing but broken triangles the mesh counts as empty, and tracing it has to be a plain
    // miss.
    Empty.Build(Positions, {0, 0, 0});
    EXPECT_TRUE(Empty.IsEmpty());
    EXPECT_FALSE(Empty.LineTrace(FVector(1.0, 1.0, 10.0), FVector(1.0, 1.0, -10.0), Hit));
}

TEST(TriangleMeshCollisionTest, ClippingASegmentToABox)
{
    // Enter and Exit are shares of Delta, which is the whole way and not an end point. They are
    // compared just for cases that meet the box.
    struct FCase
    {
        const char* Name;
        FVector Start;
        FVector Delta;
        bool bMeets;
        double Enter;
        double Exit;
    };
    const FBox Box(FVector(0.0), FVector(10.0));
    // Along X from -10 with a Delta of 40, the box from 0 to 10 is entered at 10 / 40 and left at
    // 20 / 40. A start inside enters at 0, and from corner to corner -1 + 12t gives 1/12 and
    // 11/12. Running along a face counts as meeting the box.
    const FCase Cases[] = {
        {"through along X", FVector(-10.0, 5.0, 5.0), FVector(40.0, 0.0, 0.0), true, 0.25, 0.5},
        {"starts inside", FVector(5.0, 5.0, 5.0), FVector(10.0, 0.0, 0.0), true, 0.0, 0.5},
        {"parallel outside", FVector(-10.0, 11.0, 5.0), FVector(40.0, 0.0, 0.0), false, 0.0, 0.0},
        {"parallel on a face", FVector(-10.0, 10.0, 5.0), FVector(40.0, 0.0, 0.0), true, 0.25, 0.5},
        {"stops short", FVector(-10.0, 5.0, 5.0), FVector(9.0, 0.0, 0.0), false, 0.0, 0.0},
        {"points away", FVector(-10.0, 5.0, 5.0), FVector(-10.0, 0.0, 0.0), false, 0.0, 0.0},
        {"corner to corner", FVector(-1.0), FVector(12.0), true, 1.0 / 12.0, 11.0 / 12.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // No share of the way is negative, so a value left unwritten on a hit would fail the
        // comparison.
        double Enter = -1.0;
        double Exit = -1.0;
        ASSERT_EQ(BwCollisionMath::ClipSegmentToBox(Case.Start, Case.Delta, 1.0, Box, Enter, Exit), Case.bMeets);
        if (Case.bMeets)
        {
            EXPECT_NEAR(Enter, Case.Enter, 1e-12);
            EXPECT_NEAR(Exit, Case.Exit, 1e-12);
        }
    }
    double Enter = 0.0;
    double Exit = 0.0;
    EXPECT_FALSE(BwCollisionMath::ClipSegmentToBox(FVector(5.0), FVector(1.0), 1.0, FBox(), Enter, Exit))
        << "an empty box holds nothing";
}

// Against a sort by comparing: ties broken by index, whichever order the indices come in, keys only a few bits
// long, keys that differ only in their highest or lowest bits, and an item given twice.
TEST(TriangleMeshCollisionTest, SortingByKeyThenIndexMatchesASortByComparing)
{
    using BwCollisionMath::FKeyedIndex;
    // MakeItem is a plain function pointer, so the lambdas given for it can't capture anything and
    // have to work from the place and the random number.
    struct FCase
    {
        const char* Name;
        size_t Count;
        // The item at a place, from a random number.
        FKeyedIndex (*MakeItem)(size_t Place, uint64 Random);
    };
    const FCase Cases[] = {
        {"none", 0,
         [](size_t Place, uint64 Random) {
             return FKeyedIndex{Random, static_cast<int32>(Place)};
         }},
        {"one", 1,
         [](size_t Place, uint64 Random) {
             return FKeyedIndex{Random, static_cast<int32>(Place)};
         }},
        {"all the same key, indices falling", 300,
         [](size_t Place, uint64) {
             // The indices fall from 1000 to 701 under one key, so the sorted order is the input
             // turned round, and a sort that kept equal keys in their input order would fail.
             return FKeyedIndex{0x123456789abcdefULL, 1000 - static_cast<int32>(Place)};
         }},
        {"any 64 bits", 5000,
         [](size_t Place, uint64 Random) {
             return FKeyedIndex{Random, static_cast<int32>(Place)};
         }},
        {"few keys, indices shuffled", 5000,
         [](size_t, uint64 Random) {
             // Seven different keys for 5000 items, so most of the order rests on the index.
             // Shifting by 40 leaves 24 bits, which keeps the index from turning negative as an
             // int32.
             return FKeyedIndex{Random % 7 * 0x9249249249249249ULL, static_cast<int32>(Random >> 40)};
         }},
        {"keys of a few bits", 2000,
         [](size_t Place, uint64 Random) {
             // 300 keys and 13 indices allow 3900 pairs for 2000 items, so some items can be
             // expected to be equal in both.
             return FKeyedIndex{Random % 300, static_cast<int32>(Place % 13)};
         }},
        {"only the top bits differ", 3000,
         [](size_t Place, uint64 Random) {
             // The shifts bind tighter than the |, so four random top bits stand over a fixed
             // lower part and there are 16 different keys at most.
             return FKeyedIndex{(Random >> 60) << 60 | 0x5555, static_cast<int32>(Place)};
         }},
        {"only the bottom bits differ", 3000,
         [](size_t Place, uint64 Random) {
             // The remainder is taken before the |, so the keys differ in their last three bits
             // alone, with values from 0 to 4 there.
             return FKeyedIndex{Random % 5 | 0xfff0000000000000, static_cast<int32>(Place)};
         }},
        {"falling", 4000,
         [](size_t Place, uint64) {
             // Each step takes 1 from each group of 16 bits: after ffff in every group comes fffe
             // in every group. Even at place 3999 nothing wraps, so the input is exactly the
             // reverse of the sorted order.
             return FKeyedIndex{~uint64{0} - Place * 0x0001000100010001ULL, static_cast<int32>(Place)};
         }},
        {"each item twice", 4000,
         [](size_t Place, uint64) {
             // Places 6 and 7 both give three times the constant as key and 3 as index. Both
             // copies have to come through, with neither merged nor lost.
             return FKeyedIndex{Place / 2 * 0x10000000001ULL, static_cast<int32>(Place / 2)};
         }},
        {"a terrain's 63-bit codes", 8000,
         [](size_t Place, uint64 Random) {
             // Shifting by one leaves the highest bit zero and the other 63 random.
             return FKeyedIndex{Random >> 1, static_cast<int32>(Place)};
         }},
    };
    // Unlike the distributions used above, the raw numbers of this generator are fixed by the
    // standard, so the same items are sorted on every platform.
    std::mt19937_64 Random(71);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TArray<FKeyedIndex> Items;
        for (size_t Place = 0; Place < Case.Count; ++Place)
        {
            // A number is drawn even for cases that ignore it, so what a case gets depends on how
            // many items stand before it in the list.
            Items.push_back(Case.MakeItem(Place, Random()));
        }
        // Copied before the sort under test, which works in place.
        TArray<FKeyedIndex> Expected = Items;
        // std::sort doesn't keep equal items in order, but items equal in both key and index can't
        // be told apart, so there is a single right result.
        std::sort(Expected.begin(), Expected.end(),
                  [](const FKeyedIndex& A, const FKeyedIndex& B)
                  { return A.Key < B.Key || (A.Key == B.Key && A.Index < B.Index); });
        BwCollisionMath::SortByKeyThenIndex(Items);
        // Checked first because the loop below indexes Expected by the size of Items.
        ASSERT_EQ(Items.size(), Expected.size());
        for (size_t Place = 0; Place < Items.size(); ++Place)
        {
            ASSERT_EQ(Items[Place].Key, Expected[Place].Key) << "at " << Place;
            ASSERT_EQ(Items[Place].Index, Expected[Place].Index) << "at " << Place;
        }
    }
}
