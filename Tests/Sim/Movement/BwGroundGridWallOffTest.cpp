#include "Sim/Movement/BwGroundGrid.h"

#include <gtest/gtest.h>

namespace BwGroundGridWallOffTestPrivate
{
// A strip 10 cells of 100 long and 3 wide whose far column is the goal, with its field worked out.
FBwGroundGrid MakeStrip()
{
    FBwGroundGrid Grid;
    Grid.Init(FVector2D::ZeroVector, 10, 3, 100.0f);
    for (int32 Y = 0; Y < 3; ++Y)
    {
        for (int32 X = 0; X < 10; ++X)
        {
            Grid.SetCell(FIntPoint(X, Y), 1);
        }
        Grid.MarkCell(FIntPoint(9, Y));
    }
    Grid.Rebuild();
    return Grid;
}

// The three cells of column 5, as planned spots.
TArray<FBwPlannedSpot> WallAcross()
{
    return {{FVector2D(550.0, 50.0), 10.0f}, {FVector2D(550.0, 150.0), 10.0f}, {FVector2D(550.0, 250.0), 10.0f}};
}

const TArray<FVector2D> Starts = {FVector2D(50.0, 50.0), FVector2D(50.0, 250.0)};
} // namespace BwGroundGridWallOffTestPrivate

using namespace BwGroundGridWallOffTestPrivate;

TEST(BwGroundGridWallOff, AWallAcrossCutsEveryStartOffAndLeavesTheGridAsItWas)
{
    const FBwGroundGrid Grid = MakeStrip();
    EXPECT_EQ(Grid.TestWallOff(WallAcross(), {}, Starts), (FBwWallOffCheck{2, 0, 2}));
    EXPECT_TRUE(Grid.Blockers.empty());
    EXPECT_FALSE(Grid.bDirty);
    // Two of the three cells leave a way round.
    TArray<FBwPlannedSpot> Gap = WallAcross();
    Gap.pop_back();
    EXPECT_EQ(Grid.TestWallOff(Gap, {}, Starts), (FBwWallOffCheck{2, 0, 0}));
}

TEST(BwGroundGridWallOff, AnIgnoredBlockerIsLeftOutAndAStaleFieldIsRebuiltFirst)
{
    FBwGroundGrid Grid = MakeStrip();
    for (uint64 Key = 1; Key <= 3; ++Key)
    {
        Grid.AddBlocker(Key, FVector2D(350.0, 50.0 + 100.0 * static_cast<double>(Key - 1)), 10.0f);
    }
    ASSERT_TRUE(Grid.bDirty);
    // Walled off already; moving the middle tower away, to nowhere, opens the way again.
    EXPECT_EQ(Grid.TestWallOff({}, {2}, Starts), (FBwWallOffCheck{2, 2, 0}));
    // Moving it onto its own spot changes nothing.
    EXPECT_EQ(Grid.TestWallOff({{FVector2D(350.0, 150.0), 10.0f}}, {2}, Starts), (FBwWallOffCheck{2, 2, 2}));
    EXPECT_EQ(Grid.Blockers.size(), 3u);
    EXPECT_TRUE(Grid.bDirty);
}
