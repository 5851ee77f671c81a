// The tower numbers the simulation asks for every step for every tower (the trained stats of a tower and its
// effective damage, with the cascade estimate's cache hit), and the heavier tools built on them: a merge, a cascade
// estimate that misses the cache, and the curves bench over the shipped rules. Each reports its time and the heap
// allocations per call; the per-step ones must stay at 0.
#include "BwAllocationCount.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerCurves.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerTrial.h"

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

// The second argument: 0 a training that scales traits and stats, 1 one that scales stats only, 2 no training.
static void BwGetTrainedTowerStatsBenchmark(benchmark::State& State)
{
    using namespace BwTowerNumbersBenchmarkPrivate;
    const FFixture Fixture;
    const int32 Tier = static_cast<int32>(State.range(0));
    FBwTraining Training = Fixture.Training;
    if (State.range(1) == 1)
    {
        Training.TraitScales.clear();
    }
    const FBwTraining* const Trained = State.range(1) == 2 ? nullptr : &Training;
    const int64 Before = BwAllocationCount();
    for (auto _ : State)
    {
        FBwTowerStats Stats = BwGetTrainedTowerStats(Fixture.Spec, Tier, 3, Fixture.Rules.Get(), Trained);
        benchmark::DoNotOptimize(Stats);
    }
    ReportAllocations(State, Before);
}
BENCHMARK(BwGetTrainedTowerStatsBenchmark)->ArgsProduct({{1, 6, 20}, {0, 1, 2}});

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

namespace BwTowerNumbersBenchmarkPrivate
{
// A three-trait signature tower (Plaguefire): its cascade is measured by trials.
FBwTowerSpec MakeSignatureTower()
{
    FBwTowerSpec Spec;
    Spec.Traits = {MakeTrait(EBwTrait::Crit, EBwTraitTier::Primary), MakeTrait(EBwTrait::Burn, EBwTraitTier::Secondary),
                   MakeTrait(EBwTrait::Poison, EBwTraitTier::Tertiary)};
    return Spec;
}

FBwLevelledTower MakeLevelled(const FBwTowerSpec& Spec, const UBwGameRules* const Rules)
{
    FBwLevelledTower Tower;
    Tower.Spec = Spec;
    Tower.Stats = BwGetTowerStats(Spec, 6, 1, Rules);
    Tower.Cost = 800;
    Tower.Level = 6;
    return Tower;
}
} // namespace BwTowerNumbersBenchmarkPrivate

static void BwMergeTowerSpecsBenchmark(benchmark::State& State)
{
    using namespace BwTowerNumbersBenchmarkPrivate;
    const FFixture Fixture;
    const FBwLevelledTower Leader = MakeLevelled(Fixture.Spec, Fixture.Rules.Get());
    const FBwLevelledTower Feeder = MakeLevelled(MakeSignatureTower(), Fixture.Rules.Get());
    const int64 Before = BwAllocationCount();
    for (auto _ : State)
    {
        FBwTowerSpec Merged = BwMergeTowerSpecs(Leader, Feeder, Fixture.Rules->Merge, nullptr, &Fixture.Rules->Levels);
        benchmark::DoNotOptimize(Merged);
    }
    ReportAllocations(State, Before);
}
BENCHMARK(BwMergeTowerSpecsBenchmark);

namespace BwTowerNumbersBenchmarkPrivate
{
// A signature tower's cascade estimate with the tower trial installed for as long as it lives.
struct FCascadeFixture
{
    FCascadeFixture() { BwInstallTowerTrial(); }
    ~FCascadeFixture() { BwSetTowerTrialRunner(nullptr); }

    FBwTowerDps Estimate(const float Rate) const
    {
        return BwEstimateCascadeDps(Spec, Stats, FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, Rate, Base.Rules.Get(), 5);
    }

    FFixture Base;
    FBwTowerSpec Spec = MakeSignatureTower();
    FBwTowerStats Stats = BwGetTowerStats(Spec, 6, 1, Base.Rules.Get());
};
} // namespace BwTowerNumbersBenchmarkPrivate

// The estimate a tower card or the Field Medics ask for again and again: found in the cache.
static void BwCascadeEstimateHitBenchmark(benchmark::State& State)
{
    using namespace BwTowerNumbersBenchmarkPrivate;
    const FCascadeFixture Fixture;
    Fixture.Estimate(1.0f);
    const int64 Before = BwAllocationCount();
    for (auto _ : State)
    {
        FBwTowerDps Dps = Fixture.Estimate(1.0f);
        benchmark::DoNotOptimize(Dps);
    }
    ReportAllocations(State, Before);
}
BENCHMARK(BwCascadeEstimateHitBenchmark);

// A new rate every time: each estimate runs its trials.
static void BwCascadeEstimateMissBenchmark(benchmark::State& State)
{
    using namespace BwTowerNumbersBenchmarkPrivate;
    const FCascadeFixture Fixture;
    float Rate = 1.0f;
    for (auto _ : State)
    {
        Rate += 0.001f;
        FBwTowerDps Dps = Fixture.Estimate(Rate);
        benchmark::DoNotOptimize(Dps);
    }
}
BENCHMARK(BwCascadeEstimateMissBenchmark)->Unit(benchmark::kMillisecond);

// The curves bench over every kind of the shipped rules at every level, with its trials.
static void BwTowerCurvesBenchmark(benchmark::State& State)
{
    const TStrongObjectPtr<UBwGameRules> Rules(
        LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
    if (!Rules)
    {
        State.SkipWithError("the shipped rules didn't load");
        return;
    }
    BwInstallTowerTrial();
    for (auto _ : State)
    {
        FBwCurveTable Table = BwRunTowerCurvesToEnd(Rules.Get());
        benchmark::DoNotOptimize(Table);
        State.counters["rows"] = static_cast<double>(Table.Rows.size());
    }
    BwSetTowerTrialRunner(nullptr);
}
BENCHMARK(BwTowerCurvesBenchmark)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
