#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// What a share card says of a match: the photo mode fills it from the game state.
struct FBwShareCardInfo
{
    FString MapName;
    FString ThemeName;
    bool bEndless = false;
    // The match is over (won or lost).
    bool bEnded = false;
    bool bWon = false;
    int32 Wave = 0;
    // The waves of a quick game.
    int32 NumWaves = 0;
    int64 Score = 0;
    // As the caller words it ("daily run, Swift day" for a daily run).
    FString DifficultyText;
    // The players' names, an AI player as "Name (AI)".
    TArray<FString> Players;
    // The tower with the most kills.
    FString TopTowerName;
    int64 TopTowerKills = 0;
    FString RunCode;
};

// The line's look, which the drawing maps to a font size and colour. Stored as a number.
enum class EBwShareCardStyle : int32
{
    Title = 0,
    Details = 1,
    Wave = 2,
    Score = 3,
    RunCode = 4,
};

struct FBwShareCardLine
{
    FString Text;
    EBwShareCardStyle Style = EBwShareCardStyle::Title;
};

// The card's lines in drawing order: the title, the map, mode, difficulty and theme, the wave, the score, the top
// tower (when it killed), the players (when any) and the run code (when there is one).
TArray<FBwShareCardLine> BwShareCardLines(const FBwShareCardInfo& Info);
