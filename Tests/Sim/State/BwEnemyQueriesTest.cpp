#include "Sim/State/BwEnemyQueries.h"

#include "BwSimTestBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace BwEnemyQueriesTestPrivate
{
// What a radius search must list: every living enemy within the circle, by brute force, ascending.
TArray<int32> EveryoneWithin(const FBwSimState& State, const FVector& Point, const float Radius)
{
    const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
    TArray<int32> Ids;
    for (const auto& [EnemyId, Enemy] : State.Enemies)
    {
        if (Enemy->IsAlive() && FVector::DistSquared2D(Enemy->Location, Point) <= RadiusSquared)
        {
            Ids.push_back(EnemyId);
        }
    }
    std::sort(Ids.begin(), Ids.end());
    return Ids;
}
} // namespace BwEnemyQueriesTestPrivate

using namespace BwEnemyQueriesTestPrivate;

TEST(BwEnemyQueries, MergingAscendingRunsGivesTheSortedListAndLeavesWhatCameBeforeAlone)
{
    struct FCase
    {
        const char* Name;
        TArray<TArray<int32>> Runs;
    };
    // Lists past the merge's room (both halves of Evens and Odds too), and a pair a few hundred ids long inside it.
    const int32 Past = static_cast<int32>(2 * BwMergeHeldRoom + 200);
    TArray<int32> Long;
    TArray<int32> Between;
    TArray<int32> Evens;
    TArray<int32> Odds;
    for (int32 Id = 0; Id < Past; ++Id)
    {
        (Id % 7 == 3 ? Between : Long).push_back(Id);
        (Id % 2 == 0 ? Evens : Odds).push_back(Id);
    }
    TArray<int32> InsideEvens;
    TArray<int32> InsideOdds;
    for (int32 Id = 0; Id < 700; ++Id)
    {
        (Id % 2 == 0 ? InsideEvens : InsideOdds).push_back(Id);
    }
    const FCase Cases[] = {
        {"one run", {{1, 4, 9}}},
        {"already in order", {{1, 2}, {3, 8}, {9}}},
        {"interleaved", {{1, 5, 9, 13}, {2, 6, 10}, {0, 7, 14}}},
        {"each run before the last", {{40, 41}, {20, 21}, {1, 2, 3}}},
        {"repeated ids", {{3, 5, 5}, {5, 6}, {3}}},
        {"single ids", {{9}, {8}, {7}, {6}, {5}, {4}, {3}, {2}, {1}, {0}}},
        {"a run reaching back past the stack's room", {Long, Between}},
        {"a run reaching back past the room later on", {{1000}, Long, Between}},
        {"a short run reaching back past the room, its last id the smallest", {Long, {Past - 1, Past}, {-3}}},
        {"a run and what it reaches back into both past the room", {Evens, Odds}},
        {"a run and what it reaches back into both some hundreds long, inside the room", {InsideEvens, InsideOdds}},
        {"a shorter run reaching back into a longer one, inside the room",
         {InsideOdds, {InsideEvens.begin(), InsideEvens.begin() + 300}}},
    };
    for (const FCase& Case : Cases)
    {
        for (const TArray<int32>& Before : {TArray<int32>{}, TArray<int32>{77, -5}})
        {
            TArray<int32> Ids = Before;
            TArray<size_t> RunEnds;
            for (const TArray<int32>& Run : Case.Runs)
            {
                Ids.insert(Ids.end(), Run.begin(), Run.end());
                RunEnds.push_back(Ids.size());
            }
            TArray<int32> Expected = Ids;
            std::sort(Expected.begin() + static_cast<std::ptrdiff_t>(Before.size()), Expected.end());
            BwMergeAscendingRuns(Ids, Before.size(), RunEnds.data(), RunEnds.size());
            EXPECT_EQ(Ids, Expected) << Case.Name << ", " << Before.size() << " before";
        }
    }
}

TEST(BwEnemyQueries, RadiusSearchesOverManyCellsListWhatABruteForceFindsInOrder)
{
    FBwSimTestBoard Board;
    // A crowd over six cells a side, its ids in no order of place, so that every cell's run overlaps the others.
    uint32 Seed = 12345u;
    const auto Next = [&Seed](const double Span)
    {
        Seed = Seed * 1664525u + 1013904223u;
        return static_cast<double>(Seed >> 8) / static_cast<double>(1u << 24) * Span;
    };
    TArray<int32> Crowd;
    for (int32 Index = 0; Index < 400; ++Index)
    {
        const FVector Point(Next(3000.0) - 500.0, Next(3000.0) - 500.0, 0.0);
        Crowd.push_back(BwSpawnTestEnemyAt(Board, Point, BwMakeTestEnemyStats(100.0f, 0.0f)));
    }
    // Some are out of play: dead, or dead without leaving the grid yet.
    for (size_t Index = 0; Index < Crowd.size(); Index += 9)
    {
        Board.State.KillEnemy(Board.GetEnemy(Crowd[Index]));
    }
    for (size_t Index = 4; Index < Crowd.size(); Index += 11)
    {
        Board.GetEnemy(Crowd[Index]).bDead = true;
    }
    struct FCase
    {
        FVector Point;
        float Radius;
    };
    // Within a cell, across four, across more than sixteen (merged no more: sorted), the whole crowd, everywhere,
    // none at all, and a centre or radius that is not a number (nobody).
    const FCase Cases[] = {
        {FVector(250.0, 250.0, 0.0), 200.0f},        {FVector(500.0, 500.0, 0.0), 260.0f},
        {FVector(-10.0, 990.0, 0.0), 480.0f},        {FVector(1000.0, 1000.0, 0.0), 1100.0f},
        {FVector(1000.0, 1000.0, 0.0), 1800.0f},     {FVector(1000.0, 1000.0, 0.0), BwQueryEverywhereRadius},
        {FVector(1000.0, 1000.0, 0.0), 0.0f},        {FVector(-9000.0, 0.0, 0.0), 300.0f},
        {FVector(std::nan(""), 250.0, 0.0), 300.0f}, {FVector(250.0, 250.0, 0.0), std::nanf("")},
    };
    for (const FCase& Case : Cases)
    {
        TArray<int32> Found{-1};
        Board.State.FindEnemiesInRadius(Case.Point, Case.Radius, Found);
        TArray<int32> Expected{-1};
        const TArray<int32> Within = EveryoneWithin(Board.State, Case.Point, Case.Radius);
        Expected.insert(Expected.end(), Within.begin(), Within.end());
        EXPECT_EQ(Found, Expected) << Case.Point.X << ", " << Case.Point.Y << ", " << Case.Radius;
    }
    // Every enemy is found from its own place at a radius of 0, if it is in play.
    for (const int32 EnemyId : Crowd)
    {
        const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        TArray<int32> Found;
        Board.State.FindEnemiesInRadius(Enemy.Location, 0.0f, Found);
        EXPECT_EQ(Found, EveryoneWithin(Board.State, Enemy.Location, 0.0f)) << EnemyId;
        EXPECT_EQ(std::count(Found.begin(), Found.end(), EnemyId), Enemy.IsAlive() ? 1 : 0) << EnemyId;
    }
}

TEST(BwEnemyQueries, AWalkOfTheCellsNearAPointFindsEveryoneWithinItReadsNoFarCellAndCountsThemAll)
{
    FBwSimTestBoard Board;
    // Seven enemies in six cells, two of them on a cell's edge, so that the grid holds fewer cells than most squares.
    const FVector Places[] = {{250.0, 250.0, 0.0},  {500.0, 250.0, 0.0},     {750.0, 260.0, 0.0}, {4250.0, 250.0, 0.0},
                              {250.0, 4250.0, 0.0}, {-2250.0, -2250.0, 0.0}, {-0.5, 250.0, 0.0}};
    TArray<int32> Ids;
    for (const FVector& Place : Places)
    {
        Ids.push_back(BwSpawnTestEnemyAt(Board, Place, BwMakeTestEnemyStats(100.0f, 0.0f)));
    }
    struct FCase
    {
        const char* Name;
        FVector Point;
        float Radius;
        int32 FarIndex; // an enemy whose cell lies outside the square, or -1
    };
    const FCase Cases[] = {
        {"to a cell's edge on either side", FVector(250.0, 250.0, 0.0), 250.5f, 3},
        {"a wide square over a small grid", FVector(250.0, 250.0, 0.0), 1500.0f, 4},
        {"one cell among more occupied", FVector(250.0, 250.0, 0.0), 100.0f, 5},
        {"everywhere", FVector(250.0, 250.0, 0.0), BwQueryEverywhereRadius, -1},
        {"off the board", FVector(-9000.0, 0.0, 0.0), 300.0f, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const double RadiusSquared = static_cast<double>(Case.Radius) * static_cast<double>(Case.Radius);
        const auto Walk = [&](const bool bNear, TArray<int32>& OutWithin, TArray<int32>& OutRead)
        {
            const auto Visit = [&](const int32 EnemyId, const FBwSimEnemy& Enemy)
            {
                OutRead.push_back(EnemyId);
                if (Enemy.IsAlive() && FVector::DistSquared2D(Enemy.Location, Case.Point) <= RadiusSquared)
                {
                    OutWithin.push_back(EnemyId);
                }
            };
            const int64 Scanned = bNear ? BwVisitGridEnemiesWithin(Board.State, Case.Point, Case.Radius, Visit)
                                        : BwVisitGridEnemies(Board.State, Case.Point, Case.Radius, Visit);
            std::sort(OutWithin.begin(), OutWithin.end());
            return Scanned;
        };
        TArray<int32> AllWithin;
        TArray<int32> AllRead;
        TArray<int32> NearWithin;
        TArray<int32> NearRead;
        const int64 AllScanned = Walk(false, AllWithin, AllRead);
        const int64 NearScanned = Walk(true, NearWithin, NearRead);
        EXPECT_EQ(NearWithin, EveryoneWithin(Board.State, Case.Point, Case.Radius));
        EXPECT_EQ(NearWithin, AllWithin);
        EXPECT_EQ(NearScanned, AllScanned);
        if (Case.FarIndex >= 0)
        {
            const int32 FarId = Ids[static_cast<size_t>(Case.FarIndex)];
            EXPECT_EQ(std::count(NearRead.begin(), NearRead.end(), FarId), 0);
        }
    }
}

TEST(BwEnemyQueries, AQuerysSquareOfCellsIsTheFloorOfEachBoundOverTheCellSideSaturatedAndNaNAsNought)
{
    constexpr int32 Lowest = std::numeric_limits<int32>::min();
    constexpr int32 Highest = std::numeric_limits<int32>::max();
    struct FCase
    {
        const char* Name;
        FVector Point;
        float Radius;
        FBwGridCellBox Box;
    };
    const FCase Cases[] = {
        {"bounds on cells' starts", FVector(250.0, 250.0, 0.0), 250.0f, {0, 0, 1, 1}},
        {"a fraction below nought", FVector(0.0, 0.0, 0.0), 0.5f, {-1, -1, 0, 0}},
        {"a whole negative cell", FVector(-500.0, 1000.0, 0.0), 0.0f, {-1, 2, -1, 2}},
        {"each axis its own", FVector(-0.25, 749.75, 0.0), 0.0f, {-1, 1, -1, 1}},
        {"a minus nought", FVector(-0.0, -0.0, 0.0), 0.0f, {0, 0, 0, 0}},
        {"the last cells", FVector(-1073741824000.0, 1073741823500.0, 0.0), 0.0f, {Lowest, Highest, Lowest, Highest}},
        {"within the last cells",
         FVector(-1073741823999.5, 1073741823999.0, 0.0),
         0.0f,
         {Lowest, Highest, Lowest, Highest}},
        {"far past them", FVector(-1.5e12, 1.5e12, 0.0), 0.0f, {Lowest, Highest, Lowest, Highest}},
        {"a radius over everything", FVector(250.0, 250.0, 0.0), 1.0e30f, {Lowest, Lowest, Highest, Highest}},
        {"infinite", FVector(-INFINITY, INFINITY, 0.0), 0.0f, {Lowest, Highest, Lowest, Highest}},
        {"not a number", FVector(std::nan(""), 250.0, 0.0), 300.0f, {0, -1, 0, 1}},
        {"a radius not a number", FVector(250.0, 250.0, 0.0), std::nanf(""), {0, 0, 0, 0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FBwGridCellBox Box = BwGridCellBoxOf(Case.Point, Case.Radius);
        EXPECT_EQ(Box.MinX, Case.Box.MinX);
        EXPECT_EQ(Box.MinY, Case.Box.MinY);
        EXPECT_EQ(Box.MaxX, Case.Box.MaxX);
        EXPECT_EQ(Box.MaxY, Case.Box.MaxY);
    }
    // Points strewn over many cells, most bounds near a cell's edge, give the cells of the one-axis floor.
    uint64 Seed = 99u;
    for (int32 Index = 0; Index < 20000; ++Index)
    {
        Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
        const double Near = static_cast<double>(static_cast<int32>(Seed >> 40) % 4000 - 2000) * BwEnemyGridCellSize;
        const double Offset = std::ldexp(static_cast<double>(static_cast<int32>(Seed >> 8) % 2001 - 1000),
                                         -static_cast<int32>((Seed >> 4) % 40));
        const FVector Point(Near + Offset, Near - Offset * 3.0, 0.0);
        const float Radius = static_cast<float>(static_cast<double>(Seed % 7) * 125.0 + Offset);
        const FBwGridCellBox Box = BwGridCellBoxOf(Point, Radius);
        ASSERT_EQ(Box.MinX, BwGridCellOf(Point.X - Radius)) << Point.X << ", " << Radius;
        ASSERT_EQ(Box.MinY, BwGridCellOf(Point.Y - Radius)) << Point.Y << ", " << Radius;
        ASSERT_EQ(Box.MaxX, BwGridCellOf(Point.X + Radius)) << Point.X << ", " << Radius;
        ASSERT_EQ(Box.MaxY, BwGridCellOf(Point.Y + Radius)) << Point.Y << ", " << Radius;
    }
}

TEST(BwEnemyQueries, ASquareReachingPastTheOccupiedRegionFindsTheCellsAtItsEdge)
{
    FBwSimTestBoard Board;
    // A row of nine cells, each made inside the region the first one's laid out, so that the last stands at its
    // edge and a square round it holds no more cells than are occupied.
    for (int32 Cell = 0; Cell < 9; ++Cell)
    {
        BwSpawnTestEnemyAt(Board, FVector(Cell * 500.0 + 250.0, 250.0, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f));
    }
    struct FCase
    {
        const char* Name;
        FVector Point;
        float Radius;
        int64 Scanned;
    };
    const FCase Cases[] = {
        {"past the last column", FVector(4250.0, 250.0, 0.0), 300.0f, 2},
        {"inside the region, at its first column", FVector(250.0, 250.0, 0.0), 300.0f, 2},
        {"wholly past the region", FVector(-9000.0, 250.0, 0.0), 300.0f, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const double RadiusSquared = static_cast<double>(Case.Radius) * static_cast<double>(Case.Radius);
        TArray<int32> Within;
        const int64 Scanned =
            BwVisitGridEnemiesWithin(Board.State, Case.Point, Case.Radius,
                                     [&](const int32 EnemyId, const FBwSimEnemy& Enemy)
                                     {
                                         if (FVector::DistSquared2D(Enemy.Location, Case.Point) <= RadiusSquared)
                                         {
                                             Within.push_back(EnemyId);
                                         }
                                     });
        std::sort(Within.begin(), Within.end());
        EXPECT_EQ(Within, EveryoneWithin(Board.State, Case.Point, Case.Radius));
        EXPECT_EQ(Scanned, Case.Scanned);
    }
}

TEST(BwEnemyQueries, AWalkOfASquareVisitsItsOccupiedCellsColumnByColumnAndNoneOfAnEmptySquare)
{
    FBwSimTestBoard Board;
    // Six occupied cells of the nine from (0, 0) to (2, 2), so that the grid's window holds every square near them.
    const std::pair<int32, int32> Occupied[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}, {0, 2}};
    for (const auto& [CellX, CellY] : Occupied)
    {
        BwSpawnTestEnemyAt(Board, FVector(CellX * 500.0 + 250.0, CellY * 500.0 + 250.0, 0.0),
                           BwMakeTestEnemyStats(100.0f, 0.0f));
    }
    struct FCase
    {
        const char* Name;
        FBwGridCellBox Box;
        std::vector<std::pair<int32, int32>> Cells;
    };
    const FCase Cases[] = {
        {"inside the window", {0, 0, 1, 1}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"one column", {0, 0, 0, 2}, {{0, 0}, {0, 1}, {0, 2}}},
        {"reaching far past the window", {-100, -100, 1, 0}, {{0, 0}, {1, 0}}},
        {"past the window on its far side", {2, 2, 400, 400}, {{2, 2}}},
        {"wholly past the window", {100, 100, 101, 101}, {}},
        {"left after its right, inside the window", {1, 0, 0, 1}, {}},
        {"its top below its bottom", {0, 2, 1, 1}, {}},
        {"both the wrong way round", {2, 2, 1, 1}, {}},
        {"its top rows below its bottom", {0, 4, 2, 1}, {}},
    };
    // Twice: the second time with an enemy far off the board, whose cell the window cannot take, so that no
    // square is narrowed to the window.
    for (const bool bCellOutsideWindow : {false, true})
    {
        if (bCellOutsideWindow)
        {
            BwSpawnTestEnemyAt(Board, FVector(1e9, 1e9, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f));
        }
        for (const FCase& Case : Cases)
        {
            SCOPED_TRACE(Case.Name);
            SCOPED_TRACE(bCellOutsideWindow ? "a cell outside the window" : "every cell in the window");
            std::vector<std::pair<int32, int32>> Visited;
            BwVisitGridBoxCells(Board.State, Case.Box,
                                [&](const FBwEnemyGridCell& Cell)
                                {
                                    for (const auto& [CellKey, Filed] : Board.State.EnemyGrid)
                                    {
                                        if (&Filed == &Cell)
                                        {
                                            Visited.emplace_back(static_cast<int32>(static_cast<uint64>(CellKey) >> 32),
                                                                 static_cast<int32>(static_cast<uint32>(CellKey)));
                                        }
                                    }
                                });
            EXPECT_EQ(Visited, Case.Cells);
        }
    }
}

// The walk's distance must be FVector::DistSquared2D to the last bit, or an enemy on a radius's edge would be in
// one search and out of another.
TEST(BwEnemyQueries, TheWalksDistanceIsTheVectorsToTheLastBit)
{
    FBwSimTestBoard Board;
    FBwSimEnemy& Enemy =
        Board.GetEnemy(BwSpawnTestEnemyAt(Board, FVector::ZeroVector, BwMakeTestEnemyStats(100.0f, 0.0f)));
    struct FCase
    {
        const char* Name;
        FVector At;
        FVector Point;
    };
    const FCase Cases[] = {
        {"apart on both axes", FVector(1200.25, -37.5, 9.0), FVector(-0.125, 499.875, -4.0)},
        {"a difference that rounds", FVector(0.1, 0.7, 0.0), FVector(1e16, -3.3e-5, 0.0)},
        {"nearly the same", FVector(1.0 + 1e-15, -2.0, 0.0), FVector(1.0, -2.0 + 4e-16, 0.0)},
        {"minus noughts", FVector(-0.0, 0.0, 0.0), FVector(0.0, -0.0, 0.0)},
        {"squares too small to keep", FVector(1e-170, -1e-200, 0.0), FVector(-1e-170, 0.0, 0.0)},
        {"squares too large to hold", FVector(1e200, 0.0, 0.0), FVector(-1e200, 1.0, 0.0)},
        {"an infinity", FVector(INFINITY, 3.0, 0.0), FVector(0.0, 3.0, 0.0)},
    };
    for (const FCase& Case : Cases)
    {
        Enemy.Location = Case.At;
        const double Expected = FVector::DistSquared2D(Case.At, Case.Point);
        EXPECT_EQ(std::bit_cast<uint64>(BwDistSquared2DOf(Enemy, Case.Point)), std::bit_cast<uint64>(Expected))
            << Case.Name;
    }
    Enemy.Location = FVector(std::nan(""), 0.0, 0.0);
    EXPECT_TRUE(std::isnan(BwDistSquared2DOf(Enemy, FVector::ZeroVector)));
    // Points strewn over every scale.
    uint64 Seed = 7u;
    const auto Next = [&Seed]()
    {
        Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
        return std::ldexp(static_cast<double>(static_cast<int32>(Seed >> 32)), static_cast<int32>(Seed % 90) - 80);
    };
    for (int32 Index = 0; Index < 20000; ++Index)
    {
        Enemy.Location = FVector(Next(), Next(), Next());
        const FVector Point(Next(), Next(), Next());
        ASSERT_EQ(std::bit_cast<uint64>(BwDistSquared2DOf(Enemy, Point)),
                  std::bit_cast<uint64>(FVector::DistSquared2D(Enemy.Location, Point)))
            << Enemy.Location.X << ", " << Enemy.Location.Y << " to " << Point.X << ", " << Point.Y;
    }
}

TEST(BwEnemyQueries, AFilteredWalkOfACellVisitsWhatItsTestKeepsInTheCellsOrderAcrossItsBatches)
{
    struct FCase
    {
        size_t Count;
        bool bScattered; // the cell's records stand apart in the pool
    };
    // Around the batch size and the plain walk's look-ahead, each way the records can stand.
    const FCase Cases[] = {{1, false}, {12, true},  {13, false}, {13, true}, {31, true},  {32, false},
                           {32, true}, {33, false}, {33, true},  {64, true}, {65, false}, {90, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Count << (Case.bScattered ? " scattered" : " side by side"));
        FBwSimTestBoard Board;
        // A row in one cell, 2.5 apart from the query's point, the 79th exactly on the radius and those after it
        // beyond; every fourth from the second is moved beyond. Scattered, each has a neighbour spawned between it
        // and the next, two cells along.
        TArray<int32> Row;
        for (size_t Index = 0; Index < Case.Count; ++Index)
        {
            const double X = 10.0 + 2.5 * static_cast<double>(Index % 4 != 1 ? Index : Index + 80);
            Row.push_back(BwSpawnTestEnemyAt(Board, FVector(X, 250.0, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f)));
            if (Case.bScattered)
            {
                BwSpawnTestEnemyAt(Board, FVector(X + 1000.0, 250.0, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f));
            }
        }
        // Out of play in a pattern that runs across the batches, one not at a number's place, all still filed.
        for (size_t Index = 0; Index < Row.size(); ++Index)
        {
            FBwSimEnemy& Enemy = Board.GetEnemy(Row[Index]);
            Enemy.bDead = Index % 3 == 2;
            Enemy.bHeld = Index % 5 == 4;
            if (Index % 7 == 6)
            {
                Enemy.Location.X = std::nan("");
            }
        }
        const FVector Point(10.0, 250.0, 0.0);
        const float Radius = 195.0f;
        const FBwIsLivingWithinRadius Near{Point, static_cast<double>(Radius) * static_cast<double>(Radius)};
        TArray<int32> Expected;
        const int64 ExpectedScanned = BwVisitGridEnemies(
            Board.State, Point, Radius,
            [&](const int32 EnemyId, const FBwSimEnemy& Enemy)
            {
                if (Enemy.IsAlive() && FVector::DistSquared2D(Enemy.Location, Point) <= Near.RadiusSquared)
                {
                    Expected.push_back(EnemyId);
                }
            });
        TArray<int32> Visited;
        const int64 Scanned = BwVisitNearGridEnemies(Board.State, Point, Radius, Near,
                                                     [&](const int32 EnemyId, const FBwSimEnemy& Enemy)
                                                     {
                                                         EXPECT_EQ(EnemyId, Enemy.Id);
                                                         Visited.push_back(EnemyId);
                                                     });
        EXPECT_EQ(Visited, Expected);
        EXPECT_EQ(Scanned, ExpectedScanned);
        EXPECT_EQ(Scanned, static_cast<int64>(Case.Count));
        // The one on the radius is in when it is in play.
        const size_t OnRadius = 78;
        if (OnRadius < Row.size())
        {
            EXPECT_EQ(std::count(Visited.begin(), Visited.end(), Row[OnRadius]),
                      Board.GetEnemy(Row[OnRadius]).IsAlive() ? 1 : 0);
        }
        TArray<int32> Found;
        Board.State.FindEnemiesInRadius(Point, Radius, Found);
        EXPECT_EQ(Found, EveryoneWithin(Board.State, Point, Radius));
    }
}

// The radius test takes a cell's records two at a time: whatever stands in one of a pair must not change the
// answer for the other, on either side, nor for the odd one left at a cell's end.
TEST(BwEnemyQueries, TheRadiusTestOfEachRecordIsItsOwnWhateverStandsBesideIt)
{
    const FVector Point(250.0, 250.0, 0.0);
    const float Radius = 200.0f;
    struct FKind
    {
        const char* Name;
        FVector At;
        bool bDead = false;
        bool bHeld = false;
        bool bNoDefinition = false;
    };
    // Each within or not by one test alone; all filed in the point's cell.
    const FKind Kinds[] = {
        {"well within", FVector(300.0, 200.0, 0.0)},
        {"on the radius across", FVector(450.0, 250.0, 0.0)},
        {"on the radius up", FVector(250.0, 50.0, 0.0)},
        {"just beyond across", FVector(std::nextafter(450.0, 500.0), 250.0, 0.0)},
        {"just beyond up", FVector(250.0, std::nextafter(450.0, 500.0), 0.0)},
        {"beyond on the diagonal", FVector(400.0, 400.0, 0.0)},
        {"not a number across", FVector(std::nan(""), 250.0, 0.0)},
        {"not a number up", FVector(250.0, std::nan(""), 0.0)},
        {"an infinity", FVector(INFINITY, 250.0, 0.0)},
        {"dead", FVector(260.0, 260.0, 0.0), true},
        {"held", FVector(260.0, 260.0, 0.0), false, true},
        {"without a definition", FVector(260.0, 260.0, 0.0), false, false, true},
    };
    constexpr size_t KindCount = std::size(Kinds);
    // Every ordered pair of kinds side by side, past several batches, then the odd one alone at the end.
    for (const size_t Last : {size_t{0}, size_t{1}, size_t{9}})
    {
        SCOPED_TRACE(testing::Message() << "the odd one " << Kinds[Last].Name);
        FBwSimTestBoard Board;
        TArray<size_t> KindOf;
        for (size_t Pair = 0; Pair < KindCount * KindCount; ++Pair)
        {
            KindOf.push_back(Pair / KindCount);
            KindOf.push_back(Pair % KindCount);
        }
        KindOf.push_back(Last);
        TArray<int32> Ids;
        for (size_t Index = 0; Index < KindOf.size(); ++Index)
        {
            Ids.push_back(BwSpawnTestEnemyAt(Board, Point, BwMakeTestEnemyStats(100.0f, 0.0f)));
        }
        // Set after filing, so that every record stays in the one cell whatever its place.
        for (size_t Index = 0; Index < Ids.size(); ++Index)
        {
            const FKind& Kind = Kinds[KindOf[Index]];
            FBwSimEnemy& Enemy = Board.GetEnemy(Ids[Index]);
            Enemy.Location = Kind.At;
            Enemy.bDead = Kind.bDead;
            Enemy.bHeld = Kind.bHeld;
            if (Kind.bNoDefinition)
            {
                Enemy.Definition = nullptr;
            }
        }
        TArray<int32> Expected;
        for (size_t Index = 0; Index < Ids.size(); ++Index)
        {
            const size_t Kind = KindOf[Index];
            if (Kind == 0 || Kind == 1 || Kind == 2)
            {
                Expected.push_back(Ids[Index]);
            }
        }
        ASSERT_EQ(Expected, EveryoneWithin(Board.State, Point, Radius));
        TArray<int32> Found;
        Board.State.FindEnemiesInRadius(Point, Radius, Found);
        EXPECT_EQ(Found, Expected);
        TArray<int32> Visited;
        const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
        const int64 Scanned = BwVisitNearGridEnemies(
            Board.State, Point, Radius, FBwIsLivingWithinRadius{Point, RadiusSquared},
            [&Visited](const int32 EnemyId, const FBwSimEnemy& /*Enemy*/) { Visited.push_back(EnemyId); });
        EXPECT_EQ(Visited, Expected);
        EXPECT_EQ(Scanned, static_cast<int64>(Ids.size()));
    }
}

// Cells emptied and filled again as enemies walk leave gaps in the grid's window and cells made anew out of
// spares: a gather over them still lists what a scan of every enemy finds, in order.
TEST(BwEnemyQueries, AGatherOverCellsEmptiedAndRefilledListsWhatAScanFinds)
{
    FBwSimTestBoard Board;
    // Three a cell over a block of three cells a side, spawned a round of cells at a time so that every cell's
    // ids interleave with its neighbours'; some stand on a cell's edge or corner.
    const FVector InCell[] = {{250.0, 250.0, 0.0}, {0.0, 120.0, 0.0}, {499.0, 0.0, 0.0}};
    TArray<int32> ByCell[9];
    for (const FVector& Offset : InCell)
    {
        for (int32 Cell = 0; Cell < 9; ++Cell)
        {
            const FVector At(500.0 * (Cell % 3) + Offset.X, 500.0 * (Cell / 3) + Offset.Y, 0.0);
            ByCell[Cell].push_back(BwSpawnTestEnemyAt(Board, At, BwMakeTestEnemyStats(100.0f, 0.0f)));
        }
    }
    // The middle cell emptied by walks out and the corner one by deaths; then one walks back into the middle.
    for (const int32 EnemyId : ByCell[4])
    {
        Board.State.SetEnemyLocation(EnemyId, FVector(1250.0, 1400.0, 0.0));
    }
    for (const int32 EnemyId : ByCell[0])
    {
        Board.State.KillEnemy(Board.GetEnemy(EnemyId));
    }
    Board.State.SetEnemyLocation(ByCell[8][0], FVector(500.0, 750.0, 0.0));
    struct FCase
    {
        const char* Name;
        FVector Point;
        float Radius;
    };
    const FCase Cases[] = {
        {"round the emptied cell", FVector(750.0, 750.0, 0.0), 260.0f},
        {"from the refilled cell's edge", FVector(500.0, 750.0, 0.0), 0.0f},
        {"to an enemy on an edge exactly", FVector(500.0, 870.0, 0.0), 120.0f},
        {"at a corner of four", FVector(1000.0, 1000.0, 0.0), 500.0f},
        {"over the dead corner", FVector(0.0, 0.0, 0.0), 400.0f},
        {"the whole block", FVector(750.0, 750.0, 0.0), 1100.0f},
        {"not a number", FVector(750.0, std::nan(""), 0.0), 600.0f},
    };
    for (const FCase& Case : Cases)
    {
        TArray<int32> Found;
        Board.State.FindEnemiesInRadius(Case.Point, Case.Radius, Found);
        EXPECT_EQ(Found, EveryoneWithin(Board.State, Case.Point, Case.Radius)) << Case.Name;
    }
    TArray<int32> Nobody;
    Board.State.FindEnemiesInRadius(FVector(750.0, 750.0, 0.0), 100.0f, Nobody);
    EXPECT_TRUE(Nobody.empty());
}

// A batch is taken by its distances alone once its records are found alive, a check that joins their definitions'
// addresses: living records whose definitions share no bit of their address, or one of which has none, are still
// listed as a scan lists them, in and past the first batch and as the odd one at a cell's end.
TEST(BwEnemyQueries, ABatchIsListedWhateverTheAddressesOfItsRecordsDefinitions)
{
    const FVector Point(250.0, 250.0, 0.0);
    const float Radius = 150.0f;
    // Stand-ins that are never read through, only compared with null and joined.
    UBwEnemyDefinition* const Low = reinterpret_cast<UBwEnemyDefinition*>(uintptr_t{0x1000});
    UBwEnemyDefinition* const High = reinterpret_cast<UBwEnemyDefinition*>(uintptr_t{0x2000});
    UBwEnemyDefinition* const Beside = reinterpret_cast<UBwEnemyDefinition*>(uintptr_t{0x1800});
    struct FCase
    {
        const char* Name;
        size_t Count;
        // Where the second definition goes, and whether that record has none instead.
        size_t Other;
        UBwEnemyDefinition* OtherDefinition;
    };
    const FCase Cases[] = {
        {"addresses that share no bit", 8, 3, High},
        {"addresses that share one", 8, 3, Beside},
        {"no bit shared in the second batch", 40, 37, High},
        {"no bit shared by the odd one at the end", 11, 10, High},
        {"no definition for the odd one at the end", 11, 10, nullptr},
        {"no definition in the second batch", 40, 33, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        TArray<int32> Ids;
        TArray<UBwEnemyDefinition*> Kept;
        for (size_t Index = 0; Index < Case.Count; ++Index)
        {
            // Every third beyond the radius, all in the point's cell.
            const double X = Index % 3 == 2 ? 420.0 : 200.0 + static_cast<double>(Index);
            Ids.push_back(BwSpawnTestEnemyAt(Board, FVector(X, 250.0, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f)));
            FBwSimEnemy& Enemy = Board.GetEnemy(Ids.back());
            Kept.push_back(Enemy.Definition);
            Enemy.Definition = Index == Case.Other ? Case.OtherDefinition : Low;
        }
        const TArray<int32> Expected = EveryoneWithin(Board.State, Point, Radius);
        TArray<int32> Found;
        Board.State.FindEnemiesInRadius(Point, Radius, Found);
        EXPECT_EQ(Found, Expected) << Case.Name;
        TArray<int32> Visited;
        const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
        BwVisitNearGridEnemies(Board.State, Point, Radius, FBwIsLivingWithinRadius{Point, RadiusSquared},
                               [&Visited](const int32 EnemyId, const FBwSimEnemy& /*Enemy*/)
                               { Visited.push_back(EnemyId); });
        EXPECT_EQ(Visited, Expected) << Case.Name;
        EXPECT_EQ(std::count(Expected.begin(), Expected.end(), Ids[Case.Other]),
                  Case.OtherDefinition && Case.Other % 3 != 2 ? 1 : 0)
            << Case.Name;
        for (size_t Index = 0; Index < Ids.size(); ++Index)
        {
            Board.GetEnemy(Ids[Index]).Definition = Kept[Index];
        }
    }
}
