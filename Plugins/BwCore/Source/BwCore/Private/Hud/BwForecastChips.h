#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

class UBwEnemyDefinition;
struct FBwWave;

// One enemy icon of the forecast strip: a kind as a coming wave sends it (its groups of that kind, boss flag,
// affixes and resists merged into one count), what a right click opens the enemy card with.
struct FBwForecastChip
{
    TWeakObjectPtr<UBwEnemyDefinition> EnemyKind;
    // The wave's health multiplier times the first merged group's health scale.
    float HealthScale = 1.0f;
    int32 WaveNumber = 0;
    bool bBoss = false;
    int32 Count = 0;
    TArray<FName> Affixes;
    TArray<EBwDamageType> Resists;
};

// A wave's groups with an enemy, merged where kind, boss flag, affixes and resists are all the same (their counts
// added), in the order they first come; the entries carry no wave number.
void BwMergeForecastGroups(const FBwWave& Wave, TArray<FBwForecastChip>& Out);

class UBwGameRules;
struct FBwDifficulty;
struct FBwForecastWave;

// A key of everything a forecast window shows of the coming waves: each wave's number, twist and multipliers, and
// each group's kind, count, health scale, boss flag, affixes and resists, in order. Any of them changing changes
// the key, so a window can keep what it worked out until then.
uint32 BwForecastKey(const TArray<FBwForecastWave>& Forecast, uint32 Seed);

struct FBwEnemyStats;
struct FBwThemeVoice;

// What the line under the strip sums up of the next wave: its enemies, their health in all, whether a boss comes.
struct FBwForecastSummary
{
    int32 Enemies = 0;
    double Health = 0.0;
    bool bBoss = false;

    bool operator==(const FBwForecastSummary& Other) const = default;
};
FBwForecastSummary BwSumUpForecastWave(const UBwGameRules& Rules, const FBwForecastWave& Forecast,
                                       const FBwDifficulty& Difficulty);
// "Next wave: 12 enemies, 1,440 health, a boss".
FString BwForecastSummaryText(const FBwForecastSummary& Summary);
// A chip's kind as its wave sends it: its stats, and its name with its affixes ("Grunt (Hardened, Charging)").
FBwEnemyStats BwForecastChipStats(const UBwGameRules& Rules, const FBwForecastChip& Chip,
                                  const FBwDifficulty& Difficulty);
FString BwForecastChipName(const UBwEnemyDefinition& Kind, const FBwForecastChip& Chip, const FBwThemeVoice* Voice);
// The tooltip of an icon: "Wave 3: 6 Grunt, 80 health each, 5% less Fire damage  (click: ...)"; empty when its
// kind is gone.
FString BwForecastChipTooltip(const UBwGameRules& Rules, const FBwForecastChip& Chip, const FBwDifficulty& Difficulty,
                              const FBwThemeVoice* Voice);
