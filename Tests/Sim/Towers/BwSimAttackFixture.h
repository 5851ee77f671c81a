/*
 * Gives attack tests a board with short calls to place towers and enemies and to run one tower's
 * attack by itself. Towers stand at the origin by default, and enemies are placed by X with a
 * health of a million, so that they outlast the shots unless a test asks for less.
 */
#pragma once

#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Engine/TestWorld.h"
#include "Rules/BwGameRules.h"
#include "Sim/Towers/BwSimTowers.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwSimSubsystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace BwSimAttackFixturePrivate
{
class BwSimAttackFixture : public ::testing::Test
{
protected:
    int32 AddTower(const FBwTowerSpec& Spec, const FVector& Location = FVector::ZeroVector)
    {
        return Board.AddTower(Spec, Location);
    }
    int32 Spawn(const double X, const float Health = 1.0e6f, const double Y = 0.0)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    // One attack turn of the tower at the board's next step time.
    void Turn(const int32 TowerId)
    {
        // The clock moves first and is copied into the state, so the time passed to the attack and
        // the time read from the state agree. Nothing else on the board is stepped.
        Board.Time += FBwSimTestBoard::StepSeconds;
        Board.State.SimTime = Board.Time;
        StepTowerAttack(Board.State, Tower(TowerId), FBwSimTestBoard::StepSeconds, Board.Time);
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimAttackFixturePrivate
