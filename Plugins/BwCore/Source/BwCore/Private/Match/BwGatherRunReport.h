#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class ABwGameState;

// The end screen's run report lines for the game state's match: its run report, with the three towers of its
// world that did the most damage and their share of all the towers' damage.
TArray<FString> BwDescribeRunReportOfGame(const ABwGameState& GameState);
