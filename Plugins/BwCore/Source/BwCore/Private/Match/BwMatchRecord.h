#pragma once

#include "CoreTypes.h"
#include "Players/BwMatchRecorder.h"
#include "Text/String.h"

class ABwGameState;

// Writes the match into the local player's records from the replicated game state, so it runs the same on the
// host and on a joiner: best score and pace, scoreboard, score ledger and skill points, crew book, rivals, the
// online boards for an untagged game, the daily run and the puzzle stars. Called once when the match is won or
// lost, or with bLeft when the local player leaves a running match.
FBwMatchRecordResult BwRecordMatch(const ABwGameState& GameState, bool bLeft);

// The kind of game, the key of best scores and paces: "L_Meadow (Endless) [Hard] (Pure) (daily)".
FString BwDescribeMatch(const ABwGameState& GameState);

// The words of the run tags set in the mask, joined by ", ": "with AI, daily".
FString BwRunTagsText(int32 Tags);
