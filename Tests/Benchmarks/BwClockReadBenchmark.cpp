// What one read of the high-resolution clock costs, beside the two reads it could be: the CPU's time-stamp
// counter on its own (what the clock reads once it has settled on the counter, without the turn into seconds and
// the guard against a core a few ticks behind) and CLOCK_MONOTONIC through the vDSO (what it reads where the
// counter can't be trusted). Each reading is turned into seconds, as the frame profile uses it. Run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving so the three alternate.
#include "HAL/PlatformTime.h"

#include <benchmark/benchmark.h>

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace BwClockReadBenchmarkPrivate
{
// Reads per timed batch: enough that the loop's own cost stands out of the figure.
constexpr int64 ReadsPerBatch = 1000;

template <class TRead>
void ReadInBatches(benchmark::State& State, TRead&& Read)
{
    FPlatformTime::FinishCalibration();
    for (auto _ : State)
    {
        double Sum = 0.0;
        for (int64 Index = 0; Index < ReadsPerBatch; ++Index)
        {
            Sum += Read();
        }
        benchmark::DoNotOptimize(Sum);
    }
    State.SetItemsProcessed(State.iterations() * ReadsPerBatch);
    State.counters["nsPerRead"] = benchmark::Counter(static_cast<double>(State.iterations() * ReadsPerBatch),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    State.counters["counterClock"] = FPlatformTime::IsCounterClock() ? 1.0 : 0.0;
}
} // namespace BwClockReadBenchmarkPrivate

static void BM_ClockSeconds(benchmark::State& State)
{
    BwClockReadBenchmarkPrivate::ReadInBatches(State, [] { return FPlatformTime::Seconds(); });
}
BENCHMARK(BM_ClockSeconds);

#if defined(__x86_64__) || defined(__i386__)
static void BM_RawCounter(benchmark::State& State)
{
    // A rate of the right size: the figure is the read's cost, not the time it tells.
    const double SecondsPerTick = 1.0 / 3e9;
    BwClockReadBenchmarkPrivate::ReadInBatches(State, [SecondsPerTick]
                                               { return static_cast<double>(__rdtsc()) * SecondsPerTick; });
}
BENCHMARK(BM_RawCounter);
#endif

static void BM_MonotonicClock(benchmark::State& State)
{
    BwClockReadBenchmarkPrivate::ReadInBatches(State,
                                               []
                                               {
                                                   timespec Now{};
                                                   clock_gettime(CLOCK_MONOTONIC, &Now);
                                                   return static_cast<double>(Now.tv_sec) +
                                                          static_cast<double>(Now.tv_nsec) * 1e-9;
                                               });
}
BENCHMARK(BM_MonotonicClock);

BENCHMARK_MAIN();
