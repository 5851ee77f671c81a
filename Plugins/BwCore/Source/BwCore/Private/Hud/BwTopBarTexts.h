#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FBwDifficulty;
struct FBwDuelGhost;

// The small texts of the top bar.

// Why the game is held, by the first of its hold bits that has words: 4 "choosing a pact", 2 "a vote is on",
// 8 "a merge needs an answer", 16 "a teammate's question", 32 "a menu is open", 64 "waiting to start"; empty
// otherwise.
FString BwPromptHoldText(uint8 Holds);
// "Scaled to %s skill points" for a custom difficulty scaled to skill points, else the difficulty's name.
FString BwDifficultyLabel(const FString& DifficultyName, int32 SkillLevel);
// The sliders a difficulty moves off 1 (by more than 0.001), in the sliders' order: "Boss strength x1.3, Gold per
// kill x0.7"; empty for the game as made.
FString BwDifficultyValuesText(const FBwDifficulty& Difficulty);
// How a pace ghost or a duel's recorded opponent stood at a wave against the player's score.
FString BwDescribeGhostProgress(const FBwDuelGhost& Ghost, int32 Wave, int64 Score);
