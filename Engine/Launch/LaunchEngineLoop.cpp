/*
 * Makes the engine, opens the first map, runs frames and lets the engine go. Init has to come
 * first, since OpenStartMap needs the world context of the engine it makes. Run then paces and
 * ticks frames until something requests an exit, and Exit drops the engine. The renderer pointer
 * may be null, as in a commandlet run, and the frame then skips its events and its drawing.
 */
#include "LaunchEngineLoop.h"

#include "Async/TaskGraph.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "LaunchLog.h"
#include "Misc/App.h"
#include "RenderStats.h"
#include "Renderer.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

void FEngineLoop::Init(const bool bWithGameInstance)
{
    // A request left standing would end Run before its first frame.
    ClearEngineExitRequest();
    GEngine = NewObject<UEngine>(GetTransientPackage(), FName("GameEngine"));
    // Rooted because Tick collects garbage between frames; Exit undoes this.
    GEngine->AddToRoot();
    GEngine->Init(bWithGameInstance);
    LastFrameSeconds = FPlatformTime::Seconds();
    FrameCount = 0;
}

bool FEngineLoop::OpenStartMap(const FString& StartURL, FString& OutError)
{
    FWorldContext* const Context = GEngine ? GEngine->GetGameWorldContext() : nullptr;
    if (!Context)
    {
        OutError = "The engine has not started.";
        return false;
    }
    FURL URL;
    if (!FURL::Parse(StartURL, URL, OutError))
    {
        return false;
    }
    return GEngine->Browse(*Context, URL, OutError);
}

void FEngineLoop::Tick()
{
    const double Now = FPlatformTime::Seconds();
    const double DeltaSeconds = FApp::UseFixedTimeStep() ? FApp::GetFixedDeltaTime() : Now - LastFrameSeconds;
    LastFrameSeconds = Now;
    FApp::SetDeltaTime(DeltaSeconds);
    const float Delta = static_cast<float>(DeltaSeconds);

    // The frame's first reading starts the game thread's time as well.
    const uint32 GameStartCycles = FPlatformTime::ToCycles(Now);
    if (Renderer)
    {
        Renderer->PumpEvents();
    }
    FTSTicker::GetCoreTicker().Tick(Delta);
    FTaskGraph::ProcessGameThreadTasks();
    if (GEngine)
    {
        GEngine->Tick(Delta);
    }
    // Read before DrawFrame, so the time covers events, tickers, tasks and the engine but not the
    // drawing.
    GGameThreadTime = FPlatformTime::Cycles() - GameStartCycles;
    if (Renderer)
    {
        Renderer->DrawFrame();
    }
    CollectGarbageIfDue();
    ++FrameCount;
}

int32 FEngineLoop::Run(const int32 ExitAfterFrames)
{
    while (!IsEngineExitRequested())
    {
        WaitForFrameStart();
        Tick();
        // FrameCount counts every Tick since Init, not just those of this call.
        if (ExitAfterFrames > 0 && FrameCount >= ExitAfterFrames)
        {
            UE_LOG(LogLaunch, Display, "%lld frames have run (-ExitAfterFrames)", static_cast<long long>(FrameCount));
            RequestEngineExit("ExitAfterFrames");
        }
    }
    return GetRequestedExitCode();
}

void FEngineLoop::WaitForFrameStart() const
{
    // A fixed step runs as fast as it can: that is what benchmarks and headless runs want.
    if (!FApp::UseFixedTimeStep())
    {
        // If the last frame began at 10.000 s and it is now 10.003 s, this asks for about 5.3 ms.
        FPlatformProcess::Sleep(
            static_cast<float>(LastFrameSeconds + MinRealTimeFrameSeconds - FPlatformTime::Seconds()));
    }
}

void FEngineLoop::Exit()
{
    if (!GEngine)
    {
        return;
    }
    GEngine->PreExit();
    GEngine->RemoveFromRoot();
    // Cleared before the collection, so a second Exit returns at once.
    GEngine = nullptr;
    CollectGarbage();
}
