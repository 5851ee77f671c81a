#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Enemies/BwSimEnemies.h"
#include "Sim/Movement/BwSimWalking.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include "BwSimDamageFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace BwSimDamageFixturePrivate;
using BwSimEnemyStepTest = BwSimDamageFixture;

TEST_F(BwSimEnemyStepTest, ContagionSpreadsTheSeededNumberOfStacksOnceASecond)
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
    const auto StacksGiven = [&]()
    {
        int32 Total = 0;
        for (const int32 Id : Neighbours)
        {
            Total += Board.GetEnemy(Id).Poison.Stacks;
        }
        return Total;
    };

    // The first look only sets the clock a second ahead.
    State.SimTime = 0.5;
    SpreadContagion(State, Board.GetEnemy(CarrierId), 0.5);
    EXPECT_EQ(Board.GetEnemy(CarrierId).NextContagionTime, 1.5);
    SpreadContagion(State, Board.GetEnemy(CarrierId), 1.0);
    EXPECT_EQ(StacksGiven(), 0);

    int32 Expected = 0;
    int32 Thirds = 0;
    for (int32 Second = 0; Second < 40; ++Second)
    {
        const double Now = 1.5 + Second;
        State.SimTime = Now;
        SpreadContagion(State, Board.GetEnemy(CarrierId), Now);
        const uint32 Seed =
            HashCombine(static_cast<uint32>(CarrierId), static_cast<uint32>(static_cast<int64>(Now * 100.0)));
        const bool bThird = 0.3f > FRandomStream(static_cast<int32>(Seed)).GetFraction();
        Expected += bThird ? 3 : 2;
        Thirds += bThird ? 1 : 0;
        ASSERT_EQ(StacksGiven(), Expected) << Second;
    }
    EXPECT_GT(Thirds, 0);
    EXPECT_LT(Thirds, 40);
    // The least poisoned neighbour goes first, so the stacks spread evenly.
    for (const int32 Id : Neighbours)
    {
        EXPECT_NEAR(Board.GetEnemy(Id).Poison.Stacks, Expected / 4.0, 1.0);
    }
}

TEST_F(BwSimEnemyStepTest, ContagionNeverJumpsMoreThan64TimesOrPastTheTowersStacks)
{
    const int32 TowerId = AddContagionTower(500.0f);
    const int32 CarrierId = Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f));
    const int32 NeighbourId = Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f), FVector(1100.0, 0.0, 0.0));
    Board.State.ApplyPoison(CarrierId, 1.0f, 100.0f, 1000, 0.0f, TowerId, 1);
    Board.GetEnemy(CarrierId).NextContagionTime = 1.0;

    Board.State.SimTime = 1.0;
    SpreadContagion(Board.State, Board.GetEnemy(CarrierId), 1.0);
    EXPECT_EQ(Board.GetEnemy(NeighbourId).Poison.Stacks, 64);
}

// The tick hands over the tower it found for the poison; a poison that changed hands since spreads by its own.
TEST_F(BwSimEnemyStepTest, ContagionGoesByThePoisonsTowerWhateverTowerItIsHanded)
{
    const int32 SpreaderId = AddContagionTower(500.0f);
    const int32 StillId = AddContagionTower(0.0f);
    struct FCase
    {
        const char* Name;
        int32 PoisonTowerId;
        int32 HandedTowerId;
        int32 Expected;
    };
    const FCase Cases[] = {
        {"handed its own spreading tower", SpreaderId, SpreaderId, 64},
        {"handed a tower that spreads nothing", SpreaderId, StillId, 64},
        {"handed no tower", SpreaderId, 0, 64},
        {"poison of a tower that spreads nothing, handed a spreading one", StillId, SpreaderId, 0},
    };
    double Now = 1.0;
    for (const FCase& Case : Cases)
    {
        const int32 CarrierId = Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f), FVector(Now * 10000.0, 0.0, 0.0));
        const int32 NeighbourId = Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f), FVector(Now * 10000.0 + 100.0, 0.0, 0.0));
        Board.State.ApplyPoison(CarrierId, 1.0f, 100.0f, 1000, 0.0f, Case.PoisonTowerId, 1);
        Board.GetEnemy(CarrierId).NextContagionTime = Now;
        Board.State.SimTime = Now;
        const FBwSimTower* const Handed = Board.State.FindTower(Case.HandedTowerId);
        SpreadContagion(Board.State, Board.GetEnemy(CarrierId), Handed, Now);
        EXPECT_EQ(Board.GetEnemy(NeighbourId).Poison.Stacks, Case.Expected) << Case.Name;
        Now += 1.0;
    }
}

TEST_F(BwSimEnemyStepTest, TheEnemyStepTicksBurnAndPoisonAndEndsStatusesOnTime)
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

    Board.Step(1);
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_NEAR(Enemy.Health, 1000.0f - (2.0f * 6.0f + 3.0f) * Step, 1e-3f);

    Board.Step(64);
    EXPECT_FALSE(Enemy.bSlowed);
    EXPECT_FALSE(Enemy.bGooed);
    EXPECT_TRUE(Enemy.TimedSlows.empty());
    EXPECT_EQ(Enemy.Poison.Stacks, 0);
    EXPECT_EQ(Enemy.Burn.Stacks, 0);
    // The rate stays until the next burn.
    EXPECT_FLOAT_EQ(Enemy.Burn.DamagePerSecond, 6.0f);
}

// Burn and poison count their critical ticks each by its own rhythm of the rules (every third without one), and
// only for a tower that can crit.
TEST_F(BwSimEnemyStepTest, BurnAndPoisonCritOnTheirOwnRhythmOnlyForACritTower)
{
    struct FCase
    {
        const char* Name;
        bool bPoison;
        bool bCritTower;
        bool bRhythmsSet;
        int32 Every;
    };
    const FCase Cases[] = {
        {"burn, every third by default", false, true, false, 3},
        {"poison, every third by default", true, true, false, 3},
        {"burn", false, true, true, 2},
        {"poison", true, true, true, 5},
        {"burn without crit", false, false, true, 0},
        {"poison without crit", true, false, true, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Local;
        Local.Rules->Tamed.bOn = false;
        if (Case.bRhythmsSet)
        {
            Local.Rules->CritVariants.BurnTickEvery = 2;
            Local.Rules->CritVariants.PoisonTickEvery = 5;
        }
        const int32 EnemyId = BwSpawnTestEnemyAt(Local, FVector(1000.0, 0.0, 0.0), Stats(1.0e6f));
        const EBwTrait Kind = Case.bPoison ? EBwTrait::Poison : EBwTrait::Burn;
        const FBwTowerSpec Spec = Case.bCritTower ? BwMakeTestTowerSpec(EBwDelivery::Projectile, {Kind, EBwTrait::Crit})
                                                  : BwMakeTestTowerSpec(EBwDelivery::Projectile, {Kind});
        const int32 TowerId = Local.AddTower(Spec, FVector(0.0, 5000.0, 0.0));
        const float Multiplier = BwGetTestTower(Local, TowerId).GetStats(Local.Rules.Get()).CritMultiplier;
        ASSERT_GT(Multiplier, 1.0f);
        if (Case.bPoison)
        {
            Local.State.ApplyPoison(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1);
        }
        else
        {
            Local.State.ApplyBurn(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1, false, true);
        }
        Local.Events.Clear();

        Local.Step(10);

        const auto Reports = BwDamageReports(Local, EnemyId);
        ASSERT_EQ(Reports.size(), 10u);
        const float Tick = 6.0f * FBwSimTestBoard::StepSeconds;
        for (size_t Index = 0; Index < Reports.size(); ++Index)
        {
            const bool bCrit = Case.Every > 0 && (Index + 1) % static_cast<size_t>(Case.Every) == 0;
            EXPECT_NEAR(Reports[Index].first, bCrit ? Tick * Multiplier : Tick, 1e-4f) << Index;
            EXPECT_EQ(Reports[Index].second, Case.bPoison ? 4 : 3) << Index;
        }
        EXPECT_EQ(Local.GetEnemy(EnemyId).StatusFlags, Case.bPoison ? BwStatusBit::Poison : BwStatusBit::Burn);
    }
}

// On an immortal board a burn's and a poison's ticks deal nothing, yet each is a damage call that counts, timed or
// not, and a tick of the tower's crit rhythm; the enemy stays in play and walks on. Once enemies can die the ticks
// land on the rhythm they kept.
TEST_F(BwSimEnemyStepTest, RefusedTicksCountTheirCallsAndCritRhythmAndTheEnemyWalksOn)
{
    constexpr size_t Calls = static_cast<size_t>(EBwFrameCounter::DamageCalls);
    constexpr size_t Phase = static_cast<size_t>(EBwFramePhase::DeepDamage);
    const bool bWasDeep = BwFrameProfile::IsOn();
    for (const bool bDeep : {false, true})
    {
        SCOPED_TRACE(bDeep ? "deep profile on" : "deep profile off");
        FBwSimTestBoard Local;
        Local.Rules->Tamed.bOn = false;
        Local.Rules->CritVariants.BurnTickEvery = 2;
        Local.Rules->CritVariants.PoisonTickEvery = 3;
        const FBwEnemyStats Walker = BwMakeTestEnemyStats(1.0e6f, 300.0f);
        const int32 EnemyId = BwSpawnTestEnemyAt(Local, FVector(1000.0, 0.0, 0.0), Walker);
        const int32 PlainId = BwSpawnTestEnemyAt(Local, FVector(3000.0, 0.0, 0.0), Walker);
        const int32 BurnTowerId = Local.AddTower(
            BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Crit}), FVector(0.0, 5000.0, 0.0));
        const int32 PoisonTowerId =
            Local.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison, EBwTrait::Crit}),
                           FVector(0.0, -5000.0, 0.0));
        const float BurnMultiplier = BwGetTestTower(Local, BurnTowerId).GetStats(Local.Rules.Get()).CritMultiplier;
        const float PoisonMultiplier = BwGetTestTower(Local, PoisonTowerId).GetStats(Local.Rules.Get()).CritMultiplier;
        ASSERT_GT(BurnMultiplier, 1.0f);
        ASSERT_GT(PoisonMultiplier, 1.0f);
        Local.State.ApplyBurn(EnemyId, 6.0f, 100.0f, 3, 0.0f, BurnTowerId, 1, false, true);
        Local.State.ApplyPoison(EnemyId, 3.0f, 100.0f, 3, 0.0f, PoisonTowerId, 1);
        const float WalkedBefore = Local.GetEnemy(EnemyId).Distance;
        const float PlainWalkedBefore = Local.GetEnemy(PlainId).Distance;
        Local.State.bImmortalEnemies = true;
        Local.Events.Clear();
        BwFrameProfile::SetOn(bDeep);
        const FBwLagLedger Before = BwGetLagLedger();
        Local.Step(5);
        const FBwLagLedger After = BwGetLagLedger();
        BwFrameProfile::SetOn(bWasDeep);

        const FBwSimEnemy& Enemy = Local.GetEnemy(EnemyId);
        EXPECT_TRUE(BwDamageReports(Local, EnemyId).empty());
        EXPECT_FLOAT_EQ(Enemy.Health, 1.0e6f);
        EXPECT_EQ(After.Counters[Calls] - Before.Counters[Calls], 10);
        EXPECT_EQ(After.PhaseSamples[Phase] - Before.PhaseSamples[Phase], bDeep ? 10 : 0);
        EXPECT_EQ(Enemy.Burn.Ticks, 5);
        EXPECT_EQ(Enemy.Poison.Ticks, 5);
        EXPECT_GT(Enemy.Distance, WalkedBefore);
        EXPECT_FLOAT_EQ(Enemy.Distance - WalkedBefore, Local.GetEnemy(PlainId).Distance - PlainWalkedBefore);

        // Burn ticks 6 and 7 (the 6th crits), poison ticks 6 and 7 (the 6th crits).
        Local.State.bImmortalEnemies = false;
        Local.Step(2);
        const auto Reports = BwDamageReports(Local, EnemyId);
        ASSERT_EQ(Reports.size(), 4u);
        const float Burn = 6.0f * FBwSimTestBoard::StepSeconds;
        const float Poison = 3.0f * FBwSimTestBoard::StepSeconds;
        EXPECT_NEAR(Reports[0].first, Burn * BurnMultiplier, 1e-4f);
        EXPECT_NEAR(Reports[1].first, Poison * PoisonMultiplier, 1e-4f);
        EXPECT_NEAR(Reports[2].first, Burn, 1e-4f);
        EXPECT_NEAR(Reports[3].first, Poison, 1e-4f);
    }
}

// The phase keeps the tower the last burn and the last poison ticked for: each enemy's tick still goes by its own
// tower, whichever the enemy walked before it ticked for, one that crits (every tick, here), one that does not, or
// one that is gone.
TEST_F(BwSimEnemyStepTest, EachTickGoesByItsOwnTowerWhateverTheTickBeforeItWentBy)
{
    enum class ESource
    {
        Critting,
        Plain,
        Gone
    };
    const ESource Order[] = {ESource::Critting, ESource::Critting, ESource::Plain, ESource::Gone,
                             ESource::Critting, ESource::Gone,     ESource::Plain};
    for (const bool bPoison : {false, true})
    {
        SCOPED_TRACE(bPoison ? "poison" : "burn");
        FBwSimTestBoard Local;
        Local.Rules->Tamed.bOn = false;
        Local.Rules->CritVariants.BurnTickEvery = 1;
        Local.Rules->CritVariants.PoisonTickEvery = 1;
        const EBwTrait Kind = bPoison ? EBwTrait::Poison : EBwTrait::Burn;
        const int32 CrittingId = Local.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Kind, EBwTrait::Crit}),
                                                FVector(0.0, 5000.0, 0.0));
        const int32 PlainId =
            Local.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Kind}), FVector(0.0, -5000.0, 0.0));
        const int32 GoneId = Local.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Kind, EBwTrait::Crit}),
                                            FVector(5000.0, 5000.0, 0.0));
        const float Multiplier = BwGetTestTower(Local, CrittingId).GetStats(Local.Rules.Get()).CritMultiplier;
        ASSERT_GT(Multiplier, 1.0f);
        std::vector<int32> EnemyIds;
        for (const ESource Source : Order)
        {
            const int32 EnemyId =
                BwSpawnTestEnemyAt(Local, FVector(1000.0 + 100.0 * EnemyIds.size(), 0.0, 0.0), Stats(1.0e6f));
            const int32 TowerId = Source == ESource::Critting ? CrittingId
                                  : Source == ESource::Plain  ? PlainId
                                                              : GoneId;
            if (bPoison)
            {
                Local.State.ApplyPoison(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1);
            }
            else
            {
                Local.State.ApplyBurn(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1, false, true);
            }
            EnemyIds.push_back(EnemyId);
        }
        Local.State.RemoveTower(GoneId);
        Local.Events.Clear();

        Local.Step(2);

        const float Tick = 6.0f * FBwSimTestBoard::StepSeconds;
        for (size_t Index = 0; Index < EnemyIds.size(); ++Index)
        {
            SCOPED_TRACE(testing::Message() << "enemy " << Index);
            const ESource Source = Order[Index];
            const auto Reports = BwDamageReports(Local, EnemyIds[Index]);
            ASSERT_EQ(Reports.size(), 2u);
            for (const auto& Report : Reports)
            {
                EXPECT_NEAR(Report.first, Source == ESource::Critting ? Tick * Multiplier : Tick, 1e-4f);
            }
            const int32 Reported = Source == ESource::Critting ? CrittingId : Source == ESource::Plain ? PlainId : 0;
            EXPECT_EQ(Local.Events.Count(FString::Printf("OnEnemyDamaged %d tower %d ", EnemyIds[Index], Reported)), 2);
        }
    }
}

// A tower taken away inside the phase, here by the handler of its first tick's damage, is gone for the ticks after
// it at once: the phase's kept tower is found again, so the next enemy's burn ticks for no tower, as a tick whose
// tower was gone before the phase does.
TEST_F(BwSimEnemyStepTest, ATowerRemovedInsideThePhaseIsGoneForTheNextTick)
{
    struct FRemovingEvents : FBwRecordingSimEvents
    {
        FBwSimState* State = nullptr;
        int32 TowerId = 0;
        void OnEnemyDamaged(const FBwSimEnemy& Enemy, const int32 FromTowerId, const float Amount,
                            const uint8 DamageKind) override
        {
            FBwRecordingSimEvents::OnEnemyDamaged(Enemy, FromTowerId, Amount, DamageKind);
            if (FromTowerId == TowerId && State->FindTower(TowerId))
            {
                State->RemoveTower(TowerId);
            }
        }
    };
    FBwSimTestBoard Local;
    Local.Rules->Tamed.bOn = false;
    const int32 TowerId =
        Local.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn}), FVector(0.0, 5000.0, 0.0));
    const int32 FirstId = BwSpawnTestEnemyAt(Local, FVector(1000.0, 0.0, 0.0), Stats(1.0e6f));
    const int32 SecondId = BwSpawnTestEnemyAt(Local, FVector(1100.0, 0.0, 0.0), Stats(1.0e6f));
    for (const int32 EnemyId : {FirstId, SecondId})
    {
        Local.State.ApplyBurn(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1, false, true);
    }
    FRemovingEvents Events;
    Events.State = &Local.State;
    Events.TowerId = TowerId;
    Local.State.Events = &Events;

    Local.Step(1);
    Local.State.Events = &Local.Events;

    EXPECT_EQ(Local.State.FindTower(TowerId), nullptr);
    EXPECT_EQ(Events.Count(FString::Printf("OnEnemyDamaged %d tower %d ", FirstId, TowerId)), 1);
    EXPECT_EQ(Events.Count(FString::Printf("OnEnemyDamaged %d tower 0 ", SecondId)), 1);
    EXPECT_EQ(Events.Count(FString::Printf("OnEnemyDamaged %d tower %d ", SecondId, TowerId)), 0);
}

namespace
{
// A burn or a poison of the tower on the enemy, as the walk's ticks read it.
void DoseForTicks(FBwSimState& State, const bool bPoison, const int32 EnemyId, const int32 TowerId)
{
    if (bPoison)
    {
        State.ApplyPoison(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1);
    }
    else
    {
        State.ApplyBurn(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1, false, true);
    }
}
} // namespace

// Two towers set up inside the phase, by the handler of the first enemy's tick, have ids no tower had as the
// phase began; the enemies after it, dosed then by the two in turn, each tick in that same phase by their own
// tower: the critting one's ticks crit, the plain one's do not.
TEST_F(BwSimEnemyStepTest, TicksOfTwoTowersSetUpInsideThePhaseTakeTurnsEachByItsOwnTower)
{
    struct FSettingUpEvents : FBwRecordingSimEvents
    {
        FBwSimTestBoard* Board = nullptr;
        bool bPoison = false;
        std::vector<int32> ToDose;
        int32 CrittingId = 0;
        int32 PlainId = 0;
        void OnEnemyDamaged(const FBwSimEnemy& Enemy, const int32 FromTowerId, const float Amount,
                            const uint8 DamageKind) override
        {
            Board->Events.OnEnemyDamaged(Enemy, FromTowerId, Amount, DamageKind);
            if (CrittingId != 0)
            {
                return;
            }
            const EBwTrait Kind = bPoison ? EBwTrait::Poison : EBwTrait::Burn;
            CrittingId = Board->AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Kind, EBwTrait::Crit}),
                                         FVector(0.0, -5000.0, 0.0));
            PlainId = Board->AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Kind}), FVector(5000.0, 0.0, 0.0));
            for (size_t Index = 0; Index < ToDose.size(); ++Index)
            {
                DoseForTicks(Board->State, bPoison, ToDose[Index], Index % 2 == 0 ? CrittingId : PlainId);
            }
        }
    };
    for (const bool bPoison : {false, true})
    {
        SCOPED_TRACE(bPoison ? "poison" : "burn");
        FBwSimTestBoard Local;
        FSettingUpEvents Events;
        Events.Board = &Local;
        Events.bPoison = bPoison;
        Local.Rules->Tamed.bOn = false;
        Local.Rules->CritVariants.BurnTickEvery = 1;
        Local.Rules->CritVariants.PoisonTickEvery = 1;
        const int32 FirstTowerId =
            Local.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {bPoison ? EBwTrait::Poison : EBwTrait::Burn}),
                           FVector(0.0, 5000.0, 0.0));
        DoseForTicks(Local.State, bPoison, BwSpawnTestEnemyAt(Local, FVector(1000.0, 0.0, 0.0), Stats(1.0e6f)),
                     FirstTowerId);
        for (int32 Index = 0; Index < 4; ++Index)
        {
            Events.ToDose.push_back(
                BwSpawnTestEnemyAt(Local, FVector(1100.0 + 100.0 * Index, 0.0, 0.0), Stats(1.0e6f)));
        }
        Local.Events.Clear();
        Local.State.Events = &Events;

        Local.Step(1);
        Local.State.Events = &Local.Events;

        ASSERT_NE(Events.CrittingId, 0);
        const float Multiplier = BwGetTestTower(Local, Events.CrittingId).GetStats(Local.Rules.Get()).CritMultiplier;
        ASSERT_GT(Multiplier, 1.0f);
        const float Tick = 6.0f * FBwSimTestBoard::StepSeconds;
        for (size_t Index = 0; Index < Events.ToDose.size(); ++Index)
        {
            SCOPED_TRACE(testing::Message() << "enemy " << Index);
            const bool bCritting = Index % 2 == 0;
            const int32 TowerId = bCritting ? Events.CrittingId : Events.PlainId;
            const auto Reports = BwDamageReports(Local, Events.ToDose[Index]);
            ASSERT_EQ(Reports.size(), 1u);
            EXPECT_NEAR(Reports[0].first, bCritting ? Tick * Multiplier : Tick, 1e-4f);
            EXPECT_EQ(Local.Events.Count(FString::Printf("OnEnemyDamaged %d tower %d ", Events.ToDose[Index], TowerId)),
                      1);
        }
    }
}

// A tower set up again with or without Crit ticks the burn it put on by its new traits from the next step: the
// ticks read the traits from the tower's stats, which the new spec must not leave as they were.
TEST_F(BwSimEnemyStepTest, ABurnCritsByItsTowersTraitsAfterTheTowerIsSetUpAgain)
{
    struct FCase
    {
        const char* Name;
        bool bCritBefore;
        // The steps before the change whose ticks crit, then those after it (every second tick of the rules).
        std::vector<bool> CritTicks;
    };
    const FCase Cases[] = {
        {"Crit taken on", false, {false, false, false, false, false, true, false, true}},
        {"Crit given up", true, {false, true, false, true, false, false, false, false}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Local;
        Local.Rules->Tamed.bOn = false;
        Local.Rules->CritVariants.BurnTickEvery = 2;
        const int32 EnemyId = BwSpawnTestEnemyAt(Local, FVector(1000.0, 0.0, 0.0), Stats(1.0e6f));
        const FBwTowerSpec Plain = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn});
        const FBwTowerSpec Critting = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Crit});
        const int32 TowerId = Local.AddTower(Case.bCritBefore ? Critting : Plain, FVector(0.0, 5000.0, 0.0));
        const float Multiplier = BwGetTestTower(Local, TowerId).GetStats(Local.Rules.Get()).CritMultiplier;
        ASSERT_GT(Multiplier, 1.0f);
        Local.State.ApplyBurn(EnemyId, 6.0f, 100.0f, 3, 0.0f, TowerId, 1, false, true);
        Local.Events.Clear();

        Local.Step(4);
        ASSERT_TRUE(Local.State.UpdateTower(TowerId, Case.bCritBefore ? Plain : Critting, 1, FBwTraining(), 0));
        Local.Step(4);

        const auto Reports = BwDamageReports(Local, EnemyId);
        ASSERT_EQ(Reports.size(), Case.CritTicks.size());
        const float Tick = 6.0f * FBwSimTestBoard::StepSeconds;
        for (size_t Index = 0; Index < Reports.size(); ++Index)
        {
            EXPECT_NEAR(Reports[Index].first, Case.CritTicks[Index] ? Tick * Multiplier : Tick, 1e-4f) << Index;
        }
    }
}

// A poison's tick grows by its tower's festering (full once the poison is old enough); a tower without the
// modifier's poison does not fester.
TEST_F(BwSimEnemyStepTest, APoisonTickFestersByItsTowersModifier)
{
    // A tower that crits takes its festering and its crit in one tick, and only it counts the tick.
    struct FCase
    {
        const char* Name;
        bool bFestering;
        bool bCritTower;
    };
    const FCase Cases[] = {
        {"festering", true, false},
        {"plain", false, false},
        {"festering, critical", true, true},
        {"plain, critical", false, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Local;
        Local.Rules->Tamed.bOn = false;
        // Every tick of a tower that crits is critical.
        Local.Rules->CritVariants.PoisonTickEvery = 1;
        FBwTraining Training;
        if (Case.bFestering)
        {
            Training.AttackModifiers = {EBwAttackModifier::Festering};
        }
        const FBwTowerSpec Spec = Case.bCritTower
                                      ? BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison, EBwTrait::Crit})
                                      : BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
        const int32 TowerId = Local.State.AddTower(Spec, FVector(0.0, 5000.0, 0.0), 1, Training, 0);
        const float Multiplier = BwGetTestTower(Local, TowerId).GetStats(Local.Rules.Get()).CritMultiplier;
        ASSERT_GT(Multiplier, 1.0f);
        const int32 EnemyId = BwSpawnTestEnemyAt(Local, FVector(1000.0, 0.0, 0.0), Stats(1.0e6f));
        Local.State.ApplyPoison(EnemyId, 5.0f, 1000.0f, 3, 0.0f, TowerId, 1);
        Local.State.SimTime = Local.Rules->Modifiers.FesterSeconds * 3.0;
        const float Factor = GetFesterMultiplier(Local.State, Local.GetEnemy(EnemyId));
        if (Case.bFestering)
        {
            EXPECT_GT(Factor, 1.0f);
        }
        else
        {
            EXPECT_EQ(Factor, 1.0f);
        }
        Local.Events.Clear();

        const float Step = FBwSimTestBoard::StepSeconds;
        StepEnemy(Local.State, Local.GetEnemy(EnemyId), Step, Local.State.SimTime);

        const auto Reports = BwDamageReports(Local, EnemyId);
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_NEAR(Reports[0].first, 5.0f * Step * Factor * (Case.bCritTower ? Multiplier : 1.0f), 1e-6f);
        EXPECT_EQ(Local.GetEnemy(EnemyId).Poison.Ticks, Case.bCritTower ? 1 : 0);
    }
}

// Each status a tower puts on marks its bit, so the step that skips unmarked enemies still runs it, and ends it
// on time; once every status is gone the enemy's word is 0 again.
TEST_F(BwSimEnemyStepTest, EveryStatusPutOnIsSteppedAndEndsWithItsFlag)
{
    struct FCase
    {
        const char* Name;
        uint16 Bit;
        void (*Apply)(FBwSimState&, int32);
        bool (*IsOn)(const FBwSimEnemy&);
    };
    const FCase Cases[] = {
        {"burn", BwStatusBit::Burn,
         [](FBwSimState& S, const int32 Id) { S.ApplyBurn(Id, 6.0f, 0.25f, 3, 0.0f, 0, 1, false, true); },
         [](const FBwSimEnemy& E) { return E.Burn.Stacks > 0; }},
        {"poison", BwStatusBit::Poison,
         [](FBwSimState& S, const int32 Id) { S.ApplyPoison(Id, 3.0f, 0.25f, 3, 0.0f, 0, 1); },
         [](const FBwSimEnemy& E) { return E.Poison.Stacks > 0; }},
        {"slow", BwStatusBit::Slow, [](FBwSimState& S, const int32 Id) { S.ApplySlow(Id, 0.5f, 0.25f, true); },
         [](const FBwSimEnemy& E) { return E.bSlowed; }},
        {"timed slow", BwStatusBit::TimedSlow,
         [](FBwSimState& S, const int32 Id) { S.AddTimedSlow(Id, 0.3f, 0.25f, true); },
         [](const FBwSimEnemy& E) { return !E.TimedSlows.empty(); }},
        {"chill", BwStatusBit::Chill, [](FBwSimState& S, const int32 Id) { S.ApplyNovaChill(Id, 0.25f); },
         [](const FBwSimEnemy& E) { return E.bChilled; }},
        {"goo", BwStatusBit::Goo, [](FBwSimState& S, const int32 Id) { S.ApplyGoo(Id, 0.25f); },
         [](const FBwSimEnemy& E) { return E.bGooed; }},
        {"bleed", BwStatusBit::Bleed, [](FBwSimState& S, const int32 Id) { S.ApplyBleed(Id, 0.01f, 0.25f, 0); },
         [](const FBwSimEnemy& E) { return E.BleedPerMetre > 0.0f; }},
        {"tower sunder", BwStatusBit::TowerSunder,
         [](FBwSimState& S, const int32 Id) { S.ApplyTowerSunder(Id, 0, 0, 5.0f, S.SimTime + 0.25, true); },
         [](const FBwSimEnemy& E) { return !E.TowerSunders.empty() || E.TowerSunder != 0.0f; }},
        {"strain", BwStatusBit::Strain, [](FBwSimState& S, const int32 Id) { AddStrain(S, Id, 2.0f, 0); },
         [](const FBwSimEnemy& E) { return !E.Strains.empty(); }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Fresh;
        const int32 EnemyId = BwSpawnTestEnemyAt(Fresh, FVector(1000.0, 0.0, 0.0), Stats(1000.0f));
        const FBwSimEnemy& Enemy = Fresh.GetEnemy(EnemyId);
        ASSERT_EQ(Enemy.StatusFlags, 0);
        Case.Apply(Fresh.State, EnemyId);
        EXPECT_EQ(Enemy.StatusFlags, Case.Bit);
        ASSERT_TRUE(Case.IsOn(Enemy));

        Fresh.Step(1);
        EXPECT_TRUE(Case.IsOn(Enemy));
        EXPECT_EQ(Enemy.StatusFlags, Case.Bit);
        // A strain drains in one second, the rest end after a quarter.
        Fresh.Step(90);
        EXPECT_FALSE(Case.IsOn(Enemy));
        EXPECT_EQ(Enemy.StatusFlags, 0);
        // The enemy stands still, so only the damage over time hurts it.
        EXPECT_EQ(Enemy.Health < 1000.0f,
                  Case.Bit == BwStatusBit::Burn || Case.Bit == BwStatusBit::Poison || Case.Bit == BwStatusBit::Strain);
    }
}

// Each sunder ends at its own time, wherever it stands in the list, whether the enemy carries it alone or with
// another status that ends: the rest stack on, and the flag goes with the last one.
TEST_F(BwSimEnemyStepTest, EachTowerSunderEndsOnItsOwnTimeAloneOrBesideAnotherEndingStatus)
{
    struct FCase
    {
        const char* Name;
        bool bGooed;
    };
    const FCase Cases[] = {{"alone", false}, {"beside goo", true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Fresh;
        const int32 EnemyId = BwSpawnTestEnemyAt(Fresh, FVector(1000.0, 0.0, 0.0), Stats(1000.0f));
        const FBwSimEnemy& Enemy = Fresh.GetEnemy(EnemyId);
        // The later end stands first, so the earlier one is found past it.
        Fresh.State.ApplyTowerSunder(EnemyId, 3, 4, 3.0f, Fresh.State.SimTime + 1.0, true);
        Fresh.State.ApplyTowerSunder(EnemyId, 1, 2, 5.0f, Fresh.State.SimTime + 0.25, true);
        if (Case.bGooed)
        {
            Fresh.State.ApplyGoo(EnemyId, 2.0f);
        }
        ASSERT_EQ(Enemy.TowerSunders.size(), 2u);
        EXPECT_GT(Enemy.TowerSunder, 5.0f);

        // Half a second: the first to end is gone, the other alone remains, at its own amount.
        Fresh.Step(30);
        ASSERT_EQ(Enemy.TowerSunders.size(), 1u);
        EXPECT_EQ(Enemy.TowerSunders[0].TowerA, 3);
        EXPECT_FLOAT_EQ(Enemy.TowerSunder, 3.0f);
        EXPECT_NE(Enemy.StatusFlags & BwStatusBit::TowerSunder, 0);

        // A second more: both are gone and so is the flag.
        Fresh.Step(60);
        EXPECT_TRUE(Enemy.TowerSunders.empty());
        EXPECT_EQ(Enemy.TowerSunder, 0.0f);
        EXPECT_EQ(Enemy.StatusFlags & BwStatusBit::TowerSunder, 0);
        EXPECT_EQ((Enemy.StatusFlags & BwStatusBit::Goo) != 0, Case.bGooed);
    }
}

TEST_F(BwSimEnemyStepTest, StrainsDrainAtTheirRateAndVanishWhenEmpty)
{
    const int32 EnemyId = Spawn(Stats(1000.0f));
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    Enemy.Strains.push_back({1.0f, 30.0f, 0});
    Enemy.Strains.push_back({10.0f, 6.0f, 0});
    Enemy.NoteStatuses();

    Board.Step(1);
    ASSERT_EQ(Enemy.Strains.size(), 2u);
    EXPECT_NEAR(Enemy.Strains[0].Remaining, 0.5f, 1e-5f);
    EXPECT_NEAR(Enemy.Strains[1].Remaining, 9.9f, 1e-5f);
    Board.Step(1);
    ASSERT_EQ(Enemy.Strains.size(), 1u);
    EXPECT_NEAR(Enemy.Health, 1000.0f - 1.0f - 0.2f, 1e-3f);
}

TEST_F(BwSimEnemyStepTest, ShieldsRefillWholeAndRegenerationWaitsForBurnAndPoisonToEnd)
{
    FBwEnemyStats EnemyStats = Stats(100.0f);
    EnemyStats.ShieldMax = 30.0f;
    EnemyStats.ShieldRefillSeconds = 0.5f;
    EnemyStats.RegenPerSecond = 0.6f;
    const int32 EnemyId = Spawn(EnemyStats);
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    Board.State.ApplyDamage(EnemyId, 50.0f, EBwDamageKind::Hit, 0, false);
    ASSERT_FLOAT_EQ(Enemy.Health, 80.0f);
    Enemy.Poison.Stacks = 1;
    Enemy.Poison.EndTime = 100.0;
    Enemy.NoteStatuses();

    Board.Step(31);
    EXPECT_FLOAT_EQ(Enemy.Shield, 30.0f);
    EXPECT_FLOAT_EQ(Enemy.Health, 80.0f);

    Enemy.Poison.Stacks = 0;
    Board.Step(1);
    EXPECT_NEAR(Enemy.Health, 80.0f + 0.6f * 100.0f * FBwSimTestBoard::StepSeconds, 1e-3f);
}

TEST_F(BwSimEnemyStepTest, AnEnemyWithoutAbilitiesStillDigestsWhatItHolds)
{
    const int32 Holder = Board.SpawnEnemy(500.0f);
    const int32 Victim = Board.SpawnEnemy(600.0f);
    ASSERT_FALSE(Board.GetEnemy(Holder).HasTrait(BwEnemyTrait::Abilities));
    Board.GetEnemy(Victim).bHeld = true;
    Board.GetEnemy(Holder).SwallowedId = Victim;
    Board.GetEnemy(Holder).DigestEndTime = Board.State.SimTime;
    Board.Step();
    EXPECT_EQ(Board.GetEnemy(Holder).SwallowedId, 0);
    EXPECT_TRUE(Board.GetEnemy(Victim).bDead);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyDigested %d %d", Holder, Victim)), 1);
}

namespace BwSimEnemyStepTestPrivate
{
constexpr float WalkSpeed = 300.0f;
constexpr float StartDistance = 100.0f;
constexpr float StartHealth = 50.0f;

// One turn of the enemy phase over the listed enemies, at the board's time, as the step runs it.
void StepListed(FBwSimTestBoard& Board, const TArray<int32>& EnemyIds)
{
    FBwCostSample Sample(nullptr, 0, false);
    StepEnemies(Board.State, EnemyIds, Sample, false, FBwSimTestBoard::StepSeconds, Board.State.SimTime);
}

int32 SpawnWalker(FBwSimTestBoard& Board, const FBwEnemyStats& Stats)
{
    const int32 EnemyId = Board.SpawnEnemy(Stats, StartDistance);
    Board.GetEnemy(EnemyId).Health = StartHealth;
    return EnemyId;
}

float OneWalk()
{
    return StartDistance + WalkSpeed * FBwSimTestBoard::StepSeconds;
}

} // namespace BwSimEnemyStepTestPrivate

// Most walkers of a step walk plainly, past the tests of everything else an enemy or the board may have: each
// reason to leave that walk still takes its part, and the plain walker listed after the enemy with it walks as ever.
TEST_F(BwSimEnemyStepTest, EachReasonToLeaveThePlainWalkTakesItsPartInTheListedWalk)
{
    using namespace BwSimEnemyStepTestPrivate;
    struct FCase
    {
        const char* Name;
        // Puts the reason on the enemy (or the board) before the turn.
        void (*Give)(FBwSimTestBoard& Board, FBwSimEnemy& Enemy);
        float Distance;
        // NaN where only a loss of health is asked.
        float Health;
        // Whether the plain walker heals too: the reason is the board's.
        bool bBoardWide;
        // The enemy's stats' regeneration, which it spawns with.
        float RegenPerSecond = 0.0f;
    };
    constexpr float Lost = std::numeric_limits<float>::quiet_NaN();
    const float Healed = StartHealth + 60.0f * FBwSimTestBoard::StepSeconds;
    const FCase Cases[] = {
        {"nothing", [](FBwSimTestBoard&, FBwSimEnemy&) {}, OneWalk(), StartHealth, false},
        {"the medics heal", [](FBwSimTestBoard& Board, FBwSimEnemy&) { Board.State.MedicsHealPerSecond = 60.0f; },
         OneWalk(), Healed, true},
        {"regenerates", [](FBwSimTestBoard&, FBwSimEnemy&) {}, OneWalk(),
         StartHealth + 0.6f * 100.0f * FBwSimTestBoard::StepSeconds, false, 0.6f},
        {"confetti", [](FBwSimTestBoard&, FBwSimEnemy& Enemy) { Enemy.ConfettiEndTime = 10.0; }, OneWalk(), Lost,
         false},
        {"stunned", [](FBwSimTestBoard&, FBwSimEnemy& Enemy) { Enemy.StunEndTime = 10.0; }, StartDistance, StartHealth,
         false},
        {"bleeding",
         [](FBwSimTestBoard&, FBwSimEnemy& Enemy)
         {
             Enemy.BleedPerMetre = 0.5f;
             Enemy.BleedEndTime = 10.0;
             Enemy.NoteStatuses();
         },
         OneWalk(), Lost, false},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        Board.State.SimTime = 1.0;
        const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
        FBwEnemyStats GivenStats = Stats;
        GivenStats.RegenPerSecond = Case.RegenPerSecond;
        const int32 Given = SpawnWalker(Board, GivenStats);
        const int32 Plain = SpawnWalker(Board, Stats);
        // Confetti takes a share of the speed the enemy walked at.
        Board.GetEnemy(Given).Speed = WalkSpeed;
        Case.Give(Board, Board.GetEnemy(Given));

        StepListed(Board, {Given, Plain});
        const FBwSimEnemy& Enemy = Board.GetEnemy(Given);
        EXPECT_FLOAT_EQ(Enemy.Distance, Case.Distance) << Case.Name;
        if (std::isnan(Case.Health))
        {
            EXPECT_LT(Enemy.Health, StartHealth) << Case.Name;
        }
        else
        {
            EXPECT_FLOAT_EQ(Enemy.Health, Case.Health) << Case.Name;
        }
        EXPECT_FLOAT_EQ(Board.GetEnemy(Plain).Distance, OneWalk()) << Case.Name;
        EXPECT_FLOAT_EQ(Board.GetEnemy(Plain).Health, Case.bBoardWide ? Healed : StartHealth) << Case.Name;
    }
}

// A walker found to walk plainly is not asked again: each writer of what that answer reads must have its walk ask
// again, or the next step walks it plainly past its stun, flight, bleed, pack, confetti, head or segments.
TEST_F(BwSimEnemyStepTest, EachWriterOfWhatThePlainWalkAsksHasTheNextStepAskAgain)
{
    using namespace BwSimEnemyStepTestPrivate;
    struct FCase
    {
        const char* Name;
        // The other enemy's stats: a thrower, a leader, a head or a segment, standing ahead of the walker.
        FBwEnemyStats (*OtherStats)();
        // Puts the reason on the walker through the game's own writer.
        void (*Give)(FBwSimTestBoard& Board, int32 Walker, int32 Other);
    };
    const auto Standing = [] { return BwMakeTestEnemyStats(100.0f, 0.0f); };
    const FCase Cases[] = {
        {"stunned by a throw without flight",
         [] { return BwMakeTestThrowerStats(900.0f, 0.0f, 1, FBwThrow().Cooldown); },
         [](FBwSimTestBoard& Board, int32, const int32 Other)
         { ThrowAllies(Board.State, Board.GetEnemy(Other), Board.State.SimTime); }},
        {"thrown", [] { return BwMakeTestThrowerStats(900.0f, 0.5f, 1, FBwThrow().Cooldown); },
         [](FBwSimTestBoard& Board, int32, const int32 Other)
         { ThrowAllies(Board.State, Board.GetEnemy(Other), Board.State.SimTime); }},
        {"bleeding", Standing,
         [](FBwSimTestBoard& Board, const int32 Walker, int32) { Board.State.ApplyBleed(Walker, 0.5f, 10.0f, 0); }},
        {"in a pack", Standing,
         [](FBwSimTestBoard& Board, const int32 Walker, const int32 Other)
         {
             Board.State.PackLeaderId = Other;
             Board.State.PackSpeed = 100.0f;
             Board.State.SetEnemyPackFlag(Walker);
         }},
        {"in confetti", Standing,
         [](FBwSimTestBoard& Board, const int32 Walker, int32)
         {
             AddConfettiPatch(Board.State, Board.GetEnemy(Walker).Location);
             StepConfetti(Board.State, FBwSimTestBoard::StepSeconds);
         }},
        {"a head of segments", Standing,
         [](FBwSimTestBoard& Board, const int32 Walker, const int32 Other)
         { Board.State.SetEnemySegments(Walker, {Other}, 50.0f, 0.0f); }},
        {"a body segment", Standing,
         [](FBwSimTestBoard& Board, const int32 Walker, const int32 Other)
         { Board.State.SetEnemySegments(Other, {Walker}, 50.0f, 0.0f); }},
    };
    // What the walker's next step leaves: its distance and health, and the other's distance (a head places its
    // segments).
    struct FOutcome
    {
        float Distance;
        float Health;
        float OtherDistance;
        bool operator==(const FOutcome&) const = default;
    };
    enum class EGiven
    {
        None,
        ByItsWriter,
        ThenForgotten
    };
    for (const FCase& Case : Cases)
    {
        const auto Run = [&Case](const EGiven Given)
        {
            FBwSimTestBoard Board;
            Board.State.SimTime = 1.0;
            const int32 Walker = SpawnWalker(Board, BwMakeTestEnemyStats(100.0f, WalkSpeed));
            const int32 Other = Board.SpawnEnemy(Case.OtherStats(), StartDistance + 100.0f);
            StepListed(Board, {Walker});
            EXPECT_EQ(Board.GetEnemy(Walker).PlainWalk, EBwPlainWalk::KeptSpeed) << Case.Name;
            if (Given != EGiven::None)
            {
                Case.Give(Board, Walker, Other);
                EXPECT_EQ(Board.GetEnemy(Walker).PlainWalk, EBwPlainWalk::Unknown) << Case.Name;
            }
            if (Given == EGiven::ThenForgotten)
            {
                Board.GetEnemy(Walker).ForgetWalksPlainly();
            }
            Board.State.SimTime += FBwSimTestBoard::StepSeconds;
            StepListed(Board, {Walker});
            const FBwSimEnemy& Walked = Board.GetEnemy(Walker);
            return FOutcome{Walked.Distance, Walked.Health, Board.GetEnemy(Other).Distance};
        };
        const FOutcome Plain = Run(EGiven::None);
        const FOutcome Given = Run(EGiven::ByItsWriter);
        // The case shows in one step, and its writer's walk is the walk of one never found plain.
        EXPECT_NE(Given, Plain) << Case.Name;
        EXPECT_EQ(Given, Run(EGiven::ThenForgotten)) << Case.Name;
    }
}

// End times are asked until they are past: a stunned walker is found plain only once its stun is over.
TEST_F(BwSimEnemyStepTest, AStunnedWalkerIsFoundPlainOnlyOnceItsStunIsOver)
{
    using namespace BwSimEnemyStepTestPrivate;
    Board.State.SimTime = 1.0;
    const int32 Walker = SpawnWalker(Board, BwMakeTestEnemyStats(100.0f, WalkSpeed));
    Board.GetEnemy(Walker).StunEndTime = 1.0 + 1.5 * FBwSimTestBoard::StepSeconds;
    const struct
    {
        float Distance;
        bool bFoundPlain;
    } Steps[] = {
        {StartDistance, false}, {StartDistance, false}, {OneWalk(), true}, {2 * OneWalk() - StartDistance, true}};
    for (const auto& Step : Steps)
    {
        StepListed(Board, {Walker});
        EXPECT_FLOAT_EQ(Board.GetEnemy(Walker).Distance, Step.Distance);
        EXPECT_EQ(Board.GetEnemy(Walker).PlainWalk, Step.bFoundPlain ? EBwPlainWalk::KeptSpeed : EBwPlainWalk::Unknown);
        Board.State.SimTime += FBwSimTestBoard::StepSeconds;
    }
}

// Walkers of two lanes and one of its own route, mixed in the list: each walks and ends on its own way, the short
// lane's at that lane's end.
TEST_F(BwSimEnemyStepTest, TheListedWalkKeepsEachEnemyOnItsOwnLaneOrRoute)
{
    using namespace BwSimEnemyStepTestPrivate;
    constexpr float ShortLane = 500.0f;
    Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(ShortLane, FVector(0.0, 1000.0, 0.0)));
    const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
    const auto SpawnOnLane = [&](const int32 Lane, const float Distance)
    { return Board.State.SpawnEnemy(Board.Definition.Get(), Stats, Distance, Board.State.NextEnemyId, nullptr, Lane); };
    const int32 First = SpawnOnLane(0, StartDistance);
    const int32 OnShort = SpawnOnLane(1, StartDistance);
    const int32 OwnWay =
        Board.SpawnEnemy(Stats, StartDistance, MakeShared<FBwStraightTestRoute>(600.0f, FVector(0, 0, 50)));
    const int32 ShortEnd = SpawnOnLane(1, ShortLane - 1.0f);
    const int32 Last = SpawnOnLane(0, StartDistance);

    StepListed(Board, {First, OnShort, OwnWay, ShortEnd, Last});
    const FVector Walked(OneWalk(), 0.0, 0.0);
    EXPECT_EQ(Board.GetEnemy(First).Location, Walked);
    EXPECT_EQ(Board.GetEnemy(OnShort).Location, Walked + FVector(0.0, 1000.0, 0.0));
    EXPECT_EQ(Board.GetEnemy(OwnWay).Location, Walked + FVector(0.0, 0.0, 50.0));
    EXPECT_EQ(Board.GetEnemy(Last).Location, Walked);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyReachedEnd %d", ShortEnd)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyReachedEnd %d", Last)), 0);
}

// A walker that steps over a cell's edge is filed under its new cell, where the grid's queries find it; one that
// stays is found where it was.
TEST_F(BwSimEnemyStepTest, AListedWalkerIsFiledUnderTheCellItWalksInto)
{
    using namespace BwSimEnemyStepTestPrivate;
    const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
    const float Edge = static_cast<float>(BwEnemyGridCellSize);
    const int32 Crossing = Board.SpawnEnemy(Stats, Edge - 1.0f);
    const int32 Staying = Board.SpawnEnemy(Stats, Edge + 100.0f);

    StepListed(Board, {Crossing, Staying});
    for (const int32 EnemyId : {Crossing, Staying})
    {
        const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        ASSERT_GT(Enemy.Location.X, Edge);
        TArray<int32> Found;
        Board.State.FindEnemiesInRadius(Enemy.Location, 1.0f, Found);
        EXPECT_EQ(Found, TArray<int32>{EnemyId}) << EnemyId;
    }
}

// The listed walk finds each listed enemy's record once, ahead of walking it: in a list far longer than the walk's
// look-ahead, with ids that find no record (purged, never used) among them, each enemy found walks once, an enemy
// out of play stays where it was, and the walk counts every record it found. So too with a record off the id
// table (a resume point's far id), which only the state's own search finds, and on a sampled step.
TEST_F(BwSimEnemyStepTest, ALongListedWalkStepsEachFoundEnemyOnceAndCountsTheRecordsFound)
{
    using namespace BwSimEnemyStepTestPrivate;
    struct FCase
    {
        const char* Name;
        // Whether one more walker spawns under an id far past the table's.
        bool bOffTheTable;
        bool bSampled;
    };
    const FCase Cases[] = {
        {"every record in the table", false, false},
        {"a record off the table", true, false},
        {"a sampled step", false, true},
        {"a sampled step with a record off the table", true, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
        const int32 Purged = SpawnWalker(Board, Stats);
        Board.State.KillEnemy(Board.GetEnemy(Purged));
        Board.State.PurgeRemovedEnemies();
        TArray<int32> Walkers;
        for (int32 Index = 0; Index < 40; ++Index)
        {
            Walkers.push_back(SpawnWalker(Board, Stats));
        }
        const int32 Dead = Walkers[17];
        const int32 Held = Walkers.back();
        // A record without a definition is out of play as a dead one is.
        const int32 Undefined = Walkers[23];
        Board.GetEnemy(Dead).bDead = true;
        Board.GetEnemy(Held).bHeld = true;
        Board.GetEnemy(Undefined).Definition = nullptr;
        // The ids that find no record stand first, among the walkers and last, where the look-ahead runs off the
        // list.
        TArray<int32> Listed = {Purged, -5};
        for (size_t Index = 0; Index < Walkers.size(); ++Index)
        {
            Listed.push_back(Walkers[Index]);
            if (Index % 7 == 3)
            {
                Listed.push_back(Board.State.NextEnemyId + static_cast<int32>(Index));
            }
        }
        if (Case.bOffTheTable)
        {
            Board.State.NextEnemyId = 1500000000;
            const int32 Far = SpawnWalker(Board, Stats);
            ASSERT_GT(Board.State.UnindexedEnemies, 0);
            Walkers.push_back(Far);
            Listed.push_back(Far);
        }
        Listed.push_back(Purged);

        FBwCostSample Sample(nullptr, 0, Case.bSampled);
        const int64 Stepped =
            StepEnemies(Board.State, Listed, Sample, Case.bSampled, FBwSimTestBoard::StepSeconds, Board.State.SimTime);
        EXPECT_EQ(Stepped, static_cast<int64>(Walkers.size()));
        for (const int32 EnemyId : Walkers)
        {
            const bool bInPlay = EnemyId != Dead && EnemyId != Held && EnemyId != Undefined;
            EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Distance, bInPlay ? OneWalk() : StartDistance) << EnemyId;
        }
    }
}

namespace BwSimEnemyStepTestPrivate
{
// A straight route along +X whose answers have minus noughts across it: a spline's sums can give them.
class FMinusNoughtRoute : public IBwSimRoute
{
public:
    float GetLength() const override { return 10000.0f; }
    FVector GetLocationAtDistance(const float Distance) const override { return FVector(Distance, -0.0, -0.0); }
    FRotator GetRotationAtDistance(float /*Distance*/) const override { return FRotator::ZeroRotator; }
};
} // namespace BwSimEnemyStepTestPrivate

// The walk places an enemy at its route's answer plus no offset, which turns a minus nought into a nought: a plain
// walker's place keeps doing so, and the walker is filed where it stands.
TEST_F(BwSimEnemyStepTest, APlainWalkersPlaceAddsNoughtToTheRoutesMinusNoughts)
{
    using namespace BwSimEnemyStepTestPrivate;
    const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
    const int32 Walker = Board.SpawnEnemy(Stats, StartDistance, MakeShared<FMinusNoughtRoute>());

    StepListed(Board, {Walker});
    const FBwSimEnemy& Enemy = Board.GetEnemy(Walker);
    EXPECT_EQ(Enemy.Location.X, static_cast<double>(OneWalk()));
    EXPECT_FALSE(std::signbit(Enemy.Location.Y));
    EXPECT_FALSE(std::signbit(Enemy.Location.Z));
    TArray<int32> Found;
    Board.State.FindEnemiesInRadius(Enemy.Location, 1.0f, Found);
    EXPECT_EQ(Found, TArray<int32>{Walker});
}

// Lists whose ends lie as far apart as a run of ids one by one, walked as the step walks its list: each id walks
// its record as often as it is listed, and the walk counts the ids that found one. A true run (its ids all in the
// table, or partly past its end or before its start, or with a purged id inside it) and lists that only look like
// one from their ends (an id repeated in place of one left out, among the first four or among the last, a pair
// swapped) walk alike.
TEST_F(BwSimEnemyStepTest, AListWhoseIdsRunOnOneByOneWalksEachListedIdAsOftenAsListed)
{
    using namespace BwSimEnemyStepTestPrivate;
    constexpr int32 Walkers = 9;
    struct FCase
    {
        const char* Name;
        // The listed ids, as offsets from the first walker's id.
        std::vector<int32> Offsets;
        // The id (as an offset) purged before the walk, or Walkers for none.
        int32 Purged;
    };
    const FCase Cases[] = {
        {"one walker", {4}, Walkers},
        {"four", {0, 1, 2, 3}, Walkers},
        {"all nine", {0, 1, 2, 3, 4, 5, 6, 7, 8}, Walkers},
        {"past the table's end", {6, 7, 8, 9, 10, 11}, Walkers},
        {"before the table's start", {-3, -2, -1, 0, 1}, Walkers},
        {"with a purged id inside", {1, 2, 3, 4, 5}, 3},
        {"a repeat among the first four", {0, 1, 1, 3}, Walkers},
        {"a repeat among the last", {0, 1, 2, 3, 3, 5}, Walkers},
        {"a pair swapped", {2, 4, 3, 5}, Walkers},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
        const int32 FirstId = SpawnWalker(Board, Stats);
        for (int32 Index = 1; Index < Walkers; ++Index)
        {
            ASSERT_EQ(SpawnWalker(Board, Stats), FirstId + Index);
        }
        if (Case.Purged < Walkers)
        {
            Board.State.KillEnemy(Board.GetEnemy(FirstId + Case.Purged));
            Board.State.PurgeRemovedEnemies();
        }
        TArray<int32> Listed;
        int32 WalksOf[Walkers] = {};
        int64 Found = 0;
        for (const int32 Offset : Case.Offsets)
        {
            Listed.push_back(FirstId + Offset);
            if (Offset >= 0 && Offset < Walkers && Offset != Case.Purged)
            {
                ++WalksOf[Offset];
                ++Found;
            }
        }

        FBwCostSample Sample(nullptr, 0, false);
        EXPECT_EQ(StepEnemies(Board.State, Listed, Sample, false, FBwSimTestBoard::StepSeconds, Board.State.SimTime),
                  Found);
        for (int32 Offset = 0; Offset < Walkers; ++Offset)
        {
            if (Offset == Case.Purged)
            {
                continue;
            }
            const float Walked = WalkSpeed * FBwSimTestBoard::StepSeconds * static_cast<float>(WalksOf[Offset]);
            EXPECT_FLOAT_EQ(Board.GetEnemy(FirstId + Offset).Distance, StartDistance + Walked) << Offset;
        }
    }
}

// A lane whose route is gone (null) walks none of its walkers, each time one is met, and the walkers of a lane
// listed after one of them walk their own lane; a number past the lanes walks lane 0.
TEST_F(BwSimEnemyStepTest, AWalkerOfALaneWithoutARouteStaysAndTheWalkersAfterItWalkTheirOwnLane)
{
    using namespace BwSimEnemyStepTestPrivate;
    constexpr int32 RoutelessLane = 1;
    constexpr int32 SideLane = 2;
    const FVector SideOffset(0.0, 1000.0, 0.0);
    Board.State.Lanes.push_back(nullptr);
    Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(5000.0f, SideOffset));
    const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
    const auto SpawnOnLane = [&](const int32 Lane)
    {
        return Board.State.SpawnEnemy(Board.Definition.Get(), Stats, StartDistance, Board.State.NextEnemyId, nullptr,
                                      Lane);
    };
    const int32 OnMain = SpawnOnLane(0);
    const int32 FirstRouteless = SpawnOnLane(RoutelessLane);
    const int32 OnMainAfter = SpawnOnLane(0);
    const int32 SecondRouteless = SpawnOnLane(RoutelessLane);
    const int32 ThirdRouteless = SpawnOnLane(RoutelessLane);
    const int32 OnSide = SpawnOnLane(SideLane);
    const int32 PastTheLanes = SpawnOnLane(7);

    const int32 Routeless[] = {FirstRouteless, SecondRouteless, ThirdRouteless};
    std::vector<float> SpawnedAt;
    for (const int32 EnemyId : Routeless)
    {
        SpawnedAt.push_back(Board.GetEnemy(EnemyId).Distance);
    }

    StepListed(Board, {OnMain, FirstRouteless, OnMainAfter, SecondRouteless, ThirdRouteless, OnSide, PastTheLanes});
    const FVector Walked(OneWalk(), 0.0, 0.0);
    for (size_t Index = 0; Index < SpawnedAt.size(); ++Index)
    {
        EXPECT_EQ(Board.GetEnemy(Routeless[Index]).Distance, SpawnedAt[Index]) << Routeless[Index];
    }
    EXPECT_EQ(Board.GetEnemy(OnMain).Location, Walked);
    EXPECT_EQ(Board.GetEnemy(OnMainAfter).Location, Walked);
    EXPECT_EQ(Board.GetEnemy(OnSide).Location, Walked + SideOffset);
    EXPECT_EQ(Board.GetEnemy(PastTheLanes).Location, Walked);
}

// Each tick of the listed walk is one damage call in the frame profile's count, timed or not, whether it kills the
// enemy or leaves it in play, and none while the profile is paused. An enemy its tick kills walks no further and
// ticks nothing after; one a poison leaves in play walks on (its tower spreads nothing, so nothing runs after the
// tick), and so does the walker listed after either.
TEST_F(BwSimEnemyStepTest, EachTickInTheWalkIsOneCountedCallAndAKillingTickEndsTheTurn)
{
    using namespace BwSimEnemyStepTestPrivate;
    struct FCase
    {
        const char* Name;
        bool bBurn;
        bool bPoison;
        float Health;
        bool bPaused;
        int64 Calls;
        bool bKilled;
        bool bPoisonTicks;
    };
    constexpr float InPlay = 1.0e6f;
    constexpr float Frail = 0.01f;
    const FCase Cases[] = {
        {"a burn that leaves it in play", true, false, InPlay, false, 1, false, false},
        {"a burn that kills", true, false, Frail, false, 1, true, false},
        {"a poison that leaves it in play", false, true, InPlay, false, 1, false, true},
        {"a poison that kills", false, true, Frail, false, 1, true, true},
        {"a burn and a poison", true, true, InPlay, false, 2, false, true},
        {"a burn that kills before the poison ticks", true, true, Frail, false, 1, true, false},
        {"a burn and a poison while the profile is paused", true, true, InPlay, true, 0, false, true},
    };
    constexpr size_t Calls = static_cast<size_t>(EBwFrameCounter::DamageCalls);
    const bool bWasDeep = BwFrameProfile::IsOn();
    for (const bool bDeep : {false, true})
    {
        for (const FCase& Case : Cases)
        {
            SCOPED_TRACE(testing::Message() << Case.Name << (bDeep ? ", deep profile on" : ", deep profile off"));
            FBwSimTestBoard Local;
            Local.Rules->Tamed.bOn = false;
            const int32 BurnTowerId = Local.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn}),
                                                     FVector(0.0, 5000.0, 0.0));
            const int32 PoisonTowerId = Local.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison}),
                                                       FVector(0.0, -5000.0, 0.0));
            const FBwEnemyStats Walker = BwMakeTestEnemyStats(InPlay, WalkSpeed);
            const int32 TickedId = SpawnWalker(Local, Walker);
            const int32 AfterId = SpawnWalker(Local, Walker);
            Local.GetEnemy(TickedId).Health = Case.Health;
            if (Case.bBurn)
            {
                Local.State.ApplyBurn(TickedId, 6.0f, 100.0f, 3, 0.0f, BurnTowerId, 1, false, true);
            }
            if (Case.bPoison)
            {
                Local.State.ApplyPoison(TickedId, 3.0f, 100.0f, 3, 0.0f, PoisonTowerId, 1);
            }
            Local.Events.Clear();
            BwFrameProfile::SetOn(bDeep);
            const FBwLagLedger Before = BwGetLagLedger();
            const double PauseStart = Case.bPaused ? BwFrameProfile::BeginPause() : 0.0;
            StepListed(Local, {TickedId, AfterId});
            if (Case.bPaused)
            {
                BwFrameProfile::EndPause(PauseStart);
            }
            const FBwLagLedger After = BwGetLagLedger();
            BwFrameProfile::SetOn(bWasDeep);

            EXPECT_EQ(After.Counters[Calls] - Before.Counters[Calls], Case.Calls);
            const FBwSimEnemy& Ticked = Local.GetEnemy(TickedId);
            EXPECT_EQ(Local.Events.Count(FString::Printf("OnEnemyKilled %d", TickedId)), Case.bKilled ? 1 : 0);
            EXPECT_EQ(Ticked.IsAlive(), !Case.bKilled);
            EXPECT_FLOAT_EQ(Ticked.Distance, Case.bKilled ? StartDistance : OneWalk());
            EXPECT_EQ(Local.Events.Count(FString::Printf("OnEnemyDamaged %d tower %d ", TickedId, PoisonTowerId)),
                      Case.bPoisonTicks ? 1 : 0);
            EXPECT_FLOAT_EQ(Local.GetEnemy(AfterId).Distance, OneWalk());
        }
    }
}

// A plain walker of the listed walk keeps the speed it walked at and walks it, on sampled steps as on others: the
// strongest of its slow, chill and timed slows, the floor just above a tenth, the stampede on top. Each case's walker
// walks beside a twin of its kind, so that a sampled step books the two as one stretch of two passes.
TEST_F(BwSimEnemyStepTest, APlainWalkerWalksItsSlowedSpeedAndASampledStepBooksEachPass)
{
    using namespace BwSimEnemyStepTestPrivate;
    struct FCase
    {
        const char* Name;
        void (*Give)(FBwSimEnemy& Enemy);
        float StampedeBonus;
        float Speed;
    };
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    const FCase Cases[] = {
        {"nothing", [](FBwSimEnemy&) {}, 0.0f, 300.0f},
        {"slowed by half",
         [](FBwSimEnemy& Enemy)
         {
             Enemy.bSlowed = true;
             Enemy.SlowMultiplier = 0.5f;
             Enemy.SlowEndTime = 10.0;
         },
         0.0f, 150.0f},
        // A multiplier above 1 is no slow: it leaves the walker at its own speed.
        {"hasted", [](FBwSimEnemy& Enemy) { Enemy.SlowMultiplier = 1.5f; }, 0.0f, 300.0f},
        {"chilled under a stronger timed slow",
         [](FBwSimEnemy& Enemy)
         {
             Enemy.bChilled = true;
             Enemy.ChillMultiplier = 0.8f;
             Enemy.ChillEndTime = 10.0;
             Enemy.TimedSlows.push_back({0.4f, 10.0});
         },
         0.0f, (1.0f - 0.4f) * 300.0f},
        // Chilled by 0.7 against a slow of 0.9: 1 - (1 - 0.7) is not 0.7 to the bit.
        {"chilled more than slowed",
         [](FBwSimEnemy& Enemy)
         {
             Enemy.bSlowed = true;
             Enemy.SlowMultiplier = 0.9f;
             Enemy.SlowEndTime = 10.0;
             Enemy.bChilled = true;
             Enemy.ChillMultiplier = 0.7f;
             Enemy.ChillEndTime = 10.0;
         },
         0.0f, (1.0f - (1.0f - 0.7f)) * 300.0f},
        {"a resting nova's chill factor without a chill", [](FBwSimEnemy& Enemy) { Enemy.ChillMultiplier = 0.2f; },
         0.0f, 300.0f},
        {"slowed past the floor",
         [](FBwSimEnemy& Enemy)
         {
             Enemy.bSlowed = true;
             Enemy.SlowMultiplier = 0.05f;
             Enemy.SlowEndTime = 10.0;
         },
         0.0f, 0.100000024f * 300.0f},
        {"a timed slow of no number",
         [](FBwSimEnemy& Enemy) {
             Enemy.TimedSlows.push_back({NaN, 10.0});
         },
         0.0f, 0.100000024f * 300.0f},
        {"slowed by half in a stampede",
         [](FBwSimEnemy& Enemy)
         {
             Enemy.bSlowed = true;
             Enemy.SlowMultiplier = 0.5f;
             Enemy.SlowEndTime = 10.0;
         },
         0.5f, 225.0f},
    };
    for (const bool bSampled : {false, true})
    {
        for (const FCase& Case : Cases)
        {
            SCOPED_TRACE(testing::Message() << Case.Name << (bSampled ? ", sampled" : ""));
            FBwSimTestBoard Board;
            Board.State.SimTime = 1.0;
            Board.State.StampedeBonus = Case.StampedeBonus;
            const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
            const int32 Walker = SpawnWalker(Board, Stats);
            const int32 Twin = SpawnWalker(Board, Stats);
            for (const int32 EnemyId : {Walker, Twin})
            {
                FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
                Case.Give(Enemy);
                Enemy.NoteStatuses();
            }
            std::unordered_map<const UObject*, FBwEnemyCost> Costs;
            BwTakeEnemyCosts(Costs);
            {
                FBwCostSample Sample(nullptr, 0, false);
                StepEnemies(Board.State, {Walker, Twin}, Sample, bSampled, FBwSimTestBoard::StepSeconds,
                            Board.State.SimTime);
            }
            for (const int32 EnemyId : {Walker, Twin})
            {
                const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
                EXPECT_EQ(Enemy.Speed, Case.Speed) << EnemyId;
                EXPECT_EQ(Enemy.Distance, StartDistance + Case.Speed * FBwSimTestBoard::StepSeconds) << EnemyId;
            }
            BwTakeEnemyCosts(Costs);
            const auto Found = Costs.find(Board.Definition.Get());
            EXPECT_EQ(Found == Costs.end() ? 0 : Found->second.Calls, bSampled ? 2 : 0);
        }
    }
}

// A sampled step books each listed record's pass to its kind, the walkers of one kind in a row as one stretch, however
// the stretch is broken: by an id that finds no record, a record of another kind, one of no kind. A dead walker's
// record is a pass of its kind too. A step not sampled, or sampled while the profile is paused, books none.
TEST_F(BwSimEnemyStepTest, ASampledWalkBooksEachKindsPassesHoweverItsStretchesBreak)
{
    using namespace BwSimEnemyStepTestPrivate;
    struct FCase
    {
        const char* Name;
        bool bSampled;
        bool bPaused;
    };
    const FCase Cases[] = {
        {"sampled", true, false},
        {"not sampled", false, false},
        {"sampled while paused", true, true},
    };
    // The walkers' kinds in id order: A the board's, B another; the walker at DeadAt is dead, the one at
    // UndefinedAt has no kind.
    constexpr const char* Kinds = "AAABBAABAAAA";
    constexpr size_t DeadAt = 4;
    constexpr size_t UndefinedAt = 9;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        const TStrongObjectPtr<UBwEnemyDefinition> Other(NewObject<UBwEnemyDefinition>());
        const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
        TArray<int32> Walkers;
        TArray<int32> Listed = {-3};
        int64 Expected[2] = {0, 0};
        for (size_t Index = 0; Kinds[Index] != '\0'; ++Index)
        {
            const int32 EnemyId = SpawnWalker(Board, Stats);
            FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
            if (Kinds[Index] == 'B')
            {
                Enemy.Definition = Other.Get();
            }
            if (Index == UndefinedAt)
            {
                Enemy.Definition = nullptr;
            }
            else
            {
                ++Expected[Kinds[Index] == 'B' ? 1 : 0];
            }
            Enemy.bDead = Index == DeadAt;
            Walkers.push_back(EnemyId);
            Listed.push_back(EnemyId);
            if (Index == 1 || Index == 6)
            {
                Listed.push_back(Board.State.NextEnemyId + 100);
            }
        }
        Listed.push_back(Board.State.NextEnemyId + 200);

        std::unordered_map<const UObject*, FBwEnemyCost> Costs;
        BwTakeEnemyCosts(Costs);
        const double PauseStart = Case.bPaused ? BwFrameProfile::BeginPause() : 0.0;
        {
            FBwCostSample Sample(nullptr, 0, false);
            EXPECT_EQ(StepEnemies(Board.State, Listed, Sample, Case.bSampled, FBwSimTestBoard::StepSeconds,
                                  Board.State.SimTime),
                      static_cast<int64>(Walkers.size()));
        }
        if (Case.bPaused)
        {
            BwFrameProfile::EndPause(PauseStart);
        }
        BwTakeEnemyCosts(Costs);
        const bool bBooks = Case.bSampled && !Case.bPaused;
        const auto CallsOf = [&Costs](const UObject* const Object)
        {
            const auto Found = Costs.find(Object);
            return Found == Costs.end() ? int64{0} : static_cast<int64>(Found->second.Calls);
        };
        EXPECT_EQ(CallsOf(Board.Definition.Get()), bBooks ? Expected[0] : 0);
        EXPECT_EQ(CallsOf(Other.Get()), bBooks ? Expected[1] : 0);
        EXPECT_EQ(CallsOf(nullptr), bBooks ? 1 : 0);
        for (size_t Index = 0; Index < Walkers.size(); ++Index)
        {
            const bool bInPlay = Index != DeadAt && Index != UndefinedAt;
            EXPECT_FLOAT_EQ(Board.GetEnemy(Walkers[Index]).Distance, bInPlay ? OneWalk() : StartDistance) << Index;
        }
    }
}

namespace BwSimEnemyStepTestPrivate
{
// Spawns a summoner's summons the moment it summons them, where it stands, as the game's own handler may.
struct FSpawningEvents : FBwRecordingSimEvents
{
    FBwSimTestBoard* Board = nullptr;
    TArray<int32> Spawned;

    void OnEnemySpawnsEnemies(const FBwSimEnemy& Enemy, UBwEnemyDefinition* Definition, const int32 Count,
                              const bool bPeriodic) override
    {
        FBwRecordingSimEvents::OnEnemySpawnsEnemies(Enemy, Definition, Count, bPeriodic);
        const float Distance = Enemy.Distance;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Spawned.push_back(Board->SpawnEnemy(BwMakeTestEnemyStats(100.0f, WalkSpeed), Distance));
        }
    }
};
} // namespace BwSimEnemyStepTestPrivate

// Enemies spawned inside the enemy phase join the walkers' list the phase walks, which grows past its room: they
// walk from the next step, and every walker listed before them walks once, the ones after the summoner too.
TEST_F(BwSimEnemyStepTest, EnemiesSpawnedInsideThePhaseWalkFromTheNextStepAndTheListedOnesOnce)
{
    using namespace BwSimEnemyStepTestPrivate;
    FBwSimTestBoard Board;
    FSpawningEvents Events;
    Events.Board = &Board;
    Board.State.Events = &Events;
    const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
    FBwEnemyStats SummonerStats = Stats;
    SummonerStats.SummonEvery = 10.0f;
    SummonerStats.SummonEnemy = Board.Definition.Get();
    SummonerStats.SummonCount = 300;
    TArray<int32> Listed;
    for (int32 Index = 0; Index < 13; ++Index)
    {
        Listed.push_back(Board.SpawnEnemy(Index == 6 ? SummonerStats : Stats, StartDistance));
    }
    const int32 Summoner = Listed[6];
    Board.GetEnemy(Summoner).NextSummonTime = 0.0;
    const size_t Room = Board.State.WalkingIds.capacity();

    Board.Step();
    ASSERT_EQ(Events.Spawned.size(), 300u);
    EXPECT_GT(Board.State.WalkingIds.capacity(), Room);
    for (const int32 EnemyId : Listed)
    {
        EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Distance, OneWalk()) << EnemyId;
    }
    // Spawned where the summoner stood before its walk.
    for (const int32 EnemyId : Events.Spawned)
    {
        EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Distance, StartDistance) << EnemyId;
    }
    Board.Step();
    const float TwoWalks = OneWalk() + WalkSpeed * FBwSimTestBoard::StepSeconds;
    for (const int32 EnemyId : Listed)
    {
        EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Distance, TwoWalks) << EnemyId;
    }
    for (const int32 EnemyId : Events.Spawned)
    {
        EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Distance, OneWalk()) << EnemyId;
    }
}

// The walk keeps the records it found for the next walk of the same ids until a record is made, released or moved:
// walked again and again, the list walks its walkers once each time, also after a purge whose sweep slid their
// records down, each where it stands now.
TEST_F(BwSimEnemyStepTest, AListWalkedAgainAfterItsRecordsMovedWalksEachWhereItStandsNow)
{
    using namespace BwSimEnemyStepTestPrivate;
    FBwSimTestBoard Board;
    const FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, WalkSpeed);
    TArray<int32> Doomed;
    for (int32 Index = 0; Index < 200; ++Index)
    {
        Doomed.push_back(SpawnWalker(Board, Stats));
    }
    const TArray<int32> Listed = {SpawnWalker(Board, Stats), SpawnWalker(Board, Stats), SpawnWalker(Board, Stats)};
    TArray<const FBwSimEnemy*> Found;
    for (const int32 EnemyId : Listed)
    {
        Found.push_back(&Board.GetEnemy(EnemyId));
    }
    const float Walk = WalkSpeed * FBwSimTestBoard::StepSeconds;
    int32 Walks = 0;
    const auto WalkAndCheck = [&](const int32 Times)
    {
        for (int32 Time = 0; Time < Times; ++Time)
        {
            StepListed(Board, Listed);
            ++Walks;
        }
        for (const int32 EnemyId : Listed)
        {
            EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Distance, StartDistance + static_cast<float>(Walks) * Walk)
                << EnemyId << " after " << Walks << " walks";
        }
    };
    // Enough walks that the last ones read the records kept.
    WalkAndCheck(4);
    for (const int32 EnemyId : Doomed)
    {
        Board.State.KillEnemy(Board.GetEnemy(EnemyId));
    }
    Board.State.PurgeRemovedEnemies();
    for (size_t Index = 0; Index < Listed.size(); ++Index)
    {
        ASSERT_NE(&Board.GetEnemy(Listed[Index]), Found[Index]) << "the sweep left the record where it was";
    }
    WalkAndCheck(1);
    WalkAndCheck(3);
    // Another list of the same records, nothing made or moved: only its own walk.
    StepListed(Board, {Listed[0], Listed[2]});
    EXPECT_FLOAT_EQ(Board.GetEnemy(Listed[0]).Distance, StartDistance + static_cast<float>(Walks + 1) * Walk);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Listed[1]).Distance, StartDistance + static_cast<float>(Walks) * Walk);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Listed[2]).Distance, StartDistance + static_cast<float>(Walks + 1) * Walk);
}

// A plain walker whose step takes it to its route's end or past it gets through there, and one a step short walks on.
TEST_F(BwSimEnemyStepTest, APlainWalkerGetsThroughOnlyOnceItsStepReachesTheEnd)
{
    using namespace BwSimEnemyStepTestPrivate;
    struct FCase
    {
        const char* Name;
        float Left;
        bool bThrough;
    };
    // A walk of 300 for a 60th of a second is 5.
    const FCase Cases[] = {
        {"a step short", 5.5f, false},
        {"landing on the end", 5.0f, true},
        {"past the end", 2.0f, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        const int32 Walker =
            Board.SpawnEnemy(BwMakeTestEnemyStats(100.0f, WalkSpeed), FBwSimTestBoard::LaneLength - Case.Left);
        StepListed(Board, {Walker});
        const FBwSimEnemy& Enemy = Board.GetEnemy(Walker);
        EXPECT_EQ(Enemy.bDead, Case.bThrough);
        EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyReachedEnd %d", Walker)), Case.bThrough ? 1 : 0);
        EXPECT_EQ(Enemy.Speed, WalkSpeed);
        if (!Case.bThrough)
        {
            EXPECT_EQ(Enemy.Location.X, FBwSimTestBoard::LaneLength - Case.Left + 5.0f);
        }
    }
}

// A sprinter, a pack's walker and a chilled or timed-slowed walker walk plainly at a speed worked out each step: step
// for step the speed, distance and place the walk on foot gives them (a board where the Field Medics heal, which
// walks nobody plainly), without their answer asked again; once nothing sets its pace, a walker's speed is kept.
TEST_F(BwSimEnemyStepTest, AWalkerThatSetsItsOwnPaceWalksPlainlyAsTheWalkOnFootWalksIt)
{
    using namespace BwSimEnemyStepTestPrivate;
    using FGive = void (*)(FBwSimTestBoard & Board, int32 Walker, int32 Leader);
    struct FCase
    {
        const char* Name;
        bool bSprints;
        FGive Give;
        // The answer the walk leaves once the case's statuses are over.
        EBwPlainWalk Last;
    };
    // The leader walks slower, and just over the pack's slack behind the walker before long: the walker then keeps
    // to its speed.
    const FGive InPack = [](FBwSimTestBoard& Board, const int32 Walker, const int32 Leader)
    {
        Board.State.SetPack(Leader, 250.0f);
        Board.State.SetEnemyPackFlag(Walker);
    };
    const FCase Cases[] = {
        {"sprinting now and then", true, [](FBwSimTestBoard&, int32, int32) {}, EBwPlainWalk::OwnPace},
        {"in a pack", false, InPack, EBwPlainWalk::OwnPace},
        {"a sprinter in a pack", true, InPack, EBwPlainWalk::OwnPace},
        {"in a pack and chilled for a while", false,
         [](FBwSimTestBoard& Board, const int32 Walker, const int32 Leader)
         {
             Board.State.SetPack(Leader, 250.0f);
             Board.State.SetEnemyPackFlag(Walker);
             Board.State.ApplyNovaChill(Walker, 0.2f);
         },
         EBwPlainWalk::OwnPace},
        {"chilled for a while", false,
         [](FBwSimTestBoard& Board, const int32 Walker, int32) { Board.State.ApplyNovaChill(Walker, 0.2f); },
         EBwPlainWalk::KeptSpeed},
        {"under a timed slow for a while", false,
         [](FBwSimTestBoard& Board, const int32 Walker, int32) { Board.State.AddTimedSlow(Walker, 0.4f, 0.2f, true); },
         EBwPlainWalk::KeptSpeed},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Plain;
        FBwSimTestBoard OnFoot;
        OnFoot.State.MedicsHealPerSecond = 1.0f;
        int32 Leader = 0;
        int32 Walker = 0;
        for (FBwSimTestBoard* const Board : {&Plain, &OnFoot})
        {
            Board->State.SimTime = 1.0;
            Leader = Board->SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, 200.0f), 0.0f);
            FBwEnemyStats Stats = BwMakeTestEnemyStats(1.0e6f, WalkSpeed);
            if (Case.bSprints)
            {
                Stats.SprintEvery = 0.5f;
                Stats.SprintSeconds = 0.2f;
                Stats.SprintSpeedMultiplier = 2.0f;
            }
            Walker = Board->SpawnEnemy(Stats, 490.0f);
            StepListed(*Board, {Leader, Walker});
            Case.Give(*Board, Walker, Leader);
        }
        // The case shows in the speeds walked: a sprint and its rest, a pack's two limits, a chill and its end.
        std::set<float> Speeds;
        for (int32 Step = 0; Step < 40; ++Step)
        {
            for (FBwSimTestBoard* const Board : {&Plain, &OnFoot})
            {
                Board->State.SimTime += FBwSimTestBoard::StepSeconds;
                StepListed(*Board, {Leader, Walker});
            }
            const FBwSimEnemy& Walked = Plain.GetEnemy(Walker);
            const FBwSimEnemy& Expected = OnFoot.GetEnemy(Walker);
            ASSERT_EQ(std::bit_cast<uint32>(Walked.Speed), std::bit_cast<uint32>(Expected.Speed)) << "step " << Step;
            ASSERT_EQ(std::bit_cast<uint32>(Walked.Distance), std::bit_cast<uint32>(Expected.Distance)) << Step;
            ASSERT_EQ(std::bit_cast<uint64>(Walked.Location.X), std::bit_cast<uint64>(Expected.Location.X)) << Step;
            ASSERT_EQ(Walked.GridCell, Expected.GridCell) << Step;
            ASSERT_EQ(BwFirstStaleKeptSpeed(Plain.State), 0) << Step;
            if (Step == 0)
            {
                EXPECT_EQ(Walked.PlainWalk, EBwPlainWalk::OwnPace);
            }
            Speeds.insert(Walked.Speed);
        }
        EXPECT_GE(Speeds.size(), 2u);
        EXPECT_EQ(Plain.GetEnemy(Walker).PlainWalk, Case.Last);
    }
}

// A pack's walker measures the leader's way to the goal and its own each on its own route: the phase's plain walk,
// which measures the walker's on the route it walks, keeps to the pace the leader sets just as the walk on foot does.
TEST_F(BwSimEnemyStepTest, APacksPlainWalkerMeasuresItsWayAndItsLeadersEachOnItsOwnRoute)
{
    using namespace BwSimEnemyStepTestPrivate;
    struct FCase
    {
        const char* Name;
        float LeaderBehind;
        // The length of a route of its own (0: it walks the board's lane, 10000 long).
        float LeaderRoute;
        float WalkerRoute;
        float Expected;
    };
    // The pack's cap of 400 is over the walker's 300; a leader that far behind holds the walker to its own 120.
    const FCase Cases[] = {
        {"a leader 500 behind is close enough", 500.0f, 0.0f, 0.0f, 300.0f},
        {"a leader more than 500 behind", 501.0f, 0.0f, 0.0f, 120.0f},
        {"a leader level with it on a route 600 longer", 0.0f, 10600.0f, 0.0f, 120.0f},
        {"a leader level with it, itself on a route 600 shorter", 0.0f, 0.0f, 9400.0f, 120.0f},
        {"both on routes of their own, the leader's 600 longer", 0.0f, 10600.0f, 10000.0f, 120.0f},
        {"a leader 600 behind on a route 600 shorter", 600.0f, 9400.0f, 0.0f, 300.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        const int32 Leader = Board.SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, 120.0f), 1000.0f);
        const int32 Walker = Board.SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, WalkSpeed), 1000.0f + Case.LeaderBehind);
        for (const auto& [EnemyId, Length] : {std::pair{Leader, Case.LeaderRoute}, {Walker, Case.WalkerRoute}})
        {
            if (Length > 0.0f)
            {
                Board.GetEnemy(EnemyId).Route = MakeShared<FBwStraightTestRoute>(Length);
            }
        }
        // The leader stands still, its speed the one it walks at.
        Board.GetEnemy(Leader).Speed = 120.0f;
        Board.State.SetPack(Leader, 400.0f);
        Board.State.SetEnemyPackFlag(Walker);
        Board.State.SimTime += FBwSimTestBoard::StepSeconds;
        StepListed(Board, {Walker});
        const FBwSimEnemy& Walked = Board.GetEnemy(Walker);
        EXPECT_EQ(Walked.Speed, Case.Expected);
        EXPECT_EQ(Walked.Distance, 1000.0f + Case.LeaderBehind + Case.Expected * FBwSimTestBoard::StepSeconds);
        EXPECT_EQ(Walked.PlainWalk, EBwPlainWalk::OwnPace);
    }
}

// Two critting towers' burns, interleaved along the walk, and a third's poison on some of the same enemies, each
// enemy's count standing elsewhere in the rhythm: every tick crits on its own status's count. One burning tower
// set up again without Crit by the handler of a tick's damage crits no more from its next tick in that same phase.
TEST_F(BwSimEnemyStepTest, InterleavedTicksCritOnEachStatussOwnCountAndATowerSetUpInsideThePhaseAtOnce)
{
    struct FSettingUpEvents : FBwRecordingSimEvents
    {
        FBwSimTestBoard* Board = nullptr;
        int32 TowerId = 0;
        // The tower's damage report (from 1) whose handler sets it up again, as Spec.
        int32 AtReport = 0;
        int32 Reports = 0;
        FBwTowerSpec Spec;
        // Each damage reported to the board's own recorder, which the reports are read from.
        void OnEnemyDamaged(const FBwSimEnemy& Enemy, const int32 FromTowerId, const float Amount,
                            const uint8 DamageKind) override
        {
            Board->Events.OnEnemyDamaged(Enemy, FromTowerId, Amount, DamageKind);
            if (FromTowerId == TowerId && ++Reports == AtReport)
            {
                ASSERT_TRUE(Board->State.UpdateTower(TowerId, Spec, 1, FBwTraining(), 0));
            }
        }
    };
    constexpr int32 BurnEvery = 3;
    constexpr int32 PoisonEvery = 2;
    constexpr int32 EnemyCount = 6;
    constexpr int32 Steps = 6;
    FBwSimTestBoard Local;
    Local.Rules->Tamed.bOn = false;
    Local.Rules->CritVariants.BurnTickEvery = BurnEvery;
    Local.Rules->CritVariants.PoisonTickEvery = PoisonEvery;
    const FBwTowerSpec CrittingBurn = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Crit});
    const int32 EvenId = Local.AddTower(CrittingBurn, FVector(0.0, 5000.0, 0.0));
    const int32 OddId = Local.AddTower(CrittingBurn, FVector(0.0, -5000.0, 0.0));
    const int32 PoisonId = Local.AddTower(
        BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison, EBwTrait::Crit}), FVector(5000.0, 5000.0, 0.0));
    const float Multiplier = BwGetTestTower(Local, EvenId).GetStats(Local.Rules.Get()).CritMultiplier;
    ASSERT_GT(Multiplier, 1.0f);
    ASSERT_FLOAT_EQ(BwGetTestTower(Local, PoisonId).GetStats(Local.Rules.Get()).CritMultiplier, Multiplier);
    std::vector<int32> EnemyIds;
    for (int32 Index = 0; Index < EnemyCount; ++Index)
    {
        const int32 EnemyId = BwSpawnTestEnemyAt(Local, FVector(1000.0 + 100.0 * Index, 0.0, 0.0), Stats(1.0e6f));
        Local.State.ApplyBurn(EnemyId, 6.0f, 100.0f, 3, 0.0f, Index % 2 == 0 ? EvenId : OddId, 1, false, true);
        Local.GetEnemy(EnemyId).Burn.Ticks = Index % BurnEvery;
        if (Index % 3 != 2)
        {
            Local.State.ApplyPoison(EnemyId, 6.0f, 100.0f, 3, 0.0f, PoisonId, 1);
            Local.GetEnemy(EnemyId).Poison.Ticks = Index % PoisonEvery;
        }
        EnemyIds.push_back(EnemyId);
    }
    // The odd tower burns enemies 1, 3 and 5 each step: its eleventh report is enemy 3's in the fourth step, the
    // step whose tick of enemy 5 would crit.
    Local.Events.Clear();
    FSettingUpEvents Events;
    Events.Board = &Local;
    Events.TowerId = OddId;
    Events.AtReport = 11;
    Events.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn});
    Local.State.Events = &Events;

    Local.Step(Steps);
    Local.State.Events = &Local.Events;

    const float Tick = 6.0f * FBwSimTestBoard::StepSeconds;
    for (int32 Index = 0; Index < EnemyCount; ++Index)
    {
        SCOPED_TRACE(testing::Message() << "enemy " << Index);
        std::vector<float> Burns;
        std::vector<float> Poisons;
        for (const auto& Report : BwDamageReports(Local, EnemyIds[static_cast<size_t>(Index)]))
        {
            (Report.second == 3 ? Burns : Poisons).push_back(Report.first);
        }
        ASSERT_EQ(Burns.size(), static_cast<size_t>(Steps));
        ASSERT_EQ(Poisons.size(), Index % 3 != 2 ? static_cast<size_t>(Steps) : 0u);
        for (int32 Step = 1; Step <= Steps; ++Step)
        {
            // Enemy 5 in the fourth step and every odd enemy after it ticks for the tower set up again.
            const bool bSetUp = Index % 2 == 1 && (Step > 4 || (Step == 4 && Index == 5));
            const bool bBurnCrit = !bSetUp && (Index % BurnEvery + Step) % BurnEvery == 0;
            EXPECT_NEAR(Burns[static_cast<size_t>(Step - 1)], bBurnCrit ? Tick * Multiplier : Tick, 1e-4f) << Step;
            if (!Poisons.empty())
            {
                const bool bPoisonCrit = (Index % PoisonEvery + Step) % PoisonEvery == 0;
                EXPECT_NEAR(Poisons[static_cast<size_t>(Step - 1)], bPoisonCrit ? Tick * Multiplier : Tick, 1e-4f)
                    << Step;
            }
        }
    }
}

// The ticks crit on the rules' rhythm of the step they fall in: a rhythm the rules change between steps holds from
// the next tick, each kind by its own number, and one changed back holds again.
TEST_F(BwSimEnemyStepTest, TicksCritOnTheRhythmTheRulesGiveNowEachKindItsOwn)
{
    FBwSimTestBoard Local;
    Local.Rules->Tamed.bOn = false;
    const int32 BurnTowerId = Local.AddTower(
        BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Crit}), FVector(0.0, 5000.0, 0.0));
    const int32 PoisonTowerId = Local.AddTower(
        BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison, EBwTrait::Crit}), FVector(0.0, -5000.0, 0.0));
    const float Multiplier = BwGetTestTower(Local, BurnTowerId).GetStats(Local.Rules.Get()).CritMultiplier;
    ASSERT_GT(Multiplier, 1.0f);
    ASSERT_FLOAT_EQ(BwGetTestTower(Local, PoisonTowerId).GetStats(Local.Rules.Get()).CritMultiplier, Multiplier);
    const int32 EnemyId = BwSpawnTestEnemyAt(Local, FVector(1000.0, 0.0, 0.0), Stats(1.0e6f));
    DoseForTicks(Local.State, false, EnemyId, BurnTowerId);
    DoseForTicks(Local.State, true, EnemyId, PoisonTowerId);
    Local.Events.Clear();

    // Four steps at each pair of numbers: the ticks' counts run on through the changes.
    const int32 Rhythms[][2] = {{2, 3}, {3, 2}, {2, 3}};
    for (const auto& Rhythm : Rhythms)
    {
        Local.Rules->CritVariants.BurnTickEvery = Rhythm[0];
        Local.Rules->CritVariants.PoisonTickEvery = Rhythm[1];
        Local.Step(4);
    }

    // Counts 1-4 by 2 and 3, 5-8 by 3 and 2, 9-12 by 2 and 3.
    const std::vector<bool> BurnCrits = {false, true, false, true, false, true, false, false, false, true, false, true};
    const std::vector<bool> PoisonCrits = {false, false, true, false, false, true,
                                           false, true,  true, false, false, true};
    std::vector<float> Burns;
    std::vector<float> Poisons;
    for (const auto& Report : BwDamageReports(Local, EnemyId))
    {
        (Report.second == 3 ? Burns : Poisons).push_back(Report.first);
    }
    ASSERT_EQ(Burns.size(), BurnCrits.size());
    ASSERT_EQ(Poisons.size(), PoisonCrits.size());
    const float Tick = 6.0f * FBwSimTestBoard::StepSeconds;
    for (size_t Index = 0; Index < Burns.size(); ++Index)
    {
        SCOPED_TRACE(testing::Message() << "tick " << Index + 1);
        EXPECT_NEAR(Burns[Index], BurnCrits[Index] ? Tick * Multiplier : Tick, 1e-4f);
        EXPECT_NEAR(Poisons[Index], PoisonCrits[Index] ? Tick * Multiplier : Tick, 1e-4f);
    }
}

// The walk asks a poison's spread after its tick when its tower spreads, or when the tick handed the poison to
// another tower (here the handler of the tick's damage doses it again from a spreading one); the poison of a tower
// that spreads nothing, still that tower's, is left alone. The spread's first look sets the carrier's clock.
TEST_F(BwSimEnemyStepTest, APoisonsTickAsksItsSpreadOnlyOfASpreadingTowerOrOneTheTickHandedItTo)
{
    struct FDosingEvents : FBwRecordingSimEvents
    {
        FBwSimState* State = nullptr;
        int32 FromTowerId = 0;
        int32 ToTowerId = 0;
        void OnEnemyDamaged(const FBwSimEnemy& Enemy, const int32 TowerId, const float Amount,
                            const uint8 DamageKind) override
        {
            FBwRecordingSimEvents::OnEnemyDamaged(Enemy, TowerId, Amount, DamageKind);
            if (ToTowerId != 0 && TowerId == FromTowerId)
            {
                State->ApplyPoison(Enemy.Id, 1.0f, 100.0f, 1000, 0.0f, ToTowerId, 1);
            }
        }
    };
    const int32 SpreaderId = AddContagionTower(500.0f);
    const int32 StillId = AddContagionTower(0.0f);
    // A poison outlives its tower: its ticks name no tower, and its spread has none to go by until it is handed on.
    const int32 GoneId = AddContagionTower(500.0f);
    Board.State.RemoveTower(GoneId);
    struct FCase
    {
        const char* Name;
        int32 PoisonTowerId;
        int32 HandedToTowerId;
        bool bAsked;
    };
    const FCase Cases[] = {
        {"a spreading tower's", SpreaderId, 0, true},
        {"a tower's that spreads nothing", StillId, 0, false},
        {"a tower's that spreads nothing, handed to a spreading one", StillId, SpreaderId, true},
        {"a spreading tower's, handed to one that spreads nothing", SpreaderId, StillId, false},
        {"a removed tower's", GoneId, 0, false},
        {"a removed tower's, handed to a spreading one", GoneId, SpreaderId, true},
    };
    // Each case's carrier stands beyond the spread's reach of the others'.
    double Along = 0.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Along += 10000.0;
        const int32 CarrierId = Spawn(BwMakeTestEnemyStats(1.0e9f, 0.0f), FVector(Along, 0.0, 0.0));
        Board.State.ApplyPoison(CarrierId, 1.0f, 100.0f, 1000, 0.0f, Case.PoisonTowerId, 1);
        FDosingEvents Events;
        Events.State = &Board.State;
        Events.FromTowerId = Case.PoisonTowerId != GoneId ? Case.PoisonTowerId : 0;
        Events.ToTowerId = Case.HandedToTowerId;
        Board.State.Events = &Events;

        Board.Step(1);
        Board.State.Events = &Board.Events;

        const FBwSimEnemy& Carrier = Board.GetEnemy(CarrierId);
        EXPECT_EQ(Carrier.Poison.TowerId, Case.HandedToTowerId != 0 ? Case.HandedToTowerId : Case.PoisonTowerId);
        EXPECT_EQ(Carrier.NextContagionTime > 0.0, Case.bAsked);
    }
}
