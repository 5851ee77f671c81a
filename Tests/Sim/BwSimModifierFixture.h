/*
 * Puts projectile towers with one trait and one attack modifier at the origin, sets motionless
 * enemies around them, and lets a test change the modifier rules in place through a reference.
 */
#pragma once

#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwShotHit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwSimModifierFixturePrivate
{
// A tower at the origin carrying one attack modifier, and enemies standing still around it.
class BwSimModifierFixture : public ::testing::Test
{
protected:
    int32 AddTower(const EBwTrait Trait, const EBwAttackModifier Modifier)
    {
        FBwTraining Training;
        Training.AttackModifiers = {Modifier};
        return Board.State.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait}), FVector::ZeroVector, 1,
                                    Training, 0);
    }
    int32 Spawn(const double X, const double Y = 0.0, const float Health = 10000.0f)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    // Damage is read as the health missing from the maximum, so healing would lower it: 10000 at
    // most and 9960 left gives 40.
    float Taken(const int32 EnemyId)
    {
        return Board.GetEnemy(EnemyId).Stats.MaxHealth - Board.GetEnemy(EnemyId).Health;
    }

    FBwSimTestBoard Board;
    FBwModifierRules& Modifiers() { return Board.Rules->Modifiers; }
};
} // namespace BwSimModifierFixturePrivate
