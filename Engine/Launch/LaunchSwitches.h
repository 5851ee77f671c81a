#pragma once

#include "Text/String.h"

// The switches the launcher reads itself. Every other switch belongs to an engine subsystem or to the game
// (whose switches start with "Bw") and is passed over here, known or not.
struct FLaunchSwitches
{
    // The largest -fps= and -ExitAfterFrames= values taken.
    static constexpr int32 MaxFixedFrameRate = 1000;
    static constexpr int32 MaxExitAfterFrames = 1000000000;

    // -RunChecks=<prefix>: run the automation checks the prefix selects, then end the process.
    bool bRunChecks = false;
    FString RunChecksPrefix;
    // -ListChecks: list the checks (those -RunChecks selects, or all) instead of running them.
    bool bListChecks = false;

    // The command line's first word when it is no switch: the address to open instead of the default map
    // ("L_Test?Mode=Endless").
    FString StartURL;
    // -nullrhi: nothing is ever drawn.
    bool bNullRHI = false;
    // -unattended: nobody is at the game.
    bool bUnattended = false;
    // -benchmark: the run measures itself, on the fixed time step.
    bool bBenchmark = false;
    // -UseFixedTimeStep: every frame is one fixed step, however long it really takes.
    bool bUseFixedTimeStep = false;
    // -fps=<N>: the fixed step is 1/N s (30 when not given).
    int32 FixedFrameRate = 30;
    // -ExitAfterFrames=<N>: the process ends after N frames; 0 runs until the game asks to exit.
    int32 ExitAfterFrames = 0;
    // -run=<Name>: run the commandlet instead of the game, with the rest of the command line.
    FString CommandletName;
    FString CommandletParams;
    // -AllowCommandletRendering: the commandlet may draw.
    bool bAllowCommandletRendering = false;

    bool UsesFixedTimeStep() const { return bBenchmark || bUseFixedTimeStep; }
};

// Reads the launcher's switches from the command line (FCommandLine's text). Fails with a sentence for the user
// when one of them is malformed; the first of a repeated switch counts.
bool ParseLaunchSwitches(const FString& CommandLine, FLaunchSwitches& OutSwitches, FString& OutError);
