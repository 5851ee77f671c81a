#include "BwAllocationCount.h"
#include "BwLateGameBoard.h"
#include "Sim/State/BwSimEvents.h"

#include <gtest/gtest.h>

namespace BwSimSteadyStateTestPrivate
{
// Listens as the match does, so that what is built only for a listener is measured too, and counts the cascades
// reported and the spirits sent, without touching the heap itself.
class FCountingSimEvents : public IBwSimEvents
{
public:
    int32 Cascades = 0;
    int32 SpiritClashes = 0;

    void OnSummonClash(const FBwSimTower&, const FVector&, uint8) override { ++SpiritClashes; }
    void OnCascadeLink(const FBwSimTower&, int32, const FVector&, const TArray<FVector>&, const TArray<FVector>&,
                       const TArray<FVector>&) override
    {
        ++Cascades;
    }
};
} // namespace BwSimSteadyStateTestPrivate

// The match takes up to 600 steps a second: once a board has settled, a step must not touch the heap. The
// board is the step benchmark's with fusions at a fifth of its size, which crowds the cells as much. It settles
// for 50 s of play: long enough for every enemy to walk past a tower of each kind and for the cascades to have
// run at their largest.
TEST(BwSimSteadyState, SettledStepsAllocateNothing)
{
    BwSimSteadyStateTestPrivate::FCountingSimEvents Events;
    BwLateGameBoard::FBoard Board(40, 200, true);
    Board.State.Events = &Events;
    for (int32 Step = 0; Step < 3000; ++Step)
    {
        Board.Step();
    }
    Events = BwSimSteadyStateTestPrivate::FCountingSimEvents();
    const int64 Before = BwAllocationCount();
    for (int32 Step = 0; Step < 600; ++Step)
    {
        Board.Step();
    }
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    // The board really fought: every tower kind found enemies to act on, and the fusions raised cascades,
    // the summoners' among them.
    int32 Acted = 0;
    for (const int32 TowerId : Board.State.TowerIds)
    {
        Acted += Board.State.FindTower(TowerId)->AttackCount > 0 ? 1 : 0;
    }
    EXPECT_GT(Acted, 30);
    EXPECT_GT(Events.Cascades, 50);
    EXPECT_GT(Events.SpiritClashes, 0);
}
