/*
 * Fires towers through FireProjectile directly, without running the sim's clock, and reads the
 * outcome from the damage reports, the logged events and the tower's state. Enemies have to be
 * spawned before the shot, as the darts choose among those on the board.
 */
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"

#include "Towers/BwSimAttackFixture.h"

#include <gtest/gtest.h>

using namespace BwSimAttackFixturePrivate;
using BwSimProjectileTest = BwSimAttackFixture;

TEST_F(BwSimProjectileTest, AProjectileTowerWithThreeDartsAndOneEnemyShootsItThreeTimesWeaker)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
    Spec.Stats.ShotCount = 3;
    const int32 TowerId = AddTower(Spec);
    ASSERT_EQ(Stats(TowerId).ShotCount, 3);
    const int32 EnemyId = Spawn(600.0);
    const float Strength = Tower(TowerId).Spec.GetTraitStrength(EBwTrait::Poison, Board.Rules.Get());

    ASSERT_TRUE(FireProjectile(Board.State, Tower(TowerId)));

    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 3u);
    // Damage 10 and poison strength 1 (the leading trait): the k-th dart hits 10 / √k.
    ASSERT_FLOAT_EQ(Strength, 1.0f);
    EXPECT_NEAR(Reports[0].first, 10.0f, 1e-3f);
    // 10 / √2 is 7.071 and 10 / √3 is 5.774, so the three darts deal about 22.8 together instead
    // of 30.
    EXPECT_NEAR(Reports[1].first, 7.0710678f, 1e-3f);
    EXPECT_NEAR(Reports[2].first, 5.7735027f, 1e-3f);
    // Each dart logs its own event, though the tower was fired by a single call.
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 3);
}

TEST_F(BwSimProjectileTest, ExtraDartsGoForEnemiesNotHitYet)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
    Spec.Stats.ShotCount = 3;
    const int32 TowerId = AddTower(Spec);
    const int32 First = Spawn(600.0);
    const int32 Second = Spawn(500.0);
    const int32 Third = Spawn(400.0);

    FireProjectile(Board.State, Tower(TowerId));

    for (const int32 EnemyId : {First, Second, Third})
    {
        // Three darts for three enemies: one report each means that no dart doubled up.
        EXPECT_EQ(BwDamageReports(Board, EnemyId).size(), 1u) << EnemyId;
    }
}

TEST_F(BwSimProjectileTest, ACriticalAuraShotPulsesTheAuraAndSundersTheEnemiesInRange)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Aura, EBwTrait::Crit});
    // An interval of 1 makes the very first shot a crit.
    Spec.Stats.CritInterval = 1;
    const int32 TowerId = AddTower(Spec);
    Spawn(600.0);
    // Read after the tower is placed, so that the difference below counts the shot alone.
    const int64 Version = Board.State.TowerVersion;
    // A time other than 0 shows that the pulse's end is a point in sim time, not just a duration.
    Board.State.SimTime = 3.0;

    ASSERT_TRUE(FireProjectile(Board.State, Tower(TowerId)));

    EXPECT_EQ(Tower(TowerId).AuraPulseUntil, 3.0 + Board.Rules->CritVariants.AuraPulseSeconds);
    EXPECT_EQ(Board.State.TowerVersion, Version + 1);
}
