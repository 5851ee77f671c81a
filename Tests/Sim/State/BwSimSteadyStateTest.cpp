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
// run at their largest. It is then watched for ten minutes of play, not one second: a peak the board first
// reaches long after settling (every summoner's summons out at once) must find its room made already.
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
    for (int32 Step = 0; Step < 36000; ++Step)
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

// Long after the board has settled, a crowd larger than any the summoner has met walks into its reach: placing
// the summons among them must find room already made for a search that sees the whole crowd.
TEST(BwSimSteadyState, LargerCrowdReachingASummonerAllocatesNothing)
{
    BwLateGameBoard::FBoard Board(0, 0);
    FBwSimState& State = Board.State;
    State.AddTower(BwLateGameBoard::MakeTower(EBwDelivery::None, {EBwTrait::Summon}), FVector(6000.0, 250.0, 0.0), 1,
                   FBwTraining(), 100);
    const FBwEnemyStats Stats = BwLateGameBoard::CrowdStats();
    // Count enemies from the start distance on, the spacing apart.
    const auto SpawnLine = [&](const int32 Count, const float StartDistance, const float Spacing)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            State.SpawnEnemy(Board.Definition.Get(), Stats, StartDistance + Spacing * Index, State.NextEnemyId, nullptr,
                             0);
        }
    };
    // A line over the whole board keeps every grid cell occupied and the summoner busy with a few at a time.
    SpawnLine(400, 0.0f, BwLateGameBoard::BoardLength / 400.0f);
    // A first crowd, packed a quarter unit apart, reaches the summoner after 20 s and has passed it 5 s later.
    SpawnLine(300, 0.0f, 0.25f);
    for (int32 Step = 0; Step < 1800; ++Step)
    {
        Board.Step();
    }
    // A crowd twice as large comes into reach 40 s later.
    SpawnLine(600, BwLateGameBoard::BoardLength - 6000.0f, 0.25f);
    // The lists lent by the combat code take the room made for the new enemies the next time each is lent.
    for (int32 Step = 0; Step < 60; ++Step)
    {
        Board.Step();
    }
    const int32 SummonsBefore = State.NextSummonId;
    const int64 Before = BwAllocationCount();
    for (int32 Step = 0; Step < 2700; ++Step)
    {
        Board.Step();
    }
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    // The summoner met the second crowd.
    EXPECT_GT(State.NextSummonId, SummonsBefore);
}
