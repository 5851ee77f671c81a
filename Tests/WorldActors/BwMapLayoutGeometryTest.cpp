/*
 * Checks the geometry a map layout derives from its sizes and from the enemy path in its world:
 * the ground grid, path points, route starts, wall-off probes and spawn points, and lastly the
 * polyline projection on its own. A test places a layout, sets its fields, adds a path if the map
 * type needs one, and then asks for results. Those follow the fields as they stand at the call, so
 * a size may be changed between two queries. The expected numbers are worked out by hand from the
 * sizes, so changing a size in a test means working them out again.
 */
#include "Components/SplineComponent.h"
#include "Engine/TestWorld.h"
#include "LogCapture.h"
#include "Math/RandomStream.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwMapLayoutGeometryTestPrivate
{
class BwMapLayoutGeometryTest : public ::testing::Test
{
protected:
    void TearDown() override { CollectGarbage(); }

    // The sizes stay at the class's defaults, so a test whose numbers depend on a size has to set
    // it before its first query.
    ABwMapLayout* PlaceLayout(const EBwMapType MapType, const FVector& Centre = FVector::ZeroVector)
    {
        ABwMapLayout* const Layout = World->SpawnActor<ABwMapLayout>(ABwMapLayout::StaticClass(), FTransform(Centre));
        Layout->MapType = MapType;
        return Layout;
    }

    // The path is never handed to the layout, which finds it in the world when queried; that is
    // why tests may place it after the layout and ignore the pointer returned.
    ABwEnemyPath* PlacePath(const TArray<FVector>& Points)
    {
        ABwEnemyPath* const Path = World->SpawnActor<ABwEnemyPath>();
        // World space keeps the points independent of the actor's own transform. The types can
        // only be set once the points exist, and linear ones keep samples on the straight line
        // between two points.
        Path->Spline->SetSplinePoints(Points, ESplineCoordinateSpace::World);
        for (int32 Point = 0; Point < static_cast<int32>(Points.size()); ++Point)
        {
            Path->Spline->SetSplinePointType(Point, ESplinePointType::Linear);
        }
        return Path;
    }

    // Destroyed with the fixture, after TearDown, so the collection there still runs with the
    // world alive.
    FTestWorld World;
};

::testing::AssertionResult Near(const FVector2D& Actual, const FVector2D& Expected, const double Tolerance = 1e-3)
{
    // A NaN coordinate makes this comparison false, so it ends in the failure below rather than
    // passing.
    if (FVector2D::Distance(Actual, Expected) <= Tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << Actual.X << ", " << Actual.Y << ") is not (" << Expected.X << ", "
                                         << Expected.Y << ")";
}
} // namespace BwMapLayoutGeometryTestPrivate

using BwMapLayoutGeometryTestPrivate::BwMapLayoutGeometryTest;
using BwMapLayoutGeometryTestPrivate::Near;

TEST_F(BwMapLayoutGeometryTest, AnArenaGridCoversTheArenaAndOneCellWithTheCoreAsItsGoal)
{
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::Chaos, FVector(1000.0, -500.0, 40.0));
    Layout->ArenaRadius = 2000.0f;
    Layout->CellSize = 100.0f;
    Layout->CoreRadius = 250.0f;
    const TSharedPtr<FBwGroundGrid> Grid = Layout->BuildGroundGrid();
    ASSERT_TRUE(Grid);
    // The diameter of 4000 takes 40 cells, and one more on each side makes 42. The origin is the
    // centre less 2000 and less one cell: 1000 - 2100 = -1100 and -500 - 2100 = -2600.
    EXPECT_EQ(Grid->Width, 42);
    EXPECT_EQ(Grid->Height, 42);
    EXPECT_TRUE(Near(Grid->Origin, FVector2D(-1100.0, -2600.0)));
    EXPECT_FALSE(Grid->bDirty);
    // Cell (20, 20) has its centre 50 from the core on each axis; (0, 21) lies outside the arena.
    EXPECT_EQ(Grid->Distance[20 + 20 * 42], 0);
    // Cell (1, 21) has its centre 1950 from the core along x and 50 along y, just within 2000; for
    // (0, 21) the x distance is 2050.
    EXPECT_TRUE(Grid->IsWalkable(FIntPoint(1, 21)));
    EXPECT_FALSE(Grid->IsWalkable(FIntPoint(0, 21)));
    EXPECT_FALSE(Grid->IsWalkable(FIntPoint(0, 0)));
    EXPECT_FALSE(Grid->FindPath(FVector2D(1000.0 + 1900.0, -500.0)).empty());
}

TEST_F(BwMapLayoutGeometryTest, AnArenasSpokesStartsAndRimPointsLieWhereTheyShould)
{
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::Chaos, FVector(0.0, 0.0, 40.0));
    Layout->ArenaRadius = 1000.0f;
    Layout->CellSize = 100.0f;
    Layout->CoreRadius = 650.0f;
    // 900, 800 and 700 on each of the sixteen spokes, at the centre's height.
    const TArray<FVector> Points = Layout->BuildPathPoints();
    // Three points a spoke, spoke after spoke: index 2 is the innermost point of the first spoke,
    // and index 12 opens the fifth, at 4 x 22.5 = 90 degrees.
    ASSERT_EQ(Points.size(), 48u);
    EXPECT_TRUE(Points[0].Equals(FVector(900.0, 0.0, 40.0), 1e-6));
    EXPECT_TRUE(Points[2].Equals(FVector(700.0, 0.0, 40.0), 1e-6));
    EXPECT_TRUE(Points[12].Equals(FVector(0.0, 900.0, 40.0), 1e-6));

    // The rim radius is 1000 - 0.6 x 100.
    const TArray<FVector2D> Starts = Layout->GetRouteStarts();
    ASSERT_EQ(Starts.size(), 8u);
    // Eight starts are 45 degrees apart, so the first lies half a step round from +X. The 24
    // probes are 15 degrees apart, and the last lies half a step, 7.5 degrees, short of +X.
    const double Angle = 22.5 * 3.14159265358979323846 / 180.0;
    EXPECT_TRUE(Near(Starts[0], FVector2D(940.0 * std::cos(Angle), 940.0 * std::sin(Angle))));
    const TArray<FVector2D> Probes = Layout->GetWallOffTestPoints();
    ASSERT_EQ(Probes.size(), 24u);
    EXPECT_TRUE(Near(Probes[23], FVector2D(940.0 * std::cos(-Angle / 3.0), 940.0 * std::sin(-Angle / 3.0))));

    // The outermost point of a spoke would be at 900, already inside this core, so no spoke has a
    // point left.
    Layout->CoreRadius = 950.0f;
    EXPECT_TRUE(Layout->BuildPathPoints().empty());
}

TEST_F(BwMapLayoutGeometryTest, ACorridorIsSampledEveryHundredAndPathPointsStopShortOfItsEnd)
{
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::OpenPath);
    PlacePath({{0.0, 0.0, 10.0}, {250.0, 0.0, 10.0}});
    const TArray<FVector2D> Corridor = Layout->GetCorridorPoints(0.0f);
    // Samples at 0, 100 and 200, then the end itself at 250 although it is only 50 further on. The
    // path points leave that end out, hence three of them.
    ASSERT_EQ(Corridor.size(), 4u);
    EXPECT_TRUE(Near(Corridor[2], FVector2D(200.0, 0.0)));
    EXPECT_TRUE(Near(Corridor[3], FVector2D(250.0, 0.0)));
    const TArray<FVector> Points = Layout->BuildPathPoints();
    ASSERT_EQ(Points.size(), 3u);
    EXPECT_TRUE(Points[2].Equals(FVector(200.0, 0.0, 10.0), 1e-3));

    // The extension pushes both ends out along the corridor.
    const TArray<FVector2D> Extended = Layout->GetCorridorPoints(300.0f);
    EXPECT_TRUE(Near(Extended.front(), FVector2D(-300.0, 0.0)));
    EXPECT_TRUE(Near(Extended.back(), FVector2D(550.0, 0.0)));
    // The ends are moved, not added to: the second sample is still the one at 100.
    EXPECT_TRUE(Near(Extended[1], FVector2D(100.0, 0.0)));
}

TEST_F(BwMapLayoutGeometryTest, AnOpenPathGridIsTheCorridorWithItsLastStretchAsTheGoal)
{
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::OpenPath);
    Layout->CellSize = 100.0f;
    Layout->CorridorHalfWidth = 300.0f;
    PlacePath({{0.0, 0.0, 0.0}, {2000.0, 0.0, 0.0}});
    const TSharedPtr<FBwGroundGrid> Grid = Layout->BuildGroundGrid();
    ASSERT_TRUE(Grid);
    // From -300 to 2300 along x, +-300 across, grown by 400 on every side.
    EXPECT_TRUE(Near(Grid->Origin, FVector2D(-700.0, -400.0)));
    // The extended centre line is grown by the half width and one cell, 300 + 100. Along x that is
    // -700 to 2700, or 34 cells; across it is -400 to 400, or 8.
    EXPECT_EQ(Grid->Width, 34);
    EXPECT_EQ(Grid->Height, 8);
    const auto CellAt = [&Grid](const double X, const double Y) { return Grid->CellOf(FVector2D(X, Y)); };
    // These points are cell centres, which decide the matter: 250 off the line is within the half
    // width of 300, 350 is not, and x = -650 lies 350 before the extended start.
    EXPECT_TRUE(Grid->IsWalkable(CellAt(-250.0, 250.0)));
    EXPECT_FALSE(Grid->IsWalkable(CellAt(-250.0, 350.0)));
    EXPECT_FALSE(Grid->IsWalkable(CellAt(-650.0, 0.0)));
    // The goal is the last 300 of the extended corridor: from 2000 on.
    const int32 Width = Grid->Width;
    const auto DistanceAt = [&](const double X, const double Y)
    {
        const FIntPoint Cell = CellAt(X, Y);
        return Grid->Distance[Cell.X + Cell.Y * Width];
    };
    EXPECT_EQ(DistanceAt(2050.0, 50.0), 0);
    EXPECT_GT(DistanceAt(1950.0, 50.0), 0);
    // Nothing stands in the straight corridor, so the path needs no point between its two ends.
    EXPECT_EQ(Grid->FindPath(FVector2D(-150.0, 0.0)).size(), 2u);
}

TEST_F(BwMapLayoutGeometryTest, EnemiesEnterBeforeTheCorridorSpreadAcrossItsWidth)
{
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::OpenPath);
    Layout->CorridorHalfWidth = 550.0f;
    PlacePath({{0.0, 0.0, 0.0}, {0.0, 1000.0, 0.0}});
    // Heading +y, the left-hand side is -x; the spread is 550 - 150.
    const TArray<FVector2D> Probes = Layout->GetWallOffTestPoints();
    // Five probes from -400 to 400 to the left are 200 apart, so the first is on the right, at x =
    // 400, and the third on the centre line.
    ASSERT_EQ(Probes.size(), 5u);
    EXPECT_TRUE(Near(Probes[0], FVector2D(400.0, -150.0)));
    EXPECT_TRUE(Near(Probes[2], FVector2D(0.0, -150.0)));
    EXPECT_TRUE(Near(Probes[4], FVector2D(-400.0, -150.0)));
    ASSERT_EQ(Layout->GetRouteStarts().size(), 1u);
    EXPECT_TRUE(Near(Layout->GetRouteStarts()[0], FVector2D(0.0, -150.0)));

    // One draw per spawn: the point lies on the entry line at -w + 2w x the fraction.
    FRandomStream Stream(7);
    // A second stream with the same seed foretells the draw. Equal seeds afterwards show that the
    // spawn took exactly one number, which keeps later draws from the stream in step.
    FRandomStream Shadow(7);
    const FVector2D Spawn = Layout->PickSpawnPoint(Stream);
    const double Fraction = Shadow.GetFraction();
    EXPECT_EQ(Stream.GetCurrentSeed(), Shadow.GetCurrentSeed());
    EXPECT_TRUE(Near(Spawn, FVector2D(400.0 - 800.0 * Fraction, -150.0)));

    // At a half width of 150 the spread is 150 - 150 = 0, so the probes and the spawn point all
    // fall on the centre line.
    Layout->CorridorHalfWidth = 150.0f;
    for (const FVector2D& Probe : Layout->GetWallOffTestPoints())
    {
        EXPECT_TRUE(Near(Probe, FVector2D(0.0, -150.0)));
    }
    EXPECT_TRUE(Near(Layout->PickSpawnPoint(Stream), FVector2D(0.0, -150.0)));
}

TEST_F(BwMapLayoutGeometryTest, AnArenaSpawnDrawsOneAngleOnTheRim)
{
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::Chaos, FVector(100.0, 0.0, 0.0));
    Layout->ArenaRadius = 1000.0f;
    Layout->CellSize = 100.0f;
    FRandomStream Stream(3);
    FRandomStream Shadow(3);
    const FVector2D Spawn = Layout->PickSpawnPoint(Stream);
    const double Angle = Shadow.GetFraction() * 2.0 * 3.14159265358979323846;
    EXPECT_EQ(Stream.GetCurrentSeed(), Shadow.GetCurrentSeed());
    // The rim lies at 1000 - 0.6 x 100 = 940 from the layout's centre, not from the world's
    // origin.
    EXPECT_TRUE(Near(Spawn, FVector2D(100.0 + 940.0 * std::cos(Angle), 940.0 * std::sin(Angle))));
}

TEST_F(BwMapLayoutGeometryTest, WithoutACorridorOrOnAValleyThereIsNoGround)
{
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::OpenPath, FVector(300.0, 200.0, 0.0));
    EXPECT_FALSE(Layout->BuildGroundGrid());
    EXPECT_TRUE(Layout->BuildPathPoints().empty());
    EXPECT_TRUE(Layout->GetRouteStarts().empty());
    EXPECT_TRUE(Layout->GetWallOffTestPoints().empty());
    FRandomStream Stream(1);
    // With no corridor the spawn point falls back to the layout's own position, and the unchanged
    // seed shows that nothing was drawn.
    EXPECT_TRUE(Near(Layout->PickSpawnPoint(Stream), FVector2D(300.0, 200.0)));
    EXPECT_EQ(Stream.GetCurrentSeed(), 1);

    // A usable path is now there, so it is the map type alone that leaves the valley without
    // ground.
    PlacePath({{0.0, 0.0, 0.0}, {2000.0, 0.0, 0.0}});
    Layout->MapType = EBwMapType::Valley;
    EXPECT_FALSE(Layout->BuildGroundGrid());
    EXPECT_TRUE(Layout->GetRouteStarts().empty());
}

TEST_F(BwMapLayoutGeometryTest, ALayoutOfSizesOutOfRangeLaysOutNoGround)
{
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::Chaos);
    // Each case spoils one field through its pointer and puts the old value back, so a refusal is
    // due to that field alone. The corridor's width is checked too, although an arena has no
    // corridor.
    const struct
    {
        float* Field;
        float Value;
    } Cases[] = {{&Layout->ArenaRadius, std::numeric_limits<float>::quiet_NaN()},
                 {&Layout->ArenaRadius, 1e30f},
                 {&Layout->CellSize, 0.0f},
                 {&Layout->CellSize, std::numeric_limits<float>::infinity()},
                 {&Layout->CoreRadius, -1.0f},
                 {&Layout->CorridorHalfWidth, std::numeric_limits<float>::quiet_NaN()}};
    for (const auto& Case : Cases)
    {
        const float Kept = *Case.Field;
        *Case.Field = Case.Value;
        // A new capture for each case keeps the count to that case's own message.
        FLogCapture Log;
        EXPECT_FALSE(Layout->BuildGroundGrid()) << Case.Value;
        EXPECT_EQ(Log.Count(ELogVerbosity::Error, "lays out no ground"), 1) << Case.Value;
        EXPECT_TRUE(Layout->BuildPathPoints().empty());
        *Case.Field = Kept;
    }
    // Small cells on a big arena would make more cells than a grid may hold.
    Layout->CellSize = 1.0f;
    // About 800,000 cells a side come to some 6.4 x 10^11, more than a 32-bit count can hold. This
    // refusal has a message of its own, apart from the one for a size out of range.
    Layout->ArenaRadius = 400000.0f;
    FLogCapture Log;
    EXPECT_FALSE(Layout->BuildGroundGrid());
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "asks for a ground grid of"), 1);
}

TEST(BwProjectOntoPolyline, TheNearestSegmentGivesTheDistanceAndHowFarAlong)
{
    const FBwPolyline Line = BwMakePolyline({{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}});
    ASSERT_EQ(Line.Distances.size(), 3u);
    EXPECT_DOUBLE_EQ(Line.Distances[2], 200.0);
    double Away = 0.0;
    double Along = 0.0;
    // The nearest point is (100, 40) on the second segment: 30 away, and 100 + 40 = 140 along.
    BwProjectOntoPolyline(Line, FVector2D(130.0, 40.0), Away, Along);
    EXPECT_DOUBLE_EQ(Away, 30.0);
    EXPECT_DOUBLE_EQ(Along, 140.0);
    // Before the start the projection is held at the first point, so the distance is the straight
    // one: 30 and 40 give 50.
    BwProjectOntoPolyline(Line, FVector2D(-30.0, -40.0), Away, Along);
    EXPECT_DOUBLE_EQ(Away, 50.0);
    EXPECT_DOUBLE_EQ(Along, 0.0);
    // A single point has no segment to project onto, which the largest double reports as the
    // distance.
    BwProjectOntoPolyline(BwMakePolyline({{5.0, 5.0}}), FVector2D(0.0, 0.0), Away, Along);
    EXPECT_EQ(Away, std::numeric_limits<double>::max());
    EXPECT_EQ(Along, 0.0);
}
