#include "Launch.h"

#include "Application/SlateApplication.h"
#include "Async/TaskPool.h"
#include "AudioDevice.h"
#include "AutomationCheckRunner.h"
#include "Commandlets/Commandlet.h"
#include "Config/ConfigCacheIni.h"
#include "Config/GameMapsSettings.h"
#include "Delegates/CoreDelegates.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "LaunchCrashFolder.h"
#include "LaunchEngineLoop.h"
#include "LaunchLog.h"
#include "LaunchSwitches.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/EngineVersion.h"
#include "Modules/ModuleManager.h"
#include "Renderer.h"

#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace BwLaunchPrivate
{
// The launcher's exit code for a command line it refuses.
constexpr int32 ExitCodeBadCommandLine = 2;
// The game couldn't start: its first map didn't open.
constexpr int32 ExitCodeStartFailed = 1;

// The allocator's settings for the whole run, made before the first map is read. A map's start makes and frees
// arrays of megabytes (the terrain, built at construction and again at begin play, its collision, the routes):
// served from the heap and kept there once freed, later ones reuse pages the process already has instead of
// mapping fresh ones and faulting them in page by page. The heap is grown once, by a reserve that a match fits
// in, and asked for huge pages, so it faults in 2 MB at a time and big tables are walked with fewer TLB misses;
// where the system gives no huge pages the request changes nothing. Where it gives them only on request (its
// "madvise" setting) the request is what gets them: without it a quick game faults in four times as many pages
// and spends about a quarter more time in the kernel. A smaller reserve gains nothing measurable and would leave
// bigger games to grow the heap again.
void SetUpAllocator()
{
    // Blocks up to this size come from the heap (glibc's most), and this much of it stays once freed.
    constexpr int MaxHeapBlockBytes = 32 << 20;
    constexpr int KeptFreeBytes = 256 << 20;
    // What the heap takes beyond the block it grows for.
    constexpr int ReservedHeapBytes = 64 << 20;
    constexpr uintptr_t HugePageBytes = 2 << 20;
    mallopt(M_MMAP_THRESHOLD, MaxHeapBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptFreeBytes);
    mallopt(M_TOP_PAD, ReservedHeapBytes);
    // A block bigger than the heap's free top grows the heap now, by the reserve too; freed, it stays free.
    const uintptr_t Before = reinterpret_cast<uintptr_t>(sbrk(0));
    void* volatile Block = malloc(MaxHeapBlockBytes / 2);
    free(Block);
    const uintptr_t After = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t First = (Before + HugePageBytes - 1) & ~(HugePageBytes - 1);
    const uintptr_t Last = After & ~(HugePageBytes - 1);
    if (Last > First)
    {
        madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
    }
}

void ApplyRunModes(const FLaunchSwitches& Switches)
{
    const bool bCommandlet = !Switches.CommandletName.IsEmpty();
    SetRunningCommandlet(bCommandlet, Switches.bAllowCommandletRendering);
    FApp::SetUnattended(Switches.bUnattended);
    FApp::SetBenchmarking(Switches.bBenchmark);
    FApp::SetUseFixedTimeStep(Switches.UsesFixedTimeStep());
    FApp::SetFixedDeltaTime(1.0 / Switches.FixedFrameRate);
    FApp::SetCanEverRender(!Switches.bNullRHI && !(bCommandlet && !Switches.bAllowCommandletRendering));
}

int32 RunCommandletProcess(FEngineLoop& EngineLoop, const FLaunchSwitches& Switches)
{
    EngineLoop.Init(false);
    int32 ExitCode = 0;
    FString Error;
    if (!RunCommandlet(Switches.CommandletName, Switches.CommandletParams, ExitCode, Error))
    {
        UE_LOG(LogLaunch, Error, "%s", *Error);
        ExitCode = ExitCodeBadCommandLine;
    }
    return ExitCode;
}

int32 RunChecks(FEngineLoop& EngineLoop, const FLaunchSwitches& Switches)
{
    FAutomationCheckRunOptions Options;
    Options.Prefix = Switches.RunChecksPrefix;
    Options.bListOnly = Switches.bListChecks;
    Options.RunSettings.TickFrame = [&EngineLoop] { EngineLoop.Tick(); };
    return BwRunAutomationChecks(Options,
                                 [](const FString& Line)
                                 {
                                     std::printf("%s\n", *Line);
                                     std::fflush(stdout);
                                 });
}

// Opens the first map. Checks may run without one when none is named or configured: those that need a world
// open their own.
bool OpenStartMap(FEngineLoop& EngineLoop, const FLaunchSwitches& Switches)
{
    const bool bChecks = Switches.bRunChecks || Switches.bListChecks;
    if (bChecks && Switches.StartURL.IsEmpty() && FGameMapsSettings::GetGameDefaultMap().IsEmpty())
    {
        UE_LOG(LogLaunch, Display, "No map is open for the checks: none is named and GameDefaultMap is not set");
        return true;
    }
    FString Error;
    if (!EngineLoop.OpenStartMap(Switches.StartURL, Error))
    {
        UE_LOG(LogLaunch, Error, "Failed to enter %s: %s",
               Switches.StartURL.IsEmpty() ? "the default map" : *Switches.StartURL, *Error);
        return false;
    }
    return true;
}

// The window opens before the first map, so the map's players see their viewport from the start.
int32 RunGameFrames(FEngineLoop& EngineLoop, const FLaunchSwitches& Switches)
{
    if (!OpenStartMap(EngineLoop, Switches))
    {
        return ExitCodeStartFailed;
    }
    if (Switches.bRunChecks || Switches.bListChecks)
    {
        return RunChecks(EngineLoop, Switches);
    }
    return EngineLoop.Run(Switches.ExitAfterFrames);
}

int32 RunGameProcess(FEngineLoop& EngineLoop, const FLaunchSwitches& Switches)
{
    EngineLoop.Init(true);
    FString RenderError;
    const TUniquePtr<IRenderer> Renderer = BwCreateRenderer(RenderError);
    if (!Renderer)
    {
        UE_LOG(LogLaunch, Error,
               "Couldn't open the game's window: %s. Brambleward needs an OpenGL 3.3 driver (Mesa's will do); "
               "without a display, SDL_VIDEODRIVER=offscreen draws into a window nobody sees and -nullrhi draws "
               "nothing.",
               *RenderError);
        return ExitCodeStartFailed;
    }
    EngineLoop.SetRenderer(Renderer.get());
    // The interface runs where there is a window for it.
    if (GEngine && GEngine->GameViewport && !Renderer->IsNullRenderer())
    {
        FSlateApplication::Create();
        FSlateApplication::Get().RegisterGameViewport(GEngine->GameViewport.Get());
    }
    const int32 ExitCode = RunGameFrames(EngineLoop, Switches);
    FSlateApplication::Shutdown();
    EngineLoop.SetRenderer(nullptr);
    return ExitCode;
}
} // namespace BwLaunchPrivate

int GuardedMain(int ArgC, char** ArgV)
{
    using namespace BwLaunchPrivate;
    SetUpAllocator();
    FCommandLine::Set(FCommandLine::BuildFromArgV(ArgC, ArgV));
    // The saved folder comes from the command line, so the log file can only start now.
    BwLog::StartFileLog();
    BwLog::SetFatalHook(&BwWriteCrashFolder);
    BwInstallCrashSignalHandlers();
    UE_LOG(LogLaunch, Display, "Brambleward %s", BwGetBuildVersion());

    FLaunchSwitches Switches;
    FString Error;
    if (!ParseLaunchSwitches(FCommandLine::Get(), Switches, Error))
    {
        UE_LOG(LogLaunch, Error, "%s", *Error);
        BwLog::StopFileLog();
        return ExitCodeBadCommandLine;
    }
    ApplyRunModes(Switches);

    FConfigCacheIni::InitializeConfigSystem();
    FModuleManager::Get().StartupModules();
    // A run that draws nothing plays nothing either; commandlets never do.
    if (Switches.CommandletName.IsEmpty() && FApp::CanEverRender())
    {
        FAudioDevice::StartMainDevice();
    }
    FEngineLoop EngineLoop;
    const int32 ExitCode = Switches.CommandletName.IsEmpty() ? RunGameProcess(EngineLoop, Switches)
                                                             : RunCommandletProcess(EngineLoop, Switches);

    // Shut-down runs start-up backwards: the game and its subsystems, the sound, the worker threads, then the
    // modules.
    FCoreDelegates::OnPreExit.Broadcast();
    EngineLoop.Exit();
    FAudioDevice::StopMainDevice();
    FTaskPool::Get().Shutdown();
    FModuleManager::Get().ShutdownModules();
    FConfigCacheIni::ExitConfigSystem();
    // Last, as what is written at shut-down may fail too.
    const int32 FinalCode = FinishWithLostOutputs(ExitCode);
    BwLog::StopFileLog();
    return FinalCode;
}
