#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// How this run of the process goes, as the launcher sets it from the engine's own switches (-unattended,
// -benchmark, -UseFixedTimeStep, -fps=, -nullrhi). Until it does, as in tests and tools, every mode is off and the
// fixed step is 1/30 s. Read on the game thread; set once at start-up.
class FApp
{
public:
    // Nobody is at the game: nothing waits for a person.
    static bool IsUnattended();
    static void SetUnattended(bool bInUnattended);

    // The run measures itself (-benchmark); its frames take the fixed time step.
    static bool IsBenchmarking();
    static void SetBenchmarking(bool bInBenchmarking);

    // Every frame steps the game by GetFixedDeltaTime, however long it really took.
    static bool UseFixedTimeStep();
    static void SetUseFixedTimeStep(bool bInUseFixedTimeStep);
    static double GetFixedDeltaTime();
    // Steps of zero, below zero or not a number are refused (the step stays as it was).
    static void SetFixedDeltaTime(double Seconds);

    // The step of the frame running now in real seconds (the fixed step under a fixed time step), undilated, as
    // the main loop gave it to the engine; 1/30 s before the first frame.
    static double GetDeltaTime();
    static void SetDeltaTime(double Seconds);

    // False for a run that never draws: -nullrhi, or a commandlet not allowed to render.
    static bool CanEverRender();
    static void SetCanEverRender(bool bInCanEverRender);

    // How long the last finished frame's work took on the game thread, in seconds; the main loop sets it.
    static double GetGameThreadTime();
    static void SetGameThreadTime(double Seconds);
};

// Asks the process to end: the main loop finishes the current frame, then shuts down in order and returns the
// exit code. The first request's code counts. Any thread.
void RequestEngineExit(const FString& Reason, int32 ExitCode = 0);
// As RequestEngineExit, or with bForce at once: the log is flushed and the process ends without shutting down.
void RequestExit(bool bForce, const FString& Reason, int32 ExitCode = 0);
bool IsEngineExitRequested();
// The code the first request asked for (0 before any request).
int32 GetRequestedExitCode();
// Forgets a request, as the main loop does before it starts.
void ClearEngineExitRequest();
