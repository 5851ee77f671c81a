/*
 * Calls Detonate on enemies with prepared statuses and checks the damage, the statuses left
 * behind, the goo coat, the triggers and the time fuse. A detonation adds up what burn, poison and
 * bleed still have to deal and scales it by the share and the tower's bonus, while the share taken
 * comes off each status's remaining time. A hit from a tower with the time fuse lights the fuse
 * instead, and the enemy step sets off the burst later. Tests that loop over cases build a board
 * for each one, so no status or report carries over.
 */
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/State/BwSimState.h"

#include "Effects/BwSimNovaFixture.h"

#include <gtest/gtest.h>

using namespace BwSimNovaFixturePrivate;
using BwSimDetonationTest = BwSimNovaFixture;

TEST_F(BwSimDetonationTest, AFullDetonationCashesInEveryStatusAndEndsIt)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate});
    Spec.Stats.DetonateBonus = 0.0f;
    Spec.Stats.Range = 300.0f;
    // 200 beside the lane: 2 m of the road ahead of the enemy lie within reach.
    const int32 TowerId = AddTower(Spec, FVector(500.0, 200.0, 0.0));
    ASSERT_FLOAT_EQ(Stats(TowerId).DetonateBonus, 0.0f);
    const int32 EnemyId = Spawn(500.0);
    Burn(EnemyId, 2, 10.0f, 4.0);
    Poison(EnemyId, 3, 5.0f, 2.0);
    Bleed(EnemyId, 0.01f, 5.0, 7);

    Detonate(Board.State, Tower(TowerId), EnemyId, EBwDetonateMode::FromHit, 1.0f);

    const FBwSimEnemy& After = Enemy(EnemyId);
    // Burn 2 × 10 × 4, poison 3 × 5 × 2 and the bleed's 1 - 0.99^2 of the health, at once.
    EXPECT_NEAR(Damage(EnemyId), 80.0f + 30.0f + (1.0f - 0.99f * 0.99f) * 1.0e6f, 0.5f);
    // Three statuses go off together, yet the enemy takes a single hit with their sum.
    EXPECT_EQ(Hits(EnemyId), 1);
    EXPECT_EQ(After.Burn.Stacks, 0);
    // Clearing a status takes its amplification, tick count and end time with it, and the
    // contagion time too, so nothing old is left for the next burn or poison to build on.
    EXPECT_EQ(After.Burn.AmpPerStack, 0.0f);
    EXPECT_EQ(After.Burn.Ticks, 0);
    EXPECT_EQ(After.Burn.EndTime, 0.0);
    EXPECT_EQ(After.Poison.Stacks, 0);
    EXPECT_EQ(After.Poison.AmpPerStack, 0.0f);
    EXPECT_EQ(After.Poison.Ticks, 0);
    EXPECT_EQ(After.Poison.EndTime, 0.0);
    EXPECT_EQ(After.NextContagionTime, 0.0);
    EXPECT_EQ(After.BleedPerMetre, 0.0f);
    EXPECT_EQ(After.BleedEndTime, 0.0);
    EXPECT_EQ(After.BleedTowerId, 0);
    // The whole burst is booked as detonation damage, and the flag is down again.
    ASSERT_GT(Tower(TowerId).DamageByKind.size(), static_cast<size_t>(EBwTrait::Detonate));
    // Compared with the enemy's whole damage, so no part of the burst may be credited to burn,
    // poison or bleed.
    EXPECT_NEAR(Tower(TowerId).DamageByKind[static_cast<size_t>(EBwTrait::Detonate)], Damage(EnemyId), 0.1f);
    EXPECT_FALSE(Board.State.bDetonating);
}

TEST_F(BwSimDetonationTest, AShareOfADetonationTakesThatShareOfEachStatusTime)
{
    struct FCase
    {
        float Share;
        float Expected;
        bool bEnds;
    };
    // Burn 2 × 10 × 4 = 80 and poison 3 × 5 × 2 = 30 to come; DetonateBonus 0.2 adds a fifth.
    const FCase Cases[] = {{1.0f, 132.0f, true}, {0.5f, 66.0f, false}, {0.25f, 33.0f, false}};
    // At half share that is (80 + 30) × 0.5 × 1.2 = 66.
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate});
        Spec.Stats.DetonateBonus = 0.2f;
        const int32 TowerId = Fresh.State.AddTower(Spec, FVector::ZeroVector, 1, FBwTraining(), 0);
        ASSERT_FLOAT_EQ(BwGetTestTower(Fresh, TowerId).GetStats(Fresh.Rules.Get()).DetonateBonus, 0.2f);
        const int32 EnemyId = BwSpawnTestEnemyAt(Fresh, FVector(300.0, 0.0, 0.0), BwMakeTestEnemyStats(1.0e6f, 0.0f));
        FBwSimEnemy& Record = Fresh.GetEnemy(EnemyId);
        // A clock that isn't at 0 tells end times from durations: the burn ending at 14 has 4
        // seconds left, the poison ending at 12 has 2.
        Fresh.State.SimTime = 10.0;
        Record.Burn.Stacks = 2;
        Record.Burn.DamagePerSecond = 10.0f;
        Record.Burn.EndTime = 14.0;
        Record.Poison.Stacks = 3;
        Record.Poison.DamagePerSecond = 5.0f;
        Record.Poison.EndTime = 12.0;

        Detonate(Fresh.State, BwGetTestTower(Fresh, TowerId), EnemyId, EBwDetonateMode::FusionEffect, Case.Share);

        float Dealt = 0.0f;
        for (const auto& Report : BwDamageReports(Fresh, EnemyId))
        {
            Dealt += Report.first;
        }
        EXPECT_NEAR(Dealt, Case.Expected, 1e-3f) << Case.Share;
        if (Case.bEnds)
        {
            EXPECT_EQ(Record.Burn.Stacks, 0);
            EXPECT_EQ(Record.Poison.Stacks, 0);
            continue;
        }
        // The stacks stay; each status keeps (1 - share) of the time it had left.
        EXPECT_EQ(Record.Burn.Stacks, 2) << Case.Share;
        EXPECT_EQ(Record.Poison.Stacks, 3) << Case.Share;
        // At a share of 0.25 the burn ends at 10 + 0.75 × 4 = 13 and the poison at 10 + 0.75 × 2 =
        // 11.5.
        EXPECT_NEAR(Record.Burn.EndTime, 10.0 + (1.0 - Case.Share) * 4.0, 1e-6) << Case.Share;
        EXPECT_NEAR(Record.Poison.EndTime, 10.0 + (1.0 - Case.Share) * 2.0, 1e-6) << Case.Share;
    }
}

TEST_F(BwSimDetonationTest, DetonateBonusGivesDiminishingReturns)
{
    struct FCase
    {
        float Bonus;
        float Multiplier;
    };
    // A negative bonus counts as 0. Up to 1.5 the bonus counts in full; from there 0.5 more adds
    // just 0.25, and the step from 4 to 6 adds 0.5. At 10 the multiplier is still 4, the value
    // reached at 6.
    const FCase Cases[] = {{-1.0f, 1.0f}, {0.5f, 1.5f}, {1.0f, 2.0f}, {1.5f, 2.5f},
                           {2.0f, 2.75f}, {4.0f, 3.5f}, {6.0f, 4.0f}, {10.0f, 4.0f}};
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        const int32 TowerId = Fresh.State.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate}),
                                                   FVector::ZeroVector, 1, FBwTraining(), 0);
        FBwSimTower& Record = BwGetTestTower(Fresh, TowerId);
        // Written into the cached stats: the bonus as the burst reads it, past any limits of the stat itself.
        Record.GetStats(Fresh.Rules.Get());
        // GetStats runs first to fill the cache; filled later, it could replace the bonus written
        // here.
        Record.CachedStats.DetonateBonus = Case.Bonus;
        const int32 EnemyId = BwSpawnTestEnemyAt(Fresh, FVector(300.0, 0.0, 0.0), BwMakeTestEnemyStats(1.0e6f, 0.0f));
        FBwSimEnemy& Enemy = Fresh.GetEnemy(EnemyId);
        // One stack of 10 a second for 10 seconds makes 100 before the bonus, so a bonus of 2 has
        // to give 275.
        Enemy.Burn.Stacks = 1;
        Enemy.Burn.DamagePerSecond = 10.0f;
        Enemy.Burn.EndTime = 10.0;

        Detonate(Fresh.State, Record, EnemyId, EBwDetonateMode::FromHit, 1.0f);

        const auto Reports = BwDamageReports(Fresh, EnemyId);
        ASSERT_EQ(Reports.size(), 1u) << Case.Bonus;
        EXPECT_NEAR(Reports[0].first, 100.0f * Case.Multiplier, 1e-3f) << Case.Bonus;
        EXPECT_EQ(Reports[0].second, 3) << "reported as burn damage";
    }
}

TEST_F(BwSimDetonationTest, ABleedIsCashedInOverTheRoadWithinReach)
{
    struct FCase
    {
        const char* Name;
        float Range;
        float Armor;
        bool bBoss;
        float PerMetre;
        float DetonateBonus;
        // The damage to an enemy of 100000 health: (1 - (1 - s)^m) × 100000 × (1 + bonus), s the share of health
        // each metre takes and m the metres of road within reach.
        float Expected;
    };
    // The tower stands 200 beside the lane at x 500, the enemy at x 500: at range 300 the road within reach runs
    // to x 723.6, four pieces of 50 (2 m); at 250 to x 650 (1.5 m); at 210 to x 564, one piece (0.5 m).
    const FCase Cases[] = {
        // s 0.01, m 2: 0.0199 × 120000.
        {"plain", 300.0f, 0.0f, false, 0.01f, 0.2f, 2388.0f},
        // s 0.01, m 1.5: 0.0149624 × 120000.
        {"shorter reach", 250.0f, 0.0f, false, 0.01f, 0.2f, 1795.4925f},
        // s 0.02, m 2: 0.0396 × 120000.
        {"armour 20 doubles it", 300.0f, 20.0f, false, 0.01f, 0.2f, 4752.0f},
        // s 0.0025, m 2: 0.00499375 × 120000.
        {"a boss counts a quarter", 300.0f, 0.0f, true, 0.01f, 0.2f, 599.25f},
        // s 0.99, m 0.5: 0.9 × 100000.
        {"never above 0.99 a metre", 210.0f, 0.0f, false, 5.0f, 0.0f, 90000.0f},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate});
        // Only whole pieces of road count: at 300 the reach ends 223.6 ahead of the enemy, of
        // which 200 are used and the last 23.6 dropped; at 210 one piece of the 64 counts.
        Spec.Stats.Range = Case.Range;
        Spec.Stats.DetonateBonus = Case.DetonateBonus;
        const int32 TowerId = Fresh.State.AddTower(Spec, FVector(500.0, 200.0, 0.0), 1, FBwTraining(), 0);
        // The expected damage depends on exact distances, so a range changed on the way from spec
        // to tower has to stop the test here.
        ASSERT_FLOAT_EQ(Fresh.State.GetTowerRange(BwGetTestTower(Fresh, TowerId)), Case.Range) << Case.Name;
        FBwEnemyStats EnemyStats = BwMakeTestEnemyStats(100000.0f, 0.0f);
        // Armour makes a bleed stronger instead of weaker: 20 points raise the share from 0.01 to
        // 0.02 a metre.
        EnemyStats.Armor = Case.Armor;
        EnemyStats.bBoss = Case.bBoss;
        const int32 EnemyId = Fresh.SpawnEnemy(EnemyStats, 500.0f);
        FBwSimEnemy& Enemy = Fresh.GetEnemy(EnemyId);
        Enemy.BleedPerMetre = Case.PerMetre;
        // The time left doesn't enter the expected damage, because a bleed is cashed in by road
        // and not by seconds.
        Enemy.BleedEndTime = 10.0;

        Detonate(Fresh.State, BwGetTestTower(Fresh, TowerId), EnemyId, EBwDetonateMode::FromHit, 1.0f);

        float Dealt = 0.0f;
        for (const auto& Report : BwDamageReports(Fresh, EnemyId))
        {
            Dealt += Report.first;
        }
        EXPECT_NEAR(Dealt, Case.Expected, Case.Expected * 1e-4f) << Case.Name;
        EXPECT_EQ(Enemy.BleedPerMetre, 0.0f) << Case.Name;
    }
}

TEST_F(BwSimDetonationTest, ABleedBeyondTheReachAddsNothingAndAHalfBurstLeavesItRunning)
{
    const int32 TowerId = AddTower({EBwTrait::Detonate}, FVector(500.0, 200.0, 0.0));
    const float Range = Board.State.GetTowerRange(Tower(TowerId));
    // Past the tower: none of its road lies within reach.
    const int32 Beyond = Board.SpawnEnemy(BwMakeTestEnemyStats(100000.0f, 0.0f), 500.0f + Range + 100.0f);
    Bleed(Beyond, 0.01f, 10.0);
    Detonate(Board.State, Tower(TowerId), Beyond, EBwDetonateMode::FromHit, 1.0f);
    // With no metres in reach the bleed's part is 1 - 0.99^0 = 0, and it's left out altogether
    // instead of being reported as a hit of 0.
    EXPECT_EQ(Hits(Beyond), 0);

    const int32 Within = Board.SpawnEnemy(BwMakeTestEnemyStats(100000.0f, 0.0f), 500.0f);
    Bleed(Within, 0.01f, 10.0);
    Detonate(Board.State, Tower(TowerId), Within, EBwDetonateMode::FusionEffect, 0.5f);
    EXPECT_EQ(Hits(Within), 1);
    // A partial burst leaves the rate alone and shortens the time: half of the 10 seconds left at
    // time 0 gives 5.
    EXPECT_EQ(Enemy(Within).BleedPerMetre, 0.01f);
    EXPECT_NEAR(Enemy(Within).BleedEndTime, 5.0, 1e-6);
}

TEST_F(BwSimDetonationTest, ADetonationOfACleanEnemyOnlyCoatsItAndRaisesItsTrigger)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::Detonate});
    // Burn is watched as well, so its absence after the first detonation means that it wasn't
    // raised.
    WatchTriggers(TowerId, {BwFusionKind::Detonate, BwFusionKind::Burn});
    const int32 EnemyId = Spawn(300.0);

    Detonate(Board.State, Tower(TowerId), EnemyId, EBwDetonateMode::FromHit, 1.0f);

    EXPECT_EQ(Hits(EnemyId), 0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "detonation"), 0);
    EXPECT_TRUE(Enemy(EnemyId).bGooed);
    EXPECT_NEAR(Enemy(EnemyId).GooEndTime, Stats(TowerId).GooSeconds, 1e-6);
    EXPECT_EQ(RaisedKinds(TowerId), TArray<int32>{BwFusionKind::Detonate});

    // A burning one also raises the burn's trigger, and the burst is logged.
    const int32 Burning = Spawn(400.0);
    Burn(Burning, 1, 10.0f, 2.0);
    Detonate(Board.State, Tower(TowerId), Burning, EBwDetonateMode::FromHit, 1.0f);
    // The list keeps growing over the test: the first entry is still from the clean enemy.
    EXPECT_EQ(RaisedKinds(TowerId),
              (TArray<int32>{BwFusionKind::Detonate, BwFusionKind::Detonate, BwFusionKind::Burn}));
    // 24.0 is 1 × 10 × 2 = 20 with the tower's bonus of 0.2 on top.
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Tower #1's detonation burst enemy #2 for 24.0."), 1);
}

TEST_F(BwSimDetonationTest, ALongerCoatStaysAndAMergedDetonatorCoatsForItsShare)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::ArmorPierce, EBwTrait::Detonate});
    Spec.Traits[1].Tier = EBwTraitTier::Tertiary;
    const int32 TowerId = AddTower(Spec);
    // As a lesser trait Detonate has a strength between 0 and 1; the two checks make sure of it,
    // since at 1 the shortened coat would look like a full one.
    const float Strength = Tower(TowerId).Spec.GetTraitStrength(EBwTrait::Detonate, Board.Rules.Get());
    ASSERT_GT(Strength, 0.0f);
    ASSERT_LT(Strength, 1.0f);
    const int32 Short = Spawn(300.0);
    const int32 Long = Spawn(350.0);
    Enemy(Long).bGooed = true;
    Enemy(Long).GooEndTime = 100.0;

    Detonate(Board.State, Tower(TowerId), Short, EBwDetonateMode::FromHit, 1.0f);
    Detonate(Board.State, Tower(TowerId), Long, EBwDetonateMode::FromHit, 1.0f);

    EXPECT_NEAR(Enemy(Short).GooEndTime, Strength * Stats(TowerId).GooSeconds, 1e-5);
    EXPECT_EQ(Enemy(Long).GooEndTime, 100.0);
}

TEST_F(BwSimDetonationTest, ATimeFuseIsLitOnceAndItsBurstNeitherCoatsNorRelights)
{
    const int32 TowerId = AddTower({EBwTrait::Detonate}, FVector::ZeroVector, {EBwAttackModifier::TimeFuse});
    ASSERT_TRUE(Tower(TowerId).Training.HasAttackModifier(Tower(TowerId).Spec, EBwAttackModifier::TimeFuse));
    const int32 EnemyId = Spawn(300.0);
    Burn(EnemyId, 1, 10.0f, 10.0);
    const double FuseAt = Board.Rules->Modifiers.FuseSeconds;

    Detonate(Board.State, Tower(TowerId), EnemyId, EBwDetonateMode::FromHit, 1.0f);
    EXPECT_EQ(Hits(EnemyId), 0);
    EXPECT_NEAR(Enemy(EnemyId).FuseTime, FuseAt, 1e-9);
    EXPECT_EQ(Enemy(EnemyId).FuseTowerId, TowerId);
    EXPECT_TRUE(Enemy(EnemyId).bGooed);

    // A second hit before it goes off adds nothing and moves nothing.
    Board.State.SimTime = 1.0;
    // Had the fuse been lit anew, it would now go off a second later.
    Detonate(Board.State, Tower(TowerId), EnemyId, EBwDetonateMode::FromHit, 1.0f);
    EXPECT_EQ(Hits(EnemyId), 0);
    EXPECT_NEAR(Enemy(EnemyId).FuseTime, FuseAt, 1e-9);
    EXPECT_EQ(Enemy(EnemyId).Burn.EndTime, 10.0);

    // The fuse going off, as the enemy step sets it off: the fuse is spent first.
    Board.State.SimTime = FuseAt;
    // Cleared by hand because no step runs in this test; the coat is reset too, so finding none
    // afterwards shows that the fuse's burst lays no coat.
    Enemy(EnemyId).FuseTime = 0.0;
    Enemy(EnemyId).FuseTowerId = 0;
    Enemy(EnemyId).bGooed = false;
    Detonate(Board.State, Tower(TowerId), EnemyId, EBwDetonateMode::Fuse, 1.0f);

    const float Bonus = 1.0f + Stats(TowerId).DetonateBonus;
    const float Fuse = 1.0f + Board.Rules->Modifiers.FuseBurstBonus;
    // Only the burn time left when the fuse goes off is cashed in, so the wait costs part of the
    // burst, and FuseBurstBonus multiplies the rest on top of the tower's own bonus.
    EXPECT_NEAR(Damage(EnemyId), 10.0f * static_cast<float>(10.0 - FuseAt) * Bonus * Fuse, 1e-3f);
    EXPECT_FALSE(Enemy(EnemyId).bGooed);
    EXPECT_EQ(Enemy(EnemyId).FuseTime, 0.0);
    EXPECT_EQ(Enemy(EnemyId).Burn.Stacks, 0);
}

TEST_F(BwSimDetonationTest, ATimeFuseGoesOffInTheEnemyStep)
{
    const int32 TowerId = AddTower({EBwTrait::Detonate}, FVector::ZeroVector, {EBwAttackModifier::TimeFuse});
    const int32 EnemyId = Spawn(300.0);
    Poison(EnemyId, 1, 1.0f, 100.0);
    Detonate(Board.State, Tower(TowerId), EnemyId, EBwDetonateMode::FromHit, 1.0f);
    // Makes sure the fuse is lit, since the 0 expected after the steps would also fit a fuse never
    // lit.
    ASSERT_GT(Enemy(EnemyId).FuseTime, 0.0);
    // No attacks: the tower waits far longer than the fuse.
    Tower(TowerId).AttackCooldown = 1000.0f;

    // At 60 steps a second, rounded up, with two spare steps so that rounding can't end the run
    // just before the fuse.
    const int32 Steps = static_cast<int32>(std::ceil(Board.Rules->Modifiers.FuseSeconds * 60.0f)) + 2;
    Board.Step(Steps);

    EXPECT_EQ(Enemy(EnemyId).FuseTime, 0.0);
    EXPECT_EQ(Enemy(EnemyId).Poison.Stacks, 0);
    ASSERT_GT(Tower(TowerId).DamageByKind.size(), static_cast<size_t>(EBwTrait::Detonate));
    // A loose bound instead of an exact sum, as the poison's time keeps running until the fuse
    // goes off.
    EXPECT_GT(Tower(TowerId).DamageByKind[static_cast<size_t>(EBwTrait::Detonate)], 90.0f);
}

TEST_F(BwSimDetonationTest, ADeadOrSwallowedEnemyIsNeitherCoatedNorBurst)
{
    const int32 TowerId = AddTower({EBwTrait::Detonate});
    const int32 Dead = Spawn(300.0);
    Burn(Dead, 1, 10.0f, 5.0);
    Enemy(Dead).bDead = true;
    const int32 Swallowed = Spawn(350.0);
    Burn(Swallowed, 1, 10.0f, 5.0);
    Enemy(Swallowed).bHeld = true;

    Detonate(Board.State, Tower(TowerId), Dead, EBwDetonateMode::FromHit, 1.0f);
    Detonate(Board.State, Tower(TowerId), Swallowed, EBwDetonateMode::FromHit, 1.0f);
    // No enemy has this id; the call has to come back without effect, as the empty event list
    // shows.
    Detonate(Board.State, Tower(TowerId), 999, EBwDetonateMode::FromHit, 1.0f);

    EXPECT_FALSE(Enemy(Dead).bGooed);
    EXPECT_FALSE(Enemy(Swallowed).bGooed);
    EXPECT_EQ(Enemy(Dead).Burn.Stacks, 1);
    EXPECT_EQ(Enemy(Swallowed).Burn.Stacks, 1);
    EXPECT_TRUE(Board.Events.Lines.empty());
}

// ---- Nova fusions
