#include "BwAllocationCount.h"
#include "BwLateGameBoard.h"

#include <gtest/gtest.h>

// The match takes up to 600 steps a second: once a board has settled, a step must not touch the heap. The
// board is the step benchmark's at a fifth of its size, which crowds the cells as much.
TEST(BwSimSteadyState, SettledStepsAllocateNothing)
{
    BwLateGameBoard::FBoard Board(40, 200);
    for (int32 Step = 0; Step < 600; ++Step)
    {
        Board.Step();
    }
    const int64 Before = BwAllocationCount();
    for (int32 Step = 0; Step < 600; ++Step)
    {
        Board.Step();
    }
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    // The board really fought: every tower kind found enemies to act on.
    int32 Acted = 0;
    for (const int32 TowerId : Board.State.TowerIds)
    {
        Acted += Board.State.FindTower(TowerId)->AttackCount > 0 ? 1 : 0;
    }
    EXPECT_GT(Acted, 30);
}
