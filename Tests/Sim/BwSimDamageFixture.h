/*
 * Supplies the ground for damage tests: a fixture that owns one test board and puts towers and
 * enemies that do not move on it. gtest builds a new fixture for each test, so what happens to an
 * enemy or tower does not carry over to the next.
 */
#pragma once

#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Hash/TypeHash.h"
#include "Math/RandomStream.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwSimDamageFixturePrivate
{
class BwSimDamageFixture : public ::testing::Test
{
protected:
    int32 Spawn(const FBwEnemyStats& Stats, const FVector& Location = FVector(1000.0, 0.0, 0.0))
    {
        return BwSpawnTestEnemyAt(Board, Location, Stats);
    }
    FBwEnemyStats Stats(const float Health = 100.0f) const { return BwMakeTestEnemyStats(Health, 0.0f); }
    int32 AddTower(std::initializer_list<EBwTrait> Traits, const FVector& Location = FVector::ZeroVector)
    {
        return Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, Traits), Location);
    }
    // A poison tower whose contagion reaches far and whose stacks are neither capped nor tamed.
    int32 AddContagionTower(const float Contagion)
    {
        // With taming on, the rules' own stack cap could hold the poison below the 1000 stacks
        // allowed here.
        Board.Rules->Tamed.bOn = false;
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
        Spec.Stats.PoisonContagion = Contagion;
        Spec.Stats.PoisonSpreadRadius = 2000.0f;
        Spec.Stats.PoisonMaxStacks = 1000;
        Spec.Stats.PoisonDuration = 100.0f;
        return Board.AddTower(Spec, FVector::ZeroVector);
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimDamageFixturePrivate
