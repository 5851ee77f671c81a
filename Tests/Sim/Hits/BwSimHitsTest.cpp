#include "Sim/State/BwSimState.h"

#include "BwSimModifierFixture.h"
#include "BwSimShotFixture.h"
#include "Effects/BwSimNovaFixture.h"
#include "FrameProfile/BwFrameProfile.h"
#include "LogCapture.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwCascade.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Hits/BwStrike.h"
#include "Sim/Statuses/BwSimStatuses.h"
#include "TowerNumbers/BwFusionTable.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace BwSimShotFixturePrivate;
using BwSimHitsTest = BwSimShotFixture;
using namespace BwSimModifierFixturePrivate;
using BwSimHitsModifierTest = BwSimModifierFixture;

TEST_F(BwSimHitsTest, ACritBooksItsShareToCritButANovaHitNever)
{
    FBwTowerSpec Spec =
        BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Crit, EBwTrait::FrostNova});
    Spec.Stats.CritMultiplier = 2.0f;
    const int32 TowerId = AddTower(Spec);
    ASSERT_FLOAT_EQ(Stats(TowerId).CritMultiplier, 2.0f);
    const int32 EnemyId = Spawn(500.0);

    HitEnemy(Board.State, Tower(TowerId), EnemyId, 10.0f, false, true, EBwTrait::Splash, EBwDamageKind::Hit, nullptr);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Crit), 5.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Splash), 5.0f);

    HitEnemy(Board.State, Tower(TowerId), EnemyId, 10.0f, true, true, EBwTrait::FrostNova, EBwDamageKind::Hit, nullptr);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Crit), 5.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::FrostNova), 10.0f);
}

TEST_F(BwSimHitsTest, TraitSharesSplitTheDamageAndAGivenCritShareHolds)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain, EBwTrait::Crit});
    const int32 TowerId = AddTower(Spec);
    const int32 EnemyId = Spawn(500.0);
    FBwTraitDamages Shares;
    Shares.Add({EBwTrait::Chain, 30.0f});
    Shares.Add({EBwTrait::Splash, 10.0f});
    Shares.Add({EBwTrait::Burn, -5.0f});
    Shares.CritShare = 0.5f;
    Shares.bHasCritShare = true;

    HitEnemy(Board.State, Tower(TowerId), EnemyId, 40.0f, false, true, EBwTrait::Chain, EBwDamageKind::Hit, &Shares);

    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Chain), 15.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Splash), 5.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Burn), 0.0f);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Crit), 20.0f);
    // The slots are put back after the hit.
    EXPECT_TRUE(Board.State.DamageKindShares.IsEmpty());
    EXPECT_FALSE(Board.State.CreditKindOverride.has_value());
}

TEST_F(BwSimHitsTest, ABrittleHitAddsToItsOwnDamageAndSundersForHalfASecond)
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

    HitEnemy(Board.State, Tower(TowerId), EnemyId, 10.0f, false, false, EBwTrait::FrostNova, EBwDamageKind::Hit,
             nullptr);

    EXPECT_FLOAT_EQ(Damage(EnemyId), 15.0f);
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    ASSERT_EQ(Enemy.TowerSunders.size(), 1u);
    EXPECT_EQ(Enemy.TowerSunders[0].TowerA, TowerId);
    EXPECT_EQ(Enemy.TowerSunders[0].TowerB, TowerId);
    EXPECT_FLOAT_EQ(Enemy.TowerSunders[0].Amount, 5.0f);
    EXPECT_EQ(Enemy.TowerSunders[0].EndTime, 2.5);
}

TEST_F(BwSimHitsTest, ABoomerangsBleedNeverExceedsAShareOfOneTwentiethPerMetre)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang});
    Spec.Stats.BleedPerMetre = 0.03f;
    const int32 TowerId = AddTower(Spec);
    const int32 Plain = Spawn(500.0);
    const int32 Poisoned = Spawn(520.0);
    Board.GetEnemy(Poisoned).Poison.Stacks = 4;
    Board.GetEnemy(Poisoned).Poison.AmpPerStack = 1.0f;

    HitEnemy(Board.State, Tower(TowerId), Plain, 1.0f, false, false, EBwTrait::Boomerang, EBwDamageKind::Hit, nullptr);
    HitEnemy(Board.State, Tower(TowerId), Poisoned, 1.0f, false, false, EBwTrait::Boomerang, EBwDamageKind::Hit,
             nullptr);

    EXPECT_FLOAT_EQ(Board.GetEnemy(Plain).BleedPerMetre, Stats(TowerId).BleedPerMetre);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Poisoned).BleedPerMetre, 0.05f);
    EXPECT_EQ(Board.GetEnemy(Poisoned).BleedTowerId, TowerId);
}

TEST_F(BwSimHitsTest, EachTraitOfTheTowerPutsItsStatusOnTheEnemy)
{
    struct FCase
    {
        EBwTrait Trait;
        bool bCrit;
        TFunction<bool(const FBwSimEnemy&, const FBwSimTower&)> Holds;
    };
    const FCase Cases[] = {
        {EBwTrait::Slow, false,
         [](const FBwSimEnemy& E, const FBwSimTower& T)
         { return E.bSlowed && E.SlowMultiplier < 1.0f && T.Slows == 1; }},
        {EBwTrait::Burn, false,
         [](const FBwSimEnemy& E, const FBwSimTower& T) { return E.Burn.Stacks == 1 && E.Burn.TowerId == T.Id; }},
        {EBwTrait::Poison, false,
         [](const FBwSimEnemy& E, const FBwSimTower& T) { return E.Poison.Stacks == 1 && E.Poison.TowerId == T.Id; }},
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
        const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Case.Trait}));
        const int32 EnemyId = Spawn(X += 50.0);
        HitEnemy(Board.State, Tower(TowerId), EnemyId, 1.0f, false, Case.bCrit, Case.Trait, EBwDamageKind::Hit,
                 nullptr);
        EXPECT_TRUE(Case.Holds(Board.GetEnemy(EnemyId), Tower(TowerId)));
    }
}

TEST_F(BwSimHitsTest, AFreezingHitChillsAndMarksTheTowerForThermalShock)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::FrostNova}));
    const int32 EnemyId = Spawn(500.0);

    HitEnemy(Board.State, Tower(TowerId), EnemyId, 1.0f, true, false, EBwTrait::FrostNova, EBwDamageKind::Hit, nullptr);

    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_TRUE(Enemy.bChilled);
    EXPECT_EQ(Enemy.ChillTowerId, TowerId);
    EXPECT_EQ(Tower(TowerId).Freezes, 1);
    EXPECT_EQ(Enemy.Burn.Stacks, 1);

    // When the chill ends on the burning enemy, the thermal shock bursts it.
    Board.Events.Clear();
    Board.Step(120);
    EXPECT_EQ(Board.Events.Count("OnFusion 1 fusion 1 points 1"), 1);
    EXPECT_EQ(Enemy.ChillTowerId, 0);
}

TEST_F(BwSimHitsTest, ColdStacksDeepenASlowOnceEveryStackTime)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Slow});
    const int32 TowerId = AddTower(Spec, {EBwAttackModifier::ColdStacks});
    const int32 EnemyId = Spawn(500.0);
    const FBwModifierRules& Modifiers = Board.Rules->Modifiers;
    FBwSimState& State = Board.State;

    EXPECT_FLOAT_EQ(ApplyColdStacks(State, Tower(TowerId), EnemyId, 0.2f), 0.2f);
    EXPECT_EQ(Board.GetEnemy(EnemyId).ColdStacks, 1);
    State.ApplySlow(EnemyId, 0.8f, 10.0f, true);
    // Hit again at once: no new stack before the stack time.
    EXPECT_FLOAT_EQ(ApplyColdStacks(State, Tower(TowerId), EnemyId, 0.2f), 0.2f);
    State.SimTime = Modifiers.ColdStackSeconds;
    const float Deeper = ApplyColdStacks(State, Tower(TowerId), EnemyId, 0.2f);
    EXPECT_EQ(Board.GetEnemy(EnemyId).ColdStacks, 2);
    EXPECT_FLOAT_EQ(Deeper, FMath::Min(Modifiers.ColdMaxSlow, (Modifiers.ColdDepthStep + 1.0f) * 0.2f));
    // Never beyond the cap, unless the slow already is.
    State.SimTime = 10.0 * Modifiers.ColdStackSeconds;
    EXPECT_FLOAT_EQ(ApplyColdStacks(State, Tower(TowerId), EnemyId, 0.7f), Modifiers.ColdMaxSlow);
    EXPECT_FLOAT_EQ(ApplyColdStacks(State, Tower(TowerId), EnemyId, 0.8f), 0.8f);
}

TEST_F(BwSimHitsTest, APoisonHitSpreadsToNeighboursBelowTheirMaximum)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
    Spec.Stats.PoisonSpreadRadius = 200.0f;
    const int32 TowerId = AddTower(Spec);
    const int32 Target = Spawn(500.0);
    const int32 Near = Spawn(600.0);
    const int32 Full = Spawn(550.0);
    const int32 Far = Spawn(800.0);
    Board.GetEnemy(Full).Poison.Stacks = Stats(TowerId).PoisonMaxStacks;
    Board.GetEnemy(Full).Poison.EndTime = 1.0;

    HitEnemy(Board.State, Tower(TowerId), Target, 1.0f, false, false, EBwTrait::Poison, EBwDamageKind::Hit, nullptr);

    EXPECT_EQ(Board.GetEnemy(Target).Poison.Stacks, Stats(TowerId).PoisonStacksPerHit);
    EXPECT_EQ(Board.GetEnemy(Near).Poison.Stacks, 1);
    EXPECT_EQ(Board.GetEnemy(Full).Poison.EndTime, 1.0);
    EXPECT_EQ(Board.GetEnemy(Far).Poison.Stacks, 0);

    // A spread trait's hit does not spread.
    const int32 Later = Spawn(900.0);
    const int32 LaterNear = Spawn(950.0);
    HitEnemy(Board.State, Tower(TowerId), Later, 1.0f, false, false, EBwTrait::Chain, EBwDamageKind::Hit, nullptr);
    EXPECT_EQ(Board.GetEnemy(LaterNear).Poison.Stacks, 0);
}

TEST_F(BwSimHitsTest, TheFesterMultiplierGrowsWithThePoisonsAge)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison}), {EBwAttackModifier::Festering});
    const int32 EnemyId = Spawn(500.0);
    FBwSimState& State = Board.State;
    const FBwModifierRules& Modifiers = Board.Rules->Modifiers;
    State.ApplyPoison(EnemyId, 5.0f, 100.0f, 4, 0.0f, TowerId, 1);

    EXPECT_FLOAT_EQ(GetFesterMultiplier(State, Board.GetEnemy(EnemyId)), 1.0f);
    State.SimTime = Modifiers.FesterSeconds * 0.5;
    EXPECT_FLOAT_EQ(GetFesterMultiplier(State, Board.GetEnemy(EnemyId)),
                    1.0f + (Modifiers.FesterMaxMultiplier - 1.0f) * 0.5f);
    State.SimTime = Modifiers.FesterSeconds * 3.0;
    EXPECT_FLOAT_EQ(GetFesterMultiplier(State, Board.GetEnemy(EnemyId)), Modifiers.FesterMaxMultiplier);

    // Without the modifier the poison does not fester.
    const int32 PlainTower = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison}));
    Board.GetEnemy(EnemyId).Poison.TowerId = PlainTower;
    EXPECT_FLOAT_EQ(GetFesterMultiplier(State, Board.GetEnemy(EnemyId)), 1.0f);
}

TEST_F(BwSimHitsTest, AClusterShellSharesItsBlastsByHowManyReachAnEnemy)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    Board.Rules->Modifiers.ClusterBlasts = 4;
    Board.Rules->Modifiers.ClusterRadiusShare = 1.0f;
    Board.Rules->Modifiers.ClusterSpread = 0.1f;
    const int32 Centre = Spawn(1000.0);
    const int32 Edge = Spawn(1000.0, 10000.0f, 95.0);
    TArray<FBwClusterShare> Shares;

    // All four blasts of radius 100 reach the centre; the edge lies within the centre blast only on one side.
    ClusterShell(Board.State, Tower(TowerId), FVector(1000.0, 0.0, 0.0), 100.0f, Shares);

    ASSERT_GE(Shares.size(), 2u);
    EXPECT_EQ(Shares[0].EnemyId, Centre);
    EXPECT_FLOAT_EQ(Shares[0].Share, 1.0f);
    EXPECT_EQ(Shares[1].EnemyId, Edge);
    EXPECT_GT(Shares[1].Share, 0.0f);
    EXPECT_LT(Shares[1].Share, 1.0f);
    EXPECT_FLOAT_EQ(std::fmod(Shares[1].Share, 0.25f), 0.0f);

    // One blast asked for still makes two.
    Board.Rules->Modifiers.ClusterBlasts = 1;
    Shares.clear();
    ClusterShell(Board.State, Tower(TowerId), FVector(1000.0, 0.0, 0.0), 100.0f, Shares);
    EXPECT_FLOAT_EQ(Shares[0].Share, 1.0f);
}

TEST_F(BwSimHitsTest, DamageAsTraitBooksEverythingToTheTraitWithoutStatusesOrCrit)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Crit}));
    const int32 EnemyId = Spawn(500.0);

    DamageAsTrait(Board.State, Tower(TowerId), EnemyId, 8.0f, EBwTrait::Boomerang);

    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Boomerang), 8.0f);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, 0);
    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].second, 0);
}

TEST_F(BwSimHitsTest, AHitPutsBackTheDamageSlotsItFoundOutsideOrEmpty)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Burn}));
    const int32 EnemyId = Spawn(500.0);
    FBwSimState& State = Board.State;
    // The outermost hit finds nothing set and leaves nothing set.
    HitEnemy(State, Tower(TowerId), EnemyId, 10.0f, false, false, EBwTrait::Splash, EBwDamageKind::Hit, nullptr);
    EXPECT_TRUE(State.DamageKindShares.IsEmpty());
    EXPECT_FALSE(State.CreditKindOverride.has_value());

    // A hit inside another damage call (more shares than fit inline) leaves that call's shares and credit as they
    // were.
    constexpr int32 Outer = FBwDamageKindShares::InlineCount + 2;
    for (int32 Index = 0; Index < Outer; ++Index)
    {
        State.DamageKindShares.Add({static_cast<uint8>(Index), 0.1f * static_cast<float>(Index + 1)});
    }
    State.CreditKindOverride = EBwTrait::Chain;
    HitEnemy(State, Tower(TowerId), EnemyId, 10.0f, false, true, EBwTrait::Splash, EBwDamageKind::Hit, nullptr);
    ASSERT_EQ(State.DamageKindShares.Num(), Outer);
    for (int32 Index = 0; Index < Outer; ++Index)
    {
        EXPECT_EQ(State.DamageKindShares[Index].Kind, Index);
        EXPECT_FLOAT_EQ(State.DamageKindShares[Index].Share, 0.1f * static_cast<float>(Index + 1));
    }
    EXPECT_EQ(State.CreditKindOverride, EBwTrait::Chain);
    EXPECT_FLOAT_EQ(Booked(TowerId, EBwTrait::Splash), 20.0f);
}

TEST_F(BwSimHitsModifierTest, AClusterShellsRingOfBlastsTurnsFromShotToShot)
{
    const int32 TowerId = AddTower(EBwTrait::Splash, EBwAttackModifier::ClusterShell);
    // Blasts of radius 20 round a splash of 100, the outer ones 100 out.
    Modifiers().ClusterRadiusShare = 0.2f;
    Modifiers().ClusterSpread = 1.0f;
    const FVector Impact(1000.0, 0.0, 0.0);
    struct FCase
    {
        int32 Blasts;
        int32 AttackCount;
        double Angle;
        double Out;
        float Share;
    };
    const FCase Cases[] = {
        // The centre blast alone: one of n blasts; one blast asked for still makes two.
        {4, 0, 0.0, 0.0, 0.25f},
        {1, 0, 0.0, 0.0, 0.5f},
        // The first outer blast lies at 0 radians, then 0.7 further round with each attack.
        {4, 0, 0.0, 100.0, 0.25f},
        {4, 0, 0.7, 100.0, 0.0f},
        {4, 1, 0.7, 100.0, 0.25f},
        {4, 2, 1.4, 100.0, 0.25f},
        {4, 1, 0.7 + 2.0 * 3.14159265358979 / 3.0, 100.0, 0.25f},
        {2, 1, 0.7, 100.0, 0.5f},
    };
    for (const FCase& Case : Cases)
    {
        Modifiers().ClusterBlasts = Case.Blasts;
        Tower(TowerId).AttackCount = Case.AttackCount;
        const int32 EnemyId =
            Spawn(Impact.X + Case.Out * std::cos(Case.Angle), Impact.Y + Case.Out * std::sin(Case.Angle));
        TArray<FBwClusterShare> Shares;

        ClusterShell(Board.State, Tower(TowerId), Impact, 100.0f, Shares);

        float Share = 0.0f;
        for (const FBwClusterShare& Entry : Shares)
        {
            Share += Entry.EnemyId == EnemyId ? Entry.Share : 0.0f;
        }
        EXPECT_FLOAT_EQ(Share, Case.Share)
            << Case.Blasts << " blasts, attack " << Case.AttackCount << " at " << Case.Angle;
        Board.State.RemoveEnemyById(EnemyId);
    }

    // Wide blasts close together all reach the impact point: a share of 1.
    Modifiers().ClusterBlasts = 4;
    Modifiers().ClusterRadiusShare = 1.0f;
    Modifiers().ClusterSpread = 0.1f;
    const int32 Centre = Spawn(Impact.X, Impact.Y);
    TArray<FBwClusterShare> Shares;
    ClusterShell(Board.State, Tower(TowerId), Impact, 100.0f, Shares);
    ASSERT_EQ(Shares.size(), 1u);
    EXPECT_EQ(Shares[0].EnemyId, Centre);
    EXPECT_FLOAT_EQ(Shares[0].Share, 1.0f);
}

TEST_F(BwSimHitsModifierTest, ColdStacksGrowOncePerStackTimeAndStartOverAfterTheSlowEnds)
{
    const int32 TowerId = AddTower(EBwTrait::Slow, EBwAttackModifier::ColdStacks);
    const int32 EnemyId = Spawn(500.0);
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    const auto Hit = [&]
    { HitEnemy(State, Tower(TowerId), EnemyId, 0.0f, false, false, EBwTrait::Slow, EBwDamageKind::Hit, nullptr); };

    // Five hits within one stack time: one stack.
    for (int32 Index = 0; Index < 5; ++Index)
    {
        State.SimTime = 0.05 * Index;
        Hit();
    }
    EXPECT_EQ(Enemy.ColdStacks, 1);
    ASSERT_TRUE(Enemy.bSlowed);
    State.SimTime = Modifiers().ColdStackSeconds;
    Hit();
    EXPECT_EQ(Enemy.ColdStacks, 2);

    // The slow ran out before the next hit: back to one stack.
    State.SimTime = Enemy.SlowEndTime + 0.01;
    Hit();
    EXPECT_EQ(Enemy.ColdStacks, 1);
}

TEST_F(BwSimHitsModifierTest, AColdStackSlowIsNeverWeakerThanItsOwnStrengthNorStrongerThanTheCap)
{
    const int32 TowerId = AddTower(EBwTrait::Slow, EBwAttackModifier::ColdStacks);
    const float Held = Tower(TowerId).Training.GetAttackModifierStrength(
        Tower(TowerId).Spec, EBwAttackModifier::ColdStacks, Board.Rules.Get());
    ASSERT_FLOAT_EQ(Held, 1.0f);
    Modifiers().ColdMaxSlow = 0.5f;
    Modifiers().ColdDepthStep = 0.5f;
    struct FCase
    {
        int32 Stacks;
        float Strength;
        float Expected;
    };
    const FCase Cases[] = {
        {3, 0.6f, 0.6f},
        {3, 0.3f, 0.5f},
        {1, 0.3f, 0.3f},
        {2, 0.2f, 0.3f},
    };
    FBwSimState& State = Board.State;
    for (const FCase& Case : Cases)
    {
        const int32 EnemyId = Spawn(500.0);
        FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        // Slowed, with the stacks it has and the next one due now.
        Enemy.bSlowed = true;
        Enemy.SlowEndTime = State.SimTime + 10.0;
        Enemy.ColdStacks = Case.Stacks - 1;
        Enemy.ColdEndTime = State.SimTime;
        EXPECT_FLOAT_EQ(ApplyColdStacks(State, Tower(TowerId), EnemyId, Case.Strength), Case.Expected)
            << Case.Stacks << " stacks at " << Case.Strength;
        EXPECT_EQ(Enemy.ColdStacks, Case.Stacks);
    }

    // Without rules the strength comes back as it was.
    const int32 EnemyId = Spawn(500.0);
    State.Rules = nullptr;
    EXPECT_FLOAT_EQ(ApplyColdStacks(State, Tower(TowerId), EnemyId, 0.2f), 0.2f);
    EXPECT_EQ(Board.GetEnemy(EnemyId).ColdStacks, 0);
}

TEST_F(BwSimHitsTest, ABurningHitDealsItsDamageUnlessItsCombustionBurstKilledTheEnemy)
{
    Board.Rules->bBurnPoisonCombust = true;
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn}));
    const FBwTowerStats& Burns = Stats(TowerId);
    ASSERT_GT(Burns.BurnDamagePerSecond, 0.0f);
    struct FCase
    {
        const char* Name;
        int32 StacksBefore;
        float Health;
        bool bKilledByBurst;
    };
    // A fresh burn, a dose into a burn running below its cap, and a full burn whose burst kills.
    const FCase Cases[] = {
        {"fresh", 0, 10000.0f, false},
        {"running", 1, 10000.0f, false},
        {"full", Burns.BurnMaxStacks, 1.0f, true},
    };
    double X = 300.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const int32 EnemyId = Spawn(X += 50.0, Case.Health);
        FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        if (Case.StacksBefore > 0)
        {
            Enemy.Burn.AddDose(Burns.BurnDamagePerSecond, 0.0f, Case.StacksBefore, Burns.BurnMaxStacks, TowerId,
                               Board.State.SimTime + 10.0);
            Enemy.NoteStatuses();
        }
        Board.Events.Clear();
        const int64 KillsBefore = Tower(TowerId).Kills;

        HitEnemy(Board.State, Tower(TowerId), EnemyId, 5.0f, false, false, EBwTrait::Burn, EBwDamageKind::Hit, nullptr);

        const auto Reports = BwDamageReports(Board, EnemyId);
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_EQ(Reports[0].second,
                  static_cast<uint8>(Case.bKilledByBurst ? EBwDamageReport::Burn : EBwDamageReport::Plain));
        EXPECT_EQ(Tower(TowerId).Kills - KillsBefore, Case.bKilledByBurst ? 1 : 0);
        if (!Case.bKilledByBurst)
        {
            EXPECT_FLOAT_EQ(Reports[0].first, 5.0f);
            EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Health, Case.Health - 5.0f);
            EXPECT_GT(Board.GetEnemy(EnemyId).Burn.Stacks, Case.StacksBefore);
        }
    }
}

// The traits Plaguefire needs, the fusion table's Crit, Burn and Poison, are found as the library loads: left empty,
// every crit would ask TowerFusionWorks.
TEST(BwSimHitsPlaguefire, TheTraitsItNeedsAreFoundAsTheLibraryLoads)
{
    const uint32 Needed = BwTraitBit(EBwTrait::Crit) | BwTraitBit(EBwTrait::Burn) | BwTraitBit(EBwTrait::Poison);
    EXPECT_EQ(BwSimHitsPrivate::PlaguefireTraitsNeeded, Needed);
    EXPECT_TRUE(BwSimHitsPrivate::HasPlaguefireTraits(Needed | BwTraitBit(EBwTrait::Splash)));
    EXPECT_FALSE(BwSimHitsPrivate::HasPlaguefireTraits(Needed & ~BwTraitBit(EBwTrait::Poison)));
}

// Only a crit of its own (no freeze, no splash or chain hit) queues its Crit trigger, and of those only one of a
// tower with Plaguefire's traits, whose fusion works, sets Plaguefire off.
TEST_F(BwSimHitsTest, ACritOfATowerWithPlaguefiresTraitsSetsItOffAndNoOtherHitDoes)
{
    const std::initializer_list<EBwTrait> AllThree = {EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison};
    const std::initializer_list<EBwTrait> NoPoison = {EBwTrait::Crit, EBwTrait::Burn};
    const std::initializer_list<EBwTrait> SplashForPoison = {EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Splash};
    struct FCase
    {
        const char* Name;
        const std::initializer_list<EBwTrait>& Traits;
        bool bCrit;
        bool bFreeze;
        EBwTrait Source;
        float PlaguefireSeconds;
        bool bCritTrigger;
        bool bPlaguefire;
    };
    const FCase Cases[] = {
        {"a crit with all three traits", AllThree, true, false, EBwTrait::Burn, 2.0f, true, true},
        {"a hit that is no crit", AllThree, false, false, EBwTrait::Burn, 2.0f, false, false},
        {"a crit without poison", NoPoison, true, false, EBwTrait::Burn, 2.0f, false, false},
        {"a crit with splash for poison", SplashForPoison, true, false, EBwTrait::Burn, 2.0f, true, false},
        {"a crit whose fusion is switched off", AllThree, true, false, EBwTrait::Burn, 0.0f, true, false},
        {"a freezing crit", AllThree, true, true, EBwTrait::Burn, 2.0f, false, false},
        {"a splash's crit", AllThree, true, false, EBwTrait::Splash, 2.0f, false, false},
        {"a chain's crit", AllThree, true, false, EBwTrait::Chain, 2.0f, false, false},
    };
    double X = 300.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Board.Rules->SignatureFusions.PlaguefireSeconds = Case.PlaguefireSeconds;
        const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, Case.Traits));
        const int32 EnemyId = Spawn(X += 1000.0);
        // A poison of its own, so that only the tower's traits tell the cases apart.
        Board.GetEnemy(EnemyId).Poison.AddDose(5.0f, 0.0f, 2, 10, TowerId, Board.State.SimTime + 10.0);
        Board.GetEnemy(EnemyId).NoteStatuses();
        Board.State.Cascades.clear();
        Board.Events.Clear();

        HitEnemy(Board.State, Tower(TowerId), EnemyId, 5.0f, Case.bFreeze, Case.bCrit, Case.Source, EBwDamageKind::Hit,
                 nullptr);

        ASSERT_GT(Board.GetEnemy(EnemyId).Burn.Stacks, 0);
        // The hit's own damage lands once, after Plaguefire's burst or without one.
        const auto Reports = BwDamageReports(Board, EnemyId);
        EXPECT_EQ(
            std::count_if(Reports.begin(), Reports.end(), [](const auto& Report) { return Report.first == 5.0f; }), 1);
        EXPECT_EQ(Board.Events.Count(
                      FString::Printf("OnFusion %d fusion %d ", TowerId, static_cast<int32>(BwFusionId::Plaguefire))),
                  Case.bPlaguefire ? 1 : 0);
        const FBwCascadeTrigger CritTrigger{static_cast<uint8>(BwFusionKind::Crit), EnemyId};
        const auto IsCritTrigger = [&CritTrigger](const FBwCascadeTrigger& Trigger)
        { return Trigger.Kind == CritTrigger.Kind && Trigger.EnemyId == CritTrigger.EnemyId; };
        const auto Queued =
            std::count_if(Board.State.Cascades.begin(), Board.State.Cascades.end(),
                          [&IsCritTrigger, TowerId](const FBwCascade& Cascade) {
                              return Cascade.TowerId == TowerId &&
                                     std::any_of(Cascade.Triggers.begin(), Cascade.Triggers.end(), IsCritTrigger);
                          });
        EXPECT_EQ(Queued, Case.bCritTrigger ? 1 : 0);
    }
    Board.State.Cascades.clear();
}

namespace BwSimHitsTestPrivate
{
// Passes the damage reports on to the board's listener and records, with each, the damage slots the entry saw: the
// kinds and shares it booked by, and the credit.
class FSlotsSeenEvents : public IBwSimEvents
{
public:
    FSlotsSeenEvents(const FBwSimState& InState, FBwRecordingSimEvents& InBoardEvents)
        : State(InState), BoardEvents(InBoardEvents)
    {
    }
    void OnEnemyDamaged(const FBwSimEnemy& Enemy, const int32 TowerId, const float Amount,
                        const uint8 DamageKind) override
    {
        BoardEvents.OnEnemyDamaged(Enemy, TowerId, Amount, DamageKind);
        FString Seen = FString::Printf("%d %d:", Enemy.Id, static_cast<int32>(DamageKind));
        for (int32 Index = 0; Index < State.DamageKindShares.Num(); ++Index)
        {
            Seen += FString::Printf(" %d=%g", static_cast<int32>(State.DamageKindShares[Index].Kind),
                                    State.DamageKindShares[Index].Share);
        }
        Seen += State.CreditKindOverride ? FString::Printf(" credit %d", static_cast<int32>(*State.CreditKindOverride))
                                         : FString(" no credit");
        SlotsSeen.push_back(Seen);
    }
    TArray<FString> SlotsSeen;

private:
    const FBwSimState& State;
    FBwRecordingSimEvents& BoardEvents;
};

// What a run of hits leaves behind on the board, to compare a run with the same hits one by one.
struct FRunOutcome
{
    TArray<float> Health;
    TArray<int32> BurnStacks;
    TArray<double> BurnEnds;
    TArray<int32> PoisonStacks;
    TArray<bool> Slowed;
    TArray<bool> Chilled;
    TArray<TArray<std::pair<float, int32>>> Reports;
    TArray<float> Booked;
    TArray<FString> SlotsSeen;
    int64 Kills = 0;
    // The frame profile's count of damage entries in the run, and the entries it timed.
    int64 DamageCalls = 0;
    int64 TimedEntries = 0;
    bool bSlotsEmpty = false;
};

// What every hit of a run is: a shell's splash, or a pulse's hit that may freeze (a nova) or crit.
struct FRunHit
{
    bool bFreeze = false;
    bool bCrit = false;
    EBwTrait Trait = EBwTrait::Splash;
    float Damage = 5.0f;
    // A board whose enemies cannot die, where the damage entry refuses every hit.
    bool bImmortal = false;
    // The rules burst a full burn's overflow.
    bool bCombust = true;
};

// How the victims are struck: each by its own hit, by one hit's Strike on each, or by its StrikeEach over them all.
enum class EStrikeWay : uint8
{
    OneByOne,
    Strike,
    StrikeEach,
};

// A tower of the traits and five enemies: fresh, burning below the cap, a full burn whose burst kills, one the hit
// itself kills, and one gooed. The victims name the dying ones again after their death, and one never spawned.
FRunOutcome PlayRun(const FBwTowerSpec& Spec, const EStrikeWay Way, const FRunHit& Each)
{
    FBwSimTestBoard Board;
    FSlotsSeenEvents Seen(Board.State, Board.Events);
    Board.State.Events = &Seen;
    Board.Rules->bBurnPoisonCombust = Each.bCombust;
    Board.State.bImmortalEnemies = Each.bImmortal;
    const int32 TowerId = Board.State.AddTower(Spec, FVector::ZeroVector, 1, FBwTraining(), 0);
    FBwSimTower& Tower = BwGetTestTower(Board, TowerId);
    const FBwTowerStats& Stats = Tower.GetStats(Board.Rules.Get());
    const float Healths[] = {10000.0f, 10000.0f, 1.0f, 3.0f, 10000.0f};
    const int32 BurnsBefore[] = {0, 1, FMath::Max(Stats.BurnMaxStacks, 1), 0, 1};
    TArray<int32> Ids;
    for (int32 Index = 0; Index < 5; ++Index)
    {
        Ids.push_back(BwSpawnTestEnemyAt(Board, FVector(300.0 + 40.0 * Index, 0.0, 0.0),
                                         BwMakeTestEnemyStats(Healths[Index], 0.0f)));
        FBwSimEnemy& Enemy = Board.GetEnemy(Ids.back());
        if (BurnsBefore[Index] > 0 && Stats.BurnDamagePerSecond > 0.0f)
        {
            Enemy.Burn.AddDose(Stats.BurnDamagePerSecond, 0.0f, BurnsBefore[Index], Stats.BurnMaxStacks, TowerId,
                               Board.State.SimTime + 10.0);
        }
        Enemy.bGooed = Index == 4;
        Enemy.NoteStatuses();
    }
    const TArray<int32> Victims = {Ids[0], Ids[2], Ids[1], Ids[3], Ids[2], Ids[3], Ids[4], Ids[4] + 1000, Ids[0]};
    Board.Events.Clear();
    constexpr size_t Calls = static_cast<size_t>(EBwFrameCounter::DamageCalls);
    constexpr size_t Timed = static_cast<size_t>(EBwFramePhase::DeepDamage);
    const FBwLagLedger Before = BwGetLagLedger();
    if (Way == EStrikeWay::Strike)
    {
        const FBwRepeatedHit Hit(Board.State, Tower, Each.Damage, Each.bFreeze, Each.bCrit, Each.Trait,
                                 EBwDamageKind::Hit, nullptr);
        for (const int32 VictimId : Victims)
        {
            Hit.Strike(VictimId);
        }
    }
    else if (Way == EStrikeWay::StrikeEach)
    {
        const FBwRepeatedHit Hit(Board.State, Tower, Each.Damage, Each.bFreeze, Each.bCrit, Each.Trait,
                                 EBwDamageKind::Hit, nullptr);
        TArray<int32> Asked;
        Hit.StrikeEach(Victims,
                       [&Asked](const int32 VictimId)
                       {
                           Asked.push_back(VictimId);
                           return true;
                       });
        EXPECT_EQ(Asked, Victims);
    }
    else
    {
        for (const int32 VictimId : Victims)
        {
            HitEnemy(Board.State, Tower, VictimId, Each.Damage, Each.bFreeze, Each.bCrit, Each.Trait,
                     EBwDamageKind::Hit, nullptr);
        }
    }
    FRunOutcome Outcome;
    const FBwLagLedger& After = BwGetLagLedger();
    Outcome.DamageCalls = After.Counters[Calls] - Before.Counters[Calls];
    Outcome.TimedEntries = After.PhaseSamples[Timed] - Before.PhaseSamples[Timed];
    for (const int32 EnemyId : Ids)
    {
        const FBwSimEnemy* const Enemy = Board.State.FindEnemy(EnemyId);
        Outcome.Health.push_back(Enemy ? Enemy->Health : -1.0f);
        Outcome.BurnStacks.push_back(Enemy ? Enemy->Burn.Stacks : -1);
        Outcome.BurnEnds.push_back(Enemy ? Enemy->Burn.EndTime : -1.0);
        Outcome.PoisonStacks.push_back(Enemy ? Enemy->Poison.Stacks : -1);
        Outcome.Slowed.push_back(Enemy && Enemy->bSlowed);
        Outcome.Chilled.push_back(Enemy && Enemy->bChilled);
        Outcome.Reports.push_back(BwDamageReports(Board, EnemyId));
    }
    Outcome.SlotsSeen = Seen.SlotsSeen;
    Outcome.Booked = Tower.DamageByKind;
    Outcome.Kills = Tower.Kills;
    Outcome.bSlotsEmpty = Board.State.DamageKindShares.IsEmpty() && !Board.State.CreditKindOverride.has_value();
    return Outcome;
}

// The run struck as the other did, and left no damage slots set.
void ExpectSameOutcome(const FRunOutcome& Run, const FRunOutcome& Other)
{
    EXPECT_EQ(Run.Health, Other.Health);
    EXPECT_EQ(Run.BurnStacks, Other.BurnStacks);
    EXPECT_EQ(Run.BurnEnds, Other.BurnEnds);
    EXPECT_EQ(Run.PoisonStacks, Other.PoisonStacks);
    EXPECT_EQ(Run.Slowed, Other.Slowed);
    EXPECT_EQ(Run.Chilled, Other.Chilled);
    EXPECT_EQ(Run.Reports, Other.Reports);
    EXPECT_EQ(Run.Booked, Other.Booked);
    EXPECT_EQ(Run.SlotsSeen, Other.SlotsSeen);
    EXPECT_EQ(Run.Kills, Other.Kills);
    EXPECT_EQ(Run.DamageCalls, Other.DamageCalls);
    EXPECT_EQ(Run.TimedEntries, Other.TimedEntries);
    EXPECT_TRUE(Run.bSlotsEmpty);
}
} // namespace BwSimHitsTestPrivate

TEST(BwSimHitsRunTest, ARunOfHitsStrikesEachEnemyAsItsOwnHitWouldThroughDeathsInTheRun)
{
    using namespace BwSimHitsTestPrivate;
    struct FCase
    {
        const char* Name;
        FBwTowerSpec Spec;
        FRunHit Each;
    };
    const FCase Cases[] = {
        {"burn", BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Burn}), {}},
        {"statuses before the burn",
         BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Burn, EBwTrait::Poison, EBwTrait::Slow}),
         {}},
        {"no status", BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash}), {}},
        // A slow alone before the burn lets a run keep its damage slots set; with a freeze or another status it
        // does not.
        {"a slow alone", BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Slow}), {false, false, EBwTrait::Slow}},
        {"a slow and a burn", BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Slow, EBwTrait::Burn}), {}},
        {"a slow and a poison",
         BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Slow, EBwTrait::Poison, EBwTrait::Burn}),
         {false, false, EBwTrait::Slow}},
        {"a slow in a nova's freeze",
         BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova, EBwTrait::Slow, EBwTrait::Burn}),
         {true, false, EBwTrait::FrostNova}},
        // A pulse's hits: a nova's freeze, a crit, and both.
        {"a nova's freeze",
         BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova, EBwTrait::Burn}),
         {true, false, EBwTrait::FrostNova}},
        {"a crit",
         BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Slow, EBwTrait::Crit, EBwTrait::Burn}),
         {false, true, EBwTrait::Slow}},
        {"a crit nova",
         BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova, EBwTrait::Crit}),
         {true, true, EBwTrait::FrostNova}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FRunOutcome One = PlayRun(Case.Spec, EStrikeWay::OneByOne, Case.Each);
        // StrikeEach takes a lean way of its own for a run without statuses before the burn and without a crit.
        for (const EStrikeWay Way : {EStrikeWay::Strike, EStrikeWay::StrikeEach})
        {
            SCOPED_TRACE(Way == EStrikeWay::Strike ? "Strike" : "StrikeEach");
            ExpectSameOutcome(PlayRun(Case.Spec, Way, Case.Each), One);
        }
        EXPECT_EQ(One.Chilled[0], Case.Each.bFreeze);
        // The run met what it is there for: two deaths (a burst and a hit), and the others all took the hit.
        EXPECT_EQ(One.Kills, 2);
        EXPECT_EQ(One.Reports[0].size(), 2u);
        EXPECT_EQ(One.Reports[4].size(), 1u);
    }
}

// Without combustion a run's full burn takes its stacks and no burst, as its own hits' would: on a board where enemies
// die the weak one's death is the hit's own, and on one where they cannot a burst's entry is missing too.
TEST(BwSimHitsRunTest, ARunWithoutCombustionStacksAFullBurnWithoutABurstAsItsOwnHitsWould)
{
    using namespace BwSimHitsTestPrivate;
    struct FCase
    {
        const char* Name;
        FRunHit Each;
        int64 DamageCalls;
        // With combustion: the full burn's bursts add their entries (one where the first burst kills).
        int64 CombustingCalls;
        float BurnVictimHealth;
    };
    const FCase Cases[] = {
        {"enemies die", {false, false, EBwTrait::Splash, 5.0f, false, false}, 9, 10, 0.0f},
        {"an immortal board", {false, false, EBwTrait::Splash, 5.0f, true, false}, 9, 11, 1.0f},
    };
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Burn});
    const bool bWasDeep = BwFrameProfile::IsOn();
    BwFrameProfile::SetOn(false);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FRunOutcome One = PlayRun(Spec, EStrikeWay::OneByOne, Case.Each);
        for (const EStrikeWay Way : {EStrikeWay::Strike, EStrikeWay::StrikeEach})
        {
            SCOPED_TRACE(Way == EStrikeWay::Strike ? "Strike" : "StrikeEach");
            ExpectSameOutcome(PlayRun(Spec, Way, Case.Each), One);
        }
        FRunHit Combusting = Case.Each;
        Combusting.bCombust = true;
        const FRunOutcome Burst = PlayRun(Spec, EStrikeWay::StrikeEach, Combusting);
        EXPECT_EQ(One.DamageCalls, Case.DamageCalls);
        EXPECT_EQ(Burst.DamageCalls, Case.CombustingCalls);
        EXPECT_EQ(One.Health[2], Case.BurnVictimHealth);
        // The full burn keeps its cap, the gooed one stacks on; every end is the dose's, as with the burst.
        EXPECT_EQ(One.BurnStacks, Burst.BurnStacks);
        EXPECT_EQ(One.BurnEnds, Burst.BurnEnds);
    }
    BwFrameProfile::SetOn(bWasDeep);
}

// With burning logged a run strikes as it does unlogged, and logs each burning victim once, as its own hits would.
TEST(BwSimHitsRunTest, ALoggedRunStrikesAndLogsEachBurningVictimAsItsOwnHitsWould)
{
    using namespace BwSimHitsTestPrivate;
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Burn});
    const FRunOutcome Unlogged = PlayRun(Spec, EStrikeWay::StrikeEach, {});
    int32 Lines[2] = {};
    FRunOutcome Logged[2];
    const EStrikeWay Ways[2] = {EStrikeWay::OneByOne, EStrikeWay::StrikeEach};
    for (int32 Index = 0; Index < 2; ++Index)
    {
        const BwSimNovaFixturePrivate::FVerboseGameLog Verbose;
        const FLogCapture Log;
        Logged[Index] = PlayRun(Spec, Ways[Index], {});
        Lines[Index] = Log.Count(ELogVerbosity::Verbose, "burning");
    }
    for (const FRunOutcome& Run : Logged)
    {
        ExpectSameOutcome(Run, Unlogged);
    }
    // A line for each of the nine victims named, the one never spawned too (with no stacks).
    EXPECT_EQ(Lines[0], 9);
    EXPECT_EQ(Lines[1], Lines[0]);
}

// Under the deep profile a run strikes as it does without, and the frame profile counts and times each of its damage
// entries (one a victim, the dead and the missing too, and the burst) as its own hits' entries.
TEST(BwSimHitsRunTest, ARunCountsEachDamageEntryAsItsOwnHitsWouldAndTimesThemUnderTheDeepProfile)
{
    using namespace BwSimHitsTestPrivate;
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Burn});
    const bool bWasDeep = BwFrameProfile::IsOn();
    BwFrameProfile::SetOn(false);
    const FRunOutcome Plain = PlayRun(Spec, EStrikeWay::StrikeEach, {});
    BwFrameProfile::SetOn(true);
    const FRunOutcome One = PlayRun(Spec, EStrikeWay::OneByOne, {});
    const FRunOutcome Each = PlayRun(Spec, EStrikeWay::StrikeEach, {});
    BwFrameProfile::SetOn(bWasDeep);

    ExpectSameOutcome(Each, One);
    EXPECT_EQ(Plain.Health, Each.Health);
    EXPECT_EQ(Plain.BurnEnds, Each.BurnEnds);
    EXPECT_EQ(Plain.Reports, Each.Reports);
    EXPECT_EQ(Plain.Booked, Each.Booked);
    EXPECT_EQ(Plain.DamageCalls, 10);
    EXPECT_EQ(Plain.TimedEntries, 0);
    EXPECT_EQ(Each.DamageCalls, 10);
    EXPECT_EQ(Each.TimedEntries, 10);
}

// A run the damage entry refuses as a whole (no damage, or enemies that cannot die) still doses every living victim
// and counts each entry, the missing victim's and each burst's too, as its own hits would; the hit itself deals
// nothing, so the weak enemy the hit would kill lives, and only a burst where enemies can die kills.
TEST(BwSimHitsRunTest, ARefusedRunDosesAndCountsEachEntryAsItsOwnHitsWouldAndDealsNothing)
{
    using namespace BwSimHitsTestPrivate;
    struct FCase
    {
        const char* Name;
        FBwTowerSpec Spec;
        FRunHit Each;
        int64 DamageCalls;
        int64 Kills;
        float BurstVictimHealth;
        int32 Burning;
    };
    const FBwTowerSpec Burning = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Burn});
    const FCase Cases[] = {
        // The full burn bursts at both of its victim's strikes: nine entries and two bursts.
        {"an immortal board", Burning, {false, false, EBwTrait::Splash, 5.0f, true}, 11, 0, 1.0f, 5},
        // The burst kills at the first, and the second strike finds the enemy dead.
        {"no damage", Burning, {false, false, EBwTrait::Splash, 0.0f, false}, 10, 1, 0.0f, 5},
        // No dose and no burst: only the three set burning before burn.
        {"an immortal board, no burn",
         BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash}),
         {false, false, EBwTrait::Splash, 5.0f, true},
         9,
         0,
         1.0f,
         3},
    };
    const bool bWasDeep = BwFrameProfile::IsOn();
    BwFrameProfile::SetOn(false);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FRunOutcome One = PlayRun(Case.Spec, EStrikeWay::OneByOne, Case.Each);
        const FRunOutcome Each = PlayRun(Case.Spec, EStrikeWay::StrikeEach, Case.Each);
        ExpectSameOutcome(Each, One);
        EXPECT_EQ(Each.DamageCalls, Case.DamageCalls);
        EXPECT_EQ(Each.Kills, Case.Kills);
        EXPECT_EQ(Each.Health, (TArray<float>{10000.0f, 10000.0f, Case.BurstVictimHealth, 3.0f, 10000.0f}));
        EXPECT_EQ(std::count_if(Each.BurnStacks.begin(), Each.BurnStacks.end(),
                                [](const int32 Stacks) { return Stacks > 0; }),
                  Case.Burning);
    }
    BwFrameProfile::SetOn(bWasDeep);
}

// A run's dose goes only on the living, and its damage on every victim it can hit: one in a tower's mouth takes the
// damage without a burn, one swallowed takes neither, as their own hits would have it.
TEST(BwSimHitsRunTest, ARunBurnsOnlyTheLivingAndDamagesAChewedVictimButNotASwallowedOne)
{
    using namespace BwSimHitsTestPrivate;
    struct FHeldOutcome
    {
        TArray<float> Health;
        TArray<int32> BurnStacks;
        int64 DamageCalls = 0;
    };
    const auto Play = [](const EStrikeWay Way)
    {
        FBwSimTestBoard Board;
        const int32 TowerId =
            Board.State.AddTower(BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash, EBwTrait::Burn}),
                                 FVector::ZeroVector, 1, FBwTraining(), 0);
        FBwSimTower& Tower = BwGetTestTower(Board, TowerId);
        TArray<int32> Ids;
        for (int32 Index = 0; Index < 3; ++Index)
        {
            Ids.push_back(
                BwSpawnTestEnemyAt(Board, FVector(300.0 + 40.0 * Index, 0.0, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f)));
        }
        // The second is in the tower's mouth, the third swallowed whole.
        Board.GetEnemy(Ids[1]).bHeld = true;
        Board.GetEnemy(Ids[1]).HolderTowerId = TowerId;
        Board.GetEnemy(Ids[2]).bHeld = true;
        const TArray<int32> Victims = {Ids[0], Ids[1], Ids[2], Ids[0], Ids[1], Ids[2]};
        constexpr size_t Calls = static_cast<size_t>(EBwFrameCounter::DamageCalls);
        const int64 CallsBefore = BwGetLagLedger().Counters[Calls];
        if (Way == EStrikeWay::StrikeEach)
        {
            const FBwRepeatedHit Hit(Board.State, Tower, 5.0f, false, false, EBwTrait::Splash, EBwDamageKind::Hit,
                                     nullptr);
            Hit.StrikeEach(Victims, [](const int32) { return true; });
        }
        else
        {
            for (const int32 VictimId : Victims)
            {
                HitEnemy(Board.State, Tower, VictimId, 5.0f, false, false, EBwTrait::Splash, EBwDamageKind::Hit,
                         nullptr);
            }
        }
        FHeldOutcome Outcome;
        Outcome.DamageCalls = BwGetLagLedger().Counters[Calls] - CallsBefore;
        for (const int32 EnemyId : Ids)
        {
            Outcome.Health.push_back(Board.GetEnemy(EnemyId).Health);
            Outcome.BurnStacks.push_back(Board.GetEnemy(EnemyId).Burn.Stacks);
        }
        return Outcome;
    };
    const bool bWasDeep = BwFrameProfile::IsOn();
    BwFrameProfile::SetOn(false);
    const FHeldOutcome One = Play(EStrikeWay::OneByOne);
    const FHeldOutcome Each = Play(EStrikeWay::StrikeEach);
    BwFrameProfile::SetOn(bWasDeep);

    EXPECT_EQ(Each.Health, One.Health);
    EXPECT_EQ(Each.BurnStacks, One.BurnStacks);
    EXPECT_EQ(Each.DamageCalls, One.DamageCalls);
    EXPECT_LT(One.Health[0], 100.0f);
    EXPECT_GT(One.BurnStacks[0], 0);
    EXPECT_FLOAT_EQ(One.Health[1], 90.0f);
    EXPECT_EQ(One.BurnStacks[1], 0);
    EXPECT_FLOAT_EQ(One.Health[2], 100.0f);
    EXPECT_EQ(One.BurnStacks[2], 0);
    EXPECT_EQ(One.DamageCalls, 6);
}
