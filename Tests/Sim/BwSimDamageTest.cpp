/*
 * Pins down how damage and statuses change an enemy: armour, shields, guards, resistances, slows,
 * burn, poison, bleeding, sunders and contagion. Many tests call the state's methods directly and
 * set State.SimTime by hand, so amounts and times can be worked out exactly; others run Board.Step
 * to see statuses tick and expire by themselves. ApplyDamage returns what was really taken, and
 * the event log holds reports with an amount and a code. The codes met here are 0 for a plain hit,
 * 1 for a crit, 2 for a hit weakened by armour, 3 for burn and 4 for poison.
 */
#include "Sim/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Hash/TypeHash.h"
#include "Math/RandomStream.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

namespace BwSimDamageTestPrivate
{
class BwSimDamageTest : public ::testing::Test
{
protected:
    // Damage is applied by id, so enemies may share the default spot; tests with a guardian or
    // neighbours pass a location.
    int32 Spawn(const FBwEnemyStats& Stats, const FVector& Location = FVector(1000.0, 0.0, 0.0))
    {
        return BwSpawnTestEnemyAt(Board, Location, Stats);
    }
    // Zero speed, so an enemy's progress changes only when a test changes it.
    FBwEnemyStats Stats(const float Health = 100.0f) const { return BwMakeTestEnemyStats(Health, 0.0f); }
    int32 AddTower(std::initializer_list<EBwTrait> Traits, const FVector& Location = FVector::ZeroVector)
    {
        return Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, Traits), Location);
    }
    // A poison tower whose contagion reaches far and whose stacks are neither capped nor tamed.
    int32 AddContagionTower(const float Contagion)
    {
        // Tamed rules cap status stacks, which would spoil the counts that the contagion tests add
        // up.
        Board.Rules->Tamed.bOn = false;
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
        Spec.Stats.PoisonContagion = Contagion;
        Spec.Stats.PoisonSpreadRadius = 2000.0f;
        Spec.Stats.PoisonMaxStacks = 1000;
        // Long enough to outlast the 40 seconds over which contagion is counted.
        Spec.Stats.PoisonDuration = 100.0f;
        return Board.AddTower(Spec, FVector::ZeroVector);
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimDamageTestPrivate

using namespace BwSimDamageTestPrivate;

// Armour is subtracted from the hit, but MinDamageFraction of it gets through: 12 against 10
// armour would leave 2, so the floor of 12 × 0.2 = 2.4 counts. Sunders can push armour below zero,
// and then it adds damage: 2 − 5 = −3 turns 10 into 13. In the report a crit comes before armour,
// so the crit weakened to 2.4 still has code 1.
TEST_F(BwSimDamageTest, ArmourStandsUnlessPiercedAndNegativeArmourAddsDamage)
{
    struct FCase
    {
        const char* Name;
        float Armor;
        float TowerSunder;
        bool bPiercingTower;
        bool bCrit;
        float Amount;
        float Expected;
        int32 ReportCode;
    };
    const FCase Cases[] = {
        {"armour down to the floor", 10.0f, 0.0f, false, false, 12.0f, 2.4f, 2},
        {"armour above the floor", 3.0f, 0.0f, false, false, 12.0f, 9.0f, 2},
        {"a piercing crit ignores all armour", 10.0f, 0.0f, true, true, 12.0f, 12.0f, 1},
        {"a crit without pierce is still armoured", 10.0f, 0.0f, false, true, 12.0f, 2.4f, 1},
        {"sunders beyond the armour add damage", 2.0f, 5.0f, false, false, 10.0f, 13.0f, 0},
        {"no armour", 0.0f, 0.0f, false, false, 10.0f, 10.0f, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Board.Events.Clear();
        FBwEnemyStats EnemyStats = Stats();
        EnemyStats.Armor = Case.Armor;
        EnemyStats.MinDamageFraction = 0.2f;
        const int32 EnemyId = Spawn(EnemyStats);
        // Written straight into the enemy's total, without an entry in TowerSunders behind it.
        Board.GetEnemy(EnemyId).TowerSunder = Case.TowerSunder;
        const int32 TowerId = Case.bPiercingTower ? AddTower({EBwTrait::ArmorPierce}) : AddTower({EBwTrait::Splash});

        const float Dealt = Board.State.ApplyDamage(EnemyId, Case.Amount, EBwDamageKind::Hit, TowerId, Case.bCrit);

        EXPECT_NEAR(Dealt, Case.Expected, 1e-4f);
        EXPECT_NEAR(Board.GetEnemy(EnemyId).Health, 100.0f - Case.Expected, 1e-4f);
        const auto Reports = BwDamageReports(Board, EnemyId);
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_EQ(Reports[0].second, Case.ReportCode);
    }
}

// On an ordinary hit the pierce lowers the armour instead of ignoring it: 20 against 15 leaves 5
// plus the pierce.
TEST_F(BwSimDamageTest, APiercingTowerTakesOffItsArmourPierceOnOrdinaryHits)
{
    FBwEnemyStats EnemyStats = Stats();
    EnemyStats.Armor = 15.0f;
    const int32 EnemyId = Spawn(EnemyStats);
    const int32 TowerId = AddTower({EBwTrait::ArmorPierce});
    const float Pierce = BwGetTestTower(Board, TowerId).GetStats(Board.Rules.Get()).ArmorPierce;
    // The pierce has to lie between 0 and the armour, or the hit would not show a partial pierce.
    ASSERT_GT(Pierce, 0.0f);
    ASSERT_LT(Pierce, 15.0f);

    const float Dealt = Board.State.ApplyDamage(EnemyId, 20.0f, EBwDamageKind::Hit, TowerId, false);

    EXPECT_NEAR(Dealt, 20.0f - (15.0f - Pierce), 1e-4f);
}

// Half of the 100 goes to the guardian, whose armour takes 10 off, leaving 40; the ward takes the
// other 50. The return value is what both lost together, 90.
TEST_F(BwSimDamageTest, AGuardianTakesItsShareOfHitsOnlyWithItsOwnArmour)
{
    FBwEnemyStats GuardianStats = Stats(1000.0f);
    GuardianStats.Guard.Share = 0.5f;
    GuardianStats.Armor = 10.0f;
    const int32 GuardianId = Spawn(GuardianStats, FVector(1200.0, 0.0, 0.0));
    const int32 WardId = Spawn(Stats(1000.0f));
    // The ward's GuardianId is the link that sends damage on, and the test writes it by hand.
    Board.GetEnemy(WardId).GuardianId = GuardianId;

    const float Dealt = Board.State.ApplyDamage(WardId, 100.0f, EBwDamageKind::Hit, 0, false);

    EXPECT_FLOAT_EQ(Board.GetEnemy(GuardianId).Health, 1000.0f - 40.0f);
    EXPECT_FLOAT_EQ(Board.GetEnemy(WardId).Health, 1000.0f - 50.0f);
    EXPECT_FLOAT_EQ(Dealt, 90.0f);

    // Burns and poisons are not shared, and a gooed ward is not guarded.
    Board.State.ApplyDamage(WardId, 30.0f, EBwDamageKind::Burn, 0, false);
    EXPECT_FLOAT_EQ(Board.GetEnemy(GuardianId).Health, 960.0f);
    EXPECT_FLOAT_EQ(Board.GetEnemy(WardId).Health, 920.0f);
    Board.State.ApplyGoo(WardId, 5.0f);
    Board.State.ApplyDamage(WardId, 100.0f, EBwDamageKind::Hit, 0, false);
    EXPECT_FLOAT_EQ(Board.GetEnemy(GuardianId).Health, 960.0f);
    EXPECT_FLOAT_EQ(Board.GetEnemy(WardId).Health, 820.0f);
}

// The shield of 30 is used up before the 20 health. The return value counts both but no overkill:
// 40 takes 30 and 10, while 60 finds just 50 to take.
TEST_F(BwSimDamageTest, AShieldAbsorbsFirstAndABigHitTakesBoth)
{
    struct FCase
    {
        float Damage;
        float Dealt;
        float Health;
        float Shield;
    };
    const FCase Cases[] = {{10.0f, 10.0f, 20.0f, 20.0f}, {40.0f, 40.0f, 10.0f, 0.0f}, {60.0f, 50.0f, 0.0f, 0.0f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Damage);
        FBwEnemyStats EnemyStats = Stats(20.0f);
        EnemyStats.ShieldMax = 30.0f;
        EnemyStats.ShieldRefillSeconds = 3.0f;
        const int32 EnemyId = Spawn(EnemyStats);
        Board.State.SimTime = 5.0;

        EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, Case.Damage, EBwDamageKind::Hit, 0, false), Case.Dealt);
        const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        EXPECT_FLOAT_EQ(Enemy.Health, Case.Health);
        EXPECT_FLOAT_EQ(Enemy.Shield, Case.Shield);
        // The hit sets the refill to 5 + 3 = 8, whether the shield still holds, breaks or the
        // enemy dies.
        EXPECT_EQ(Enemy.ShieldRefillTime, 8.0);
        EXPECT_EQ(Enemy.bDead, Case.Health <= 0.0f);
    }
}

TEST_F(BwSimDamageTest, ConfettiBypassesTheShieldUnreportedAndLeavesItsRefillAlone)
{
    FBwEnemyStats EnemyStats = Stats(20.0f);
    EnemyStats.ShieldMax = 30.0f;
    EnemyStats.ShieldRefillSeconds = 3.0f;
    const int32 EnemyId = Spawn(EnemyStats);
    Board.Events.Clear();
    Board.State.SimTime = 5.0;

    // Confetti goes straight to health. The refill time stays at 0, where a hit at this moment
    // would have set it to 8.
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, 5.0f, EBwDamageKind::Confetti, 0, false), 5.0f);

    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_FLOAT_EQ(Enemy.Health, 15.0f);
    EXPECT_FLOAT_EQ(Enemy.Shield, 30.0f);
    EXPECT_EQ(Enemy.ShieldRefillTime, 0.0);
    EXPECT_EQ(Board.Events.Count("OnEnemyDamaged"), 0);
}

// A resisted type is halved here. The type comes from the damage kind, as with burn and fire, or
// for a hit from the trait it is credited to: Chain counts as lightning, while Splash matches
// neither resistance.
TEST_F(BwSimDamageTest, ResistancesFollowTheKindAndTheTraitOfTheHit)
{
    FBwEnemyStats EnemyStats = Stats(1000.0f);
    EnemyStats.Resists = {EBwDamageType::Lightning, EBwDamageType::Fire};
    EnemyStats.ResistAmount = 0.5f;
    const int32 EnemyId = Spawn(EnemyStats);
    FBwSimState& State = Board.State;

    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 10.0f);
    State.CreditKindOverride = EBwTrait::Chain;
    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 5.0f);
    State.CreditKindOverride = EBwTrait::Splash;
    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 10.0f);
    // The override stays in force until it is reset, so the burn below is judged by its kind
    // alone.
    State.CreditKindOverride.reset();
    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Burn, 0, false), 5.0f);
    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Eat, 0, false), 10.0f);
}

TEST_F(BwSimDamageTest, MarksRendsAndAProgressGuardScaleTheDamage)
{
    const int32 EnemyId = Spawn(Stats(1000.0f));
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    Board.State.SimTime = 1.0;
    Enemy.MarkEndTime = 2.0;
    Enemy.MarkBonus = 0.25f;
    Enemy.RendEndTime = 2.0;
    Enemy.RendBonus = 0.5f;
    // The larger bonus counts, not both.
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 15.0f);
    // Both effects end at 2.0 and no longer count at that very moment.
    Board.State.SimTime = 2.0;
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 10.0f);

    // A guard by progress: a quarter of the way with full damage from half way gives t = 0.5.
    FBwEnemyStats Guarded = Stats(1000.0f);
    Guarded.Guard.FullDamageAtProgress = 0.5f;
    Guarded.Guard.DamageTakenAtStart = 0.1f;
    // The share let through grows with the square of t: 0.1 + 0.9 × 0.5² = 0.325, so 100 becomes
    // 32.5. A straight line would give 55.
    const int32 GuardedId = Board.SpawnEnemy(Guarded, FBwSimTestBoard::LaneLength * 0.25f);
    EXPECT_NEAR(Board.State.ApplyDamage(GuardedId, 100.0f, EBwDamageKind::Hit, 0, false), 32.5f, 1e-3f);
    Board.GetEnemy(GuardedId).Distance = FBwSimTestBoard::LaneLength * 0.6f;
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(GuardedId, 100.0f, EBwDamageKind::Hit, 0, false), 100.0f);
}

// Checks under which trait a tower's damage is booked. A plain hit goes to the leading trait, here
// Chain, burn to Burn and strain to Pierce. Shares set for an attack replace that: 8 splits into
// 0.75 × 8 = 6 for Splash and 2 for Crit, and Chain stays at 10. Poison dealt while detonating
// goes to Detonate, with nothing left for Poison.
TEST_F(BwSimDamageTest, TheDamageIsBookedToTheTowerByKindOrByTheAttacksShares)
{
    const int32 EnemyId = Spawn(Stats(1000.0f));
    const int32 TowerId = AddTower({EBwTrait::Chain, EBwTrait::Burn});
    FBwSimState& State = Board.State;
    const auto Booked = [&](const EBwTrait Trait)
    {
        const TArray<float>& ByKind = BwGetTestTower(Board, TowerId).DamageByKind;
        const size_t Index = static_cast<size_t>(Trait);
        // The array can be shorter than the trait's index; a missing entry counts as nothing
        // booked.
        return Index < ByKind.size() ? ByKind[Index] : 0.0f;
    };

    State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, TowerId, false);
    State.ApplyDamage(EnemyId, 4.0f, EBwDamageKind::Burn, TowerId, false);
    State.ApplyDamage(EnemyId, 3.0f, EBwDamageKind::Strain, TowerId, false);
    State.DamageKindShares.Add({static_cast<uint8>(EBwTrait::Splash), 0.75f});
    State.DamageKindShares.Add({static_cast<uint8>(EBwTrait::Crit), 0.25f});
    State.ApplyDamage(EnemyId, 8.0f, EBwDamageKind::Hit, TowerId, false);
    // The shares, like bDetonating below, belong to one attack. Left in place they would steer the
    // booking of later damage too.
    State.DamageKindShares.Reset();
    State.bDetonating = true;
    State.ApplyDamage(EnemyId, 5.0f, EBwDamageKind::Poison, TowerId, false);
    State.bDetonating = false;

    EXPECT_FLOAT_EQ(Booked(EBwTrait::Chain), 10.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Burn), 4.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Pierce), 3.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Splash), 6.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Crit), 2.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Detonate), 5.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Poison), 0.0f);
}

// The first deadly blow leaves 100 × 0.4 = 40 health, however far it overshoots, and raises no
// kill event. The second wind is then spent, so an equal blow kills, and the killer, the crit flag
// and the kill count come from that second blow.
TEST_F(BwSimDamageTest, SecondWindBringsAnEnemyBackOnceThenItDies)
{
    FBwEnemyStats EnemyStats = Stats(100.0f);
    EnemyStats.SecondWindShare = 0.4f;
    const int32 EnemyId = Spawn(EnemyStats);
    const int32 TowerId = AddTower({EBwTrait::Splash});

    Board.State.ApplyDamage(EnemyId, 500.0f, EBwDamageKind::Hit, TowerId, false);
    EXPECT_FALSE(Board.GetEnemy(EnemyId).bDead);
    EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Health, 40.0f);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 0);

    Board.State.ApplyDamage(EnemyId, 500.0f, EBwDamageKind::Hit, TowerId, true);
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_TRUE(Enemy.bDead);
    EXPECT_TRUE(Enemy.bKilledByCrit);
    EXPECT_EQ(Enemy.KillerTowerId, TowerId);
    EXPECT_EQ(BwGetTestTower(Board, TowerId).Kills, 1);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 1);
}

TEST_F(BwSimDamageTest, ImmortalEnemiesTakeNothingAndNobodyHearsOfIt)
{
    const int32 EnemyId = Spawn(Stats(10.0f));
    Board.State.bImmortalEnemies = true;
    // Cleared after the spawn, so that the log holds just what the damage calls might write.
    Board.Events.Clear();

    EXPECT_EQ(Board.State.ApplyDamage(EnemyId, 50.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_EQ(Board.State.ApplyDamage(EnemyId, 50.0f, EBwDamageKind::Burn, 0, false), 0.0f);
    EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Health, 10.0f);
    EXPECT_FALSE(Board.GetEnemy(EnemyId).bDead);
    EXPECT_TRUE(Board.Events.Lines.empty());
}

// An enemy that is merely held is out of reach. With a HolderTowerId as well it is being chewed
// and can be hurt, though a negative amount still does nothing. 999 stands for an id that no enemy
// has.
TEST_F(BwSimDamageTest, DeadSwallowedAndMissingEnemiesTakeNoDamageButAChewedOneDoes)
{
    const int32 Dead = Spawn(Stats());
    Board.State.ApplyDamage(Dead, 500.0f, EBwDamageKind::Hit, 0, false);
    const int32 Swallowed = Spawn(Stats());
    Board.GetEnemy(Swallowed).bHeld = true;
    const int32 Chewed = Spawn(Stats());
    Board.GetEnemy(Chewed).bHeld = true;
    Board.GetEnemy(Chewed).HolderTowerId = AddTower({EBwTrait::Eat});

    EXPECT_EQ(Board.State.ApplyDamage(Dead, 5.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_EQ(Board.State.ApplyDamage(Swallowed, 5.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_EQ(Board.State.ApplyDamage(999, 5.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_EQ(Board.State.ApplyDamage(Chewed, -5.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(Chewed, 5.0f, EBwDamageKind::Eat, 0, false), 5.0f);
}

// ApplySlow takes the speed that is left, so a smaller number means a stronger slow.
TEST_F(BwSimDamageTest, SlowsOfEqualStrengthExtendAndWeakerOnesChangeNothing)
{
    const int32 EnemyId = Spawn(Stats());
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);

    State.ApplySlow(EnemyId, 0.5f, 2.0f, true);
    EXPECT_TRUE(Enemy.bSlowed);
    EXPECT_FLOAT_EQ(Enemy.SlowMultiplier, 0.5f);
    EXPECT_EQ(Enemy.SlowEndTime, 2.0);

    State.SimTime = 1.0;
    State.ApplySlow(EnemyId, 0.5f, 2.0f, true);
    EXPECT_EQ(Enemy.SlowEndTime, 3.0);

    // Weaker than the slow in force, so even its ten seconds are ignored.
    State.ApplySlow(EnemyId, 0.8f, 10.0f, true);
    EXPECT_FLOAT_EQ(Enemy.SlowMultiplier, 0.5f);
    EXPECT_EQ(Enemy.SlowEndTime, 3.0);

    // Stronger but short: it would end at 1.5. Its strength is taken over while the later end of
    // 3.0 stays.
    State.ApplySlow(EnemyId, 0.3f, 0.5f, true);
    EXPECT_FLOAT_EQ(Enemy.SlowMultiplier, 0.3f);
    EXPECT_EQ(Enemy.SlowEndTime, 3.0);
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 0.3f);

    // A slow never takes more than 90 %, and the enemy's resistance shrinks it.
    const int32 Resistant = Spawn(
        [this]
        {
            FBwEnemyStats S = Stats();
            S.SlowResistance = 0.5f;
            return S;
        }());
    // A multiplier of 0 would stop the enemy altogether. The slow is held to 0.9 and then halved
    // by the resistance, which leaves 0.55 of the speed.
    State.ApplySlow(Resistant, 0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Resistant).SlowMultiplier, 1.0f - 0.5f * 0.9f);
}

// AddTimedSlow takes the part of the speed that is lost, unlike ApplySlow, which takes what is
// left. Slows do not multiply: 0.3 and 0.2 leave 0.7, not 0.56, and the chill at 0.4 then beats
// both.
TEST_F(BwSimDamageTest, TheSpeedFactorTakesTheStrongestSlowAndNeverGoesBelowATenth)
{
    const int32 EnemyId = Spawn(Stats());
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 1.0f);
    Board.State.AddTimedSlow(EnemyId, 0.3f, 2.0f, true);
    Board.State.AddTimedSlow(EnemyId, 0.2f, 2.0f, true);
    EXPECT_EQ(Enemy.TimedSlows.size(), 2u);
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 0.7f);
    Enemy.bChilled = true;
    Enemy.ChillMultiplier = 0.4f;
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 0.4f);
    // This would leave a hundredth of the speed, so the floor of a tenth has to step in;
    // 0.10000002 is what 1 − 0.9 gives in float.
    Enemy.TimedSlows.push_back({0.99f, 10.0});
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 0.10000002f);
}

TEST_F(BwSimDamageTest, ANovaChillRestsAsLongAsItLastedAndStretchesOnlyToItsOwnLength)
{
    const int32 EnemyId = Spawn(Stats());
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);

    State.SimTime = 8.0;
    State.ApplyNovaChill(EnemyId, 2.0f);
    EXPECT_TRUE(Enemy.bChilled);
    EXPECT_EQ(Enemy.ChillEndTime, 10.0);
    EXPECT_FLOAT_EQ(Enemy.ChillMultiplier, 1.0f - Board.Rules->NovaChillStrength);

    // A running chill is measured from its start at 8, so three seconds allow an end at 11, not at
    // 9 + 3 = 12.
    State.SimTime = 9.0;
    State.ApplyNovaChill(EnemyId, 3.0f);
    EXPECT_EQ(Enemy.ChillEndTime, 11.0);

    // Puts the chill back to two seconds, from 8 to 10. The rest afterwards is just as long, so
    // new chills are refused before 12 and taken at exactly 12. A refused one shows by
    // ChillStartTime staying at 8.
    Board.GetEnemy(EnemyId).ChillEndTime = 10.0;
    for (const double Refused : {10.0, 11.0, 11.99})
    {
        State.SimTime = Refused;
        State.ApplyNovaChill(EnemyId, 2.0f);
        EXPECT_EQ(Enemy.ChillStartTime, 8.0) << Refused;
    }
    State.SimTime = 12.0;
    State.ApplyNovaChill(EnemyId, 2.0f);
    EXPECT_EQ(Enemy.ChillStartTime, 12.0);
    EXPECT_EQ(Enemy.ChillEndTime, 14.0);
}

TEST_F(BwSimDamageTest, AFullBurnCombustsItsOverflowAtOnce)
{
    Board.Rules->bBurnPoisonCombust = true;
    const int32 EnemyId = Spawn(Stats(1000.0f));
    const int32 TowerId = AddTower({EBwTrait::Burn});
    FBwSimState& State = Board.State;
    // Five stacks with a maximum of five: the enemy is full, with nothing left over to burst.
    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 5, 0.0f, TowerId, 5, true, false);
    EXPECT_EQ(Board.GetEnemy(EnemyId).BurnStacks, 5);
    Board.Events.Clear();

    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 5, 0.0f, TowerId, 2, true, false);

    // Two stacks too many, each worth 10 per second for 3 s, burst at a fifth of that: 12 in one
    // report, while the burn itself stays at five stacks.
    const float Burst = 2.0f * 10.0f * 3.0f * 1.0f * 0.2f;
    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_FLOAT_EQ(Reports[0].first, Burst);
    EXPECT_EQ(Reports[0].second, 3);
    EXPECT_EQ(Board.GetEnemy(EnemyId).BurnStacks, 5);

    // Without combustion, or when the overflow may not combust, nothing bursts.
    Board.Events.Clear();
    // Both the argument and the rule have to allow a burst; each is turned off once while the
    // other is on.
    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 5, 0.0f, TowerId, 2, false, false);
    Board.Rules->bBurnPoisonCombust = false;
    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 5, 0.0f, TowerId, 2, true, false);
    EXPECT_EQ(Board.Events.Count("OnEnemyDamaged"), 0);
}

TEST_F(BwSimDamageTest, ABurnKeepsTheStrongestRateAndIsAmplifiedByPoisonAndSealedByGoo)
{
    const int32 EnemyId = Spawn(Stats(1000.0f));
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    // These are raw burns, so the rate of 10 goes in as it is. The second has the lower rate and
    // amplification and changes neither, yet it adds a stack and sets its own, earlier end.
    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 3, 0.1f, 0, 1, false, true);
    State.ApplyBurn(EnemyId, 4.0f, 1.0f, 3, 0.0f, 0, 1, false, true);
    EXPECT_FLOAT_EQ(Enemy.BurnDamagePerSecond, 10.0f);
    EXPECT_FLOAT_EQ(Enemy.BurnAmpPerStack, 0.1f);
    EXPECT_EQ(Enemy.BurnStacks, 2);
    // A new burn replaces the end time.
    EXPECT_EQ(Enemy.BurnEndTime, 1.0);

    // Poison amplifies (2 stacks of 1.5 through the status curve: 1 + 2 × √3 − 1 = 3.4641016), goo seals it in
    // longer (by its seal share of 0.5).
    Board.GetEnemy(EnemyId).PoisonStacks = 2;
    Board.GetEnemy(EnemyId).PoisonAmpPerStack = 1.5f;
    EXPECT_NEAR(Enemy.GetPoisonAmp(), 3.4641016f, 1e-5f);
    State.ApplyGoo(EnemyId, 5.0f);
    // Not raw, so the poison's factor applies, both to the rate and to the length of the burn.
    State.ApplyBurn(EnemyId, 10.0f, 2.0f, 3, 0.0f, 0, 1, false, false);
    EXPECT_NEAR(Enemy.BurnDamagePerSecond, 34.641016f, 1e-4f);
    // 3.4641016 × 2 s × 1.5.
    EXPECT_NEAR(Enemy.BurnEndTime, 10.392305, 1e-4);
}

TEST_F(BwSimDamageTest, PoisonStacksUpToItsMaximumAndCombustsWhenFull)
{
    Board.Rules->bBurnPoisonCombust = true;
    const int32 EnemyId = Spawn(Stats(1000.0f));
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    State.SimTime = 2.0;
    State.ApplyPoison(EnemyId, 5.0f, 4.0f, 3, 0.2f, 0, 2);
    EXPECT_EQ(Enemy.PoisonStacks, 2);
    EXPECT_EQ(Enemy.PoisonStartTime, 2.0);
    EXPECT_EQ(Enemy.PoisonEndTime, 6.0);
    // Two stacks on top of two would make four. The maximum holds them at three, and the one lost
    // on the way does not burst. What bursts is poison put on an enemy that is already full, as
    // the next call does with 5 × 4 × 0.2 = 4.
    State.ApplyPoison(EnemyId, 5.0f, 4.0f, 3, 0.2f, 0, 2);
    EXPECT_EQ(Enemy.PoisonStacks, 3);
    EXPECT_EQ(Board.Events.Count("OnEnemyDamaged"), 0);

    State.ApplyPoison(EnemyId, 5.0f, 4.0f, 3, 0.2f, 0, 1);
    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_FLOAT_EQ(Reports[0].first, 5.0f * 4.0f * 0.2f);
    EXPECT_EQ(Reports[0].second, 4);
}

// BurnDamagePerSecond counts per stack, so eight stacks at 10 are worth 80 a second. With the cap
// at four each stack's rate doubles to 20, and the burn loses stacks but no damage.
TEST_F(BwSimDamageTest, TamedScalingCapsStacksAndKeepsTheWholeBurn)
{
    Board.Rules->Tamed.bOn = true;
    Board.Rules->Tamed.StatusStackCap = 4;
    const int32 EnemyId = Spawn(Stats(1000.0f));
    Board.State.ApplyBurn(EnemyId, 10.0f, 3.0f, 8, 0.0f, 0, 8, false, false);
    EXPECT_EQ(Board.GetEnemy(EnemyId).BurnStacks, 4);
    EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).BurnDamagePerSecond, 20.0f);

    // A raw burn is not capped.
    const int32 RawId = Spawn(Stats(1000.0f));
    Board.State.ApplyBurn(RawId, 10.0f, 3.0f, 8, 0.0f, 0, 8, false, true);
    EXPECT_EQ(Board.GetEnemy(RawId).BurnStacks, 8);
}

TEST_F(BwSimDamageTest, BleedingTakesAShareOfHealthPerMetreWorseWithArmourAndSlowerForBosses)
{
    struct FCase
    {
        const char* Name;
        bool bBoss;
        float Armor;
        float Expected;
    };
    // 100 units at 0.01 per unit and 0.1 per metre: a tenth of the health; armour 20 with half 20 adds 1 × 2 / 2.
    const FCase Cases[] = {
        {"plain", false, 0.0f, 100.0f}, {"boss", true, 0.0f, 25.0f}, {"armoured", false, 20.0f, 200.0f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwEnemyStats EnemyStats = Stats(1000.0f);
        EnemyStats.bBoss = Case.bBoss;
        EnemyStats.Armor = Case.Armor;
        const int32 EnemyId = Spawn(EnemyStats);
        Board.State.ApplyBleed(EnemyId, 0.1f, 5.0f, 0);

        // The distance walked is passed in, so the enemy need not move. The boss loses a quarter
        // of what the plain enemy does, 25 instead of 100.
        Board.State.BleedOnWalk(Board.GetEnemy(EnemyId), 100.0f);

        EXPECT_NEAR(Board.GetEnemy(EnemyId).Health, 1000.0f - Case.Expected, 1e-2f);
    }
}

// The segment's own speed is 0, so its bleeding has to come from the head's 300. One step covers
// 300 / 60 = 5 units, and 5 × 0.01 × 0.1 of 1000 health is 5.
TEST_F(BwSimDamageTest, ABodySegmentBleedsByItsHeadsSpeed)
{
    const int32 Head = Board.SpawnEnemy(BwMakeTestEnemyStats(1000.0f, 300.0f), 1000.0f);
    const int32 Segment = Board.SpawnEnemy(BwMakeTestEnemyStats(1000.0f, 0.0f), 900.0f);
    // The body is linked by hand on both sides: the head lists its segment, and the segment names
    // its head.
    Board.GetEnemy(Head).SegmentIds.push_back(Segment);
    Board.GetEnemy(Head).bSegmented = true;
    Board.GetEnemy(Segment).HeadId = Head;
    Board.GetEnemy(Segment).bSegmented = true;
    Board.State.ApplyBleed(Segment, 0.1f, 5.0f, 0);

    Board.Step(1);

    const float Walked = 300.0f * FBwSimTestBoard::StepSeconds;
    EXPECT_NEAR(Board.GetEnemy(Segment).Health, 1000.0f * (1.0f - Walked * 0.01f * 0.1f), 1e-2f);
}

// A weaker bleed is ignored even if it lasts longer. An equal one can push the end back but leaves
// the credit with the first tower. A stronger one takes over rate and credit, yet does not bring
// the end forward: the last bleed alone would be over at 1.0, and the end stays at 3.0.
TEST_F(BwSimDamageTest, AStrongerBleedTakesOverAndAWeakerOneChangesNothing)
{
    const int32 EnemyId = Spawn(Stats());
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    Board.State.ApplyBleed(EnemyId, 0.02f, 2.0f, 7);
    Board.State.ApplyBleed(EnemyId, 0.01f, 9.0f, 8);
    EXPECT_FLOAT_EQ(Enemy.BleedPerMetre, 0.02f);
    EXPECT_EQ(Enemy.BleedEndTime, 2.0);
    EXPECT_EQ(Enemy.BleedTowerId, 7);
    Board.State.ApplyBleed(EnemyId, 0.02f, 3.0f, 8);
    EXPECT_EQ(Enemy.BleedEndTime, 3.0);
    EXPECT_EQ(Enemy.BleedTowerId, 7);
    Board.State.ApplyBleed(EnemyId, 0.03f, 1.0f, 9);
    EXPECT_FLOAT_EQ(Enemy.BleedPerMetre, 0.03f);
    EXPECT_EQ(Enemy.BleedEndTime, 3.0);
    EXPECT_EQ(Enemy.BleedTowerId, 9);
}

// The third sunder has the same source as the first, (1, 1), but is weaker and shorter, so it
// neither adds an entry nor changes the old one. The strongest counts in full and the next times
// the falloff, 4 + 2 × Falloff. With no armour to take it from, the armour in force turns
// negative.
TEST_F(BwSimDamageTest, TowerSundersStackWithFalloffAndExpireInOrder)
{
    const int32 EnemyId = Spawn(Stats());
    FBwSimState& State = Board.State;
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    const float Falloff = Board.Rules->AuraStackFalloff;

    State.ApplyTowerSunder(EnemyId, 1, 1, 2.0f, 5.0, true);
    State.ApplyTowerSunder(EnemyId, 2, 0, 4.0f, 3.0, true);
    State.ApplyTowerSunder(EnemyId, 1, 1, 1.0f, 4.0, true);
    ASSERT_EQ(Enemy.TowerSunders.size(), 2u);
    EXPECT_FLOAT_EQ(Enemy.TowerSunders[0].Amount, 2.0f);
    EXPECT_EQ(Enemy.TowerSunders[0].EndTime, 5.0);
    EXPECT_FLOAT_EQ(Enemy.TowerSunder, 4.0f + 2.0f * Falloff);
    EXPECT_FLOAT_EQ(State.GetArmorInForce(Enemy), -(4.0f + 2.0f * Falloff));

    // The sunder that ends at 3.0 is gone at 3.0. The total is worked out anew, so the remaining
    // 2.0 is now the strongest and counts without falloff.
    State.ExpireTowerSunders(Enemy, 3.0);
    ASSERT_EQ(Enemy.TowerSunders.size(), 1u);
    EXPECT_EQ(Enemy.TowerSunders[0].TowerA, 1);
    EXPECT_FLOAT_EQ(Enemy.TowerSunder, 2.0f);
}

// A contagion of 2.3 gives two stacks a second and a third with a chance of 0.3. Since the chance
// comes from a seed, the test can repeat the draw and demand the exact count.
TEST_F(BwSimDamageTest, ContagionSpreadsTheSeededNumberOfStacksOnceASecond)
{
    const int32 TowerId = AddContagionTower(2.3f);
    const FBwTowerStats& Stats = BwGetTestTower(Board, TowerId).GetStats(Board.Rules.Get());
    ASSERT_FLOAT_EQ(Stats.PoisonContagion, 2.3f);
    const int32 CarrierId = Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f));
    TArray<int32> Neighbours;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Neighbours.push_back(Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f), FVector(1100.0 + Index * 10.0, 0.0, 0.0)));
    }
    FBwSimState& State = Board.State;
    State.ApplyPoison(CarrierId, 1.0f, 100.0f, 1000, 0.0f, TowerId, 1);
    // SpreadContagion is called for the carrier alone, so the neighbours pass nothing on and their
    // stacks add up to what the carrier gave.
    const auto StacksGiven = [&]()
    {
        int32 Total = 0;
        for (const int32 Id : Neighbours)
        {
            Total += Board.GetEnemy(Id).PoisonStacks;
        }
        return Total;
    };

    // The first look only sets the clock a second ahead.
    State.SimTime = 0.5;
    State.SpreadContagion(Board.GetEnemy(CarrierId), 0.5);
    EXPECT_EQ(Board.GetEnemy(CarrierId).NextContagionTime, 1.5);
    // Half a second before the time that was set, so nothing spreads.
    State.SpreadContagion(Board.GetEnemy(CarrierId), 1.0);
    EXPECT_EQ(StacksGiven(), 0);

    int32 Expected = 0;
    int32 Thirds = 0;
    for (int32 Second = 0; Second < 40; ++Second)
    {
        const double Now = 1.5 + Second;
        State.SimTime = Now;
        State.SpreadContagion(Board.GetEnemy(CarrierId), Now);
        // This has to be the same draw that the simulation makes: the carrier's id joined with the
        // time in hundredths of a second, then the first fraction of the stream. Changing the seed
        // on one side alone breaks the count.
        const uint32 Seed =
            HashCombine(static_cast<uint32>(CarrierId), static_cast<uint32>(static_cast<int64>(Now * 100.0)));
        const bool bThird = 0.3f > FRandomStream(static_cast<int32>(Seed)).GetFraction();
        Expected += bThird ? 3 : 2;
        Thirds += bThird ? 1 : 0;
        ASSERT_EQ(StacksGiven(), Expected) << Second;
    }
    // Both outcomes have to turn up within the 40 seconds, or the loop would have checked just one
    // of them.
    EXPECT_GT(Thirds, 0);
    EXPECT_LT(Thirds, 40);
    // The least poisoned neighbour goes first, so the stacks spread evenly.
    for (const int32 Id : Neighbours)
    {
        EXPECT_NEAR(Board.GetEnemy(Id).PoisonStacks, Expected / 4.0, 1.0);
    }
}

// A single neighbour has to take everything. With 500 asked for and room for 1000 stacks, the 64
// comes from the limit on jumps in one spread.
TEST_F(BwSimDamageTest, ContagionNeverJumpsMoreThan64TimesOrPastTheTowersStacks)
{
    const int32 TowerId = AddContagionTower(500.0f);
    const int32 CarrierId = Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f));
    const int32 NeighbourId = Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f), FVector(1100.0, 0.0, 0.0));
    Board.State.ApplyPoison(CarrierId, 1.0f, 100.0f, 1000, 0.0f, TowerId, 1);
    // Skips the first look, which would set the clock and spread nothing.
    Board.GetEnemy(CarrierId).NextContagionTime = 1.0;

    Board.State.SimTime = 1.0;
    Board.State.SpreadContagion(Board.GetEnemy(CarrierId), 1.0);
    EXPECT_EQ(Board.GetEnemy(NeighbourId).PoisonStacks, 64);
}

TEST_F(BwSimDamageTest, TheEnemyStepTicksBurnAndPoisonAndEndsStatusesOnTime)
{
    FBwEnemyStats EnemyStats = Stats(1000.0f);
    const int32 EnemyId = Spawn(EnemyStats);
    FBwSimState& State = Board.State;
    State.ApplyBurn(EnemyId, 6.0f, 1.0f, 3, 0.0f, 0, 2, false, true);
    State.ApplyPoison(EnemyId, 3.0f, 0.5f, 3, 0.0f, 0, 1);
    State.ApplySlow(EnemyId, 0.5f, 0.25f, true);
    State.ApplyGoo(EnemyId, 0.25f);
    State.AddTimedSlow(EnemyId, 0.2f, 0.25f, true);
    const float Step = FBwSimTestBoard::StepSeconds;

    // One step takes (2 × 6 + 3) / 60 = 0.25 health: the burn's rate counts for each of its two
    // stacks, the poison's for its one.
    Board.Step(1);
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_NEAR(Enemy.Health, 1000.0f - (2.0f * 6.0f + 3.0f) * Step, 1e-3f);

    // That makes 65 steps, 1.083 s, which is past the burn's end at 1 s, the latest of these
    // statuses.
    Board.Step(64);
    EXPECT_FALSE(Enemy.bSlowed);
    EXPECT_FALSE(Enemy.bGooed);
    EXPECT_TRUE(Enemy.TimedSlows.empty());
    EXPECT_EQ(Enemy.PoisonStacks, 0);
    EXPECT_EQ(Enemy.BurnStacks, 0);
    // The rate stays until the next burn.
    EXPECT_FLOAT_EQ(Enemy.BurnDamagePerSecond, 6.0f);
}

TEST_F(BwSimDamageTest, EveryThirdTickOfACritTowersBurnIsCritical)
{
    const int32 EnemyId = Spawn(Stats(1.0e6f));
    // The tower stands 5000 away from the lane, so it does not shoot and the log holds burn ticks
    // alone.
    const int32 TowerId = AddTower({EBwTrait::Burn, EBwTrait::Crit}, FVector(0.0, 5000.0, 0.0));
    const float Multiplier = BwGetTestTower(Board, TowerId).GetStats(Board.Rules.Get()).CritMultiplier;
    Board.State.ApplyBurn(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1, false, true);
    Board.Events.Clear();

    Board.Step(6);

    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 6u);
    const float Tick = 6.0f * FBwSimTestBoard::StepSeconds;
    for (size_t Index = 0; Index < Reports.size(); ++Index)
    {
        // The third and sixth ticks are the crits, at indices 2 and 5. They keep the burn's code
        // 3, so a critical tick shows in its amount alone.
        const bool bCrit = Index % 3 == 2;
        EXPECT_NEAR(Reports[Index].first, bCrit ? Tick * Multiplier : Tick, 1e-4f) << Index;
        EXPECT_EQ(Reports[Index].second, 3) << Index;
    }
}

TEST_F(BwSimDamageTest, StrainsDrainAtTheirRateAndVanishWhenEmpty)
{
    const int32 EnemyId = Spawn(Stats(1000.0f));
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    // A strain begins with the damage left and the rate per second. In a step of 1/60 s the first
    // gives 0.5 and the second 0.1, so after two steps the first is used up and 1.0 + 0.2 health
    // is gone.
    Enemy.Strains.push_back({1.0f, 30.0f, 0});
    Enemy.Strains.push_back({10.0f, 6.0f, 0});

    Board.Step(1);
    ASSERT_EQ(Enemy.Strains.size(), 2u);
    EXPECT_NEAR(Enemy.Strains[0].Remaining, 0.5f, 1e-5f);
    EXPECT_NEAR(Enemy.Strains[1].Remaining, 9.9f, 1e-5f);
    Board.Step(1);
    ASSERT_EQ(Enemy.Strains.size(), 1u);
    EXPECT_NEAR(Enemy.Health, 1000.0f - 1.0f - 0.2f, 1e-3f);
}

TEST_F(BwSimDamageTest, ShieldsRefillWholeAndRegenerationWaitsForBurnAndPoisonToEnd)
{
    FBwEnemyStats EnemyStats = Stats(100.0f);
    EnemyStats.ShieldMax = 30.0f;
    EnemyStats.ShieldRefillSeconds = 0.5f;
    EnemyStats.RegenPerSecond = 0.6f;
    const int32 EnemyId = Spawn(EnemyStats);
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    // The shield takes 30 of the 50 and health the other 20. This hit also starts the wait of 0.5
    // s for the refill.
    Board.State.ApplyDamage(EnemyId, 50.0f, EBwDamageKind::Hit, 0, false);
    ASSERT_FLOAT_EQ(Enemy.Health, 80.0f);
    // Poison with a stack but no damage rate: it holds regeneration back without lowering the
    // health itself.
    Enemy.PoisonStacks = 1;
    Enemy.PoisonEndTime = 100.0;

    // 31 steps are one more than the half second of the refill. The shield is full again, while
    // the health has not moved because of the poison.
    Board.Step(31);
    EXPECT_FLOAT_EQ(Enemy.Shield, 30.0f);
    EXPECT_FLOAT_EQ(Enemy.Health, 80.0f);

    Enemy.PoisonStacks = 0;
    Board.Step(1);
    // RegenPerSecond is a share of health, not an amount: 0.6 × 100 over a sixtieth of a second
    // gives back 1.
    EXPECT_NEAR(Enemy.Health, 80.0f + 0.6f * 100.0f * FBwSimTestBoard::StepSeconds, 1e-3f);
}
