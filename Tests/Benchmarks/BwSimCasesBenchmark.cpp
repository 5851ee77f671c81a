// The time of every simulation self-test case, one benchmark each, and of the whole table: the slowest cases
// are the ones to look at when the check runs long. Kept out of the cases themselves, whose results must not
// depend on how busy the machine is.
#include "BwLog.h"
#include "SelfTests/BwSimTests.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "WorldActors/BwTowerTrial.h"

#include <benchmark/benchmark.h>

#include <string>

namespace BwSimCasesBenchmarkPrivate
{
// The game installs the tower trial at start-up and its log runs at Log; neither belongs in the timing.
struct FQuietTrial
{
    FQuietTrial() : Was(LogBwCore.GetVerbosity())
    {
        BwInstallTowerTrial();
        LogBwCore.SetVerbosity(ELogVerbosity::Error);
    }
    ~FQuietTrial()
    {
        LogBwCore.SetVerbosity(Was);
        BwSetTowerTrialRunner(nullptr);
    }
    ELogVerbosity Was;
};

void RunCase(benchmark::State& Bench, const FString& Name)
{
    const FQuietTrial Quiet;
    for (auto _ : Bench)
    {
        benchmark::DoNotOptimize(BwRunSimSelfTest(Name));
    }
}

void RunAll(benchmark::State& Bench)
{
    const FQuietTrial Quiet;
    for (auto _ : Bench)
    {
        benchmark::DoNotOptimize(BwRunSimSelfTest(TOptional<FString>()));
    }
}

const bool bRegistered = []
{
    benchmark::RegisterBenchmark("BM_SimCases/All", RunAll)->Unit(benchmark::kMillisecond);
    for (const FString& Name : BwBuiltSelfTestCaseNames(BwSimSelfTestCases()))
    {
        const std::string Label = ("BM_SimCase/" + Name).ToStdString();
        benchmark::RegisterBenchmark(Label.c_str(), [Name](benchmark::State& Bench) { RunCase(Bench, Name); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
} // namespace BwSimCasesBenchmarkPrivate

BENCHMARK_MAIN();
