/*
 * Sets up a board on which a test fires one shot by hand and reads what it did. Towers stand at
 * the origin and enemies stand still, so a spawn position is also the offset from the tower. A
 * test adds a tower, spawns enemies and fires, then reads the damage reports of an enemy or the
 * damage the tower has booked under a trait. All helpers work on one board, which is new for each
 * test because gtest builds the fixture anew.
 */
#pragma once

#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwShotHit.h"
#include "Sim/Hits/BwTraitDamages.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/Towers/BwShotContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwSimShotFixturePrivate
{
// A tower at the origin and enemies standing still on the lane in front of it.
class BwSimShotFixture : public ::testing::Test
{
protected:
    int32 AddTower(const FBwTowerSpec& Spec, const TArray<EBwAttackModifier>& Modifiers = {})
    {
        FBwTraining Training;
        Training.AttackModifiers = Modifiers;
        return Board.State.AddTower(Spec, FVector::ZeroVector, 1, Training, 0);
    }
    int32 Spawn(const double X, const float Health = 10000.0f, const double Y = 0.0)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    // The amount of the enemy's only damage report.
    float Damage(const int32 EnemyId)
    {
        const auto Reports = BwDamageReports(Board, EnemyId);
        // EXPECT_EQ does not end the test, so the empty case still needs its own return below.
        // With two reports the check fails and the first amount is returned.
        EXPECT_EQ(Reports.size(), 1u) << "enemy " << EnemyId;
        return Reports.empty() ? 0.0f : Reports[0].first;
    }
    float Booked(const int32 TowerId, const EBwTrait Trait)
    {
        const TArray<float>& ByKind = Tower(TowerId).DamageByKind;
        const size_t Index = static_cast<size_t>(Trait);
        // A trait whose index lies past the end of the array reads as 0 instead of reaching out of
        // bounds.
        return Index < ByKind.size() ? ByKind[Index] : 0.0f;
    }
    // One shot of the tower at the target, as a projectile attack fires it; a critical one if told.
    void FireShot(const int32 TowerId, const int32 TargetId, const bool bFirstShot = true, const float Scale = 1.0f,
                  const bool bCritShot = false)
    {
        FBwSimTower& Record = Tower(TowerId);
        uint8 KindFlags = BwShotFlags(bCritShot, false);
        bool bCrit = bCritShot;
        bool bHasCrit = Record.Spec.HasTrait(EBwTrait::Crit) != nullptr;
        bool bArcStrike = false;
        FBwShotContext Shot{KindFlags, bCrit,          Board.State,
                            Record,    Stats(TowerId), BwGetCritVariants(Board.Rules.Get()),
                            bHasCrit,  bArcStrike};
        // Both lists are dropped when the shot is over; tests read the outcome from the board.
        TArray<int32> Hits;
        TArray<FVector> Points;
        Shot.Fire(TargetId, Scale, bFirstShot, Hits, Points);
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimShotFixturePrivate
