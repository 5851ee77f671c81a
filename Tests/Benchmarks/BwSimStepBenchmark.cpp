// One fixed step of a late-game board: 200 towers of mixed deliveries and 1,000 enemies walking round them.
// Reports the time of a step, the radius queries separately, and the heap allocations per step, which must
// stay at 0 once the board has settled.
#include "BwAllocationCount.h"
#include "BwLateGameBoard.h"

#include <benchmark/benchmark.h>

namespace BwSimStepBenchmarkPrivate
{
constexpr int32 TowerCount = 200;
constexpr int32 EnemyCount = 1000;
// Ten seconds of play: the scratch arrays and grid cells have found their size.
constexpr int32 SettlingSteps = 600;
} // namespace BwSimStepBenchmarkPrivate

// Argument 0: the plain kinds; 1: with the signature kinds, whose cascades run every step.
static void BM_SimStep(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    BwLateGameBoard::FBoard Board(TowerCount, EnemyCount, Bench.range(0) != 0);
    for (int32 Step = 0; Step < SettlingSteps; ++Step)
    {
        Board.Step();
    }
    const int64 Before = BwAllocationCount();
    int64 Steps = 0;
    for (auto _ : Bench)
    {
        Board.Step();
        ++Steps;
    }
    Bench.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(BwAllocationCount() - Before) / static_cast<double>(Steps));
}
BENCHMARK(BM_SimStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_FindEnemiesInRadius(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    BwLateGameBoard::FBoard Board(TowerCount, EnemyCount);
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
