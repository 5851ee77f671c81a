#include "Sim/Movement/BwGroundGrid.h"

#include "BwSimTestBoard.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwGroundGridTestPrivate
{
// Width × Height walkable cells of 100 from (0, 0) with the given goal cells; not rebuilt.
FBwGroundGrid MakeOpenGrid(const int32 Width, const int32 Height, std::initializer_list<FIntPoint> GoalCells)
{
    FBwGroundGrid Grid;
    Grid.Init(FVector2D::ZeroVector, Width, Height, 100.0f);
    for (int32 Y = 0; Y < Height; ++Y)
    {
        for (int32 X = 0; X < Width; ++X)
        {
            Grid.SetCell(FIntPoint(X, Y), 1);
        }
    }
    for (const FIntPoint& Goal : GoalCells)
    {
        Grid.MarkCell(Goal);
    }
    return Grid;
}

int32 DistanceAt(const FBwGroundGrid& Grid, const int32 X, const int32 Y)
{
    return Grid.Distance[static_cast<size_t>(X + Y * Grid.Width)];
}

// A blocker covering exactly the one cell.
void BlockCell(FBwGroundGrid& Grid, const uint64 Key, const int32 X, const int32 Y)
{
    Grid.AddBlocker(Key, Grid.CellCenter(FIntPoint(X, Y)), 10.0f);
}

// Whether some point along the way, sampled every 10 units, stands in a blocked cell.
bool CrossesBlockedCell(const FBwGroundGrid& Grid, const TArray<FVector2D>& Way)
{
    for (size_t Index = 1; Index < Way.size(); ++Index)
    {
        const double Length = FVector2D::Distance(Way[Index - 1], Way[Index]);
        const int32 Samples = FMath::Max(1, FMath::CeilToInt32(Length / 10.0));
        for (int32 Sample = 0; Sample <= Samples; ++Sample)
        {
            const FVector2D Point = Way[Index - 1] + (Way[Index] - Way[Index - 1]) * (double(Sample) / Samples);
            if (Grid.IsCellSet(Grid.CellOf(Point)))
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace BwGroundGridTestPrivate

using namespace BwGroundGridTestPrivate;

TEST(BwGroundGrid, InitBoundsItsSizeAndCellSize)
{
    FBwGroundGrid Grid;
    Grid.Init(FVector2D(10, 20), -3, 5, 0.5f);
    EXPECT_EQ(Grid.Width, 0);
    EXPECT_EQ(Grid.Height, 5);
    EXPECT_EQ(Grid.CellSize, 1.0f);
    EXPECT_TRUE(Grid.Walkable.empty());
    EXPECT_TRUE(Grid.bDirty);

    // An empty grid answers outside for every query.
    Grid.SetCell(FIntPoint(0, 0), 1);
    Grid.MarkCell(FIntPoint(0, 0));
    Grid.AddBlocker(7, FVector2D(10, 20), 100.0f);
    Grid.Rebuild();
    EXPECT_FALSE(Grid.IsWalkable(FIntPoint(0, 0)));
    EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(0, 0)), 0u);
    EXPECT_FALSE(Grid.CanStep(FIntPoint(0, 0), 1, 0));
    EXPECT_EQ(Grid.FindCellIndex(FVector2D(10, 20)), -1);
    EXPECT_TRUE(Grid.FindPath(FVector2D(10, 20)).empty());
    EXPECT_TRUE(Grid.IsWalledOffAt(FVector2D(10, 20)));

    Grid.Init(FVector2D::ZeroVector, 3, 2, 50.0f);
    EXPECT_EQ(Grid.Walkable, TArray<uint8>(6, 0));
    EXPECT_EQ(Grid.Goals, TArray<uint8>(6, 0));
    EXPECT_EQ(Grid.BlockerCount, TArray<int16>(6, 0));
    EXPECT_EQ(Grid.Distance, TArray<int32>(6, FBwGroundGrid::Unreached));
    EXPECT_TRUE(Grid.Blockers.empty());

    // A grid too large to hold stays empty.
    Grid.Init(FVector2D::ZeroVector, 1 << 16, 1 << 16, 1.0f);
    EXPECT_EQ(Grid.Width, 0);
    EXPECT_EQ(Grid.Height, 0);
}

TEST(BwGroundGrid, PointsLieInTheCellOfTheFloorOfTheirOffset)
{
    FBwGroundGrid Grid;
    Grid.Init(FVector2D(-100, 50), 4, 4, 100.0f);
    struct FCase
    {
        FVector2D Point;
        FIntPoint Cell;
    };
    const FCase Cases[] = {
        {FVector2D(-100, 50), FIntPoint(0, 0)},   {FVector2D(-0.001, 149.999), FIntPoint(0, 0)},
        {FVector2D(0, 150), FIntPoint(1, 1)},     {FVector2D(-100.5, 49.5), FIntPoint(-1, -1)},
        {FVector2D(299.9, 450), FIntPoint(3, 4)},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Grid.CellOf(Case.Point), Case.Cell) << *Case.Point.ToString();
    }
    EXPECT_EQ(Grid.CellCenter(FIntPoint(1, 2)), FVector2D(50, 300));
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(Grid.IsInside(Grid.CellOf(FVector2D(NaN, 60))));
    EXPECT_FALSE(Grid.IsInside(Grid.CellOf(FVector2D(1e300, -1e300))));
}

TEST(BwGroundGrid, CellsAndGoalsAreSetOnlyInside)
{
    FBwGroundGrid Grid;
    Grid.Init(FVector2D::ZeroVector, 2, 2, 100.0f);
    Grid.bDirty = false;
    Grid.SetCell(FIntPoint(2, 0), 1);
    Grid.MarkCell(FIntPoint(-1, 0));
    EXPECT_FALSE(Grid.bDirty);
    EXPECT_EQ(Grid.Walkable, TArray<uint8>(4, 0));

    Grid.SetCell(FIntPoint(1, 1), 3);
    EXPECT_TRUE(Grid.bDirty);
    EXPECT_TRUE(Grid.IsWalkable(FIntPoint(1, 1)));
    Grid.MarkCell(FIntPoint(0, 1));
    EXPECT_EQ(Grid.Goals, (TArray<uint8>{0, 0, 1, 0}));
}

TEST(BwGroundGrid, CirclesCoverTheCellsWhoseCentresTheyHold)
{
    FBwGroundGrid Grid = MakeOpenGrid(10, 10, {});
    // The four side neighbours' centres lie exactly on the rim and count; the diagonals' do not.
    EXPECT_EQ(Grid.GetCellsInCircle(FVector2D(250, 250), 100.0f), (TArray<int32>{12, 21, 22, 23, 32}));
    // Clipped at the grid's edge.
    EXPECT_EQ(Grid.GetCellsInCircle(FVector2D(0, 0), 80.0f), (TArray<int32>{0}));
    EXPECT_TRUE(Grid.GetCellsInCircle(FVector2D(-500, 0), 100.0f).empty());
    EXPECT_TRUE(Grid.GetCellsInCircle(FVector2D(250, 250), -10.0f).empty());
}

TEST(BwGroundGrid, BlockersAreCountedOncePerKey)
{
    FBwGroundGrid Grid = MakeOpenGrid(10, 10, {});
    Grid.AddBlocker(5, FVector2D(250, 250), 100.0f);
    Grid.AddBlocker(5, FVector2D(250, 250), 100.0f);
    EXPECT_EQ(Grid.BlockerCount[22], 1);
    EXPECT_EQ(Grid.Blockers.size(), 1u);

    // Moving it under the same key leaves its old cells.
    Grid.AddBlocker(5, FVector2D(650, 650), 10.0f);
    EXPECT_EQ(Grid.BlockerCount[22], 0);
    EXPECT_EQ(Grid.BlockerCount[66], 1);
    EXPECT_EQ(Grid.Blockers.at(5).Cells, TArray<int32>{66});
    EXPECT_EQ(Grid.Blockers.at(5).Radius, 10.0f);

    Grid.Rebuild();
    Grid.RemoveBlocker(99);
    EXPECT_FALSE(Grid.bDirty);
    EXPECT_EQ(Grid.BlockerCount[66], 1);

    Grid.RemoveBlocker(5);
    EXPECT_TRUE(Grid.bDirty);
    EXPECT_EQ(Grid.BlockerCount, TArray<int16>(100, 0));
    EXPECT_TRUE(Grid.Blockers.empty());
}

TEST(BwGroundGrid, TheSmallerKeyStandsInACellWhateverWasAddedFirst)
{
    for (const bool bSmallFirst : {true, false})
    {
        FBwGroundGrid Grid = MakeOpenGrid(10, 10, {});
        const uint64 Large = (uint64{1} << 40) + 3;
        if (bSmallFirst)
        {
            Grid.AddBlocker(9, FVector2D(250, 250), 100.0f);
            Grid.AddBlocker(Large, FVector2D(350, 250), 100.0f);
        }
        else
        {
            Grid.AddBlocker(Large, FVector2D(350, 250), 100.0f);
            Grid.AddBlocker(9, FVector2D(250, 250), 100.0f);
        }
        EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(3, 2)), 9u);
        EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(4, 2)), Large);
        EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(6, 6)), 0u);
        EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(-1, 2)), 0u);
        EXPECT_TRUE(Grid.IsCellSet(FIntPoint(3, 2)));
        EXPECT_FALSE(Grid.IsCellSet(FIntPoint(6, 6)));
        EXPECT_EQ(Grid.GetBlockedCost(23), FBwGroundGrid::BlockedCost);
        EXPECT_EQ(Grid.GetBlockedCost(66), 0);
        EXPECT_EQ(Grid.GetBlockedCost(-1), 0);
    }
}

TEST(BwGroundGrid, StepsNeedWalkableGroundAndDiagonalsAnOpenCorner)
{
    FBwGroundGrid Grid = MakeOpenGrid(3, 3, {});
    Grid.SetCell(FIntPoint(2, 2), 0);
    BlockCell(Grid, 1, 1, 0);
    BlockCell(Grid, 2, 0, 1);
    struct FCase
    {
        FIntPoint From;
        int32 Dx;
        int32 Dy;
        bool bAllowed;
    };
    const FCase Cases[] = {
        // Onto a blocked cell: allowed, it only costs more.
        {FIntPoint(0, 0), 1, 0, true},
        // Between two blocked cells, although both ends are open.
        {FIntPoint(0, 0), 1, 1, false},
        {FIntPoint(1, 1), -1, -1, false},
        {FIntPoint(1, 1), 1, 1, false},
        {FIntPoint(1, 1), 1, -1, false},
        // Onto a blocked cell past open corners.
        {FIntPoint(2, 1), -1, -1, true},
        // Past the corner of the ground's edge.
        {FIntPoint(2, 1), -1, 1, false},
        {FIntPoint(2, 0), 1, 0, false},
        {FIntPoint(-1, 0), 1, 0, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Grid.CanStep(Case.From, Case.Dx, Case.Dy), Case.bAllowed)
            << *Case.From.ToString() << " by " << Case.Dx << ", " << Case.Dy;
    }
}

TEST(BwGroundGrid, TheFieldCostsTenStraightFourteenDiagonalAndAMillionToEnterABlocker)
{
    FBwGroundGrid Grid = MakeOpenGrid(4, 2, {FIntPoint(0, 0)});
    BlockCell(Grid, 1, 2, 0);
    Grid.Rebuild();
    EXPECT_FALSE(Grid.bDirty);
    // Row 0 beyond the blocked cell goes round it by row 1, since the diagonal past its corner is refused.
    EXPECT_EQ(DistanceAt(Grid, 0, 0), 0);
    EXPECT_EQ(DistanceAt(Grid, 1, 0), 10);
    EXPECT_EQ(DistanceAt(Grid, 0, 1), 10);
    EXPECT_EQ(DistanceAt(Grid, 1, 1), 14);
    EXPECT_EQ(DistanceAt(Grid, 2, 1), 24);
    EXPECT_EQ(DistanceAt(Grid, 3, 1), 34);
    // The blocked cell's own way out is free; only stepping into it costs the million.
    EXPECT_EQ(DistanceAt(Grid, 2, 0), 20);
    EXPECT_EQ(DistanceAt(Grid, 3, 0), 44);
}

TEST(BwGroundGrid, AWalledOffCellStillReachesTheGoalThroughTheWall)
{
    FBwGroundGrid Grid = MakeOpenGrid(3, 1, {FIntPoint(0, 0)});
    BlockCell(Grid, 1, 1, 0);
    Grid.Rebuild();
    EXPECT_EQ(DistanceAt(Grid, 1, 0), 10);
    EXPECT_EQ(DistanceAt(Grid, 2, 0), 1000020);
    EXPECT_TRUE(Grid.IsWalledOffAt(Grid.CellCenter(FIntPoint(2, 0))));
    EXPECT_FALSE(Grid.IsWalledOffAt(Grid.CellCenter(FIntPoint(0, 0))));
}

TEST(BwGroundGrid, GoalsOffTheGroundLeaveEveryCellUnreached)
{
    FBwGroundGrid Grid = MakeOpenGrid(3, 1, {FIntPoint(2, 0)});
    Grid.SetCell(FIntPoint(2, 0), 0);
    Grid.Rebuild();
    EXPECT_EQ(Grid.Distance, TArray<int32>(3, FBwGroundGrid::Unreached));
    EXPECT_TRUE(Grid.FindPath(FVector2D(50, 50)).empty());
    EXPECT_EQ(Grid.CountCutOffPoints({FVector2D(50, 50), FVector2D(150, 50)}), 2);
}

TEST(BwGroundGrid, StartCellsAvoidBlockersRingByRing)
{
    FBwGroundGrid Grid = MakeOpenGrid(5, 5, {});
    // A 3 × 3 block round the centre cell: its own cell is blocked, the nearest open cell is on ring 2.
    Grid.AddBlocker(1, Grid.CellCenter(FIntPoint(2, 2)), 150.0f);
    ASSERT_TRUE(Grid.IsCellSet(FIntPoint(1, 1)));
    ASSERT_FALSE(Grid.IsCellSet(FIntPoint(2, 0)));
    // Nearest to (260, 210): cell (2, 0) at 160 beats (4, 2) at 190; of equals the first visited (lowest row).
    EXPECT_EQ(Grid.FindCellIndex(FVector2D(260, 210)), 2);
    EXPECT_EQ(Grid.FindCellIndex(FVector2D(250, 250)), 2);
    // An open cell is its own start.
    EXPECT_EQ(Grid.FindCellIndex(FVector2D(10, 490)), 20);

    // Every walkable cell blocked: the own cell when walkable...
    Grid.AddBlocker(2, FVector2D(250, 250), 1000.0f);
    EXPECT_EQ(Grid.FindCellIndex(FVector2D(250, 250)), 12);
    // ...else the first blocked walkable cell met.
    Grid.SetCell(FIntPoint(2, 2), 0);
    EXPECT_EQ(Grid.FindCellIndex(FVector2D(250, 250)), 6);
    // Outside the grid and farther than its size from it: no cell.
    EXPECT_EQ(Grid.FindCellIndex(FVector2D(5000, 250)), -1);
}

TEST(BwGroundGrid, ClearLinesKeepABandAThirdOfACellToEachSide)
{
    FBwGroundGrid Grid = MakeOpenGrid(10, 3, {});
    for (int32 X = 0; X < 10; ++X)
    {
        BlockCell(Grid, static_cast<uint64>(X + 1), X, 2);
    }
    // Along row 1 through its centre the band reaches 183, short of the blocked row 2 at 200.
    EXPECT_TRUE(Grid.HasClearLine(FVector2D(50, 150), FVector2D(950, 150), false));
    EXPECT_FALSE(Grid.HasClearLine(FVector2D(50, 170), FVector2D(950, 170), false));
    EXPECT_TRUE(Grid.HasClearLine(FVector2D(50, 170), FVector2D(950, 170), true));
    // Off the ground.
    EXPECT_FALSE(Grid.HasClearLine(FVector2D(50, 150), FVector2D(1050, 150), true));
    // A line of no length tests its point alone.
    EXPECT_TRUE(Grid.HasClearLine(FVector2D(50, 50), FVector2D(50, 50), false));
}

TEST(BwGroundGrid, AWayOverOpenGroundIsPulledTightToTwoPoints)
{
    const TSharedPtr<FBwGroundGrid> Strip = BwMakeTestGroundStrip();
    const TArray<FVector2D> Way = Strip->FindPath(FVector2D(50, 500));
    ASSERT_EQ(Way.size(), 2u);
    EXPECT_EQ(Way[0], FVector2D(50, 500));
    const FIntPoint End = Strip->CellOf(Way[1]);
    EXPECT_EQ(Way[1], Strip->CellCenter(End));
    EXPECT_EQ(Strip->Goals[static_cast<size_t>(End.X + End.Y * Strip->Width)], 1);
}

TEST(BwGroundGrid, OfTwoEquallyCheapNeighboursTheEarlierInOrderIsTaken)
{
    // From (0, 0) both (1, 0) and (0, 1) are goals 10 away; (+1, 0) comes first.
    FBwGroundGrid Grid = MakeOpenGrid(2, 2, {FIntPoint(1, 0), FIntPoint(0, 1)});
    Grid.Rebuild();
    const TArray<FVector2D> Way = Grid.FindPath(FVector2D(50, 50));
    EXPECT_EQ(Way, (TArray<FVector2D>{FVector2D(50, 50), FVector2D(150, 50)}));
}

TEST(BwGroundGrid, WaysGoRoundAWallByItsGapAndThroughItWhenSealed)
{
    const TSharedPtr<FBwGroundGrid> Strip = BwMakeTestGroundStrip();
    // A wall across x = 2000 with a gap in the top row.
    for (int32 Y = 0; Y < 9; ++Y)
    {
        BlockCell(*Strip, static_cast<uint64>(Y + 1), 20, Y);
    }
    Strip->Rebuild();
    const FVector2D Start(500, 150);
    const TArray<FVector2D> Around = Strip->FindPath(Start);
    ASSERT_GE(Around.size(), 3u);
    EXPECT_FALSE(Strip->IsWalledOffAt(Start));
    EXPECT_FALSE(CrossesBlockedCell(*Strip, Around));
    EXPECT_EQ(Strip->CellOf(Around.back()).X, 39);
    bool bThroughGap = false;
    for (const FVector2D& Point : Around)
    {
        bThroughGap = bThroughGap || Point.Y > 800.0;
    }
    EXPECT_TRUE(bThroughGap);

    BlockCell(*Strip, 10, 20, 9);
    Strip->Rebuild();
    const TArray<FVector2D> Through = Strip->FindPath(Start);
    EXPECT_TRUE(Strip->IsWalledOffAt(Start));
    ASSERT_GE(Through.size(), 2u);
    EXPECT_TRUE(CrossesBlockedCell(*Strip, Through));
    EXPECT_EQ(Strip->CellOf(Through.back()).X, 39);
}

TEST(BwGroundGrid, PointsOffTheGridAreCutOff)
{
    const TSharedPtr<FBwGroundGrid> Strip = BwMakeTestGroundStrip();
    const FVector2D Outside(-10000, 500);
    EXPECT_TRUE(Strip->IsWalledOffAt(Outside));
    EXPECT_EQ(Strip->CountCutOffPoints({Outside, FVector2D(100, 100), FVector2D(200, 5000)}), 2);
    EXPECT_TRUE(Strip->FindPath(Outside).empty());
}

TEST(BwGroundGrid, CopiesAreDeep)
{
    const TSharedPtr<FBwGroundGrid> Strip = BwMakeTestGroundStrip();
    FBwGroundGrid Copy = *Strip;
    BlockCell(Copy, 1, 5, 5);
    Copy.Rebuild();
    EXPECT_FALSE(Strip->IsCellSet(FIntPoint(5, 5)));
    EXPECT_TRUE(Strip->Blockers.empty());
    EXPECT_FALSE(Strip->bDirty);
}

TEST(BwGroundGrid, AWallOffPreviewCountsOnACopyAndLeavesTheGridAsItWas)
{
    // A strip 10 × 3 with its goals in the last column and a wall of two blockers at x = 5 leaving row 2 open.
    FBwGroundGrid Grid = MakeOpenGrid(10, 3, {FIntPoint(9, 0), FIntPoint(9, 1), FIntPoint(9, 2)});
    BlockCell(Grid, 1, 5, 0);
    BlockCell(Grid, 2, 5, 1);
    Grid.Rebuild();
    const TArray<FVector2D> Probes = {FVector2D(50, 50), FVector2D(750, 50)};
    FBwGroundBlocker Gap;
    Gap.Location = Grid.CellCenter(FIntPoint(5, 2));
    Gap.Radius = 10.0f;

    const FBwWallOffReport Sealed = Grid.PreviewWallOff(Probes, {}, {Gap});
    EXPECT_EQ(Sealed.PointsTested, 2);
    EXPECT_EQ(Sealed.CutOffBefore, 0);
    EXPECT_EQ(Sealed.CutOffAfter, 1);
    // Taking a tower of the wall away at the same time opens it again.
    EXPECT_EQ(Grid.PreviewWallOff(Probes, {2}, {Gap}).CutOffAfter, 0);
    EXPECT_FALSE(Grid.IsCellSet(FIntPoint(5, 2)));
    EXPECT_FALSE(Grid.bDirty);
    EXPECT_FALSE(Grid.IsWalledOffAt(Probes[0]));

    // A grid marked changed is read as rebuilt, and stays marked.
    BlockCell(Grid, 3, 5, 2);
    ASSERT_TRUE(Grid.bDirty);
    const FBwWallOffReport Dirty = Grid.PreviewWallOff(Probes, {}, {});
    EXPECT_EQ(Dirty.CutOffBefore, 1);
    EXPECT_EQ(Dirty.CutOffAfter, 1);
    EXPECT_TRUE(Grid.bDirty);
}
