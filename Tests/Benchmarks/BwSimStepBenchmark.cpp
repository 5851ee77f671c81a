// One fixed step of a late-game board: 200 towers of mixed deliveries and 1,000 enemies walking round them.
// Reports the time of a step, the radius queries separately, and the heap allocations per step, which must
// stay at 0 once the board has settled. Beside it runs the step's speed of light: the irreducible work of the
// same board (every enemy walks, every tower finds the enemies in its reach in a flat grid, picks one and
// strikes) in flat arrays, so that each run measures how far the step is from it side by side. Its towers search
// only when ready to fire, as the simulation's do ("xLight"); beside it stands a light whose every tower searches
// every step ("xLightAll"), the ratio the benchmark first reported. The lights run a cycle of their own after
// every 60 steps, so that all are timed under the same load on a shared machine; the fire-gated light's mean step
// and the spread of its cycles stand beside the ratios ("light_us", "light_spread"). The lights' loops are built in
// a file of their own (Light/), so that a change here does not move them. The cycle benchmarks time whole
// 60-step cycles, in which every tower's interval comes round, and report the slowest step beside the mean: a step far
// above the mean is a frozen frame in a match.
#include "BwAllocationCount.h"
#include "BwLateGameBoard.h"
#include "BwSpeedOfLight.h"
#include "FrameProfile/BwFrameProfile.h"
#include "HAL/PlatformTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

namespace BwSimStepBenchmarkPrivate
{
constexpr int32 TowerCount = 200;
constexpr int32 EnemyCount = 1000;
// Ten seconds of play: the scratch arrays and grid cells have found their size. With fusions a minute: the
// crowds bunch up behind their slows and burns for half a minute before the grid has seen its fullest cell. The
// immortal crowds never quite stop bunching, though: a run of minutes' worth of steps (3 with fusions, 18 without)
// meets a cell fuller than any before, and the grid's cells all take twice the room at once, which allocs/step
// shows as a small fraction.
constexpr int32 SettlingSteps = 600;
constexpr int32 FusionSettlingSteps = 3600;
// Every tower's interval comes round within a second of play.
constexpr int32 CycleSteps = 60;
void Settle(BwLateGameBoard::FBoard& Board, const int32 Steps)
{
    for (int32 Step = 0; Step < Steps; ++Step)
    {
        Board.Step();
    }
}

// The middle value (the upper one of an even count), 0 for none; reorders the values.
double Median(std::vector<double>& Values)
{
    if (Values.empty())
    {
        return 0.0;
    }
    const auto Middle = Values.begin() + static_cast<std::ptrdiff_t>(Values.size() / 2);
    std::nth_element(Values.begin(), Middle, Values.end());
    return *Middle;
}

// One step's time split by what the step spent it on, from the phases the frame profile books while cost sampling
// is on (as it is by default): the enemies' own turns, the effects around the towers' turns (links, burning ground,
// summons and the cascades these raise), and the rest: the towers' turns with the cascades their attacks set off.
struct FStepSplit
{
    double Enemies = 0.0;
    double Effects = 0.0;
    double Towers = 0.0;

    static FStepSplit Of(const FBwLagLedger& Before, const FBwLagLedger& After, const double StepSeconds)
    {
        const auto Phase = [&](const EBwFramePhase Which)
        {
            const size_t Slot = static_cast<size_t>(Which);
            return After.PhaseSeconds[Slot] - Before.PhaseSeconds[Slot];
        };
        FStepSplit Split;
        Split.Enemies = Phase(EBwFramePhase::Enemies);
        Split.Effects = Phase(EBwFramePhase::Nav) + Phase(EBwFramePhase::Beams) + Phase(EBwFramePhase::BurningGround) +
                        Phase(EBwFramePhase::Cascades) + Phase(EBwFramePhase::Summons);
        Split.Towers = std::max(StepSeconds - Split.Enemies - Split.Effects, 0.0);
        return Split;
    }
    void Add(const FStepSplit& Other)
    {
        Enemies += Other.Enemies;
        Effects += Other.Effects;
        Towers += Other.Towers;
    }
};

// A speed of light and the time its cycles took.
struct FTimedLight
{
    FTimedLight(const FBwSimState& State, const bool bOnlyWhenReady) : Light(State, bOnlyWhenReady) {}

    // One cycle, its time added to the total unless it is the first (run at making, which warms it).
    void RunCycle()
    {
        const double Start = FPlatformTime::Seconds();
        Light.Run(CycleSteps, BwLateGameBoard::StepSeconds);
        const double Spent = FPlatformTime::Seconds() - Start;
        if (bWarm)
        {
            Seconds += Spent;
            Steps += CycleSteps;
            CycleMeans.push_back(Spent / CycleSteps);
        }
        bWarm = true;
        benchmark::DoNotOptimize(Light.Checksum());
    }

    double GetMeanStep() const { return Steps > 0 ? Seconds / static_cast<double>(Steps) : 0.0; }

    // How far the cycles' mean steps spread, as the span of their middle half over their median, in percent: a
    // ratio to the light is only as steady as the light.
    double GetSpreadPercent() const
    {
        std::vector<double> Sorted = CycleMeans;
        std::sort(Sorted.begin(), Sorted.end());
        if (Sorted.empty() || Sorted[Sorted.size() / 2] <= 0.0)
        {
            return 0.0;
        }
        const double Middle = Sorted[Sorted.size() / 2];
        return (Sorted[Sorted.size() * 3 / 4] - Sorted[Sorted.size() / 4]) / Middle * 100.0;
    }

    FSpeedOfLight Light;
    double Seconds = 0.0;
    int64 Steps = 0;
    // Each timed cycle's mean step.
    std::vector<double> CycleMeans;
    bool bWarm = false;
};

// A settled board with its speeds of light, made from it once it has settled.
struct FSettledBoard
{
    explicit FSettledBoard(const bool bWithFusions)
        : Board(TowerCount, EnemyCount, bWithFusions), Light(SettledState(Board, bWithFusions), true),
          LightAll(Board.State, false)
    {
        RunLightCycle();
    }

    // One step, counting the allocations made inside it only: the benchmark library allocates between runs.
    void Step()
    {
        const int64 Before = BwAllocationCount();
        Board.Step();
        StepAllocations += BwAllocationCount() - Before;
    }

    // One cycle of each speed of light, in turns.
    void RunLightCycle()
    {
        Light.RunCycle();
        LightAll.RunCycle();
    }

    bool HasTimedLight() const { return Light.Steps > 0; }

    // The allocations per step since settling and the mean step's ratio to each speed of light's mean step over
    // the cycles run between the steps.
    void Report(benchmark::State& Bench, const double MeanStepSeconds, const int64 Steps) const
    {
        Bench.counters["allocs/step"] =
            benchmark::Counter(static_cast<double>(StepAllocations) / static_cast<double>(Steps));
        const auto Ratio = [MeanStepSeconds](const FTimedLight& Timed)
        {
            const double LightMean = Timed.GetMeanStep();
            return benchmark::Counter(LightMean > 0.0 ? MeanStepSeconds / LightMean : 0.0);
        };
        Bench.counters["xLight"] = Ratio(Light);
        Bench.counters["xLightAll"] = Ratio(LightAll);
        Bench.counters["light_us"] = benchmark::Counter(Light.GetMeanStep() * 1e6);
        Bench.counters["light_spread"] = benchmark::Counter(Light.GetSpreadPercent());
    }

    BwLateGameBoard::FBoard Board;
    // Towers search when ready to fire, as the simulation's do.
    FTimedLight Light;
    // Every tower searches every step.
    FTimedLight LightAll;
    int64 StepAllocations = 0;

private:
    static const FBwSimState& SettledState(BwLateGameBoard::FBoard& Board, const bool bWithFusions)
    {
        Settle(Board, bWithFusions ? FusionSettlingSteps : SettlingSteps);
        return Board.State;
    }
};
} // namespace BwSimStepBenchmarkPrivate

// Argument 0: the plain kinds; 1: with the signature kinds, whose cascades run every step.
static void BM_SimStep(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    FSettledBoard Settled(Bench.range(0) != 0);
    int64 Steps = 0;
    double Spent = 0.0;
    double Start = FPlatformTime::Seconds();
    for (auto _ : Bench)
    {
        Settled.Step();
        if (++Steps % CycleSteps == 0)
        {
            Bench.PauseTiming();
            Spent += FPlatformTime::Seconds() - Start;
            Settled.RunLightCycle();
            Start = FPlatformTime::Seconds();
            Bench.ResumeTiming();
        }
    }
    Spent += FPlatformTime::Seconds() - Start;
    if (!Settled.HasTimedLight())
    {
        Settled.RunLightCycle();
    }
    Settled.Report(Bench, Spent / static_cast<double>(Steps), Steps);
}
BENCHMARK(BM_SimStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Whole 60-step cycles: the mean step, the slowest step of all the cycles run and the mean's ratio to the speed
// of light, with the allocations per step. Beside the slowest of all, the median of each cycle's slowest step: on
// a shared machine the slowest of a hundred cycles is mostly the one the machine preempted, and the median shows
// what the cycle's own peak costs. Beside them, where the time goes: the mean step's enemies, effects and towers,
// and the same three of each cycle's slowest step (their medians over the cycles), which shows whether a peak is
// the towers firing together or the crowd. Argument 0: the plain kinds; 1: with the signature kinds.
static void BM_SimCycle(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    FSettledBoard Settled(Bench.range(0) != 0);
    double Total = 0.0;
    std::vector<double> CycleSlowest;
    FStepSplit TotalSplit;
    std::vector<double> SlowestEnemies;
    std::vector<double> SlowestEffects;
    std::vector<double> SlowestTowers;
    int64 Steps = 0;
    for (auto _ : Bench)
    {
        double Slowest = 0.0;
        FStepSplit SlowestSplit;
        for (int32 Step = 0; Step < CycleSteps; ++Step)
        {
            // The table is copied outside the timed stretch.
            const FBwLagLedger Before = BwGetLagLedger();
            const double Start = FPlatformTime::Seconds();
            Settled.Step();
            const double Spent = FPlatformTime::Seconds() - Start;
            const FStepSplit Split = FStepSplit::Of(Before, BwGetLagLedger(), Spent);
            Total += Spent;
            TotalSplit.Add(Split);
            if (Spent > Slowest)
            {
                Slowest = Spent;
                SlowestSplit = Split;
            }
        }
        CycleSlowest.push_back(Slowest);
        SlowestEnemies.push_back(SlowestSplit.Enemies);
        SlowestEffects.push_back(SlowestSplit.Effects);
        SlowestTowers.push_back(SlowestSplit.Towers);
        Steps += CycleSteps;
        Settled.RunLightCycle();
    }
    const double Mean = Total / static_cast<double>(Steps);
    const auto Micros = [](const double Seconds) { return benchmark::Counter(Seconds * 1e6); };
    Bench.counters["mean_us"] = Micros(Mean);
    Bench.counters["enemies_us"] = Micros(TotalSplit.Enemies / static_cast<double>(Steps));
    Bench.counters["effects_us"] = Micros(TotalSplit.Effects / static_cast<double>(Steps));
    Bench.counters["towers_us"] = Micros(TotalSplit.Towers / static_cast<double>(Steps));
    if (!CycleSlowest.empty())
    {
        Bench.counters["max_median_us"] = Micros(Median(CycleSlowest));
        Bench.counters["max_us"] = Micros(*std::max_element(CycleSlowest.begin(), CycleSlowest.end()));
        Bench.counters["max_enemies_us"] = Micros(Median(SlowestEnemies));
        Bench.counters["max_effects_us"] = Micros(Median(SlowestEffects));
        Bench.counters["max_towers_us"] = Micros(Median(SlowestTowers));
    }
    Settled.Report(Bench, Mean, Steps);
}
BENCHMARK(BM_SimCycle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The speed of light itself. Argument 0: every tower searches every step; 1: only when its interval has run out.
static void BM_SpeedOfLight(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    BwLateGameBoard::FBoard Board(TowerCount, EnemyCount);
    Settle(Board, SettlingSteps);
    FSpeedOfLight Light(Board.State, Bench.range(0) != 0);
    for (auto _ : Bench)
    {
        Light.Step(BwLateGameBoard::StepSeconds);
    }
    benchmark::DoNotOptimize(Light.Checksum());
}
BENCHMARK(BM_SpeedOfLight)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The mean step by enemies on the board, for the step's cost per enemy: arguments enemies, then 0 plain or 1
// with the signature kinds. Settles for a second only, so that the largest boards stay brief.
static void BM_SimStepByEnemies(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    const int32 Enemies = static_cast<int32>(Bench.range(0));
    BwLateGameBoard::FBoard Board(TowerCount, Enemies, Bench.range(1) != 0);
    Settle(Board, CycleSteps);
    int64 Steps = 0;
    const double Start = FPlatformTime::Seconds();
    for (auto _ : Bench)
    {
        Board.Step();
        ++Steps;
    }
    const double StepSeconds = (FPlatformTime::Seconds() - Start) / static_cast<double>(Steps);
    Bench.counters["ns/enemy"] = benchmark::Counter(StepSeconds * 1e9 / Enemies);
}
BENCHMARK(BM_SimStepByEnemies)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(60);

namespace BwSimStepBenchmarkPrivate
{
// Where a churned board's deaths fall and where the enemies that take their places come in.
enum class EChurn
{
    // Kills picked at random, each replaced where it stood: the fresh board's spread kept, with the new ids dealt
    // about the lane.
    Scattered,
    // Kills at the crowd's back and the replacements one after another ahead of its front, spaced so that the
    // crowd keeps the fresh board's spread: its ids follow the lane, as in a match, where enemies come onto a lane
    // one after another and a death anywhere leaves the rest in the order they came.
    Queued,
};

// A board kept at its population while enemies die and others take their places: every step a hundredth of the
// walkers is killed and as many spawn. Settled by four turnovers of the whole board, so that its records lie where
// a long match would have left them.
struct FChurnedBoard
{
    static constexpr int32 TurnoverSteps = 100;
    static constexpr int32 SettlingTurnovers = 4;

    FChurnedBoard(const int32 EnemyCount, const EChurn InChurn) : Board(TowerCount, EnemyCount), Churn(InChurn)
    {
        NextSpawnNumber = EnemyCount + 1;
        // The queue comes in from the fresh crowd's front on. Its spawns move on by a board a turnover beyond what
        // the crowd walks meanwhile, so that a turnover's crowd stands a board long, as the fresh one does.
        const int32 PerStep = std::max(EnemyCount / TurnoverSteps, 1);
        QueueSpacing = (double{BwLateGameBoard::BoardLength} / TurnoverSteps +
                        double{Stats.Speed} * BwLateGameBoard::StepSeconds) /
                       PerStep;
        NextQueuedDistance = BwLateGameBoard::BoardLength;
        for (int32 Step = 0; Step < TurnoverSteps * SettlingTurnovers; ++Step)
        {
            ChurnOnce();
            Board.Step();
        }
    }

    // Kills a hundredth of the walkers and spawns as many; the kills are purged by the next step. The kills come
    // together, as a step's do.
    void ChurnOnce()
    {
        FBwSimState& State = Board.State;
        const int32 Count = std::max(static_cast<int32>(State.WalkingIds.size()) / TurnoverSteps, 1);
        KilledDistances.clear();
        {
            const FBwSimState::FKillBatch Kills(State);
            size_t Back = 0;
            while (static_cast<int32>(KilledDistances.size()) < Count)
            {
                // The queue's back is its oldest ids, at the head of the ascending walking list.
                const size_t Pick =
                    Churn == EChurn::Queued ? Back++ : static_cast<size_t>(Random()) % State.WalkingIds.size();
                FBwSimEnemy& Enemy = *State.FindEnemy(State.WalkingIds[Pick]);
                // Killed already in this batch: still listed until it ends.
                if (Enemy.bDead)
                {
                    continue;
                }
                KilledDistances.push_back(Enemy.Distance);
                State.KillEnemy(Enemy);
            }
        }
        for (const float Killed : KilledDistances)
        {
            const float Distance = Churn == EChurn::Queued ? TakeQueuedDistance() : Killed;
            State.SpawnEnemy(Board.Definition.Get(), Stats, Distance, NextSpawnNumber++, nullptr, 0);
        }
    }

    // Where the queue's next spawn comes in, one spacing ahead of the one before.
    float TakeQueuedDistance()
    {
        const double Distance = NextQueuedDistance;
        NextQueuedDistance += QueueSpacing;
        return static_cast<float>(Distance);
    }

    BwLateGameBoard::FBoard Board;
    EChurn Churn;
    FBwEnemyStats Stats = BwLateGameBoard::CrowdStats();
    int32 NextSpawnNumber = 1;
    std::minstd_rand Random{20261228u};
    std::vector<float> KilledDistances;
    double QueueSpacing = 0.0;
    // Summed in doubles: a float's spacing rounds away at a queue's distance.
    double NextQueuedDistance = 0.0;
};

// A fresh board's crowd, each enemy where a fresh board has one, but with the places dealt out to the ids in a
// shuffled order. Its records lie in id order with no gaps, as on a fresh board, while the order the step takes
// its enemies in (by id) jumps about the lane as a long-churned board's does, where every spawn takes the newest
// id wherever it stands: what that order alone costs, apart from the deaths, the spawns and the gaps.
struct FShuffledBoard
{
    explicit FShuffledBoard(const int32 EnemyCount) : Board(TowerCount, 0)
    {
        std::vector<int32> Places(static_cast<size_t>(EnemyCount));
        std::iota(Places.begin(), Places.end(), 0);
        std::shuffle(Places.begin(), Places.end(), std::minstd_rand{20270102u});
        const FBwEnemyStats Stats = BwLateGameBoard::CrowdStats();
        for (int32 Index = 0; Index < EnemyCount; ++Index)
        {
            const float Distance = BwLateGameBoard::BoardLength * Places[static_cast<size_t>(Index)] / EnemyCount;
            Board.State.SpawnEnemy(Board.Definition.Get(), Stats, Distance, Index + 1, nullptr, 0);
        }
    }

    BwLateGameBoard::FBoard Board;
};

// A churned board's steps, each timed with its purge, which a fresh board has nothing for and which is part of its
// step, and the purges alone.
struct FChurnedTimes
{
    void StepTimed(FChurnedBoard& Churned)
    {
        Churned.ChurnOnce();
        const double Start = FPlatformTime::Seconds();
        Churned.Board.State.PurgeRemovedEnemies();
        const double Purged = FPlatformTime::Seconds();
        Churned.Board.StepAfterPurge();
        Steps.push_back(FPlatformTime::Seconds() - Start);
        Purges.push_back(Purged - Start);
    }

    std::vector<double> Steps;
    std::vector<double> Purges;
};

double Mean(const std::vector<double>& Values)
{
    return Values.empty() ? 0.0
                          : std::accumulate(Values.begin(), Values.end(), 0.0) / static_cast<double>(Values.size());
}

double Slowest(const std::vector<double>& Values)
{
    return Values.empty() ? 0.0 : *std::max_element(Values.begin(), Values.end());
}

double Ratio(const double Value, const double Base)
{
    return Base > 0.0 ? Value / Base : 0.0;
}
} // namespace BwSimStepBenchmarkPrivate

// Churned boards' steps against a fresh board's of the same population, in turns in one run: the fresh board's
// records lie in the order its enemies walk, a churned board's wherever the deaths before left room. Reports the
// median step of each and their ratio to the fresh one's, the ratio of their means, a churned board's slowest step
// and the median of its purge. The scattered board (churned_us, xFresh) gives every new id a place anywhere on the
// lane; a shuffled board steps in the same turns and splits its xFresh in two: what the order the step takes the
// enemies in costs (xOrder, the shuffled board against the fresh one) and what is left to the churn itself, its
// deaths, spawns, purges and gaps (xShuffled, the scattered board against the shuffled one). The queued board
// (queued_us, xQueued) churns as a match does, its ids following the lane: its ratio is the churn's whole cost in
// play. Argument: the enemies alive on each board.
static void BM_SimChurn(benchmark::State& Bench)
{
    using namespace BwSimStepBenchmarkPrivate;
    const int32 Enemies = static_cast<int32>(Bench.range(0));
    FChurnedBoard Churned(Enemies, EChurn::Scattered);
    FChurnedBoard Queued(Enemies, EChurn::Queued);
    BwLateGameBoard::FBoard Fresh(TowerCount, Enemies);
    Settle(Fresh, FChurnedBoard::TurnoverSteps * FChurnedBoard::SettlingTurnovers);
    FShuffledBoard Shuffled(Enemies);
    Settle(Shuffled.Board, FChurnedBoard::TurnoverSteps * FChurnedBoard::SettlingTurnovers);
    FChurnedTimes ChurnedTimes;
    FChurnedTimes QueuedTimes;
    std::vector<double> FreshSteps;
    std::vector<double> ShuffledSteps;
    for (auto _ : Bench)
    {
        ChurnedTimes.StepTimed(Churned);
        QueuedTimes.StepTimed(Queued);
        double Start = FPlatformTime::Seconds();
        Fresh.Step();
        FreshSteps.push_back(FPlatformTime::Seconds() - Start);
        Start = FPlatformTime::Seconds();
        Shuffled.Board.Step();
        ShuffledSteps.push_back(FPlatformTime::Seconds() - Start);
    }
    // The slowest churned step: a hitch that a median hides. The means' ratio beside the medians': whatever a
    // churned board does now and then to keep its records in order is paid for in its mean.
    const double FreshMean = Mean(FreshSteps);
    const double FreshMedian = Median(FreshSteps);
    const double ShuffledMedian = Median(ShuffledSteps);
    const double ChurnedMedian = Median(ChurnedTimes.Steps);
    const double QueuedMedian = Median(QueuedTimes.Steps);
    Bench.counters["churned_us"] = benchmark::Counter(ChurnedMedian * 1e6);
    Bench.counters["churned_max_us"] = benchmark::Counter(Slowest(ChurnedTimes.Steps) * 1e6);
    Bench.counters["churned_purge_us"] = benchmark::Counter(Median(ChurnedTimes.Purges) * 1e6);
    Bench.counters["fresh_us"] = benchmark::Counter(FreshMedian * 1e6);
    Bench.counters["xFresh"] = benchmark::Counter(Ratio(ChurnedMedian, FreshMedian));
    Bench.counters["xFreshMean"] = benchmark::Counter(Ratio(Mean(ChurnedTimes.Steps), FreshMean));
    Bench.counters["shuffled_us"] = benchmark::Counter(ShuffledMedian * 1e6);
    Bench.counters["xOrder"] = benchmark::Counter(Ratio(ShuffledMedian, FreshMedian));
    Bench.counters["xShuffled"] = benchmark::Counter(Ratio(ChurnedMedian, ShuffledMedian));
    Bench.counters["queued_us"] = benchmark::Counter(QueuedMedian * 1e6);
    Bench.counters["queued_max_us"] = benchmark::Counter(Slowest(QueuedTimes.Steps) * 1e6);
    Bench.counters["queued_purge_us"] = benchmark::Counter(Median(QueuedTimes.Purges) * 1e6);
    Bench.counters["xQueued"] = benchmark::Counter(Ratio(QueuedMedian, FreshMedian));
    Bench.counters["xQueuedMean"] = benchmark::Counter(Ratio(Mean(QueuedTimes.Steps), FreshMean));
}
BENCHMARK(BM_SimChurn)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(200);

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
