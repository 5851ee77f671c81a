#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

#include <span>

struct FBwTowerSpec;

// A short set game that teaches one idea: a fixed map, seed and difficulty, a few kinds of tower, and a goal
// judged in stars.
struct FBwPuzzle
{
    // Its name in travel options ("Puzzle=") and in the profile.
    FName Id;
    FText Name;
    // What it teaches.
    FText Lesson;
    // The key of its map in the game's list of maps.
    FName Map;
    int32 Seed = 1;
    // The custom difficulty, as the travel option "DifficultyValues=" carries it.
    FString DifficultyValues;
    // The looks of the towers that may be built; an empty list allows none.
    TArray<EBwTowerRole> Towers;
    // 0: last to the goal wave; 1: make a signature tower by it.
    uint8 Kind = 0;
    // The goal wave.
    int32 Waves = 10;
    // The AI personality that goes with the puzzle.
    FName AIPersonality = "Builder";

    // Whether the tower's look is one the puzzle allows.
    bool AllowsTower(const FBwTowerSpec& Spec) const;
};

// The built-in puzzles in their order; made on first use.
std::span<const FBwPuzzle> BwPuzzleList();
// The first puzzle with the id; null when none has it.
const FBwPuzzle* BwFindPuzzle(FName PuzzleId);
// The goal in words: "Make a signature tower by wave 15", "Last to wave 14".
FString BwDescribePuzzleGoal(const FBwPuzzle& Puzzle);
// The stars a finished puzzle earns: 0 when lost; won, 3 with every starting life kept, 2 with half, else 1.
int32 BwPuzzleStars(bool bWon, int32 LivesLeft, int32 StartingLives);
