#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class IRenderer;
struct FLaunchSwitches;

// The game's frames: the engine made and started, the first map opened, then one frame after another until
// the game asks to exit, and the engine ended again. Game thread only.
class FEngineLoop
{
public:
    // The shortest real-time frame: a run that draws nothing would otherwise spin a processor core.
    static constexpr double MinRealTimeFrameSeconds = 1.0 / 120.0;

    // Makes GEngine and starts it (with its game instance unless bWithGameInstance is false).
    void Init(bool bWithGameInstance = true);
    // What draws the frames; none draws nothing. The loop doesn't own it.
    void SetRenderer(IRenderer* InRenderer) { Renderer = InRenderer; }
    // Opens the address, or the default map when it is empty. False, with the reason, when no map opens.
    bool OpenStartMap(const FString& StartURL, FString& OutError);
    // One frame: the platform's events, the core ticker, the game-thread tasks, the engine (travel, then the
    // worlds: timers, actors, subsystems, destroyed actors leaving), the drawing, then garbage collection when it is
    // due (CollectGarbageIfDue). The step is the fixed step under a fixed time step, else the real time since the last
    // frame.
    void Tick();
    // Frames until an exit is asked for, or until ExitAfterFrames frames have run (0: no limit). Returns the
    // exit code that was asked for.
    int32 Run(int32 ExitAfterFrames);
    // Ends the game's world and game instance, and lets GEngine go.
    void Exit();

    int64 GetFrameCount() const { return FrameCount; }

private:
    void WaitForFrameStart() const;

    IRenderer* Renderer = nullptr;
    double LastFrameSeconds = 0.0;
    int64 FrameCount = 0;
};
