#pragma once

#include "Containers/Containers.h"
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

// What the run was to write and couldn't (a save slot, a log file), by a key of the writer's (its path): noted
// when it fails, forgotten when a later try of the same key succeeds. Whatever is still noted at the end is said
// in the process's last line, and a run nobody watches (-unattended) then ends with ExitCodeLostOutput rather
// than 0: a batch run that lost what it was run to write must not pass for a good one. Any thread.
inline constexpr int32 ExitCodeLostOutput = 4;
void NoteLostOutput(const FString& Key, const FString& What);
void ForgetLostOutput(const FString& Key);
// What is noted now, in the order it was first noted.
TArray<FString> GetLostOutputs();
void ClearLostOutputs();
// The process's last line and exit code for a run that asked for ExitCode: unchanged when nothing was lost.
int32 FinishWithLostOutputs(int32 ExitCode);
