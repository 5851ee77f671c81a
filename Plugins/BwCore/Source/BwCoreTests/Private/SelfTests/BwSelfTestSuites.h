#pragma once

#include "Text/String.h"

#include <span>

class ABwGameMode;

// One row of the suite table: a self test or balance report that a match runs at its start when the row's
// switch is on the command line. The order of the table is the order of running.
struct FBwSelfTestSuite
{
    // The name a user gives it, and the parameter of the automation check "Brambleward.SelfTests".
    const char* Name = nullptr;
    // The switch, without its leading dash.
    const char* Switch = nullptr;
    // The row runs only on a map where the game mode found an enemy path.
    bool bNeedsRoute = false;
    // The row is offered as a parameter of "Brambleward.SelfTests".
    bool bAutomationListed = false;
    // Builds the suite's view of the running match on its own stack, runs it and says whether every check
    // passed (a report: whether it measured what it reports). Null while the row's suite is not built; such a
    // row is skipped with a warning.
    bool (*Run)(ABwGameMode& GameMode) = nullptr;
};

// The 20 rows, "Merge" first and "Enemy" last.
std::span<const FBwSelfTestSuite> BwGetSelfTestSuites();
// The first row whose name equals the text, ignoring the case of ASCII letters; null when none does.
const FBwSelfTestSuite* BwFindSelfTestSuite(const FString& Name);
// The authority game mode of the first of the engine's game worlds that has begun play and plays the game's own
// game mode; null when there is none.
ABwGameMode* BwFindRunningGameMode();
