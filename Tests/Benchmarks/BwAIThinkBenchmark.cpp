// What the AI teammates' thinking costs, in two timed headless runs at the fixed step of 1/30 s: a quick game of
// L_Meadow played by the automatic player beside three AI teammates (Merger, Builder, Economist), and a late board
// (a watched game of four AI kinds with 200 towers standing and a busy wave on the road, played for a minute of
// match time). For each: thinks per second of match time; the mean, 99th percentile and worst think in ms; the AI's
// time per fixed step and per frame, and its share of the frames' time; the run's wall time against its match time.
// A think's time is read from the AI team's own count after each frame (a frame that held two thinks splits its
// time evenly between them).
#include "AI/BwAIPlayer.h"
#include "AI/BwAITeam.h"
#include "BwBenchmarkGame.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/TestWorld.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Maps/MapLoader.h"
#include "Match/BwGameMode.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/State/BwSimulationClock.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace BwAIThinkBenchmarkPrivate
{
constexpr float FrameSeconds = 1.0f / 30.0f;
// An hour of match time at most for the quick game; the late board plays one minute.
constexpr int32 MaxQuickGameFrames = 30 * 3600;
constexpr int32 LateBoardFrames = 30 * 60;
constexpr int32 LateBoardTowers = 200;
constexpr int32 LateBoardEnemies = 150;

struct FThinkFigures
{
    std::vector<double> Thinks;
    double ThinkSeconds = 0.0;
    double FrameSeconds = 0.0;
    double WallSeconds = 0.0;
    double MatchSeconds = 0.0;
    int32 Steps = 0;
    int32 Frames = 0;
    bool bWon = false;
};

// Plays frames until the match ends or the frames run out, noting every think the AI team counts.
void Play(FTestWorld& World, ABwGameMode& GameMode, const int32 MostFrames, FThinkFigures& Figures)
{
    UBwAITeam* const Team = UBwAITeam::Get(World.Get());
    int32 LastCount = Team ? Team->ThinkCount : 0;
    double LastSeconds = Team ? Team->ThinkSeconds : 0.0;
    const double StartedAt = UBwSimulationClock::GetSimTime(World.Get());
    const double Started = FPlatformTime::Seconds();
    for (int32 Frame = 0; Frame < MostFrames && !GameMode.IsMatchOver(); ++Frame)
    {
        const double Before = UBwSimulationClock::GetSimTime(World.Get());
        const double FrameStart = FPlatformTime::Seconds();
        World.TickFrames(1, FrameSeconds);
        CollectGarbageIfDue();
        Figures.FrameSeconds += FPlatformTime::Seconds() - FrameStart;
        Figures.Steps += static_cast<int32>((UBwSimulationClock::GetSimTime(World.Get()) - Before) *
                                                GameMode.LoadedRules->SimulationStepsPerSecond +
                                            0.5);
        ++Figures.Frames;
        if (!Team)
        {
            continue;
        }
        // The team starts its count afresh at each wave's end.
        const bool bRestarted = Team->ThinkCount < LastCount;
        const int32 NewThinks = bRestarted ? Team->ThinkCount : Team->ThinkCount - LastCount;
        const double NewSeconds = bRestarted ? Team->ThinkSeconds : Team->ThinkSeconds - LastSeconds;
        for (int32 Think = 0; Think < NewThinks; ++Think)
        {
            Figures.Thinks.push_back(NewSeconds / NewThinks);
        }
        Figures.ThinkSeconds += NewThinks > 0 ? NewSeconds : 0.0;
        LastCount = Team->ThinkCount;
        LastSeconds = Team->ThinkSeconds;
    }
    Figures.WallSeconds = FPlatformTime::Seconds() - Started;
    Figures.MatchSeconds = UBwSimulationClock::GetSimTime(World.Get()) - StartedAt;
    Figures.bWon = GameMode.GetBwGameState() && GameMode.GetBwGameState()->Phase == EBwMatchPhase::Won;
}

FThinkFigures PlayQuickGame()
{
    FThinkFigures Figures;
    FWorldCreationParams Params;
    Params.Map = "/Game/Maps/L_Meadow";
    Params.Options = "?Seed=1?AI=Merger,Builder,Economist";
    FTestWorld World(Params, false);
    if (ABwGameMode* const GameMode = BwStartBenchmarkGame(World, Params))
    {
        Play(World, *GameMode, MaxQuickGameFrames, Figures);
    }
    return Figures;
}

// Four AI kinds with 200 towers of the shipped kinds between them on a grid beside the road, and a busy wave.
FThinkFigures PlayLateBoard()
{
    FThinkFigures Figures;
    FWorldCreationParams Params;
    Params.Map = "/Game/Maps/L_Meadow";
    Params.Options = "?Seed=1?Watch?AI=Merger,Builder,Economist,Support";
    FTestWorld World(Params, false);
    ABwGameMode* const GameMode = BwStartBenchmarkGame(World, Params);
    if (!GameMode || GameMode->AIPlayerSeats.size() < 4)
    {
        return Figures;
    }
    const UBwGameRules* const Rules = GameMode->LoadedRules;
    // A few frames first, so the match has begun and the seats have joined.
    World.TickFrames(30, FrameSeconds);
    for (int32 Index = 0; Index < LateBoardTowers; ++Index)
    {
        const UBwTowerDefinition* const Kind = Rules->Towers[static_cast<size_t>(Index) % 9].Get();
        ABwPlayerState* const Owner = GameMode->AIPlayerSeats[static_cast<size_t>(Index) % 4]->GetAIPlayerState();
        const FVector Spot(-5200.0 + 260.0 * (Index % 40), -3600.0 + 1800.0 * (Index / 40), 0.0);
        GameMode->SpawnTower(Kind->Spec, nullptr, Spot, Owner, 1 + Index % 3, -1, -1, true);
    }
    GameMode->SpawnEnemiesByName("Grunt", LateBoardEnemies, 20.0f, false);
    Play(World, *GameMode, LateBoardFrames, Figures);
    return Figures;
}

void Report(benchmark::State& Bench, FThinkFigures& Figures)
{
    std::vector<double>& Thinks = Figures.Thinks;
    std::sort(Thinks.begin(), Thinks.end());
    const double Count = static_cast<double>(Thinks.size());
    Bench.counters["thinks"] = Count;
    Bench.counters["thinks_per_match_s"] = Figures.MatchSeconds > 0.0 ? Count / Figures.MatchSeconds : 0.0;
    Bench.counters["think_mean_ms"] = Count > 0.0 ? Figures.ThinkSeconds * 1000.0 / Count : 0.0;
    Bench.counters["think_p99_ms"] =
        Thinks.empty() ? 0.0 : Thinks[std::min(Thinks.size() - 1, static_cast<size_t>(Count * 0.99))] * 1000.0;
    Bench.counters["think_worst_ms"] = Thinks.empty() ? 0.0 : Thinks.back() * 1000.0;
    Bench.counters["ai_us_per_step"] = Figures.Steps > 0 ? Figures.ThinkSeconds * 1e6 / Figures.Steps : 0.0;
    Bench.counters["ai_us_per_frame"] = Figures.Frames > 0 ? Figures.ThinkSeconds * 1e6 / Figures.Frames : 0.0;
    Bench.counters["ai_share_of_frames"] =
        Figures.FrameSeconds > 0.0 ? Figures.ThinkSeconds / Figures.FrameSeconds : 0.0;
    Bench.counters["match_s"] = Figures.MatchSeconds;
    Bench.counters["wall_s"] = Figures.WallSeconds;
    Bench.counters["x_real_time"] = Figures.WallSeconds > 0.0 ? Figures.MatchSeconds / Figures.WallSeconds : 0.0;
    Bench.counters["won"] = Figures.bWon ? 1 : 0;
}
} // namespace BwAIThinkBenchmarkPrivate

static void BM_AIQuickGame(benchmark::State& Bench)
{
    using namespace BwAIThinkBenchmarkPrivate;
    FThinkFigures Figures;
    for (auto _ : Bench)
    {
        Figures = PlayQuickGame();
        CollectGarbage();
    }
    Report(Bench, Figures);
}
BENCHMARK(BM_AIQuickGame)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_AILateBoard(benchmark::State& Bench)
{
    using namespace BwAIThinkBenchmarkPrivate;
    FThinkFigures Figures;
    for (auto _ : Bench)
    {
        Figures = PlayLateBoard();
        CollectGarbage();
    }
    Report(Bench, Figures);
}
BENCHMARK(BM_AILateBoard)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int ArgC, char** ArgV)
{
    return BwRunHeadlessGameBenchmarks(ArgC, ArgV, "BwAIThinkBenchmark");
}
