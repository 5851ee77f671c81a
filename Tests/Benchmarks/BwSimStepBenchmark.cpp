// One fixed step of a late-game board: 200 towers of mixed deliveries along a long lane and 1,000 enemies
// walking it. Reports the time of a step, the radius queries separately, and the heap allocations per step,
// which must stay at 0 once the board has settled. Enemies are immortal, so the board stays full.
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "Sim/BwSimRoute.h"
#include "Sim/BwSimState.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <new>

namespace BwSimStepBenchmarkPrivate
{
std::atomic<int64> Allocations{0};
} // namespace BwSimStepBenchmarkPrivate

// The counting allocator pairs malloc with free on purpose; inlined containers make GCC think otherwise.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(const std::size_t Size)
{
    BwSimStepBenchmarkPrivate::Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* const Block = std::malloc(Size == 0 ? 1 : Size))
    {
        return Block;
    }
    throw std::bad_alloc();
}

void operator delete(void* const Block) noexcept
{
    std::free(Block);
}

void operator delete(void* const Block, std::size_t) noexcept
{
    std::free(Block);
}

namespace BwSimStepBenchmarkPrivate
{
constexpr float StepSeconds = 1.0f / 60.0f;
constexpr int32 TowerCount = 200;
constexpr int32 EnemyCount = 1000;
// Long enough that nobody reaches the end while the benchmark runs.
constexpr float LaneLength = 2000000.0f;
constexpr float BoardLength = 40000.0f;

// The lane: a straight line along +X.
class FLongLane : public IBwSimRoute
{
public:
    float GetLength() const override { return LaneLength; }
    FVector GetLocationAtDistance(const float Distance) const override
    {
        return FVector(Distance < 0.0f ? 0.0f : (Distance > LaneLength ? LaneLength : Distance), 0.0, 0.0);
    }
    FRotator GetRotationAtDistance(float /*Distance*/) const override { return FRotator::ZeroRotator; }
};

FBwTowerSpec MakeTower(const EBwDelivery Delivery, const std::initializer_list<EBwTrait> Traits)
{
    FBwTowerSpec Spec;
    Spec.Delivery = Delivery;
    for (const EBwTrait Trait : Traits)
    {
        FBwTowerTrait Entry;
        Entry.Trait = Trait;
        Entry.Tier = Spec.Traits.empty() ? EBwTraitTier::Primary : EBwTraitTier::Secondary;
        Spec.Traits.push_back(Entry);
    }
    return Spec;
}

struct FBoard
{
    FBoard()
    {
        const FBwTowerSpec Kinds[] = {
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Crit}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Burn}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Chain}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Poison, EBwTrait::Slow}),
            MakeTower(EBwDelivery::Pulse, {EBwTrait::FrostNova}),
            MakeTower(EBwDelivery::Pulse, {EBwTrait::Slow}),
            MakeTower(EBwDelivery::None, {EBwTrait::Aura}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Pierce}),
        };
        Definition->DisplayName = FText::FromString("Grunt");
        State.Rules = Rules.Get();
        State.bImmortalEnemies = true;
        State.Lanes.push_back(MakeShared<FLongLane>());
        for (int32 Index = 0; Index < TowerCount; ++Index)
        {
            const double Along = BoardLength * Index / TowerCount;
            const double Side = (Index % 2 == 0 ? 1.0 : -1.0) * (250.0 + 50.0 * (Index % 5));
            State.AddTower(Kinds[Index % std::size(Kinds)], FVector(Along, Side, 0.0), 1, FBwTraining(), 100);
        }
        FBwEnemyStats Stats;
        Stats.MaxHealth = 500.0f;
        Stats.Speed = 300.0f;
        for (int32 Index = 0; Index < EnemyCount; ++Index)
        {
            State.SpawnEnemy(Definition.Get(), Stats, BoardLength * Index / EnemyCount, Index + 1, nullptr, 0);
        }
    }

    void Step()
    {
        State.PurgeRemovedEnemies();
        Time += StepSeconds;
        State.Step(StepSeconds, Time);
    }

    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
    FBwSimState State;
    double Time = 0.0;
};
} // namespace BwSimStepBenchmarkPrivate

static void BM_SimStep(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    FBoard Board;
    // Settle: the caches fill and the scratch arrays find their size.
    for (int32 Warm = 0; Warm < 120; ++Warm)
    {
        Board.Step();
    }
    const int64 Before = Allocations.load();
    int64 Steps = 0;
    for (auto _ : Bench)
    {
        Board.Step();
        ++Steps;
    }
    Bench.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(Allocations.load() - Before) / static_cast<double>(Steps));
}
BENCHMARK(BM_SimStep)->Unit(benchmark::kMicrosecond);

static void BM_FindEnemiesInRadius(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    FBoard Board;
    TArray<int32> Found;
    Found.reserve(EnemyCount);
    int32 Tower = 0;
    for (auto _ : Bench)
    {
        Found.clear();
        const FBwSimTower* const Record = Board.State.FindTower(Board.State.TowerIds[Tower]);
        Board.State.FindEnemiesInRadius(Record->Location, 800.0f, Found);
        benchmark::DoNotOptimize(Found.data());
        Tower = (Tower + 1) % TowerCount;
    }
}
BENCHMARK(BM_FindEnemiesInRadius);

BENCHMARK_MAIN();
