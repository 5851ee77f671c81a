#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class ABwGameState;

// What recording a match gives the end screen.
struct FBwMatchRecordResult
{
    // The best score of this kind of game before this match (in a sandbox game the stored best, untouched).
    int64 BestBefore = 0;
    int32 NewSkillPoints = 0;
    // The score line (skill points, or why nothing counted), then any save notices.
    FString Summary;
    // The match's place on the local scoreboard; 0 when it isn't on it.
    int32 ScoreboardPlace = 0;
    // Empty unless the match is a daily run.
    FString DailyLine;
    // Empty unless the match is a puzzle.
    FString PuzzleLine;
};

// Writes the match into the local player's records from the replicated game state, so it runs the same on the
// host and on a joiner: best score and pace, scoreboard, score ledger and skill points, crew book, rivals, the
// online boards for an untagged game, the daily run and the puzzle stars. Called once when the match is won or
// lost, or with bLeft when the local player leaves a running match.
FBwMatchRecordResult BwRecordMatch(const ABwGameState& GameState, bool bLeft);

// The kind of game, the key of best scores and paces: "L_Meadow (Endless) [Hard] (Pure) (daily)".
FString BwDescribeMatch(const ABwGameState& GameState);

// The words of the run tags set in the mask, joined by ", ": "with AI, daily".
FString BwRunTagsText(int32 Tags);
