#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class UBwGameRules;
struct FBwDifficulty;
struct FBwForecastChip;
struct FBwForecastSummary;
struct FBwThemeVoice;

// The next-waves window's texts.

// "Next: wave 4" for the first wave listed, "Wave 7" for the others, with ", a boss" when one comes.
FString BwWaveBlockHeader(int32 WaveNumber, bool bFirst, bool bBoss);
// "12 enemies, 1,440 health" ("1 enemy" for exactly one).
FString BwWaveBlockSummary(const FBwForecastSummary& Summary);
// One kind's line: "6 Grunt, 80 health each, speed 300, armour 0, 13% less Fire damage", without the count and
// "each" below two; empty when its kind is gone.
FString BwWaveEnemyLine(const UBwGameRules& Rules, const FBwForecastChip& Row, const FBwDifficulty& Difficulty,
                        const FBwThemeVoice* Voice);
