// BM_DrawnMatchFrame: the first 22 seconds of a quick game on L_Meadow, played by the automatic player and drawn at the
// fixed step of 1/30 s in a 1280 x 720 window under SDL's offscreen video (Mesa's llvmpipe where there is no GPU), by
// the game's own loop, renderer and interface as the launcher makes them: the theme streams in behind its loading
// overlay, the first towers go up, the first wave's countdown runs out and its enemies walk in. Each iteration is
// one frame. Reports the median and the worst frame, and, of the frames the player sees (the theme active and its
// overlay off), the worst, the worst game thread's own processor time (which a busy machine doesn't inflate, so a
// load on the game thread shows in it), how many took over 50 ms, and the mean processor time of a shown frame
// over all threads (llvmpipe's among them: on a shared machine the wall time mostly measures the other work) with
// the triangles and draws of the busiest. The window's first frame is left out of the worst: nothing is on the
// screen before it. BM_DrawnMatchWave/N: the same game played on undrawn up to wave N, then drawn through the wave
// (from its start, or from where the match stands while it runs) to 5 s after its end (a late wave is the busiest
// the match gets), as one iteration with the same figures. The benchmarks play one match in turn, as the process
// holds one game.
#include "Application/SlateApplication.h"
#include "Async/TaskPool.h"
#include "AudioDevice.h"
#include "Config/ConfigCacheIni.h"
#include "Config/GameMapsSettings.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFramework/WorldGameFramework.h"
#include "HAL/PlatformTime.h"
#include "LaunchEngineLoop.h"
#include "Match/BwGameMode.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Modules/ModuleManager.h"
#include "Players/BwGameState.h"
#include "RenderStats.h"
#include "Renderer.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeSubsystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace BwDrawnMatchFrameBenchmarkPrivate
{
constexpr int32 Frames = 22 * 30;
constexpr double LongFrameSeconds = 0.050;
// A wave is waited for at most 20 minutes of the game, drawn for at most 3, and 5 s after its end.
constexpr int32 MostUndrawnFrames = 20 * 60 * 30;
constexpr int32 MostWaveFrames = 3 * 60 * 30;
constexpr int32 FramesAfterWave = 5 * 30;

double ThreadSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// The program holds no game module: the default game mode is the plug-in's with the shipped rules, as the game's
// own is.
void UseTheGamesGameMode()
{
    GConfig->SetString(FGameMapsSettings::SectionName, "GlobalDefaultGameMode", "/Script/BwCore.BwGameMode",
                       GEngineIni);
    GetMutableDefault<ABwGameMode>()->Rules =
        TSoftObjectPtr<UBwGameRules>(FSoftObjectPath("/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
}

// The player sees the match itself: the theme is active and its loading overlay is off.
bool IsMatchShown()
{
    UGameInstance* const GameInstance = GEngine ? GEngine->GetGameInstance() : nullptr;
    const UBwThemeSubsystem* const Themes = GameInstance ? GameInstance->GetSubsystem<UBwThemeSubsystem>() : nullptr;
    return Themes && Themes->ActiveTheme && !Themes->LoadingOverlay;
}

const ABwGameState* GetMatchState()
{
    const UWorld* const World = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWorld() : nullptr;
    return World ? Cast<ABwGameState>(BwWorldGameFramework::GetGameState(World)) : nullptr;
}

bool IsWaveRunning(const int32 Wave)
{
    const ABwGameState* const State = GetMatchState();
    return State && State->WaveNumber == Wave && State->Phase == EBwMatchPhase::WaveInProgress;
}

struct FShownFrames
{
    double Worst = 0.0;
    int32 WorstFrame = -1;
    double WorstGameThread = 0.0;
    int32 WorstGameThreadFrame = -1;
    int32 Long = 0;
    int32 Count = 0;
    double ProcessorSeconds = 0.0;
    int32 MostTriangles = 0;
    int32 MostDraws = 0;

    void Add(const int32 Frame, const double Seconds, const double GameThreadSeconds, const double AllThreadsSeconds)
    {
        ++Count;
        Long += Seconds > LongFrameSeconds ? 1 : 0;
        ProcessorSeconds += AllThreadsSeconds;
        MostTriangles = std::max(MostTriangles, GRenderFrameCounts.Triangles);
        MostDraws = std::max(MostDraws, GRenderFrameCounts.DrawCalls);
        if (Seconds > Worst)
        {
            Worst = Seconds;
            WorstFrame = Frame;
        }
        if (GameThreadSeconds > WorstGameThread)
        {
            WorstGameThread = GameThreadSeconds;
            WorstGameThreadFrame = Frame;
        }
    }
};

// The frames of a drawn stretch of the match: each frame's time, and what the shown ones took.
struct FDrawnFrames
{
    TArray<double> Times;
    FShownFrames Shown;
    double First = 0.0;
    int32 Count = 0;

    void Tick(FEngineLoop& EngineLoop)
    {
        const double Start = FPlatformTime::Seconds();
        const double ThreadStart = ThreadSeconds();
        const std::clock_t ProcessorStart = std::clock();
        EngineLoop.Tick();
        const double Seconds = FPlatformTime::Seconds() - Start;
        const double AllThreads = static_cast<double>(std::clock() - ProcessorStart) / CLOCKS_PER_SEC;
        if (Count == 0)
        {
            First = Seconds;
        }
        else
        {
            Times.push_back(Seconds);
        }
        // What the frame drew is what the player saw: the match without the overlay, or the overlay. The first
        // frame drawn is left out: it is the window's first, or the first the renderer sees of a match played
        // undrawn so far, which uploads every picture and mesh at once.
        if (Count > 0 && IsMatchShown())
        {
            Shown.Add(Count, Seconds, ThreadSeconds() - ThreadStart, AllThreads);
        }
        ++Count;
    }

    void Report(benchmark::State& Bench)
    {
        std::sort(Times.begin(), Times.end());
        if (!Times.empty())
        {
            Bench.counters["median ms"] = benchmark::Counter(Times[Times.size() / 2] * 1000.0);
            Bench.counters["worst ms"] = benchmark::Counter(Times.back() * 1000.0);
        }
        Bench.counters["first frame ms"] = benchmark::Counter(First * 1000.0);
        Bench.counters["shown frames"] = benchmark::Counter(Shown.Count);
        Bench.counters["worst shown ms"] = benchmark::Counter(Shown.Worst * 1000.0);
        Bench.counters["worst shown frame"] = benchmark::Counter(Shown.WorstFrame);
        Bench.counters["worst game thread ms"] = benchmark::Counter(Shown.WorstGameThread * 1000.0);
        Bench.counters["worst game thread frame"] = benchmark::Counter(Shown.WorstGameThreadFrame);
        Bench.counters["shown over 50 ms"] = benchmark::Counter(Shown.Long);
        Bench.counters["all threads ms"] =
            benchmark::Counter(Shown.Count > 0 ? 1000.0 * Shown.ProcessorSeconds / Shown.Count : 0.0);
        Bench.counters["most triangles"] = benchmark::Counter(Shown.MostTriangles);
        Bench.counters["most draws"] = benchmark::Counter(Shown.MostDraws);
    }
};

// The game's loop with its renderer and interface, as the launcher makes them, on L_Meadow.
class FDrawnMatch
{
public:
    // False, with the reason, when the match can't be drawn.
    bool Open(FString& OutError)
    {
        UseTheGamesGameMode();
        EngineLoop.Init(true);
        Renderer = BwCreateRenderer(OutError);
        if (!Renderer || Renderer->IsNullRenderer())
        {
            OutError = Renderer ? FString("no window: the null renderer") : OutError;
            return false;
        }
        EngineLoop.SetRenderer(Renderer.get());
        if (GEngine && GEngine->GameViewport)
        {
            FSlateApplication::Create();
            FSlateApplication::Get().RegisterGameViewport(GEngine->GameViewport.Get());
        }
        if (!EngineLoop.OpenStartMap("L_Meadow", OutError))
        {
            return false;
        }
        return true;
    }

    ~FDrawnMatch()
    {
        FSlateApplication::Shutdown();
        EngineLoop.SetRenderer(nullptr);
        EngineLoop.Exit();
    }

    // Plays on without drawing until the wave runs; false when it never does.
    bool PlayUndrawnTo(const int32 Wave)
    {
        EngineLoop.SetRenderer(nullptr);
        for (int32 Frame = 0; Frame < MostUndrawnFrames && !IsWaveRunning(Wave); ++Frame)
        {
            EngineLoop.Tick();
        }
        EngineLoop.SetRenderer(Renderer.get());
        return IsWaveRunning(Wave);
    }

    FEngineLoop EngineLoop;
    TUniquePtr<IRenderer> Renderer;
};
} // namespace BwDrawnMatchFrameBenchmarkPrivate

namespace BwDrawnMatchFrameBenchmarkPrivate
{
TUniquePtr<FDrawnMatch> GMatch;
FString GMatchError;

// The process's match, opened by the first benchmark to ask; null (the benchmark skipped) when it can't be.
FDrawnMatch* GetMatch(benchmark::State& Bench)
{
    if (!GMatch && GMatchError.IsEmpty())
    {
        GMatch = MakeUnique<FDrawnMatch>();
        if (!GMatch->Open(GMatchError))
        {
            GMatch.reset();
        }
    }
    if (!GMatch)
    {
        Bench.SkipWithError(*GMatchError);
    }
    return GMatch.get();
}
} // namespace BwDrawnMatchFrameBenchmarkPrivate

static void BM_DrawnMatchFrame(benchmark::State& Bench)
{
    using namespace BwDrawnMatchFrameBenchmarkPrivate;
    FDrawnMatch* const Match = GetMatch(Bench);
    if (!Match)
    {
        return;
    }
    FDrawnFrames Drawn;
    for (auto _ : Bench)
    {
        Drawn.Tick(Match->EngineLoop);
    }
    Drawn.Report(Bench);
}
BENCHMARK(BM_DrawnMatchFrame)->Unit(benchmark::kMillisecond)->Iterations(BwDrawnMatchFrameBenchmarkPrivate::Frames);

static void BM_DrawnMatchWave(benchmark::State& Bench)
{
    using namespace BwDrawnMatchFrameBenchmarkPrivate;
    FDrawnMatch* const Match = GetMatch(Bench);
    if (!Match)
    {
        return;
    }
    const int32 Wave = static_cast<int32>(Bench.range(0));
    FDrawnFrames Drawn;
    for (auto _ : Bench)
    {
        if (!Match->PlayUndrawnTo(Wave))
        {
            Bench.SkipWithError("the wave never starts");
            return;
        }
        int32 Ended = -1;
        for (int32 Frame = 0; Frame < MostWaveFrames && (Ended < 0 || Frame - Ended < FramesAfterWave); ++Frame)
        {
            Drawn.Tick(Match->EngineLoop);
            Ended = Ended < 0 && !IsWaveRunning(Wave) ? Frame : Ended;
        }
    }
    Drawn.Report(Bench);
    Bench.counters["wave frames"] = benchmark::Counter(Drawn.Count);
}
BENCHMARK(BM_DrawnMatchWave)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int ArgC, char** ArgV)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Logs and saves go to a folder of the run's own, never a player's profile.
    const FString Saved = FPaths::Combine(std::filesystem::temp_directory_path().string().c_str(),
                                          "BwDrawnMatchFrameBenchmark-" + FGuid::NewGuid().ToString());
    FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -BwAutoPlay", *Saved));
    FApp::SetUseFixedTimeStep(true);
    FApp::SetFixedDeltaTime(1.0 / 30.0);
    FConfigCacheIni::InitializeConfigSystem();
    FModuleManager::Get().StartupModules();
    FAudioDevice::StartMainDevice();
    benchmark::Initialize(&ArgC, ArgV);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BwDrawnMatchFrameBenchmarkPrivate::GMatch.reset();
    // Shut-down as the launcher's: the sound, then the workers (the saves they write land first), then the modules.
    FAudioDevice::StopMainDevice();
    FTaskPool::Get().Shutdown();
    FModuleManager::Get().ShutdownModules();
    FConfigCacheIni::ExitConfigSystem();
    IFileManager::Get().DeleteDirectory(Saved, false, true);
    return 0;
}
