/*
 * Checks the small board that simulation tests are played on: how it turns seconds into fixed
 * steps, where it puts enemies, how it hands out ids and how it shields itself from the status
 * curve override. Most tests build a board, act on it and read its state directly; the last
 * watches what building and destroying one does to a setting outside it.
 */
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "TowerNumbers/BwStatusCurve.h"

#include <gtest/gtest.h>

namespace BwSimTestBoardTest
{
// Works the steps out from how far the clock moved, at 60 a second: 0.5 s gives 30. Rounding takes
// off the small error that many added steps leave in the clock.
int32 CountSteps(FBwSimTestBoard& Board, const float Seconds)
{
    const double Before = Board.Clock;
    Board.Advance(Seconds);
    return static_cast<int32>(std::lround((Board.Clock - Before) * 60.0));
}

TEST(BwSimTestBoardTest, AdvanceTakesTheNearestWholeStepsWithHalfStepsDown)
{
    // 0.025 s is one and a half steps and gives 1, the half being dropped. Zero and negative spans
    // take no step.
    const std::pair<float, int32> Spans[] = {
        {0.0f, 0}, {-1.0f, 0}, {0.5f, 30}, {1.0f / 60.0f, 1}, {3.5f, 210}, {25.0f, 1500}, {0.025f, 1},
    };
    for (const auto& [Seconds, Steps] : Spans)
    {
        FBwSimTestBoard Board;
        EXPECT_EQ(CountSteps(Board, Seconds), Steps) << Seconds;
        EXPECT_EQ(Board.Sim.SimTime, Board.Clock) << Seconds;
    }
    FBwSimTestBoard Board;
    Board.Advance(0.5f);
    EXPECT_NEAR(Board.Clock, 0.5, 1e-12);
}

TEST(BwSimTestBoardTest, ANewBoardHasOneLaneAndEnemiesStandOnIt)
{
    FBwSimTestBoard Board;
    ASSERT_EQ(Board.Sim.Lanes.size(), 1u);
    EXPECT_EQ(Board.Sim.Lanes[0]->GetLength(), 10000.0f);
    // The lane is 10000 long, so a start at 12000 is held to its end and one at -5 to its
    // beginning.
    const int32 Far = Board.AddEnemy(100.0f, 0.0f, 12000.0f, 0.0f);
    const int32 Behind = Board.AddEnemy(100.0f, 0.0f, -5.0f, 0.0f);
    EXPECT_EQ(Board.Sim.FindEnemy(Far)->Location.X, 10000.0f);
    EXPECT_EQ(Board.Sim.FindEnemy(Behind)->Location.X, 0.0f);
    EXPECT_EQ(Board.Sim.FindEnemy(Behind)->Health, 100.0f);
    EXPECT_EQ(Board.EnemyCount, 2);
    EXPECT_EQ(Board.HealthOf(12345), -1.0f);
    EXPECT_EQ(Board.TotalCredit(12345), 0.0f);
}

TEST(BwSimTestBoardTest, TwoBoardsGiveTheSameIds)
{
    FBwSimTestBoard First;
    const int32 Tower = First.AddTestTower(500.0f, 10.0f, 1.0f, 800.0f);
    const int32 Enemy = First.AddEnemy(100.0f, 0.0f, 500.0f, 0.0f);
    // First is still alive here, so equal ids mean that each board counts for itself and not from
    // a counter they share.
    FBwSimTestBoard Second;
    EXPECT_EQ(Second.AddTestTower(500.0f, 10.0f, 1.0f, 800.0f), Tower);
    EXPECT_EQ(Second.AddEnemy(100.0f, 0.0f, 500.0f, 0.0f), Enemy);
}

TEST(BwSimTestBoardTest, TheStatusCurveOverrideIsOffWhileABoardLivesAndAsBeforeAfter)
{
    // The override belongs to the whole program, so it is saved here and put back at the end.
    const FBwStatusCurveOverride Was = BwGetStatusCurveOverride();
    FBwStatusCurveOverride Set;
    Set.bSet = true;
    Set.Curve.Knee = 3.0f;
    BwSetStatusCurveOverride(Set);
    {
        // The board's lifetime is the scope: it must bring back knee 3 when it goes, even though
        // the knee was set to 9 meanwhile.
        FBwSimTestBoard Board;
        EXPECT_FALSE(BwGetStatusCurveOverride().bSet);
        FBwStatusCurveOverride Changed;
        Changed.bSet = true;
        Changed.Curve.Knee = 9.0f;
        BwSetStatusCurveOverride(Changed);
    }
    EXPECT_TRUE(BwGetStatusCurveOverride().bSet);
    EXPECT_EQ(BwGetStatusCurveOverride().Curve.Knee, 3.0f);
    BwSetStatusCurveOverride(Was);
}
} // namespace BwSimTestBoardTest
