#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/State/BwSimState.h"

#include "Fusions/BwSimCascadeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

using namespace BwSimCascadeFixturePrivate;
using BwSimFusionEffectsTest = BwSimCascadeFixture;

TEST_F(BwSimFusionEffectsTest, AnIncomeTriggerOfAKillJumpsToTheNearestLiveEnemyInReach)
{
    const int32 TowerId = AddTower({EBwTrait::Income, EBwTrait::Crit}, {{BwFusionKind::Income, BwFusionKind::Crit}});
    const int32 Dead = Spawn(500.0);
    Board.State.ApplyDamage(Dead, 1.0e9f, EBwDamageKind::Hit, 0, false);
    FBwSimState& State = Board.State;

    EnqueueCascadeTrigger(State, TowerId, BwFusionKind::Income, Dead);
    RunCascadeStep(State, 0);
    EXPECT_FALSE(State.Cascades[0].Centre.has_value());
    EXPECT_TRUE(State.Cascades[0].Arcs.empty());
    RunCascades(State);

    const int32 Near = Spawn(500.0 + Board.State.GetTowerRange(Tower(TowerId)) * 0.5);
    EnqueueCascadeTrigger(State, TowerId, BwFusionKind::Income, Dead);
    RunCascadeStep(State, 0);
    ASSERT_EQ(State.Cascades[0].Arcs.size(), 2u);
    EXPECT_EQ(State.Cascades[0].Arcs[0].X, 500.0);
    EXPECT_EQ(State.Cascades[0].Arcs[1].X, Board.GetEnemy(Near).Location.X);
    EXPECT_EQ(State.Cascades[0].Centre->X, Board.GetEnemy(Near).Location.X);
    EXPECT_EQ(BwDamageReports(Board, Near).size(), 1u);
}

TEST_F(BwSimFusionEffectsTest, TheChainEffectMakesNoMoreArcsThanTheChainHasJumps)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Chain});
    Spec.Stats.ChainJumps = 3;
    const int32 TowerId = AddTower(Spec, {{BwFusionKind::Crit, BwFusionKind::Chain}}, FVector::ZeroVector);
    ASSERT_EQ(Stats(TowerId).ChainJumps, 3);
    TArray<int32> Enemies;
    for (int32 Index = 0; Index < 8; ++Index)
    {
        Enemies.push_back(Spawn(500.0 + 50.0 * Index));
    }
    for (int32 Index = 0; Index < 3; ++Index)
    {
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Enemies[static_cast<size_t>(Index)]);
    }

    RunCascadeStep(Board.State, 0);

    EXPECT_EQ(Board.State.Cascades[0].ChainJumpsLeft, 0);
    EXPECT_EQ(Board.State.Cascades[0].Arcs.size(), 6u);
    EXPECT_EQ(Board.State.Cascades[0].ArcVisited.size(), 3u);
}

TEST_F(BwSimFusionEffectsTest, ShellHitsAnEnemyLimitsHowManyShellsHitOneEnemy)
{
    for (const int32 Limit : {2, 0})
    {
        SCOPED_TRACE(Limit);
        Board.Events.Clear();
        Board.Rules->SignatureFusions.ShellHitsAnEnemy = Limit;
        const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Splash}, {{BwFusionKind::Crit, BwFusionKind::Splash}},
                                       FVector(0.0, 0.0, 0.0));
        const double X = 1000.0 + Limit * 3000.0;
        const int32 Middle = Spawn(X);
        const int32 Centres[] = {Spawn(X + 100.0), Spawn(X - 100.0), Spawn(X, 100.0), Spawn(X, -100.0)};
        for (const int32 Centre : Centres)
        {
            EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Centre);
        }

        RunCascades(Board.State);

        EXPECT_EQ(BwDamageReports(Board, Middle).size(), Limit > 0 ? 2u : 4u);
    }
}

// Two shells, A and B, over enemies standing in one, both or neither: the living ones in reach take one hit of each
// shell, burn, and have their Splash trigger raised once; the dead, the one killed by A's hit and those out of
// reach take no more. The same whether or not the rules count the shells that hit an enemy (a limit not reached).
TEST_F(BwSimFusionEffectsTest, AShellHitsTheLivingInReachOnceAndRaisesEachOnesSplashOnce)
{
    for (const int32 Limit : {0, 5})
    {
        SCOPED_TRACE(Limit);
        Board.Events.Clear();
        Board.Rules->SignatureFusions.ShellHitsAnEnemy = Limit;
        const FVector Origin(1000.0 + Limit * 3000.0, 0.0, 0.0);
        const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Splash, EBwTrait::Burn},
                                       {{BwFusionKind::Crit, BwFusionKind::Splash}}, Origin);
        const double R = Stats(TowerId).SplashRadius;
        ASSERT_GT(R, 0.0);
        const double X = Origin.X + 500.0;
        const int32 CentreA = Spawn(X);
        const int32 CentreB = Spawn(X + 1.5 * R);
        const int32 InBoth = Spawn(X + 0.75 * R);
        const int32 Fragile = Spawn(X + 0.75 * R, 0.1 * R, 1.0f);
        const int32 OnlyA = Spawn(X - 0.5 * R);
        const int32 RaisedBefore = Spawn(X - 0.25 * R);
        const int32 DeadBefore = Spawn(X + 0.25 * R);
        const int32 OutOfReach = Spawn(X - 1.5 * R);
        Board.State.ApplyDamage(DeadBefore, 1.0e9f, EBwDamageKind::Hit, 0, false);
        Board.Events.Clear();
        // The Splash row's only purpose here: without one a Splash trigger is not queued at all.
        SetFusions(TowerId, {{BwFusionKind::Crit, BwFusionKind::Splash}, {BwFusionKind::Splash, BwFusionKind::Burn}});
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Splash, RaisedBefore);
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, CentreA);
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, CentreB);

        RunCascadeStep(Board.State, 0);

        struct FExpected
        {
            const char* Name;
            int32 EnemyId;
            size_t Hits;
            int32 SplashTriggers;
        };
        const FExpected Expected[] = {
            {"centre A", CentreA, 1, 1},       {"centre B", CentreB, 1, 1},
            {"in both", InBoth, 2, 1},         {"killed by A", Fragile, 1, 1},
            {"only in A", OnlyA, 1, 1},        {"raised before", RaisedBefore, 1, 1},
            {"dead before", DeadBefore, 0, 0}, {"out of reach", OutOfReach, 0, 0},
        };
        ASSERT_EQ(Board.State.Cascades.size(), 1u);
        for (const FExpected& Each : Expected)
        {
            SCOPED_TRACE(Each.Name);
            EXPECT_EQ(BwDamageReports(Board, Each.EnemyId).size(), Each.Hits);
            const TArray<FBwCascadeTrigger>& Triggers = Board.State.Cascades[0].Triggers;
            EXPECT_EQ(std::count_if(Triggers.begin(), Triggers.end(),
                                    [&Each](const FBwCascadeTrigger& Trigger) {
                                        return Trigger.Kind == BwFusionKind::Splash && Trigger.EnemyId == Each.EnemyId;
                                    }),
                      Each.SplashTriggers);
            const FBwSimEnemy& Enemy = Board.GetEnemy(Each.EnemyId);
            if (Enemy.IsAlive())
            {
                EXPECT_EQ(Enemy.Burn.Stacks > 0, Each.Hits > 0);
            }
        }
        EXPECT_FALSE(Board.GetEnemy(Fragile).IsAlive());
        EXPECT_EQ(Tower(TowerId).Kills, 1);
        RunCascades(Board.State);
    }
}

TEST_F(BwSimFusionEffectsTest, ALanceHitsUntilAnEnemySurvivesAndPassesOnWhatAKillLeaves)
{
    struct FCase
    {
        const char* Name;
        float FirstHealth;
        bool bSecondHit;
    };
    const FCase Cases[] = {{"the first survives", 1.0e6f, false}, {"the first dies", 100.0f, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Pierce});
        Spec.Stats.Damage = 1000.0f;
        const double Y = Case.bSecondHit ? 3000.0 : 0.0;
        const int32 TowerId = AddTower(Spec, {{BwFusionKind::Crit, BwFusionKind::Pierce}}, FVector(0.0, Y, 0.0));
        const int32 Struck = Spawn(500.0, Y);
        const int32 First = Spawn(600.0, Y, Case.FirstHealth);
        const int32 Second = Spawn(700.0, Y);
        Board.Events.Clear();

        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Struck);
        RunCascadeStep(Board.State, 0);

        const float Budget = Stats(TowerId).Damage * Fusions().LanceStrength;
        const auto FirstReports = BwDamageReports(Board, First);
        ASSERT_EQ(FirstReports.size(), 1u);
        EXPECT_NEAR(FirstReports[0].first, FMath::Min(Budget, Case.FirstHealth), 1e-2f);
        const auto SecondReports = BwDamageReports(Board, Second);
        if (Case.bSecondHit)
        {
            ASSERT_EQ(SecondReports.size(), 1u);
            EXPECT_NEAR(SecondReports[0].first, Budget - Case.FirstHealth, 1e-2f);
        }
        else
        {
            EXPECT_TRUE(SecondReports.empty());
        }
        EXPECT_EQ(Board.State.Cascades[0].Arcs.size(), 2u);
        RunCascades(Board.State);
    }
}

// A burning tower's lance burns each enemy it reaches on the record it strikes: the one its hit kills and the one
// behind, which takes what the kill leaves. Nothing else in the strip is touched.
TEST_F(BwSimFusionEffectsTest, ABurningLanceBurnsAndHitsEachEnemyItReaches)
{
    FBwTowerSpec Spec =
        BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Pierce, EBwTrait::Burn});
    Spec.Stats.Damage = 1000.0f;
    const int32 TowerId = AddTower(Spec, {{BwFusionKind::Crit, BwFusionKind::Pierce}}, FVector(0.0, 6000.0, 0.0));
    const int32 Struck = Spawn(500.0, 6000.0);
    const int32 First = Spawn(600.0, 6000.0, 100.0f);
    const int32 Second = Spawn(700.0, 6000.0);
    const int32 Aside = Spawn(600.0, 7000.0);
    Board.Events.Clear();

    EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Struck);
    RunCascadeStep(Board.State, 0);

    const float Budget = Stats(TowerId).Damage * Fusions().LanceStrength;
    ASSERT_GT(Budget, 100.0f);
    const FBwSimEnemy* const Killed = Board.State.FindEnemy(First);
    ASSERT_TRUE(Killed && !Killed->IsAlive());
    const auto FirstReports = BwDamageReports(Board, First);
    ASSERT_EQ(FirstReports.size(), 1u);
    EXPECT_NEAR(FirstReports[0].first, 100.0f, 1e-2f);
    EXPECT_GT(Killed->Burn.Stacks, 0);
    const FBwSimEnemy& Behind = Board.GetEnemy(Second);
    const auto SecondReports = BwDamageReports(Board, Second);
    ASSERT_EQ(SecondReports.size(), 1u);
    EXPECT_NEAR(SecondReports[0].first, Budget - 100.0f, 1e-2f);
    EXPECT_GT(Behind.Burn.Stacks, 0);
    EXPECT_EQ(Behind.Burn.TowerId, TowerId);
    EXPECT_EQ(Board.GetEnemy(Struck).Burn.Stacks, 0);
    EXPECT_EQ(Board.GetEnemy(Aside).Burn.Stacks, 0);
    EXPECT_TRUE(BwDamageReports(Board, Aside).empty());
    RunCascades(Board.State);
}

// Two lances of one drain, from enemies on either side of the tower: each runs through the enemies behind its own
// enemy and none behind the other's, the first's kill passing on what it leaves to the next in its own strip only.
TEST_F(BwSimFusionEffectsTest, TwoLancesOfOneCascadeEachHitOnlyTheEnemiesOfTheirOwnStrip)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Pierce});
    Spec.Stats.Damage = 1000.0f;
    const int32 TowerId = AddTower(Spec, {{BwFusionKind::Crit, BwFusionKind::Pierce}}, FVector::ZeroVector);
    const float Budget = Stats(TowerId).Damage * Fusions().LanceStrength;
    const float FragileHealth = 100.0f;
    ASSERT_GT(Budget, FragileHealth);
    const int32 StruckEast = Spawn(500.0);
    const int32 FragileEast = Spawn(600.0, 0.0, FragileHealth);
    const int32 BehindEast = Spawn(700.0);
    const int32 StruckWest = Spawn(-500.0);
    const int32 BehindWest = Spawn(-600.0);
    const int32 PastWest = Spawn(-700.0);
    Board.Events.Clear();

    EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, StruckEast);
    EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, StruckWest);
    RunCascadeStep(Board.State, 0);

    struct FExpected
    {
        const char* Name;
        int32 EnemyId;
        // The damage of its one hit; none when below 0.
        float Damage;
    };
    const FExpected Expected[] = {
        {"struck east", StruckEast, -1.0f},
        {"fragile east", FragileEast, FragileHealth},
        {"behind east", BehindEast, Budget - FragileHealth},
        {"struck west", StruckWest, -1.0f},
        {"behind west", BehindWest, Budget},
        {"past west", PastWest, -1.0f},
    };
    for (const FExpected& Each : Expected)
    {
        SCOPED_TRACE(Each.Name);
        const auto Reports = BwDamageReports(Board, Each.EnemyId);
        if (Each.Damage < 0.0f)
        {
            EXPECT_TRUE(Reports.empty());
            continue;
        }
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_NEAR(Reports[0].first, Each.Damage, 1e-2f);
    }
    EXPECT_FALSE(Board.GetEnemy(FragileEast).IsAlive());
    EXPECT_EQ(Board.State.Cascades[0].Arcs.size(), 4u);
    RunCascades(Board.State);
}

TEST_F(BwSimFusionEffectsTest, ALanceReachesTheFarCornersOfItsStripAndNothingPast)
{
    // Enemies of each size at a far corner of the strip, just past its end, and just outside its side.
    for (const float Size : {1.0f, 2.0f})
    {
        SCOPED_TRACE(Size);
        const double Y = Size * 3000.0;
        const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Pierce}, {{BwFusionKind::Crit, BwFusionKind::Pierce}},
                                       FVector(0, Y, 0));
        const double Reach = 0.5 * Board.State.GetTowerRange(Tower(TowerId));
        const double Side = 0.5 * Stats(TowerId).PierceWidth + Size * BwEnemyRadiusPerSize;
        const int32 Struck = Spawn(500.0, Y);
        const auto SpawnSized = [&](const double X, const double Across)
        { return BwSpawnTestEnemyAt(Board, FVector(X, Y + Across, 0.0), BwMakeTestEnemyStats(1.0e6f, 0.0f, Size)); };
        const int32 Corner = SpawnSized(500.0 + Reach - 0.5, Side - 0.5);
        const int32 Past = SpawnSized(500.0 + Reach + 0.5, 0.0);
        const int32 Outside = SpawnSized(500.0 + 0.5 * Reach, -Side - 0.5);
        Board.Events.Clear();

        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Struck);
        RunCascadeStep(Board.State, 0);

        EXPECT_EQ(BwDamageReports(Board, Corner).size(), 1u);
        EXPECT_TRUE(BwDamageReports(Board, Past).empty());
        EXPECT_TRUE(BwDamageReports(Board, Outside).empty());
        RunCascades(Board.State);
    }
}

TEST_F(BwSimFusionEffectsTest, TheLeechPaysAnExtraBountyOncePerEnemy)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Income});
    Spec.Stats.IncomeLeech = 0.5f;
    const int32 TowerId = AddTower(Spec, {{BwFusionKind::Crit, BwFusionKind::Income}}, FVector::ZeroVector);
    ASSERT_FLOAT_EQ(Stats(TowerId).IncomeLeech, 0.5f);
    const int32 EnemyId = Spawn(500.0);

    for (int32 Drain = 0; Drain < 2; ++Drain)
    {
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, EnemyId);
        RunCascades(Board.State);
    }

    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyExtraBounty %d %d 0.5", TowerId, EnemyId)), 1);
    EXPECT_EQ(Board.Events.Count("OnEnemyExtraBounty"), 1);
    EXPECT_TRUE(Board.GetEnemy(EnemyId).bExtraBountyPaid);
}

TEST_F(BwSimFusionEffectsTest, SpiritsStopAtTheSummonCountAndHitAsSummons)
{
    const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Summon}, {{BwFusionKind::Crit, BwFusionKind::Summon}});
    const int32 MaxSpirits = Stats(TowerId).SummonMaxCount;
    for (int32 Index = 0; Index < MaxSpirits + 2; ++Index)
    {
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Spawn(500.0 + 10.0 * Index));
    }

    RunCascades(Board.State);

    EXPECT_EQ(Board.Events.Count("OnSummonClash 1 kind 1"), MaxSpirits);
    EXPECT_EQ(Board.Events.Count("OnEnemyDamaged"), MaxSpirits);
    const float Spirit = Stats(TowerId).SummonHealth * Fusions().SpiritStrength;
    EXPECT_NEAR(BwDamageReports(Board, 1)[0].first, Spirit, 1e-3f);
    EXPECT_EQ(BwDamageReports(Board, 1)[0].second, 5);
}

TEST_F(BwSimFusionEffectsTest, TheStatusEffectsActOnTheTriggeringEnemy)
{
    struct FCase
    {
        const char* Name;
        EBwTrait Trait;
        int32 Effect;
        TFunction<bool(const FBwSimEnemy&)> Holds;
    };
    const FCase Cases[] = {
        {"chill", EBwTrait::Slow, BwFusionKind::FrostNova,
         [](const FBwSimEnemy& E) { return E.TimedSlows.size() == 1; }},
        {"burn", EBwTrait::Burn, BwFusionKind::Burn, [](const FBwSimEnemy& E) { return E.Burn.Stacks == 1; }},
        {"poison", EBwTrait::Poison, BwFusionKind::Poison, [](const FBwSimEnemy& E) { return E.Poison.Stacks == 1; }},
        {"sunder", EBwTrait::Sunder, BwFusionKind::Sunder,
         [](const FBwSimEnemy& E) { return E.TowerSunders.size() == 1; }},
        {"cut", EBwTrait::Boomerang, BwFusionKind::Boomerang, [](const FBwSimEnemy& E) { return E.Health < 1.0e6f; }},
        // A chill needs the tower's Slow: a frost tower's chill effect does nothing.
        {"no slow, no chill", EBwTrait::FrostNova, BwFusionKind::FrostNova,
         [](const FBwSimEnemy& E) { return E.TimedSlows.empty(); }},
    };
    double Y = 0.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const int32 TowerId =
            AddTower({EBwTrait::Crit, Case.Trait}, {{BwFusionKind::Crit, Case.Effect}}, FVector(0.0, Y, 0.0));
        const int32 EnemyId = Spawn(500.0, Y);
        Y += 5000.0;

        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, EnemyId);
        RunCascades(Board.State);

        EXPECT_TRUE(Case.Holds(Board.GetEnemy(EnemyId)));
    }
}

TEST_F(BwSimFusionEffectsTest, ALinkPassesTheEnemysStatusesToItsNearestNeighbour)
{
    const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Sunder}, {{BwFusionKind::Crit, BwFusionKind::Sunder}});
    const int32 Linked = Spawn(500.0);
    const int32 Neighbour = Spawn(560.0);
    FBwSimState& State = Board.State;
    State.ApplyBurn(Linked, 6.0f, 4.0f, 5, 0.0f, 0, 3, false, true);
    State.ApplySlow(Linked, 0.6f, 2.0f, true);
    State.ApplyBleed(Linked, 0.02f, 3.0f, 0);
    State.AddTimedSlow(Linked, 0.5f, 2.0f, true);
    State.AddTimedSlow(Linked, 0.6f, 3.0f, true);

    EnqueueCascadeTrigger(State, TowerId, BwFusionKind::Crit, Linked);
    RunCascades(State);

    const FBwSimEnemy& Taker = Board.GetEnemy(Neighbour);
    EXPECT_EQ(Taker.Burn.Stacks, 3);
    EXPECT_EQ(Taker.Burn.TowerId, TowerId);
    EXPECT_EQ(Taker.Burn.EndTime, 4.0);
    EXPECT_TRUE(Taker.bSlowed);
    EXPECT_FLOAT_EQ(Taker.SlowMultiplier, 0.6f);
    EXPECT_FLOAT_EQ(Taker.BleedPerMetre, 0.02f);
    ASSERT_EQ(Taker.TimedSlows.size(), 1u);
    EXPECT_FLOAT_EQ(Taker.TimedSlows[0].Amount, 0.9f);
    EXPECT_EQ(Taker.TimedSlows[0].EndTime, 3.0);
    // The linked enemy's tower sunder went with it.
    ASSERT_EQ(Taker.TowerSunders.size(), 1u);
    EXPECT_EQ(Taker.TowerSunders[0].TowerA, TowerId);
}

TEST_F(BwSimFusionEffectsTest, ALinkedEnemyPassesTheLinkOnWhenTheBurnItTakesTriggersALink)
{
    struct FCase
    {
        const char* Name;
        bool bBurnLinks;
    };
    // A burns; B is A's nearest, and C is nearer B than A is.
    const FCase Cases[] = {{"a burn sets off a link", true}, {"a burn sets off nothing", false}};
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        const int32 TowerId = Fresh.AddTower(
            BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Sunder}), FVector::ZeroVector);
        FBwFusionRows Rows{};
        Rows[BwFusionKind::Crit] = static_cast<uint16>(1u << BwFusionKind::Sunder);
        if (Case.bBurnLinks)
        {
            Rows[BwFusionKind::Burn] = static_cast<uint16>(1u << BwFusionKind::Sunder);
        }
        FBwSimTower& Record = BwGetTestTower(Fresh, TowerId);
        Record.FusionsCache = Rows;
        Record.FusionsSpecRevision = Record.SpecRevision;
        Record.FusionsRules = Fresh.Rules.Get();
        const auto SpawnAt = [&Fresh](const double X)
        { return BwSpawnTestEnemyAt(Fresh, FVector(X, 0.0, 0.0), BwMakeTestEnemyStats(1.0e6f, 0.0f)); };
        const int32 A = SpawnAt(500.0);
        const int32 B = SpawnAt(600.0);
        const int32 C = SpawnAt(660.0);
        FBwSimState& State = Fresh.State;
        State.ApplyBurn(A, 6.0f, 4.0f, 5, 0.0f, 0, 3, false, true);

        EnqueueCascadeTrigger(State, TowerId, BwFusionKind::Crit, A);
        RunCascades(State);

        EXPECT_EQ(Fresh.GetEnemy(B).Burn.Stacks, 3) << Case.Name;
        EXPECT_EQ(Fresh.GetEnemy(C).Burn.Stacks, Case.bBurnLinks ? 3 : 0) << Case.Name;
        EXPECT_EQ(Fresh.GetEnemy(C).TowerSunders.size(), Case.bBurnLinks ? 1u : 0u) << Case.Name;
        // C links back to A, which already burns and is sundered: the chain ends there.
        EXPECT_EQ(Fresh.GetEnemy(A).Burn.Stacks, 3) << Case.Name;
    }
}

TEST_F(BwSimFusionEffectsTest, ArcsAndLinksNeverReachAnEnemyTwiceInOneCascade)
{
    struct FCase
    {
        const char* Name;
        EBwTrait Trait;
        int32 Effect;
        // The enemies struck by the Crit trigger, by place in the row.
        TArray<size_t> Struck;
        // The enemies reached, by place, in the order reached.
        TArray<size_t> Reached;
    };
    // Enemies in a row at 500, 540, 600, 700 and 900. Arcs fan out from the struck enemy to its three nearest
    // others; the links of the first three go 500 to 540, 540 back to 500, and 600 past those two to 700.
    const FCase Cases[] = {
        {"arcs", EBwTrait::Chain, BwFusionKind::Chain, {0}, {1, 2, 3}},
        {"links", EBwTrait::Sunder, BwFusionKind::Sunder, {0, 1, 2}, {1, 0, 3}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, Case.Trait});
        Spec.Stats.ChainJumps = 3;
        const double Y = Case.Effect * 5000.0;
        const int32 TowerId = AddTower(Spec, {{BwFusionKind::Crit, Case.Effect}}, FVector(0.0, Y, 0.0));
        TArray<int32> Row;
        for (const double X : {500.0, 540.0, 600.0, 700.0, 900.0})
        {
            Row.push_back(Spawn(X, Y));
        }
        for (const size_t Place : Case.Struck)
        {
            EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Row[Place]);
        }

        RunCascadeStep(Board.State, 0);

        const FBwCascade& Cascade = Board.State.Cascades[0];
        TArray<int32> Expected;
        for (const size_t Place : Case.Reached)
        {
            Expected.push_back(Row[Place]);
        }
        EXPECT_EQ(Case.Trait == EBwTrait::Chain ? Cascade.ArcVisited : Cascade.LinkVisited, Expected);
        RunCascades(Board.State);
    }
}

// Where a link from the enemy at 500 goes: its nearest other living enemy within the tower's range; of two as near
// the later id, unless one is held by a tower, which is offered after the grid's and wins the tie.
TEST_F(BwSimFusionEffectsTest, ALinkGoesToTheNearestOtherLivingEnemyInRangeAndATieAsTheSearchBreaksIt)
{
    constexpr double Beyond = -1.0;
    constexpr int32 None = -1;
    struct FCase
    {
        const char* Name;
        // The others' distances along the row from the linking enemy, spawned in this order; Beyond stands just
        // past the tower's range.
        TArray<double> Offsets;
        int32 DeadPlace;
        int32 HeldPlace;
        // The place of the enemy linked, or None.
        int32 Expected;
    };
    const FCase Cases[] = {
        {"alone, it links to nobody", {}, None, None, None},
        {"the nearest of several", {120.0, 60.0, -200.0}, None, None, 1},
        {"a tie goes to the later id on the left", {60.0, -60.0}, None, None, 1},
        {"a tie goes to the later id on the right", {-60.0, 60.0}, None, None, 1},
        {"a dead nearer one is passed over", {40.0, 80.0}, 0, None, 1},
        {"one past the range is not linked", {Beyond}, None, None, None},
        {"a held one wins a tie whatever its id", {60.0, -60.0}, None, 0, 0},
        {"a nearer one in the grid beats a held one", {-50.0, 60.0}, None, 1, 0},
    };
    int32 Row = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const double Y = 20000.0 * ++Row;
        const int32 TowerId =
            AddTower({EBwTrait::Crit, EBwTrait::Sunder}, {{BwFusionKind::Crit, BwFusionKind::Sunder}}, {0.0, Y, 0.0});
        const double Range = Board.State.GetTowerRange(Tower(TowerId));
        const int32 Linking = Spawn(500.0, Y);
        TArray<int32> Others;
        for (const double Offset : Case.Offsets)
        {
            Others.push_back(Spawn(500.0 + (Offset == Beyond ? Range + 1.0 : Offset), Y));
        }
        if (Case.DeadPlace != None)
        {
            Board.State.ApplyDamage(Others[static_cast<size_t>(Case.DeadPlace)], 1.0e9f, EBwDamageKind::Hit, 0, false);
        }
        if (Case.HeldPlace != None)
        {
            FBwSimEnemy& Held = Board.GetEnemy(Others[static_cast<size_t>(Case.HeldPlace)]);
            Board.State.ReleaseEnemy(Held);
            Held.bHeld = true;
            Held.HolderTowerId = TowerId;
            Board.State.HeldIds.push_back(Held.Id);
        }
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Linking);

        RunCascadeStep(Board.State, 0);

        const TArray<int32> Expected =
            Case.Expected == None ? TArray<int32>{} : TArray<int32>{Others[static_cast<size_t>(Case.Expected)]};
        EXPECT_EQ(Board.State.Cascades[0].LinkVisited, Expected);
        RunCascades(Board.State);
        Board.State.HeldIds.clear();
    }
}

// A marked shot that kills its enemy: one kill and one hit, booked wholly to Crit, whether the tower's hit burns,
// poisons first or does neither; the shot's own Crit trigger and a later one find the enemy marked or dead.
TEST_F(BwSimFusionEffectsTest, AMarkedShotThatKillsItsEnemyKillsOnceAndBooksTheHitToCrit)
{
    struct FCase
    {
        const char* Name;
        std::initializer_list<EBwTrait> Traits;
    };
    const FCase Cases[] = {
        {"no status", {EBwTrait::Crit}},
        {"a burn", {EBwTrait::Crit, EBwTrait::Burn}},
        {"a poison before the damage", {EBwTrait::Crit, EBwTrait::Poison}},
    };
    int32 Row = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const double Y = 20000.0 * ++Row;
        const int32 TowerId = AddTower(Case.Traits, {{BwFusionKind::Crit, BwFusionKind::Crit}}, {0.0, Y, 0.0});
        const int32 Marked = Spawn(500.0, Y, 1.0f);
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Marked);
        RunCascades(Board.State);
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Marked);
        RunCascades(Board.State);

        EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyKilled %d", Marked)), 1);
        const auto Reports = BwDamageReports(Board, Marked);
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_GT(Reports[0].first, 0.0f);
        const TArray<float>& ByKind = Tower(TowerId).DamageByKind;
        for (size_t Kind = 0; Kind < ByKind.size(); ++Kind)
        {
            EXPECT_EQ(ByKind[Kind] > 0.0f, Kind == static_cast<size_t>(EBwTrait::Crit)) << Kind;
        }
    }
}

// A detonation goes first, so it finds no burn to burst from the burn effect of the same trigger: no damage, and the
// burn is not cut short (its goo only lengthens it). The others go in ascending order: the marked shot (0), the
// spirit (7), the cut (12).
TEST_F(BwSimFusionEffectsTest, ATriggersDetonationGoesFirstAndTheOtherEffectsInAscendingOrder)
{
    const std::initializer_list<EBwTrait> Traits = {EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Detonate};
    const int32 Detonator =
        AddTower(Traits, {{BwFusionKind::Crit, BwFusionKind::Burn}, {BwFusionKind::Crit, BwFusionKind::Detonate}});
    const int32 Burner = AddTower(Traits, {{BwFusionKind::Crit, BwFusionKind::Burn}}, FVector(0.0, 10000.0, 0.0));
    const int32 Detonated = Spawn(500.0);
    const int32 Burnt = Spawn(500.0, 10000.0);
    EnqueueCascadeTrigger(Board.State, Detonator, BwFusionKind::Crit, Detonated);
    EnqueueCascadeTrigger(Board.State, Burner, BwFusionKind::Crit, Burnt);
    RunCascades(Board.State);
    EXPECT_EQ(Board.GetEnemy(Detonated).Burn.Stacks, 1);
    EXPECT_GE(Board.GetEnemy(Detonated).Burn.EndTime, Board.GetEnemy(Burnt).Burn.EndTime);
    EXPECT_TRUE(BwDamageReports(Board, Detonated).empty());

    const int32 Striker = AddTower({EBwTrait::Crit, EBwTrait::Summon, EBwTrait::Boomerang},
                                   {{BwFusionKind::Crit, BwFusionKind::Boomerang},
                                    {BwFusionKind::Crit, BwFusionKind::Summon},
                                    {BwFusionKind::Crit, BwFusionKind::Crit}},
                                   FVector(0.0, 5000.0, 0.0));
    const int32 Struck = Spawn(500.0, 5000.0);
    EnqueueCascadeTrigger(Board.State, Striker, BwFusionKind::Crit, Struck);
    RunCascades(Board.State);
    const FBwTowerStats& StrikerStats = Stats(Striker);
    const float Shot = StrikerStats.CritMultiplier * StrikerStats.Damage * Fusions().MarkedShotStrength;
    const float Spirit = StrikerStats.SummonHealth * Fusions().SpiritStrength;
    const float Cut = StrikerStats.Damage * Fusions().CutStrength;
    const auto Reports = BwDamageReports(Board, Struck);
    ASSERT_EQ(Reports.size(), 3u);
    EXPECT_NEAR(Reports[0].first, Shot, 1e-3f);
    EXPECT_NEAR(Reports[1].first, Spirit, 1e-3f);
    EXPECT_EQ(Reports[1].second, 5);
    EXPECT_NEAR(Reports[2].first, Cut, 1e-3f);
}

// One effect by its kind: the marked shot of a Crit effect lands once, and a kind outside the thirteen does nothing
// at all (32 is the one a mask's bit, shifted without a bound, would take for Crit's).
TEST_F(BwSimFusionEffectsTest, OneEffectByItsKindActsAsThatKindAndAKindOutsideDoesNothing)
{
    const int32 Striker = AddTower({EBwTrait::Crit, EBwTrait::Summon}, {{BwFusionKind::Crit, BwFusionKind::Crit}});
    const int32 Struck = Spawn(500.0);
    EnqueueCascadeTrigger(Board.State, Striker, BwFusionKind::Crit, Struck);
    ASSERT_EQ(Board.State.Cascades.size(), 1u);
    for (const int32 Outside : {-1, BwFusionKind::Count, 31, 32})
    {
        ApplyFusionEffect(Board.State, 0, Outside, Struck, BwFusionKind::Crit);
    }
    EXPECT_TRUE(BwDamageReports(Board, Struck).empty());

    ApplyFusionEffect(Board.State, 0, BwFusionKind::Crit, Struck, BwFusionKind::Crit);
    ApplyFusionEffect(Board.State, 0, BwFusionKind::Crit, Struck, BwFusionKind::Crit);
    const FBwTowerStats& StrikerStats = Stats(Striker);
    const auto Reports = BwDamageReports(Board, Struck);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NEAR(Reports[0].first, StrikerStats.CritMultiplier * StrikerStats.Damage * Fusions().MarkedShotStrength,
                1e-3f);
}

namespace
{
// Levels the tower on the first damage dealt after it is set, as a kill's mastery may inside a cascade.
class FLevelsOnFirstDamage : public FBwRecordingSimEvents
{
public:
    FBwSimTower* Tower = nullptr;

    void OnEnemyDamaged(const FBwSimEnemy& Enemy, const int32 TowerId, const float Amount,
                        const uint8 DamageKind) override
    {
        FBwRecordingSimEvents::OnEnemyDamaged(Enemy, TowerId, Amount, DamageKind);
        if (Tower)
        {
            ++Tower->Tier;
            Tower = nullptr;
        }
    }
};

// Queues a trigger of the kind on each enemy, with the tower levelled on the cascade's first damage, and runs the
// cascades: the damage each enemy took.
TMap<int32, float> RunLevellingOnFirstDamage(FBwSimTestBoard& Board, FBwSimTower& Tower, const int32 Kind,
                                             const std::span<const int32> Enemies)
{
    FLevelsOnFirstDamage Levels;
    Levels.Tower = &Tower;
    Board.State.Events = &Levels;
    for (const int32 EnemyId : Enemies)
    {
        EnqueueCascadeTrigger(Board.State, Tower.Id, Kind, EnemyId);
    }
    RunCascades(Board.State);
    Board.State.Events = &Board.Events;
    return Levels.DamageByEnemy;
}
} // namespace

// The cascade's context is made once for its drain, the tower's stats asked for each effect: a tower levelled by
// one effect deals its later effects with the stats of its new level.
TEST_F(BwSimFusionEffectsTest, AnEffectAfterTheTowerIsLevelledInsideTheCascadeUsesItsNewStats)
{
    const int32 TowerId = AddTower({EBwTrait::Splash, EBwTrait::Crit}, {{BwFusionKind::Splash, BwFusionKind::Crit}});
    const int32 Enemies[] = {Spawn(500.0), Spawn(600.0), Spawn(700.0)};
    const auto ShotOf = [this](const FBwTowerStats& TowerStats)
    { return TowerStats.CritMultiplier * TowerStats.Damage * Fusions().MarkedShotStrength; };
    const float Before = ShotOf(Stats(TowerId));

    TMap<int32, float> DamageByEnemy = RunLevellingOnFirstDamage(Board, Tower(TowerId), BwFusionKind::Splash, Enemies);

    ASSERT_EQ(Tower(TowerId).Tier, 2);
    const float After = ShotOf(Stats(TowerId));
    ASSERT_GT(std::abs(After - Before), 1.0f) << "the level must change the shot";
    const float Expected[] = {Before, After, After};
    for (size_t Index = 0; Index < std::size(Enemies); ++Index)
    {
        EXPECT_NEAR(DamageByEnemy[Enemies[Index]], Expected[Index], 1e-3f) << Index;
    }
}

// A shell's hit is made with the stats asked for its effect: once a shell's damage has levelled the tower, the
// later shells of the cascade strike at the new level (the strengths the shell multiplies in are the same for each).
TEST_F(BwSimFusionEffectsTest, AShellAfterTheTowerIsLevelledInsideTheCascadeStrikesAtItsNewLevel)
{
    const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Splash}, {{BwFusionKind::Crit, BwFusionKind::Splash}});
    const double Apart = 3.0 * Stats(TowerId).SplashRadius;
    ASSERT_GT(Apart, 0.0);
    const int32 Enemies[] = {Spawn(500.0), Spawn(500.0 + Apart), Spawn(500.0 + 2.0 * Apart)};
    const float DamageBefore = Stats(TowerId).Damage;

    TMap<int32, float> DamageByEnemy = RunLevellingOnFirstDamage(Board, Tower(TowerId), BwFusionKind::Crit, Enemies);

    ASSERT_EQ(Tower(TowerId).Tier, 2);
    const float Rise = Stats(TowerId).Damage / DamageBefore;
    ASSERT_GT(std::abs(Rise - 1.0f), 0.01f) << "the level must change the damage";
    const float First = DamageByEnemy[Enemies[0]];
    ASSERT_GT(First, 0.0f);
    EXPECT_NEAR(DamageByEnemy[Enemies[1]], First * Rise, 1e-3f * First);
    EXPECT_NEAR(DamageByEnemy[Enemies[2]], First * Rise, 1e-3f * First);
}

// A lance's first hit takes the stats asked for the effect; a kill that levels the tower inside the cascade leaves
// the next victim to be hit, burn and all, with the stats of its new level.
TEST_F(BwSimFusionEffectsTest, ALanceThatKillsAndLevelsItsTowerHitsTheNextWithItsNewStats)
{
    FBwTowerSpec Spec =
        BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Pierce, EBwTrait::Burn});
    Spec.Stats.Damage = 1000.0f;
    const int32 TowerId = AddTower(Spec, {{BwFusionKind::Crit, BwFusionKind::Pierce}}, FVector::ZeroVector);
    const int32 Struck = Spawn(500.0);
    const int32 First = Spawn(600.0, 0.0, 1.0f);
    const int32 Second = Spawn(700.0);
    const float BurnBefore = Stats(TowerId).BurnDamagePerSecond;
    const float Budget = Stats(TowerId).Damage * Fusions().LanceStrength;
    FLevelsOnFirstDamage Levels;
    Levels.Tower = &Tower(TowerId);
    Board.State.Events = &Levels;

    EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, Struck);
    RunCascadeStep(Board.State, 0);
    Board.State.Events = &Board.Events;

    ASSERT_EQ(Tower(TowerId).Tier, 2);
    const float BurnAfter = Stats(TowerId).BurnDamagePerSecond;
    ASSERT_GT(std::abs(BurnAfter - BurnBefore), 1.0f) << "the level must change the burn";
    const FBwSimEnemy* const Killed = Board.State.FindEnemy(First);
    ASSERT_TRUE(Killed && !Killed->IsAlive());
    const FBwSimEnemy& Next = *Board.State.FindEnemy(Second);
    EXPECT_EQ(Next.Burn.Stacks, 1);
    EXPECT_FLOAT_EQ(Next.Burn.DamagePerSecond, BurnAfter);
    // The budget is the effect's, asked before the level: what the kill left of it.
    EXPECT_NEAR(Levels.DamageByEnemy[Second], Budget - 1.0f, 1e-2f);
    EXPECT_EQ(Levels.Count(FString::Printf("OnEnemyKilled %d", First)), 1);
    // Both hits are booked to Pierce alone.
    const TArray<float>& ByKind = Tower(TowerId).DamageByKind;
    for (size_t Kind = 0; Kind < ByKind.size(); ++Kind)
    {
        EXPECT_EQ(ByKind[Kind] > 0.0f, Kind == static_cast<size_t>(EBwTrait::Pierce)) << Kind;
    }
    RunCascades(Board.State);
}

// The burn effect doses the trigger's enemy as a burning hit does: a fresh burn raises the tower's Burn trigger
// (here the leech that follows it), a dose into a running burn only stacks, and a full burn combusts and raises it
// too. A dead enemy and one held in a tower's mouth take no dose.
TEST_F(BwSimFusionEffectsTest, TheBurnEffectStacksRaisesBurnOnAFreshBurnAndCombustsAFullOne)
{
    Board.Rules->bBurnPoisonCombust = true;
    enum class EPlace
    {
        InPlay,
        Dead,
        Held,
    };
    struct FCase
    {
        const char* Name;
        // A full burn stands at the cap, whatever StacksBefore says.
        bool bFull;
        int32 StacksBefore;
        EPlace Place;
        int32 StacksAfter;
        bool bRaised;
        bool bBurst;
    };
    FBwTowerSpec Spec =
        BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Income});
    Spec.Stats.IncomeLeech = 0.5f;
    const std::initializer_list<FLink> Links = {{BwFusionKind::Crit, BwFusionKind::Burn},
                                                {BwFusionKind::Burn, BwFusionKind::Income}};
    const int32 MaxStacks = Stats(AddTower(Spec, Links, {0.0, -50000.0, 0.0})).BurnMaxStacks;
    ASSERT_GT(MaxStacks, 1) << "a running burn must lie below the cap";
    const FCase Cases[] = {
        {"fresh", false, 0, EPlace::InPlay, 1, true, false},
        {"running", false, 1, EPlace::InPlay, 2, false, false},
        {"full", true, 0, EPlace::InPlay, MaxStacks, true, true},
        {"dead", false, 0, EPlace::Dead, 0, false, false},
        {"held in a mouth", false, 0, EPlace::Held, 0, false, false},
    };
    int32 Row = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const double Y = 20000.0 * ++Row;
        const int32 TowerId = AddTower(Spec, Links, {0.0, Y, 0.0});
        const int32 EnemyId = Spawn(500.0, Y);
        FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        const int32 StacksBefore = Case.bFull ? MaxStacks : Case.StacksBefore;
        if (StacksBefore > 0)
        {
            Enemy.Burn.AddDose(Stats(TowerId).BurnDamagePerSecond, 0.0f, StacksBefore, MaxStacks, TowerId,
                               Board.State.SimTime + 10.0);
            Enemy.NoteStatuses();
        }
        if (Case.Place == EPlace::Dead)
        {
            Board.State.ApplyDamage(EnemyId, 1.0e9f, EBwDamageKind::Hit, 0, false);
        }
        else if (Case.Place == EPlace::Held)
        {
            Board.State.ReleaseEnemy(Enemy);
            Enemy.bHeld = true;
            Enemy.HolderTowerId = TowerId;
            Board.State.HeldIds.push_back(EnemyId);
        }
        Board.Events.Clear();

        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, EnemyId);
        RunCascades(Board.State);

        EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, Case.StacksAfter);
        EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyExtraBounty %d %d", TowerId, EnemyId)),
                  Case.bRaised ? 1 : 0);
        const auto Reports = BwDamageReports(Board, EnemyId);
        ASSERT_EQ(Reports.size(), Case.bBurst ? 1u : 0u);
        if (Case.bBurst)
        {
            EXPECT_EQ(Reports[0].second, static_cast<uint8>(EBwDamageReport::Burn));
            EXPECT_GT(Reports[0].first, 0.0f);
        }
        Board.State.HeldIds.clear();
    }
}

// The burn effect's dose is a burning hit's on every enemy, the plain ones and those whose dose asks the rules on the
// way: a gooed enemy's seal, a poisoned enemy's amplifier, a tamed cap below the burn's.
TEST_F(BwSimFusionEffectsTest, TheBurnEffectDosesAsABurningHitDoesWhateverTheDoseAsksOnTheWay)
{
    struct FCase
    {
        const char* Name;
        bool bGooed;
        float PoisonAmpPerStack;
        int32 TamedCap;
    };
    const FCase Cases[] = {
        {"a plain enemy", false, 0.0f, 0},
        {"a gooed enemy", true, 0.0f, 0},
        {"a poisoned enemy", false, 1.0f, 0},
        {"a tamed cap below the burn's", false, 0.0f, 1},
    };
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Burn});
    const std::initializer_list<FLink> Links = {{BwFusionKind::Crit, BwFusionKind::Burn}};
    int32 Row = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Board.Rules->Tamed.bOn = Case.TamedCap > 0;
        Board.Rules->Tamed.StatusStackCap = Case.TamedCap;
        const double Y = 20000.0 * ++Row;
        const int32 TowerId = AddTower(Spec, Links, {0.0, Y, 0.0});
        ASSERT_GT(Stats(TowerId).BurnMaxStacks, 1) << "the tamed cap must lie below the burn's";
        const int32 ByEffect = Spawn(500.0, Y);
        const int32 ByHit = Spawn(500.0, Y + 5000.0);
        for (const int32 EnemyId : {ByEffect, ByHit})
        {
            FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
            Enemy.bGooed = Case.bGooed;
            if (Case.PoisonAmpPerStack > 0.0f)
            {
                Enemy.Poison.AddDose(4.0f, Case.PoisonAmpPerStack, 3, 10, TowerId, Board.State.SimTime + 10.0);
            }
            Enemy.NoteStatuses();
        }

        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, ByEffect);
        RunCascades(Board.State);
        const FBwTowerStats& TowerStats = Stats(TowerId);
        Board.State.ApplyBurn(ByHit, TowerStats.BurnDamagePerSecond, TowerStats.BurnDuration, TowerStats.BurnMaxStacks,
                              TowerStats.BurnDamageAmpPerStack, TowerId, 1, true, false);

        const FBwSimEnemy& Dosed = Board.GetEnemy(ByEffect);
        const FBwSimEnemy& Hit = Board.GetEnemy(ByHit);
        ASSERT_EQ(Dosed.Burn.Stacks, 1);
        EXPECT_EQ(Dosed.Burn.Stacks, Hit.Burn.Stacks);
        EXPECT_EQ(Dosed.Burn.DamagePerSecond, Hit.Burn.DamagePerSecond);
        EXPECT_EQ(Dosed.Burn.AmpPerStack, Hit.Burn.AmpPerStack);
        EXPECT_EQ(Dosed.Burn.EndTime, Hit.Burn.EndTime);
        EXPECT_EQ(Dosed.Burn.TowerId, TowerId);
    }
}

// A marked shot on an enemy that an earlier trigger's effect of the same cascade has killed: no shot, no second
// kill and the enemy left unmarked; on a living enemy the same triggers land the cut and then the shot.
TEST_F(BwSimFusionEffectsTest, AMarkedShotWhoseEnemyDiedEarlierInTheCascadeIsNotFired)
{
    struct FCase
    {
        const char* Name;
        float Health;
        bool bShot;
    };
    const FCase Cases[] = {
        {"alive", 1.0e6f, true},
        {"killed by the cut before", 1.0f, false},
    };
    int32 Row = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const double Y = 20000.0 * ++Row;
        const int32 TowerId = AddTower(
            {EBwTrait::Splash, EBwTrait::Crit, EBwTrait::Boomerang},
            {{BwFusionKind::Splash, BwFusionKind::Boomerang}, {BwFusionKind::Crit, BwFusionKind::Crit}}, {0.0, Y, 0.0});
        const int32 EnemyId = Spawn(500.0, Y, Case.Health);
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Splash, EnemyId);
        EnqueueCascadeTrigger(Board.State, TowerId, BwFusionKind::Crit, EnemyId);

        RunCascadeStep(Board.State, 0);

        const FBwCascadeEnemy* const Record = Board.State.Cascades[0].Enemies.Find(EnemyId);
        ASSERT_NE(Record, nullptr);
        EXPECT_TRUE(Record->bCut);
        EXPECT_EQ(Record->bMarked, Case.bShot);
        RunCascades(Board.State);
        const auto Reports = BwDamageReports(Board, EnemyId);
        ASSERT_EQ(Reports.size(), Case.bShot ? 2u : 1u);
        EXPECT_EQ(Reports[0].second, static_cast<uint8>(EBwDamageReport::Plain));
        if (Case.bShot)
        {
            EXPECT_EQ(Reports[1].second, static_cast<uint8>(EBwDamageReport::Crit));
        }
        EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyKilled %d", EnemyId)), Case.bShot ? 0 : 1);
        const TArray<float>& ByKind = Tower(TowerId).DamageByKind;
        const size_t CritIndex = static_cast<size_t>(EBwTrait::Crit);
        EXPECT_EQ(CritIndex < ByKind.size() && ByKind[CritIndex] > 0.0f, Case.bShot);
    }
}
