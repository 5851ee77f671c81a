// One headless frame of the game's loop on a small map, as a dedicated or -nullrhi run takes it: the ticker,
// the engine and its world, then the garbage collection the loop makes. Reports the time of a frame and the
// full garbage collections per frame, which a quiet frame must not need.
#include "Config/ConfigCacheIni.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LaunchEngineLoop.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Modules/ModuleManager.h"
#include "UObject/GarbageCollection.h"

#include <benchmark/benchmark.h>

#include <filesystem>

static void BM_HeadlessFrame(benchmark::State& Bench)
{
    FApp::SetUseFixedTimeStep(true);
    FApp::SetFixedDeltaTime(1.0 / 60.0);
    FEngineLoop EngineLoop;
    EngineLoop.Init(true);
    FString Error;
    if (!EngineLoop.OpenStartMap("/Game/Tests/Maps/L_Test", Error))
    {
        Bench.SkipWithError(*Error);
        EngineLoop.Exit();
        return;
    }
    // The map's first frames make what a map makes once.
    for (int32 Frame = 0; Frame < 60; ++Frame)
    {
        EngineLoop.Tick();
    }
    const int64 CollectionsBefore = GetGarbageCollectionCount();
    int64 Frames = 0;
    for (auto _ : Bench)
    {
        EngineLoop.Tick();
        ++Frames;
    }
    Bench.counters["collections/frame"] = benchmark::Counter(
        static_cast<double>(GetGarbageCollectionCount() - CollectionsBefore) / static_cast<double>(Frames));
    EngineLoop.Exit();
    FApp::SetUseFixedTimeStep(false);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

int main(int ArgC, char** ArgV)
{
    // Logs and saves go to a folder of the run's own, never a player's profile.
    const FString Saved = FPaths::Combine(std::filesystem::temp_directory_path().string().c_str(),
                                          "BwHeadlessFrameBenchmark-" + FGuid::NewGuid().ToString());
    FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -nullrhi -unattended", *Saved));
    FApp::SetUnattended(true);
    FApp::SetCanEverRender(false);
    FConfigCacheIni::InitializeConfigSystem();
    FModuleManager::Get().StartupModules();
    benchmark::Initialize(&ArgC, ArgV);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FModuleManager::Get().ShutdownModules();
    FConfigCacheIni::ExitConfigSystem();
    IFileManager::Get().DeleteDirectory(Saved, false, true);
    return 0;
}
