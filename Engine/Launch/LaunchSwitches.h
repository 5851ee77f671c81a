#pragma once

#include "Text/String.h"

// The switches the launcher reads itself. Every other switch belongs to an engine subsystem or to the game
// (whose switches start with "Bw") and is passed over here, known or not.
struct FLaunchSwitches
{
    // -RunChecks=<prefix>: run the automation checks the prefix selects, then end the process.
    bool bRunChecks = false;
    FString RunChecksPrefix;
    // -ListChecks: list the checks (those -RunChecks selects, or all) instead of running them.
    bool bListChecks = false;
    // -AllowNoChecks: a prefix that selects nothing passes instead of being refused.
    bool bAllowNoChecks = false;
};

// Reads the launcher's switches from the command line (FCommandLine's text). Fails with a sentence for the user
// when one of them is malformed; the first of a repeated switch counts.
bool ParseLaunchSwitches(const FString& CommandLine, FLaunchSwitches& OutSwitches, FString& OutError);
