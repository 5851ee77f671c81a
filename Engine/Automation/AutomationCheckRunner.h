#pragma once

#include "AutomationTestFramework.h"
#include "Containers/Containers.h"
#include "Text/String.h"

// What the game's check runner (-RunChecks=, -ListChecks) is asked to do.
struct FAutomationCheckRunOptions
{
    // The checks whose name is the prefix or continues it after a "." (letter case ignored); empty: every check.
    FString Prefix;
    bool bListOnly = false;
    // The context the checks are offered in: a running game is a client.
    EAutomationTestFlags ApplicationContext = EAutomationTestFlags::ClientContext;
    FAutomationRunSettings RunSettings;
};

// Whole dotted parts: "Brambleward.AI" selects "Brambleward.AI" and "Brambleward.AI.Placement", not
// "Brambleward.AIX".
bool BwCheckNameMatchesPrefix(const FString& Name, const FString& Prefix);

// Lists or runs the selected checks one at a time, printing "[Pass] Name" or "[Fail] Name" with the events of
// each and then "N passed, N failed". Returns the process's exit code: 0 when every check passed (or only a
// list was asked for), 1 when any failed, 2 when the prefix matched nothing.
int32 BwRunAutomationChecks(const FAutomationCheckRunOptions& Options,
                            const TFunction<void(const FString& Line)>& PrintLine);
