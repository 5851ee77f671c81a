/*
 * Puts eater towers and enemies on a simulated board for the eater tests. The helpers pass ids
 * around and look the record up at every call, so a test can hold an id across steps that change
 * the board. An eater's turn can be run alone, without a full board step, and its mouth read back
 * as a list of ids.
 */
#pragma once

#include "Sim/State/BwSimState.h"

#include "BwAllocationCount.h"
#include "BwSimTestBoard.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace BwSimEaterFixturePrivate
{
// An eater reaching 600 that chews 50 a second for 4 seconds.
inline FBwTowerSpec MakeEaterSpec(const std::initializer_list<EBwTrait> Traits, const int32 EatCount)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, Traits, "Test Eater");
    Spec.Stats.Range = 600.0f;
    Spec.Stats.EatCount = EatCount;
    Spec.Stats.EatSeconds = 4.0f;
    Spec.Stats.EatDamagePerSecond = 50.0f;
    return Spec;
}

class BwSimEaterFixture : public ::testing::Test
{
protected:
    // A bite interval of zero switches off the timed bites, so a held enemy loses health through
    // chewing only.
    BwSimEaterFixture() { Board.Rules->EatHitSeconds = 0.0f; }

    // An eater at the start of the lane.
    int32 AddEater(const std::initializer_list<EBwTrait> Traits, const int32 EatCount = 1,
                   const FBwTraining& Training = FBwTraining())
    {
        return Board.State.AddTower(MakeEaterSpec(Traits, EatCount), FVector::ZeroVector, 1, Training, 0);
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    int32 SpawnAt(const double X, const double Y = 0.0, const float Health = 100.0f)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimEnemy& Enemy(const int32 EnemyId) { return Board.GetEnemy(EnemyId); }
    // Keeps the slot order, so a comparison checks who was swallowed first as well as who was
    // swallowed.
    TArray<int32> MouthIds(const int32 TowerId)
    {
        TArray<int32> Ids;
        for (const FBwMouthSlot& Slot : Tower(TowerId).Mouth)
        {
            Ids.push_back(Slot.EnemyId);
        }
        return Ids;
    }
    // The eater's turn alone, at the board's time.
    void StepEater(const int32 TowerId) { ::StepEater(Board.State, Tower(TowerId), FBwSimTestBoard::StepSeconds); }

    // Googletest builds a new fixture for each test, so changed rules do not leak into the next
    // one.
    FBwSimTestBoard Board;
};
} // namespace BwSimEaterFixturePrivate
