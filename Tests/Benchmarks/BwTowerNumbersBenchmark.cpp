// The tower numbers the simulation asks for every step for every tower: the trained stats of a tower and its
// effective damage. Each benchmark reports nanoseconds per call and the heap allocations per call, which must
// stay at 0.
#include "BwAllocationCount.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

namespace BwTowerNumbersBenchmarkPrivate
{
FBwTowerTrait MakeTrait(const EBwTrait Trait, const EBwTraitTier Tier)
{
    FBwTowerTrait Entry;
    Entry.Trait = Trait;
    Entry.Tier = Tier;
    return Entry;
}

// A merged tower of the late game: four traits, a merged mastery, levels folded in and past its upgrades.
FBwTowerSpec MakeMergedTower()
{
    FBwTowerSpec Spec;
    Spec.Traits = {
        MakeTrait(EBwTrait::Chain, EBwTraitTier::Primary), MakeTrait(EBwTrait::Crit, EBwTraitTier::Secondary),
        MakeTrait(EBwTrait::Burn, EBwTraitTier::Tertiary), MakeTrait(EBwTrait::Slow, EBwTraitTier::Tertiary)};
    Spec.Upgrades.resize(3);
    Spec.Generation = 2;
    Spec.ValueLevels = 2.5f;
    Spec.Mastery.SkillNode = FName("ChainMastery");
    Spec.Mastery.Level = 3;
    FBwStatModifier Modifier;
    Modifier.Stat = EBwStat::ChainJumps;
    Modifier.Amount = 1.0f;
    Spec.Mastery.Modifiers = {Modifier};
    FBwMergedMastery Merged;
    Merged.Mastery.SkillNode = FName("CritMastery");
    Merged.Mastery.Level = 2;
    Modifier.Stat = EBwStat::CritMultiplier;
    Modifier.Amount = 0.25f;
    Merged.Mastery.Modifiers = {Modifier};
    Merged.RankScale = 1.2f;
    Spec.MergedMasteries = {Merged};
    return Spec;
}

FBwTraining MakeTraining()
{
    FBwTraining Training;
    Training.TraitScales.assign(18, 1.1f);
    Training.StatScales.assign(57, 1.0f);
    Training.StatScales[static_cast<size_t>(EBwStat::Damage)] = 1.2f;
    Training.StatScales[static_cast<size_t>(EBwStat::FireInterval)] = 1.1f;
    Training.HubStatScales = {1.05f};
    FBwKindStatScale KindScale;
    KindScale.Primary = EBwTrait::Chain;
    KindScale.Stat = EBwStat::ChainRange;
    KindScale.Scale = 1.3f;
    Training.KindStatScales = {KindScale};
    return Training;
}

struct FFixture
{
    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    FBwTowerSpec Spec = MakeMergedTower();
    FBwTraining Training = MakeTraining();
};

void ReportAllocations(benchmark::State& State, const int64 Before)
{
    const int64 Made = BwAllocationCount() - Before;
    State.counters["allocs/call"] = benchmark::Counter(static_cast<double>(Made), benchmark::Counter::kAvgIterations);
}
} // namespace BwTowerNumbersBenchmarkPrivate

static void BwGetTrainedTowerStatsBenchmark(benchmark::State& State)
{
    using namespace BwTowerNumbersBenchmarkPrivate;
    const FFixture Fixture;
    const int32 Tier = static_cast<int32>(State.range(0));
    const int64 Before = BwAllocationCount();
    for (auto _ : State)
    {
        FBwTowerStats Stats = BwGetTrainedTowerStats(Fixture.Spec, Tier, 3, Fixture.Rules.Get(), &Fixture.Training);
        benchmark::DoNotOptimize(Stats);
    }
    ReportAllocations(State, Before);
}
BENCHMARK(BwGetTrainedTowerStatsBenchmark)->Arg(1)->Arg(6)->Arg(20);

static void BwTowerDpsBenchmark(benchmark::State& State)
{
    using namespace BwTowerNumbersBenchmarkPrivate;
    const FFixture Fixture;
    FBwTowerSpec Spec = Fixture.Spec;
    // 0: the merged chain tower; 1: a frost nova that burns (Thermal Shock walks its cycle); 2: a pulse.
    if (State.range(0) == 1)
    {
        Spec.Traits = {MakeTrait(EBwTrait::FrostNova, EBwTraitTier::Primary),
                       MakeTrait(EBwTrait::Burn, EBwTraitTier::Secondary),
                       MakeTrait(EBwTrait::Crit, EBwTraitTier::Tertiary)};
    }
    else if (State.range(0) == 2)
    {
        Spec.Delivery = EBwDelivery::Pulse;
    }
    const FBwTowerStats Stats = BwGetTrainedTowerStats(Spec, 8, 3, Fixture.Rules.Get(), &Fixture.Training);
    const FBwDpsTarget Target{0.0f, 0.2f, 0.0f, 1.0f};
    const int64 Before = BwAllocationCount();
    for (auto _ : State)
    {
        FBwTowerDps Dps = BwTowerDps(Spec, Stats, Target, 1.25f, Fixture.Rules.Get());
        benchmark::DoNotOptimize(Dps);
    }
    ReportAllocations(State, Before);
}
BENCHMARK(BwTowerDpsBenchmark)->Arg(0)->Arg(1)->Arg(2);

BENCHMARK_MAIN();
