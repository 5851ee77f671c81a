#pragma once

#include "Containers/Containers.h"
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

// The match's records as the game state and the controller reach them. The match lies above the players: it
// installs its BwRecordMatch and BwDescribeMatch here at start-up. Until it does, nothing is recorded (the empty
// result) and every match is of the empty kind.
struct FBwMatchRecorder
{
    TFunction<FBwMatchRecordResult(const ABwGameState& GameState, bool bLeft)> RecordMatch;
    TFunction<FString(const ABwGameState& GameState)> DescribeMatch;
};
FBwMatchRecorder& BwMatchRecorder();

// The installed answers, or the empty ones while nothing is installed.
FBwMatchRecordResult BwRecordMatchNow(const ABwGameState& GameState, bool bLeft);
FString BwDescribeMatchNow(const ABwGameState& GameState);
