/*
 * Checks how a tower's shots and hits turn into damage, statuses on the enemy and damage booked to
 * the tower by trait. A test puts towers at the origin and enemies out along x, then either fires
 * a whole shot or calls one method of the state directly. Results are read from three places: the
 * damage reports in the board's event log, the enemy's record and the tower's record. Simulation
 * time moves only where a test sets SimTime or steps the board, so everything else happens in a
 * single instant.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwShotHit.h"
#include "Sim/Hits/BwTraitDamages.h"
#include "Sim/Towers/BwShotContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwSimHitTestPrivate
{
// A tower at the origin and enemies standing still on the lane in front of it.
class BwSimHitTest : public ::testing::Test
{
protected:
    int32 AddTower(const FBwTowerSpec& Spec, const TArray<EBwAttackModifier>& Modifiers = {})
    {
        // The modifiers go in as training, the way a player's towers get theirs, while traits come
        // with the spec. Tests therefore compare against Stats(), which resolves the tower's
        // numbers with the board's rules, rather than against the spec they passed in.
        FBwTraining Training;
        Training.AttackModifiers = Modifiers;
        return Board.State.AddTower(Spec, FVector::ZeroVector, 1, Training, 0);
    }
    int32 Spawn(const double X, const float Health = 10000.0f, const double Y = 0.0)
    {
        // The default health is far above the damage these tests deal, so that an enemy outlives
        // its hits and its record can still be read afterwards.
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    // Looks the record up by id at each use, so that the tests hold no tower reference across a
    // later AddTower.
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    // The amount of the enemy's only damage report.
    float Damage(const int32 EnemyId)
    {
        // Right only for an enemy hit exactly once. A test that hits the same enemy several times
        // reads BwDamageReports itself, as the focus fire test does.
        const auto Reports = BwDamageReports(Board, EnemyId);
        // An EXPECT, because gtest's ASSERT macros return without a value and can't stand in a
        // function that returns a float. The test runs on after a failure, so the next line has to
        // cope with an empty list.
        EXPECT_EQ(Reports.size(), 1u) << "enemy " << EnemyId;
        return Reports.empty() ? 0.0f : Reports[0].first;
    }
    float Booked(const int32 TowerId, const EBwTrait Trait)
    {
        const TArray<float>& ByKind = Tower(TowerId).DamageByKind;
        const size_t Index = static_cast<size_t>(Trait);
        // The array may be shorter than the trait's index. A trait beyond its end counts as
        // nothing booked, which lets a test ask for any trait without checking the size first.
        return Index < ByKind.size() ? ByKind[Index] : 0.0f;
    }
    // One shot of the tower at the target, as a projectile attack fires it.
    void FireShot(const int32 TowerId, const int32 TargetId, const bool bFirstShot = true, const float Scale = 1.0f)
    {
        // Unlike State.FireProjectile, which is given only the tower, this names the target, so a
        // test doesn't depend on how the tower aims. Flags and hit lists start empty for every
        // shot; what carries over from one shot to the next is what the records keep, such as the
        // focus stacks.
        FBwSimTower& Record = Tower(TowerId);
        uint8 KindFlags = 0;
        bool bCrit = false;
        bool bHasCrit = Record.Spec.HasTrait(EBwTrait::Crit) != nullptr;
        bool bArcStrike = false;
        FBwShotContext Shot{KindFlags, bCrit,          Board.State,
                            Record,    Stats(TowerId), BwGetCritVariants(Board.Rules.Get()),
                            bHasCrit,  bArcStrike};
        TArray<int32> Hits;
        TArray<FVector> Points;
        Shot.Fire(TargetId, Scale, bFirstShot, Hits, Points);
    }

    // gtest builds a new fixture for each test, so towers, enemies, time and events of one test
    // don't reach the next.
    FBwSimTestBoard Board;
};
} // namespace BwSimHitTestPrivate

using namespace BwSimHitTestPrivate;

TEST_F(BwSimHitTest, AChainFallsOffFromJumpToJump)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}));
    // The literal shares below rest on these two values. If the rules are tuned differently the
    // test stops here, instead of failing later on numbers that look unrelated.
    ASSERT_EQ(Stats(TowerId).ChainJumps, 4);
    ASSERT_FLOAT_EQ(Stats(TowerId).ChainDamageFalloff, 0.8f);
    TArray<int32> Enemies;
    for (int32 Index = 0; Index < 6; ++Index)
    {
        // Enemies stand at 700, 600 and so on down to 200, and the chain has to start at 700 and
        // work back towards the tower. Four jumps after the first hit make five enemies, so the
        // one at 200 goes unhurt.
        Enemies.push_back(Spawn(700.0 - 100.0 * Index));
    }

    ASSERT_TRUE(Board.State.FireProjectile(Tower(TowerId)));

    const float First = Stats(TowerId).Damage;
    // Each jump keeps 0.8 of the one before: 0.8, then 0.8 * 0.8 = 0.64, then 0.512 and 0.4096.
    const float Shares[] = {1.0f, 0.8f, 0.64f, 0.512f, 0.4096f};
    for (size_t Index = 0; Index < 5; ++Index)
    {
        EXPECT_NEAR(Damage(Enemies[Index]), First * Shares[Index], 1e-3f) << Index;
    }
    EXPECT_TRUE(BwDamageReports(Board, Enemies[5]).empty());
    EXPECT_EQ(Board.Events.Count("OnTowerFired 1 points 5 flags 0"), 1);
    EXPECT_TRUE(Tower(TowerId).bActed);
}

TEST_F(BwSimHitTest, OverloadLandsTheWholeFalloffSeriesOnTheFirstTarget)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}), {EBwAttackModifier::Overload});
    const int32 Target = Spawn(700.0);
    const int32 Neighbour = Spawn(650.0);

    Board.State.FireProjectile(Tower(TowerId));

    // The sum of the series a four-jump chain would have dealt: 1 + 0.8 + 0.64 + 0.512 + 0.4096 =
    // 3.3616. The neighbour is within a jump's reach, yet gets nothing, because the jumps are
    // spent on the target.
    EXPECT_NEAR(Damage(Target), Stats(TowerId).Damage * 3.3616f, 1e-3f);
    EXPECT_TRUE(BwDamageReports(Board, Neighbour).empty());
}

TEST_F(BwSimHitTest, APoisonedTargetCarriesTheChainFurtherAndHastensTheTower)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}));
    const float Range = Stats(TowerId).ChainRange;
    TArray<int32> Enemies;
    for (int32 Index = 0; Index < 8; ++Index)
    {
        // Each a little further than a plain jump reaches, within 1.5 of it.
        Enemies.push_back(Spawn(700.0 + Index * Range * 1.4));
    }
    // 1 stack of 0.5 stays below the status curve's knee: an amplification of 1.5.
    Board.GetEnemy(Enemies[0]).PoisonStacks = 1;
    // One stack of 0.5 gives 1 + 1 * 0.5 = 1.5. That factor lengthens the jumps, which covers the
    // spacing of 1.4 ranges, and raises their number from 4 to 4 * 1.5 = 6. With the first target
    // that makes seven enemies hit and the eighth spared.
    Board.GetEnemy(Enemies[0]).PoisonAmpPerStack = 0.5f;
    Board.GetEnemy(Enemies[0]).PoisonEndTime = 100.0;

    FireShot(TowerId, Enemies[0]);

    for (size_t Index = 0; Index < 7; ++Index)
    {
        EXPECT_EQ(BwDamageReports(Board, Enemies[Index]).size(), 1u) << Index;
    }
    EXPECT_TRUE(BwDamageReports(Board, Enemies[7]).empty());
    EXPECT_FLOAT_EQ(Tower(TowerId).ChainHaste, 1.5f);
}

TEST_F(BwSimHitTest, AnEnemyBothChainedAndSplashedTakesTheLargerContributionOnceWithBothShares)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain, EBwTrait::Splash}));
    const int32 Target = Spawn(700.0);
    const int32 Second = Spawn(600.0);

    FireShot(TowerId, Target);

    const float Full = Stats(TowerId).Damage;
    const float Falloff = Stats(TowerId).ChainDamageFalloff;
    // The second enemy is splashed by the first hit (full damage) and chained after it (the falloff).
    EXPECT_NEAR(Damage(Second), Full, 1e-3f);
    EXPECT_NEAR(Damage(Target), Full, 1e-3f);
    // In both sums the first term is the second enemy's and the second term is the target's. With
    // a falloff of 0.8, the second enemy's damage splits 1 / 1.8 to splash and 0.8 / 1.8 to chain;
    // the target's splits the other way round, since it was hit first and then splashed by the
    // jump. Together the two bookings equal the damage dealt to both enemies, so nothing is
    // counted twice.
    EXPECT_NEAR(Booked(TowerId, EBwTrait::Splash), Full / (1.0f + Falloff) + Full * Falloff / (1.0f + Falloff), 1e-3f);
    EXPECT_NEAR(Booked(TowerId, EBwTrait::Chain), Full * Falloff / (1.0f + Falloff) + Full / (1.0f + Falloff), 1e-3f);
}

TEST_F(BwSimHitTest, FocusFireGrowsOnOneTargetAndStartsAgainOnAnother)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), {EBwAttackModifier::FocusFire});
    ASSERT_FLOAT_EQ(Board.Rules->Modifiers.FocusStep, 0.1f);
    const int32 Target = Spawn(700.0);
    const int32 Other = Spawn(600.0);
    const float Base = Stats(TowerId).Damage;

    for (int32 Shot = 0; Shot < 4; ++Shot)
    {
        FireShot(TowerId, Target);
    }
    const auto Reports = BwDamageReports(Board, Target);
    ASSERT_EQ(Reports.size(), 4u);
    // The first shot on a target has no stack and each repeat adds one, so the fourth shot has
    // three: 1 + 3 * 0.1 = 1.3.
    EXPECT_NEAR(Reports[3].first, Base * 1.3f, 1e-3f);
    EXPECT_EQ(Tower(TowerId).FocusStacks, 3);

    FireShot(TowerId, Other);
    EXPECT_NEAR(Damage(Other), Base, 1e-3f);
    // The shot at the other enemy already lands without the bonus, so the stacks have to be
    // dropped before its damage is worked out, not after.
    EXPECT_EQ(Tower(TowerId).FocusStacks, 0);
    EXPECT_EQ(Tower(TowerId).FocusTargetId, Other);
}

TEST_F(BwSimHitTest, ACritBooksItsShareToCritButANovaHitNever)
{
    FBwTowerSpec Spec =
        BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Crit, EBwTrait::FrostNova});
    Spec.Stats.CritMultiplier = 2.0f;
    const int32 TowerId = AddTower(Spec);
    ASSERT_FLOAT_EQ(Stats(TowerId).CritMultiplier, 2.0f);
    const int32 EnemyId = Spawn(500.0);

    // With a multiplier of 2, half of a crit's 10 damage is what the crit added: 5 goes to Crit
    // and the remaining 5 to the hit's own trait.
    Board.State.HitEnemy(Tower(TowerId), EnemyId, 10.0f, false, true, EBwTrait::Splash, EBwDamageKind::Hit, nullptr);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Crit), 5.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Splash), 5.0f);

    // Bookings add up over hits, so Crit staying at 5 shows that this hit added nothing to it,
    // although it is passed as a crit too. All 10 go to FrostNova.
    Board.State.HitEnemy(Tower(TowerId), EnemyId, 10.0f, true, true, EBwTrait::FrostNova, EBwDamageKind::Hit, nullptr);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Crit), 5.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::FrostNova), 10.0f);
}

TEST_F(BwSimHitTest, TraitSharesSplitTheDamageAndAGivenCritShareHolds)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain, EBwTrait::Crit});
    const int32 TowerId = AddTower(Spec);
    const int32 EnemyId = Spawn(500.0);
    FBwTraitDamages Shares;
    Shares.Add({EBwTrait::Chain, 30.0f});
    Shares.Add({EBwTrait::Splash, 10.0f});
    // A negative share is left out altogether. If it counted in the total, Chain would get 30 / 35
    // of the rest instead of 30 / 40.
    Shares.Add({EBwTrait::Burn, -5.0f});
    Shares.CritShare = 0.5f;
    Shares.bHasCritShare = true;

    // The crit share comes off first: 40 * 0.5 = 20 to Crit. The other 20 are split 30 to 10,
    // which gives Chain 15 and Splash 5. The shares are weights, so they needn't add up to the
    // damage after the crit.
    Board.State.HitEnemy(Tower(TowerId), EnemyId, 40.0f, false, true, EBwTrait::Chain, EBwDamageKind::Hit, &Shares);

    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Chain), 15.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Splash), 5.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Burn), 0.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Crit), 20.0f);
    // The slots are put back after the hit.
    EXPECT_TRUE(Board.State.DamageKindShares.IsEmpty());
    EXPECT_FALSE(Board.State.CreditKindOverride.has_value());
}

TEST_F(BwSimHitTest, ABrittleHitAddsToItsOwnDamageAndSundersForHalfASecond)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova});
    Spec.Stats.BrittleHit = 5.0f;
    const int32 TowerId = AddTower(Spec);
    ASSERT_FLOAT_EQ(Stats(TowerId).BrittleHit, 5.0f);
    // Armour as large as the sunder, so that only the added damage shows.
    FBwEnemyStats Armoured = BwMakeTestEnemyStats(10000.0f, 0.0f);
    Armoured.Armor = 5.0f;
    const int32 EnemyId = BwSpawnTestEnemyAt(Board, FVector(500.0, 0.0, 0.0), Armoured);
    Board.State.SimTime = 2.0;

    Board.State.HitEnemy(Tower(TowerId), EnemyId, 10.0f, false, false, EBwTrait::FrostNova, EBwDamageKind::Hit,
                         nullptr);

    // 10 plus the brittle 5, with no armour taken off. This comes out only if the sunder already
    // counts for the very hit that brings it.
    EXPECT_FLOAT_EQ(Damage(EnemyId), 15.0f);
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    ASSERT_EQ(Enemy.TowerSunders.size(), 1u);
    EXPECT_EQ(Enemy.TowerSunders[0].TowerA, TowerId);
    // A brittle sunder names the tower twice, whereas the Sunder trait leaves TowerB at 0 (see the
    // table of statuses below). That keeps the two kinds of entry apart.
    EXPECT_EQ(Enemy.TowerSunders[0].TowerB, TowerId);
    EXPECT_FLOAT_EQ(Enemy.TowerSunders[0].Amount, 5.0f);
    EXPECT_EQ(Enemy.TowerSunders[0].EndTime, 2.5);
}

TEST_F(BwSimHitTest, ABoomerangsBleedNeverExceedsAShareOfOneTwentiethPerMetre)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang});
    Spec.Stats.BleedPerMetre = 0.03f;
    const int32 TowerId = AddTower(Spec);
    const int32 Plain = Spawn(500.0);
    const int32 Poisoned = Spawn(520.0);
    Board.GetEnemy(Poisoned).PoisonStacks = 4;
    Board.GetEnemy(Poisoned).PoisonAmpPerStack = 1.0f;

    Board.State.HitEnemy(Tower(TowerId), Plain, 1.0f, false, false, EBwTrait::Boomerang, EBwDamageKind::Hit, nullptr);
    Board.State.HitEnemy(Tower(TowerId), Poisoned, 1.0f, false, false, EBwTrait::Boomerang, EBwDamageKind::Hit,
                         nullptr);

    EXPECT_FLOAT_EQ(Board.GetEnemy(Plain).BleedPerMetre, Stats(TowerId).BleedPerMetre);
    // The poison amplifies the bleed, and 0.03 needs to grow by only two thirds to meet the cap of
    // 0.05. The four stacks of 1.0 take it past that, so the cap is what remains; the enemy
    // without poison gets the tower's plain value.
    EXPECT_FLOAT_EQ(Board.GetEnemy(Poisoned).BleedPerMetre, 0.05f);
    EXPECT_EQ(Board.GetEnemy(Poisoned).BleedTowerId, TowerId);
}

TEST_F(BwSimHitTest, EachTraitOfTheTowerPutsItsStatusOnTheEnemy)
{
    struct FCase
    {
        EBwTrait Trait;
        bool bCrit;
        // Called after the hit. The tower is passed as well because counters such as Slows and
        // Freezes are kept on its record.
        TFunction<bool(const FBwSimEnemy&, const FBwSimTower&)> Holds;
    };
    const FCase Cases[] = {
        {EBwTrait::Slow, false,
         [](const FBwSimEnemy& E, const FBwSimTower& T)
         { return E.bSlowed && E.SlowMultiplier < 1.0f && T.Slows == 1; }},
        {EBwTrait::Burn, false,
         [](const FBwSimEnemy& E, const FBwSimTower& T) { return E.BurnStacks == 1 && E.BurnTowerId == T.Id; }},
        {EBwTrait::Poison, false,
         [](const FBwSimEnemy& E, const FBwSimTower& T) { return E.PoisonStacks == 1 && E.PoisonTowerId == T.Id; }},
        {EBwTrait::Sunder, false,
         [](const FBwSimEnemy& E, const FBwSimTower& T)
         { return E.TowerSunders.size() == 1 && E.TowerSunders[0].TowerA == T.Id && E.TowerSunders[0].TowerB == 0; }},
        // A crit of a frost tower chills for a share of the freeze.
        {EBwTrait::FrostNova, true,
         [](const FBwSimEnemy& E, const FBwSimTower& T) { return E.bChilled && T.Freezes == 1; }},
        {EBwTrait::FrostNova, false,
         [](const FBwSimEnemy& E, const FBwSimTower& T) { return !E.bChilled && T.Freezes == 0; }},
    };
    double X = 300.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int32>(Case.Trait));
        // A new tower for each case, so that its counters start at zero and a count of 1 can only
        // come from this hit.
        const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Case.Trait}));
        // Each case also gets its own enemy, 50 further out, so no status left by an earlier case
        // can satisfy a later check.
        const int32 EnemyId = Spawn(X += 50.0);
        Board.State.HitEnemy(Tower(TowerId), EnemyId, 1.0f, false, Case.bCrit, Case.Trait, EBwDamageKind::Hit, nullptr);
        EXPECT_TRUE(Case.Holds(Board.GetEnemy(EnemyId), Tower(TowerId)));
    }
}

TEST_F(BwSimHitTest, AFreezingHitChillsAndMarksTheTowerForThermalShock)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::FrostNova}));
    const int32 EnemyId = Spawn(500.0);

    // The fourth argument makes the hit a freezing one: it chills without a crit. The tower's Burn
    // trait acts on the same hit, and that burn is what the thermal shock needs later.
    Board.State.HitEnemy(Tower(TowerId), EnemyId, 1.0f, true, false, EBwTrait::FrostNova, EBwDamageKind::Hit, nullptr);

    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_TRUE(Enemy.bChilled);
    EXPECT_EQ(Enemy.ChillTowerId, TowerId);
    EXPECT_EQ(Tower(TowerId).Freezes, 1);
    EXPECT_EQ(Enemy.BurnStacks, 1);

    // When the chill ends on the burning enemy, the thermal shock bursts it.
    Board.Events.Clear();
    // The log was emptied just before, so the count covers these steps alone. They have to outlast
    // the chill, and the enemy has to live through them, since its record is read again
    // afterwards.
    Board.Step(120);
    EXPECT_EQ(Board.Events.Count("OnFusion 1 fusion 1 points 1"), 1);
    EXPECT_EQ(Enemy.ChillTowerId, 0);
}

TEST_F(BwSimHitTest, ColdStacksDeepenASlowOnceEveryStackTime)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Slow});
    const int32 TowerId = AddTower(Spec, {EBwAttackModifier::ColdStacks});
    const int32 EnemyId = Spawn(500.0);
    const FBwModifierRules& Modifiers = Board.Rules->Modifiers;
    FBwSimState& State = Board.State;

    EXPECT_FLOAT_EQ(State.ApplyColdStacks(Tower(TowerId), EnemyId, 0.2f), 0.2f);
    EXPECT_EQ(Board.GetEnemy(EnemyId).ColdStacks, 1);
    // ApplyColdStacks deals in depths and ApplySlow in speed multipliers, so a depth of 0.2 goes
    // in as 1 - 0.2 = 0.8.
    State.ApplySlow(EnemyId, 0.8f, 10.0f, true);
    // Hit again at once: no new stack before the stack time.
    EXPECT_FLOAT_EQ(State.ApplyColdStacks(Tower(TowerId), EnemyId, 0.2f), 0.2f);
    // Exactly the stack time after the first stack, which is already enough for the second. One
    // stack leaves the depth as it is; the second multiplies it by 1 + ColdDepthStep, up to the
    // cap.
    State.SimTime = Modifiers.ColdStackSeconds;
    const float Deeper = State.ApplyColdStacks(Tower(TowerId), EnemyId, 0.2f);
    EXPECT_EQ(Board.GetEnemy(EnemyId).ColdStacks, 2);
    EXPECT_FLOAT_EQ(Deeper, FMath::Min(Modifiers.ColdMaxSlow, (Modifiers.ColdDepthStep + 1.0f) * 0.2f));
    // Never beyond the cap, unless the slow already is.
    State.SimTime = 10.0 * Modifiers.ColdStackSeconds;
    // This line and the next hold only while ColdMaxSlow lies between 0.7 and 0.8: the first depth
    // must be raised to the cap, the second must come back unchanged.
    EXPECT_FLOAT_EQ(State.ApplyColdStacks(Tower(TowerId), EnemyId, 0.7f), Modifiers.ColdMaxSlow);
    EXPECT_FLOAT_EQ(State.ApplyColdStacks(Tower(TowerId), EnemyId, 0.8f), 0.8f);
}

TEST_F(BwSimHitTest, APoisonHitSpreadsToNeighboursBelowTheirMaximum)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
    Spec.Stats.PoisonSpreadRadius = 200.0f;
    const int32 TowerId = AddTower(Spec);
    const int32 Target = Spawn(500.0);
    const int32 Near = Spawn(600.0);
    const int32 Full = Spawn(550.0);
    const int32 Far = Spawn(800.0);
    // Within the radius but already at the maximum. Its end time is set to 1.0 so that a mere
    // refresh of the poison would show as well as a new stack.
    Board.GetEnemy(Full).PoisonStacks = Stats(TowerId).PoisonMaxStacks;
    Board.GetEnemy(Full).PoisonEndTime = 1.0;

    Board.State.HitEnemy(Tower(TowerId), Target, 1.0f, false, false, EBwTrait::Poison, EBwDamageKind::Hit, nullptr);

    EXPECT_EQ(Board.GetEnemy(Target).PoisonStacks, Stats(TowerId).PoisonStacksPerHit);
    // A neighbour gets a single stack, however many the tower puts on its target. It stands 100
    // away, inside the radius of 200; the enemy at 800 is 300 away and stays clear.
    EXPECT_EQ(Board.GetEnemy(Near).PoisonStacks, 1);
    EXPECT_EQ(Board.GetEnemy(Full).PoisonEndTime, 1.0);
    EXPECT_EQ(Board.GetEnemy(Far).PoisonStacks, 0);

    // A spread trait's hit does not spread.
    const int32 Later = Spawn(900.0);
    const int32 LaterNear = Spawn(950.0);
    Board.State.HitEnemy(Tower(TowerId), Later, 1.0f, false, false, EBwTrait::Chain, EBwDamageKind::Hit, nullptr);
    EXPECT_EQ(Board.GetEnemy(LaterNear).PoisonStacks, 0);
}

TEST_F(BwSimHitTest, TheFesterMultiplierGrowsWithThePoisonsAge)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison}), {EBwAttackModifier::Festering});
    const int32 EnemyId = Spawn(500.0);
    FBwSimState& State = Board.State;
    const FBwModifierRules& Modifiers = Board.Rules->Modifiers;
    State.ApplyPoison(EnemyId, 5.0f, 100.0f, 4, 0.0f, TowerId, 1);

    EXPECT_FLOAT_EQ(State.GetFesterMultiplier(Board.GetEnemy(EnemyId)), 1.0f);
    // The growth is linear from 1 to the maximum: with a maximum of 3, half the time would give 1
    // + 2 * 0.5 = 2. Past the full time it stays at the maximum.
    State.SimTime = Modifiers.FesterSeconds * 0.5;
    EXPECT_FLOAT_EQ(State.GetFesterMultiplier(Board.GetEnemy(EnemyId)),
                    1.0f + (Modifiers.FesterMaxMultiplier - 1.0f) * 0.5f);
    State.SimTime = Modifiers.FesterSeconds * 3.0;
    EXPECT_FLOAT_EQ(State.GetFesterMultiplier(Board.GetEnemy(EnemyId)), Modifiers.FesterMaxMultiplier);

    // Without the modifier the poison does not fester.
    const int32 PlainTower = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison}));
    // The modifier is looked up through the tower that owns the poison. The time is still three
    // times FesterSeconds, so only the change of owner can bring the multiplier back to 1.
    Board.GetEnemy(EnemyId).PoisonTowerId = PlainTower;
    EXPECT_FLOAT_EQ(State.GetFesterMultiplier(Board.GetEnemy(EnemyId)), 1.0f);
}

TEST_F(BwSimHitTest, AClusterShellSharesItsBlastsByHowManyReachAnEnemy)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    Board.Rules->Modifiers.ClusterBlasts = 4;
    Board.Rules->Modifiers.ClusterRadiusShare = 1.0f;
    Board.Rules->Modifiers.ClusterSpread = 0.1f;
    const int32 Centre = Spawn(1000.0);
    const int32 Edge = Spawn(1000.0, 10000.0f, 95.0);
    TArray<FBwClusterShare> Shares;

    // All four blasts of radius 100 reach the centre; the edge lies within the centre blast only on one side.
    Board.State.ClusterShell(Tower(TowerId), FVector(1000.0, 0.0, 0.0), 100.0f, Shares);

    ASSERT_GE(Shares.size(), 2u);
    EXPECT_EQ(Shares[0].EnemyId, Centre);
    EXPECT_FLOAT_EQ(Shares[0].Share, 1.0f);
    EXPECT_EQ(Shares[1].EnemyId, Edge);
    EXPECT_GT(Shares[1].Share, 0.0f);
    EXPECT_LT(Shares[1].Share, 1.0f);
    // A share is the number of blasts that reach the enemy divided by 4, so only 0.25, 0.5 or 0.75
    // fit between the bounds above. A float holds these exactly, so the remainder is exactly 0.
    EXPECT_FLOAT_EQ(std::fmod(Shares[1].Share, 0.25f), 0.0f);

    // One blast asked for still makes two.
    Board.Rules->Modifiers.ClusterBlasts = 1;
    // Emptied so that the entry read below can only come from the second call.
    Shares.clear();
    Board.State.ClusterShell(Tower(TowerId), FVector(1000.0, 0.0, 0.0), 100.0f, Shares);
    EXPECT_FLOAT_EQ(Shares[0].Share, 1.0f);
}

TEST_F(BwSimHitTest, DamageAsTraitBooksEverythingToTheTraitWithoutStatusesOrCrit)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Crit}));
    const int32 EnemyId = Spawn(500.0);

    // The tower has no Boomerang trait, and the damage is booked there all the same. Its own Burn
    // and Crit stay out of it, whereas a hit through HitEnemy would bring the tower's statuses
    // along.
    Board.State.DamageAsTrait(Tower(TowerId), EnemyId, 8.0f, EBwTrait::Boomerang);

    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Boomerang), 8.0f);
    EXPECT_EQ(Board.GetEnemy(EnemyId).BurnStacks, 0);
    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].second, 0);
}
