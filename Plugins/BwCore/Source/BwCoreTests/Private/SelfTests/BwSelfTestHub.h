#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <utility>

class ABwGameMode;
class APlayerController;

// What the command line asks of a match, run on the host through the match's two events: at its start the
// trial overrides, the rows of the suite table whose switches are on, the simulation, settings and nav self
// tests and, with -BwQuitAfterReports, the end of the process with a status that says whether all of it
// passed; when a second player joins, the gold self test. Without any of the switches nothing here happens.

// The start of every match (the game mode's start of play).
void BwRunMatchStartTests(ABwGameMode* GameMode);
// A player has just logged in.
void BwRunJoinTests(ABwGameMode* GameMode, APlayerController* NewPlayer);

// The switches that name a self test or report: the table's and -BwSimSelfTest, -BwSettingsSelfTest,
// -BwNavSelfTest and -BwGoldSelfTest.
TArray<FString> BwSelfTestSwitches();
// The switches of the command line that speak of a self test or report (-Bw...SelfTest..., -Bw...Report...) but
// name none of them, each with the nearest that does: {"BwRangeSelfTests", "BwRangeSelfTest"}.
TArray<std::pair<FString, FString>> BwFindUnknownSelfTestSwitches(const FString& CommandLine);

// Drops what the last match start's runs came to and stops waiting for the gold self test (module shut-down).
void BwForgetSelfTestRuns();
