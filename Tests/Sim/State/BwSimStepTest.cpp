#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwTowerDps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace BwSimStepTestPrivate
{
FBwMutatorRules& Mutators(FBwSimTestBoard& Board)
{
    return Board.Rules->MutatorRules;
}

// Cost sampling on for the test's run, as it is when the process starts.
class FCostSamplingScope
{
public:
    explicit FCostSamplingScope(const bool bOn) : bWasOn(BwIsCostSampling()) { BwSetCostSampling(bOn); }
    ~FCostSamplingScope() { BwSetCostSampling(bWasOn); }

private:
    bool bWasOn = true;
};

// What a run of steps with cost sampling on booked: the ledger's growth and the tower costs sampled.
struct FSampledSteps
{
    FBwLagLedger Grown;
    std::unordered_map<int32, FBwTowerCost> Costs;
};

FSampledSteps StepWhileCostSampling(FBwSimTestBoard& Board, const int32 Steps)
{
    const FCostSamplingScope Sampling(true);
    FSampledSteps Sampled;
    BwTakeTowerCosts(Sampled.Costs);
    const FBwLagLedger Before = BwGetLagLedger();
    for (int32 Step = 0; Step < Steps; ++Step)
    {
        Board.State.Step(FBwSimTestBoard::StepSeconds, 1.0 + Step * FBwSimTestBoard::StepSeconds);
    }
    Sampled.Grown = BwGetLagLedger().Since(Before);
    BwTakeTowerCosts(Sampled.Costs);
    return Sampled;
}

// The tower steps a ledger's role slots count, all roles together.
int64 TotalRoleSamples(const FBwLagLedger& Ledger)
{
    int64 Total = 0;
    for (const int64 Samples : Ledger.RoleSamples)
    {
        Total += Samples;
    }
    return Total;
}
} // namespace BwSimStepTestPrivate

using namespace BwSimStepTestPrivate;

TEST(BwSimStep, AnEmptyStepOnlySetsTheTimeAndTheMutatorValues)
{
    FBwSimTestBoard Board;
    Board.State.StampedeBonus = 9.0f;
    Board.State.ArmsRaceBonus = 9.0f;
    const int64 Version = Board.State.TowerVersion;

    Board.State.Step(FBwSimTestBoard::StepSeconds, 3.5);

    EXPECT_EQ(Board.State.SimTime, 3.5);
    EXPECT_EQ(Board.State.StampedeBonus, 0.0f);
    EXPECT_EQ(Board.State.ArmsRaceBonus, 0.0f);
    EXPECT_EQ(Board.State.MedicsHealPerSecond, 0.0f);
    EXPECT_EQ(Board.State.TowerVersion, Version);
    EXPECT_EQ(Board.State.NextTowerId, 1);
    EXPECT_EQ(Board.State.NextEnemyId, 1);
    EXPECT_TRUE(Board.State.Enemies.empty());
    EXPECT_TRUE(Board.Events.Lines.empty());
}

TEST(BwSimStep, MutatorValuesFollowTheirFormulas)
{
    FBwSimTestBoard Board;
    Mutators(Board).bStampede = true;
    Mutators(Board).StampedeMax = 0.5f;
    Mutators(Board).StampedePerTower = 0.05f;
    Mutators(Board).bArmsRace = true;
    Mutators(Board).ArmsRaceKnee = 0.5f;
    Board.State.ArmsRaceCount = 10;
    for (int32 Index = 0; Index < 10; ++Index)
    {
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector(100.0 * Index, 0, 0));
    }

    Board.State.PreStep(FBwSimTestBoard::StepSeconds);
    // 0.5 × (1 - e^-1).
    EXPECT_NEAR(Board.State.StampedeBonus, 0.3160603, 1e-6);
    EXPECT_NEAR(Board.State.StampedeBonus, 0.316f, 0.001f);
    // A knee below 1 counts as 1: ln(1 + 10).
    EXPECT_NEAR(Board.State.ArmsRaceBonus, 2.3978953, 1e-5);

    Mutators(Board).ArmsRaceKnee = 50.0f;
    Board.State.PreStep(FBwSimTestBoard::StepSeconds);
    // 50 × ln(1 + 10 / 50) = 50 × 0.1823216.
    EXPECT_NEAR(Board.State.ArmsRaceBonus, 9.116078, 1e-4);

    // A zero ceiling turns the stampede off; without rules everything is 0.
    Mutators(Board).StampedeMax = 0.0f;
    Board.State.PreStep(FBwSimTestBoard::StepSeconds);
    EXPECT_EQ(Board.State.StampedeBonus, 0.0f);
    Board.State.Rules = nullptr;
    Board.State.MedicsNextLook = 5.0;
    Board.State.PreStep(FBwSimTestBoard::StepSeconds);
    EXPECT_EQ(Board.State.ArmsRaceBonus, 0.0f);
    EXPECT_EQ(Board.State.MedicsNextLook, 0.0);
}

TEST(BwSimStep, FieldMedicsHealAShareOfTheStrongestTowerAtEachLook)
{
    FBwSimTestBoard Board;
    Mutators(Board).bFieldMedics = true;
    Mutators(Board).MedicsShare = 0.25f;
    Mutators(Board).MedicsLookSeconds = 2.0f;
    FBwTowerSpec Weak = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}, "Weak");
    Weak.Stats.Damage = 10.0f;
    FBwTowerSpec Strong = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}, "Strong");
    Strong.Stats.Damage = 50.0f;
    // Neither a support tower without delivery nor a spec without traits counts, however strong.
    FBwTowerSpec Support = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Crit}, "Support");
    Support.Stats.Damage = 5000.0f;
    FBwTowerSpec Bare;
    Bare.Stats.Damage = 5000.0f;
    for (const FBwTowerSpec* const Spec : {&Weak, &Support, &Strong, &Bare})
    {
        Board.AddTower(*Spec, FVector::ZeroVector);
    }
    FBwSimTower& StrongTower = *Board.State.FindTower(3);
    const float StrongDps = BwTowerDps(StrongTower.Spec, StrongTower.GetStats(Board.Rules.Get()),
                                       FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, 1.0f, Board.Rules.Get())
                                .Single;
    ASSERT_GT(StrongDps, 0.0f);

    Board.State.SimTime = 1.0;
    Board.State.PreStep(FBwSimTestBoard::StepSeconds);
    EXPECT_FLOAT_EQ(Board.State.MedicsHealPerSecond, StrongDps * 0.25f);
    EXPECT_EQ(Board.State.MedicsNextLook, 3.0);

    // Between looks the value stands.
    Board.State.RemoveTower(3);
    Board.State.SimTime = 2.9;
    Board.State.PreStep(FBwSimTestBoard::StepSeconds);
    EXPECT_FLOAT_EQ(Board.State.MedicsHealPerSecond, StrongDps * 0.25f);
    Board.State.SimTime = 3.0;
    Board.State.PreStep(FBwSimTestBoard::StepSeconds);
    EXPECT_LT(Board.State.MedicsHealPerSecond, StrongDps * 0.25f);
    EXPECT_GT(Board.State.MedicsHealPerSecond, 0.0f);

    Mutators(Board).bFieldMedics = false;
    Board.State.PreStep(FBwSimTestBoard::StepSeconds);
    EXPECT_EQ(Board.State.MedicsHealPerSecond, 0.0f);
    EXPECT_EQ(Board.State.MedicsNextLook, 0.0);
}

TEST(BwSimStep, TheStepDropsHeldIdsThatNoTowerHolds)
{
    FBwSimTestBoard Board;
    const int32 HeldByTower = Board.SpawnEnemy(100.0f);
    const int32 LetGo = Board.SpawnEnemy(200.0f);
    const int32 Dead = Board.SpawnEnemy(300.0f);
    const int32 SecondHeld = Board.SpawnEnemy(400.0f);
    Board.GetEnemy(HeldByTower).HolderTowerId = 1;
    Board.GetEnemy(SecondHeld).HolderTowerId = 1;
    Board.GetEnemy(Dead).HolderTowerId = 1;
    Board.State.KillEnemy(Board.GetEnemy(Dead));
    Board.State.HeldIds = {SecondHeld, 99, LetGo, Dead, HeldByTower};

    Board.State.Step(FBwSimTestBoard::StepSeconds, 1.0);

    EXPECT_EQ(Board.State.HeldIds, (TArray<int32>{SecondHeld, HeldByTower}));
}

TEST(BwSimStep, SteppingFeedsTheFrameProfileWhileCostSamplingIsOn)
{
    FBwSimTestBoard Board;
    Board.SpawnEnemy(100.0f);
    Board.SpawnEnemy(200.0f);
    Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector::ZeroVector);
    {
        const FCostSamplingScope Sampling(true);
        const FBwLagLedger Before = BwGetLagLedger();
        Board.State.Step(FBwSimTestBoard::StepSeconds, 1.0);
        const FBwLagLedger& After = BwGetLagLedger();
        EXPECT_EQ(After.Counters[4] - Before.Counters[4], 2);
        EXPECT_EQ(After.Counters[5] - Before.Counters[5], 1);
        for (int32 Phase = 0; Phase <= 5; ++Phase)
        {
            // The cascades are drained twice a step.
            EXPECT_EQ(After.PhaseSamples[Phase] - Before.PhaseSamples[Phase], Phase == 4 ? 2 : 1) << Phase;
        }
    }
    {
        const FCostSamplingScope Sampling(false);
        const FBwLagLedger Before = BwGetLagLedger();
        Board.State.Step(FBwSimTestBoard::StepSeconds, 2.0);
        const FBwLagLedger& After = BwGetLagLedger();
        for (int32 Phase = 0; Phase <= 5; ++Phase)
        {
            EXPECT_EQ(After.PhaseSamples[Phase], Before.PhaseSamples[Phase]) << Phase;
        }
        EXPECT_EQ(After.Counters[4] - Before.Counters[4], 2);
    }
}

TEST(BwSimStep, EveryTowerStepIsTimedOnceWhileCostSamplingIsOn)
{
    FBwSimTestBoard Board;
    Board.SpawnEnemy(100.0f);
    Board.SpawnEnemy(200.0f);
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
    for (int32 Tower = 0; Tower < 3; ++Tower)
    {
        Board.AddTower(Spec, FVector(100.0 * Tower, 0.0, 0.0));
    }
    constexpr int32 Steps = 48;
    const FSampledSteps Sampled = StepWhileCostSampling(Board, Steps);
    // Sampled steps and the others alike put each tower's step in its role's slot, the first and the last
    // of a step's run of towers included.
    const int64 RoleSamples = TotalRoleSamples(Sampled.Grown);
    EXPECT_EQ(RoleSamples, 3 * Steps);
    // A sampled step samples all its towers.
    const std::unordered_map<int32, FBwTowerCost>& Costs = Sampled.Costs;
    ASSERT_EQ(Costs.size(), 3u);
    for (const auto& [TowerId, Cost] : Costs)
    {
        EXPECT_EQ(Cost.Steps, Costs.begin()->second.Steps) << TowerId;
        EXPECT_GT(Cost.Steps, 0) << TowerId;
    }
}

// Towers of different kinds in one run, the kinds changing from tower to tower: sampled steps and the others alike
// book each tower's step to its own kind's slot, and a sampled step books each tower's sample under its own kind.
TEST(BwSimStep, ARunAcrossKindsBooksEachTowerToItsOwnKind)
{
    FBwSimTestBoard Board;
    Board.SpawnEnemy(100.0f);
    const EBwTowerRole Looks[] = {EBwTowerRole::Splash, EBwTowerRole::Slow, EBwTowerRole::Splash, EBwTowerRole::Chain};
    std::unordered_map<int32, EBwTowerRole> LookById;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
        Spec.Look = Looks[Index];
        LookById[Board.AddTower(Spec, FVector(100.0 * Index, 0.0, 0.0))] = Looks[Index];
    }
    constexpr int32 Steps = 48;
    const FSampledSteps Sampled = StepWhileCostSampling(Board, Steps);
    for (int32 Slot = 0; Slot < static_cast<int32>(BwFrameRoleCount); ++Slot)
    {
        const int64 Towers = std::count(std::begin(Looks), std::end(Looks), static_cast<EBwTowerRole>(Slot));
        EXPECT_EQ(Sampled.Grown.RoleSamples[Slot], Towers * Steps) << Slot;
    }
    const std::unordered_map<int32, FBwTowerCost>& Costs = Sampled.Costs;
    ASSERT_EQ(Costs.size(), LookById.size());
    for (const auto& [TowerId, Cost] : Costs)
    {
        ASSERT_EQ(LookById.count(TowerId), 1u) << TowerId;
        EXPECT_EQ(Cost.Role, static_cast<uint8>(LookById.at(TowerId))) << TowerId;
        EXPECT_EQ(Cost.Steps, Costs.begin()->second.Steps) << TowerId;
        EXPECT_GT(Cost.Steps, 0) << TowerId;
    }
}

// Removes a tower at the shooter's first shot, in the middle of the step's run of tower turns.
class FRemovingEvents : public FBwRecordingSimEvents
{
public:
    FRemovingEvents(FBwSimState& InState, const int32 InShooterId, const int32 InRemovedId)
        : State(InState), ShooterId(InShooterId), RemovedId(InRemovedId)
    {
    }
    void OnTowerFired(const FBwSimTower& Tower, const TArray<FVector>& HitPoints, const uint8 Flags) override
    {
        FBwRecordingSimEvents::OnTowerFired(Tower, HitPoints, Flags);
        if (Tower.Id == ShooterId && RemovedId != 0)
        {
            State.RemoveTower(std::exchange(RemovedId, 0));
        }
    }

private:
    FBwSimState& State;
    const int32 ShooterId;
    int32 RemovedId;
};

// Count crit towers in a row along x, 100 apart, with an enemy in reach; returns their ids in their order.
TArray<int32> AddShootersInARow(FBwSimTestBoard& Board, const int32 Count)
{
    Board.SpawnEnemy(100.0f);
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
    TArray<int32> Ids;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Ids.push_back(Board.AddTower(Spec, FVector(100.0 * Index, 0.0, 0.0)));
    }
    return Ids;
}

// A shot in the first step removes the tower after the shooter: from then on, sampled steps and the others alike
// book only the towers that took a turn, the one after the removed tower included, and the removed one never.
TEST(BwSimStep, ATowerRemovedInsideARunBooksNoStepAndTheOthersBookTheirOwn)
{
    FBwSimTestBoard Board;
    const TArray<int32> Ids = AddShootersInARow(Board, 3);
    FRemovingEvents Events(Board.State, Ids[0], Ids[1]);
    Board.State.Events = &Events;
    BwGetTestTower(Board, Ids[0]).AttackCooldown = 0.0f;
    constexpr int32 Steps = 48;

    const FSampledSteps Sampled = StepWhileCostSampling(Board, Steps);

    EXPECT_EQ(Board.State.FindTower(Ids[1]), nullptr);
    const int64 RoleSamples = TotalRoleSamples(Sampled.Grown);
    EXPECT_EQ(RoleSamples, 2 * Steps);
    const std::unordered_map<int32, FBwTowerCost>& Costs = Sampled.Costs;
    ASSERT_EQ(Costs.size(), 2u);
    EXPECT_EQ(Costs.count(Ids[1]), 0u);
    ASSERT_EQ(Costs.count(Ids[2]), 1u);
    EXPECT_GT(Costs.at(Ids[2]).Steps, 0);
    EXPECT_EQ(Costs.at(Ids[2]).Steps, Costs.at(Ids[0]).Steps);
}

// The step books one tower step for each tower that took a turn: a tower that a shot removes before its own turn
// takes none, one removed after its turn has taken it, and the turns after the shot count as well as those before.
TEST(BwSimStep, AStepWhoseShotRemovesATowerBooksTheTurnsTaken)
{
    struct FCase
    {
        const char* Name;
        int32 Shooter;
        int32 Removed;
        int64 TowerSteps;
    };
    const FCase Cases[] = {
        {"the next tower", 0, 1, 3},
        {"the last tower", 0, 3, 3},
        {"a tower that has had its turn", 2, 0, 4},
        {"the shooter itself", 1, 1, 4},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        const TArray<int32> Ids = AddShootersInARow(Board, 4);
        for (const int32 TowerId : Ids)
        {
            BwGetTestTower(Board, TowerId).AttackCooldown = 5.0f;
        }
        FRemovingEvents Events(Board.State, Ids[Case.Shooter], Ids[Case.Removed]);
        Board.State.Events = &Events;
        BwGetTestTower(Board, Ids[Case.Shooter]).AttackCooldown = 0.0f;
        const int64 Before = BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::TowerSteps)];

        Board.Step();

        EXPECT_EQ(Board.State.FindTower(Ids[Case.Removed]), nullptr) << Case.Name;
        EXPECT_EQ(BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::TowerSteps)] - Before, Case.TowerSteps)
            << Case.Name;
        for (int32 Index = Case.Shooter + 1; Index < 4; ++Index)
        {
            if (Index != Case.Removed)
            {
                EXPECT_FLOAT_EQ(BwGetTestTower(Board, Ids[Index]).AttackCooldown, 5.0f - FBwSimTestBoard::StepSeconds)
                    << Case.Name << ", tower " << Index;
            }
        }
    }
}

// The towers placed and taken away between steps take their turns from the next step on, and a step after one that
// changed nothing turns the same towers again: each standing tower counts its cooldown down once a step, and the
// step books as many tower steps as stand.
TEST(BwSimStep, TheTowersPlacedOrTakenAwayBetweenStepsTurnFromTheNextStep)
{
    FBwSimTestBoard Board;
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
    TArray<int32> Standing;
    struct FRound
    {
        const char* Name;
        int32 Placed;
        bool bTakeFirstAway;
    };
    const FRound Rounds[] = {
        {"one tower", 1, false},           {"two placed", 2, false},       {"nothing changed", 0, false},
        {"the first taken away", 0, true}, {"one placed after", 1, false},
    };
    for (const FRound& Round : Rounds)
    {
        for (int32 Placed = 0; Placed < Round.Placed; ++Placed)
        {
            Standing.push_back(Board.AddTower(Spec, FVector(100.0 * Standing.size(), 0.0, 0.0)));
        }
        if (Round.bTakeFirstAway)
        {
            Board.State.RemoveTower(Standing.front());
            Standing.erase(Standing.begin());
        }
        TArray<float> Cooldowns;
        for (const int32 TowerId : Standing)
        {
            Cooldowns.push_back(BwGetTestTower(Board, TowerId).AttackCooldown);
        }
        const int64 Before = BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::TowerSteps)];
        Board.Step();
        EXPECT_EQ(BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::TowerSteps)] - Before,
                  static_cast<int64>(Standing.size()))
            << Round.Name;
        for (size_t Index = 0; Index < Standing.size(); ++Index)
        {
            EXPECT_FLOAT_EQ(BwGetTestTower(Board, Standing[Index]).AttackCooldown,
                            Cooldowns[Index] - FBwSimTestBoard::StepSeconds)
                << Round.Name << ", tower " << Index;
        }
    }
}

TEST(BwSimStep, SingleSteppingSetsTheTime)
{
    FBwSimTestBoard Board;
    Mutators(Board).bStampede = true;
    Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector::ZeroVector);
    const int32 EnemyId = Board.SpawnEnemy(100.0f);

    Board.State.StepSingleEnemy(EnemyId, FBwSimTestBoard::StepSeconds, 4.0);
    EXPECT_EQ(Board.State.SimTime, 4.0);
    EXPECT_GT(Board.State.StampedeBonus, 0.0f);

    Board.State.StepSingleTower(99, FBwSimTestBoard::StepSeconds, 6.0);
    EXPECT_EQ(Board.State.SimTime, 6.0);
    Board.State.StepSingleTower(1, FBwSimTestBoard::StepSeconds, 7.0);
    EXPECT_EQ(Board.State.SimTime, 7.0);
}

TEST(BwSimStep, QuietWhenNothingIsAliveHeldOrOut)
{
    FBwSimTestBoard Board;
    EXPECT_EQ(Board.State.WhyNotQuiet(), "");

    const int32 EnemyId = Board.SpawnEnemy(100.0f);
    EXPECT_EQ(Board.State.WhyNotQuiet(), "an enemy is alive");
    // Killed and not yet purged is quiet.
    Board.State.KillEnemy(Board.GetEnemy(EnemyId));
    EXPECT_EQ(Board.State.WhyNotQuiet(), "");

    Board.State.HeldIds.push_back(EnemyId);
    EXPECT_EQ(Board.State.WhyNotQuiet(), "an enemy is alive");
    Board.State.HeldIds.clear();

    FBwSimSummon Summon;
    Summon.Hold.EnemyId = 7;
    Board.State.Summons.push_back(Summon);
    EXPECT_EQ(Board.State.WhyNotQuiet(), "a summon is on an enemy");
}

TEST(BwSimStep, QuietTestNamesTheFirstTowerThatHoldsOrCircles)
{
    FBwSimTestBoard Board;
    const int32 Idle =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}, "Idle"), FVector::ZeroVector);
    const int32 Circler = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang}, "Circler"),
                                         FVector::ZeroVector);
    const int32 Eater =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat}, "Eater"), FVector::ZeroVector);
    (void)Idle;
    Board.State.SimTime = 10.0;
    Board.State.FindTower(Eater)->Mouth.push_back(FBwMouthSlot{3});
    EXPECT_EQ(Board.State.WhyNotQuiet(), "Eater holds an enemy");

    // The circling ends with its last instant included.
    Board.State.FindTower(Circler)->OrbitUntil = 10.0;
    EXPECT_EQ(Board.State.WhyNotQuiet(), "Circler is still circling");

    // A full mouth wins over circling in the same tower.
    Board.State.FindTower(Circler)->Mouth.push_back(FBwMouthSlot{4});
    EXPECT_EQ(Board.State.WhyNotQuiet(), "Circler holds an enemy");

    Board.State.FindTower(Circler)->Mouth.clear();
    Board.State.SimTime = 10.5;
    EXPECT_EQ(Board.State.WhyNotQuiet(), "Eater holds an enemy");
}
