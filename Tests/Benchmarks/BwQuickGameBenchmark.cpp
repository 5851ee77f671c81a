// A whole quick game of L_Meadow played by the automatic player, headless at the fixed step of 1/30 s: the wall
// time it takes, the match time it plays, their ratio, and the time of one simulation step while a full wave is
// on the board. Each frame ends with the main loop's garbage collection, which is counted.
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
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwSimSubsystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace BwQuickGameBenchmarkPrivate
{
constexpr float FrameSeconds = 1.0f / 30.0f;
// An hour of match time: a game that can't end (nobody builds) stops here.
constexpr int32 MaxFrames = 30 * 3600;

struct FGameFigures
{
    double WallSeconds = 0.0;
    double MatchSeconds = 0.0;
    int32 Steps = 0;
    int32 Frames = 0;
    // Full garbage collections during the game.
    int64 Collections = 0;
    // The frames when the board held the most enemies of the game, and the steps they ran.
    double FullWaveSeconds = 0.0;
    int32 FullWaveSteps = 0;
    int32 FullWaveEnemies = 0;
    bool bWon = false;
};

FGameFigures PlayQuickGame()
{
    FGameFigures Figures;
    FWorldCreationParams Params;
    Params.Map = "/Game/Maps/L_Meadow";
    Params.Options = "?Seed=1";
    FTestWorld World(Params, false);
    ABwGameMode* const GameMode = BwStartBenchmarkGame(World, Params);
    if (!GameMode)
    {
        return Figures;
    }
    const FBwSimState* const Sim = BwGetSimState(World.Get());
    const double Started = FPlatformTime::Seconds();
    const int64 CollectionsBefore = GetGarbageCollectionCount();
    for (int32 Frame = 0; Frame < MaxFrames && !GameMode->IsMatchOver() && Sim; ++Frame)
    {
        const double Before = UBwSimulationClock::GetSimTime(World.Get());
        const double FrameStart = FPlatformTime::Seconds();
        World.TickFrames(1, FrameSeconds);
        // The main loop's collection at the end of the frame.
        CollectGarbageIfDue();
        const double Spent = FPlatformTime::Seconds() - FrameStart;
        const int32 Steps = static_cast<int32>((UBwSimulationClock::GetSimTime(World.Get()) - Before) *
                                                   GameMode->LoadedRules->SimulationStepsPerSecond +
                                               0.5);
        Figures.Steps += Steps;
        ++Figures.Frames;
        const int32 Enemies = static_cast<int32>(Sim->WalkingIds.size());
        if (Steps > 0 && Enemies > Figures.FullWaveEnemies)
        {
            Figures.FullWaveEnemies = Enemies;
            Figures.FullWaveSeconds = 0.0;
            Figures.FullWaveSteps = 0;
        }
        if (Steps > 0 && Enemies == Figures.FullWaveEnemies)
        {
            Figures.FullWaveSeconds += Spent;
            Figures.FullWaveSteps += Steps;
        }
    }
    Figures.WallSeconds = FPlatformTime::Seconds() - Started;
    Figures.Collections = GetGarbageCollectionCount() - CollectionsBefore;
    Figures.MatchSeconds = UBwSimulationClock::GetSimTime(World.Get());
    Figures.bWon = GameMode->GetBwGameState() && GameMode->GetBwGameState()->Phase == EBwMatchPhase::Won;
    return Figures;
}
} // namespace BwQuickGameBenchmarkPrivate

static void BM_QuickGame(benchmark::State& Bench)
{
    using namespace BwQuickGameBenchmarkPrivate;
    FGameFigures Figures;
    for (auto _ : Bench)
    {
        Figures = PlayQuickGame();
        CollectGarbage();
    }
    Bench.counters["match_s"] = Figures.MatchSeconds;
    Bench.counters["wall_s"] = Figures.WallSeconds;
    Bench.counters["x_real_time"] = Figures.WallSeconds > 0.0 ? Figures.MatchSeconds / Figures.WallSeconds : 0.0;
    Bench.counters["steps"] = Figures.Steps;
    Bench.counters["full_wave_enemies"] = Figures.FullWaveEnemies;
    Bench.counters["full_wave_step_us"] =
        Figures.FullWaveSteps > 0 ? Figures.FullWaveSeconds * 1e6 / Figures.FullWaveSteps : 0.0;
    Bench.counters["collections/frame"] =
        Figures.Frames > 0 ? static_cast<double>(Figures.Collections) / Figures.Frames : 0.0;
    Bench.counters["won"] = Figures.bWon ? 1 : 0;
}
BENCHMARK(BM_QuickGame)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int ArgC, char** ArgV)
{
    return BwRunHeadlessGameBenchmarks(ArgC, ArgV, "BwQuickGameBenchmark");
}
