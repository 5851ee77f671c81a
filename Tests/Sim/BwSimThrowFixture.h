#pragma once

#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwThrowPath.h"

#include <gtest/gtest.h>

namespace BwSimThrowFixturePrivate
{
// A loop 1000 out and 500 wide from the origin along +X.
inline FBwThrowPath MakeLoop(const float Length = 1000.0f, const float Width = 500.0f)
{
    FBwThrowPath Path;
    Path.Length = Length;
    Path.Width = Width;
    return Path;
}

// A tower at the origin, enemies standing still in front of it, shots fired one at a time at a chosen target.
class BwSimThrowFixture : public ::testing::Test
{
protected:
    int32 AddTower(FBwTowerSpec Spec, const TArray<EBwAttackModifier>& Modifiers = {})
    {
        FBwTraining Training;
        Training.AttackModifiers = Modifiers;
        return Board.State.AddTower(Spec, FVector::ZeroVector, 1, Training, 0);
    }
    int32 Spawn(const double X, const double Y = 0.0, const float Health = 10000.0f, const bool bBoss = false)
    {
        FBwEnemyStats Stats = BwMakeTestEnemyStats(Health, 0.0f);
        Stats.bBoss = bBoss;
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), Stats);
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    float Strength(const int32 TowerId, const EBwTrait Trait)
    {
        return Tower(TowerId).Spec.GetTraitStrength(Trait, Board.Rules.Get());
    }
    // One shot without crit, scaled so that its base damage is Damage; returns the scale.
    float Shoot(const int32 TowerId, const int32 TargetId, const float Damage, const bool bFirstShot = true)
    {
        const float Scale = Damage / Stats(TowerId).Damage;
        BwFireTestShot(Board, TowerId, TargetId, Scale, bFirstShot);
        return Scale;
    }
    float Health(const int32 EnemyId) { return Board.GetEnemy(EnemyId).Health; }
    int32 Reports(const int32 EnemyId) { return static_cast<int32>(BwDamageReports(Board, EnemyId).size()); }

    FBwSimTestBoard Board;
};
} // namespace BwSimThrowFixturePrivate
