/*
 * Gives the summon tests one board, helpers that fill it by hand and a step that runs nothing but
 * the summons. A test adds a summoner, spawns enemies, places summons under the tower's id and
 * sets their target or contacts, then calls StepSummons and reads the result back by id.
 */
#pragma once

#include "Sim/State/BwSimState.h"

#include "BwAllocationCount.h"
#include "BwSimTestBoard.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/Summons/BwSimSummons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace BwSimSummonFixturePrivate
{
// A summoner standing 200 beside the board's lane at x 1000, and enemies standing still on the lane.
class BwSimSummonFixture : public ::testing::Test
{
protected:
    static constexpr float SummonHealth = 30.0f;

    int32 AddSummoner(const std::initializer_list<EBwTrait> Traits = {EBwTrait::Summon},
                      const FBwTraining& Training = FBwTraining(), const FVector& Location = TowerAt)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, Traits, "Test Summoner");
        // Tests place enemies by this: with an enemy's radius of 50 the reach is 850, which from
        // 200 beside the lane ends near x 1826.
        Spec.Stats.Range = 800.0f;
        Spec.Stats.SummonHealth = SummonHealth;
        Spec.Stats.SummonSpeed = 400.0f;
        Spec.Stats.SummonMaxCount = 3;
        Spec.Stats.SummonInterval = 2.0f;
        return Board.State.AddTower(Spec, Location, 1, Training, 0);
    }
    // Health comes before Y, so an enemy off the lane has to give both, as in SpawnAt(1000.0,
    // 1000.0f, -450.0).
    int32 SpawnAt(const double X, const float Health = 1000.0f, const double Y = 0.0)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    // A summon of the tower placed by hand, off its lane.
    FBwSimSummon& AddSummon(const int32 TowerId, const FVector& Location, const float Health = SummonHealth)
    {
        FBwSimSummon Summon;
        // Draws on the state's own counter, so ids stay unique beside summons the tower brings:
        // after its 1, two placed here get 2 and 3 and its next gets 4.
        Summon.Id = Board.State.NextSummonId++;
        Summon.TowerId = TowerId;
        Summon.Location = Location;
        Summon.Health = Health;
        Summon.MaxHealth = Health;
        Board.State.Summons.push_back(Summon);
        return Board.State.Summons.back();
    }
    FBwSimSummon* FindSummon(const int32 SummonId)
    {
        for (FBwSimSummon& Summon : Board.State.Summons)
        {
            if (Summon.Id == SummonId)
            {
                return &Summon;
            }
        }
        return nullptr;
    }
    // The summons' phase alone, at the board's time.
    void StepSummons(const int32 Count = 1)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // Set before the time moves on, so after the call SimTime is one step behind
            // Board.Time; a test that then calls the state itself sets it anew.
            Board.State.SimTime = Board.Time;
            ::StepSummons(Board.State, FBwSimTestBoard::StepSeconds);
            Board.Time += FBwSimTestBoard::StepSeconds;
        }
    }
    FBwSimEnemy& Enemy(const int32 EnemyId) { return Board.GetEnemy(EnemyId); }
    // Counts from full health, so damage from earlier steps is included.
    float Taken(const int32 EnemyId) { return Enemy(EnemyId).Stats.MaxHealth - Enemy(EnemyId).Health; }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }

    // Static because AddSummoner uses it as a default argument, which a non-static member cannot
    // be.
    static constexpr FVector TowerAt{1000.0, -200.0, 0.0};
    // 60 from an enemy at x 1000 on the lane: in contact (its radius 50 + 40).
    const FVector Touching{1000.0, 60.0, 0.0};
    FBwSimTestBoard Board;
};
} // namespace BwSimSummonFixturePrivate
