#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Rules/BwEnemyStats.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

#include <span>

struct FBwEndlessRules;
struct FBwWave;

// One built-in boss affix: a named modifier that changes a boss's numbers or gives it an ability.
struct FBwBossAffix
{
    // Also its text key.
    FName Id;
    // Namespace "BwBossAffixes", key and source text the id.
    FText DisplayName;
    // Two letters.
    FString Code;
    FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    float HealthMultiplier = 1.0f;
    float SizeMultiplier = 1.0f;
    float ArmorAdd = 0.0f;
    float ArmorPerWave = 0.0f;
    float SpeedMultiplier = 1.0f;
    // The least slow and freeze resistance it gives.
    float SlowResistance = 0.0f;
    float FreezeResistance = 0.0f;
    // Share of the maximum health healed a second.
    float RegenPerSecond = 0.0f;
    // The VisualId of the kind it summons, every SummonEvery seconds.
    FName SummonEnemyName;
    float SummonEvery = 0.0f;
    int32 SummonCount = 0;
    float SprintEvery = 0.0f;
    float SprintSeconds = 0.0f;
    float SprintSpeedMultiplier = 1.0f;
    // The VisualId of the kind it splits into.
    FName SplitEnemyName;
    int32 SplitCount = 0;
    bool bAddsGuard = false;
    FBwGuard Guard;
    bool bAddsCure = false;
    FBwCure Cure;
};

// The ten built-in affixes, in order; built once, on first use.
std::span<const FBwBossAffix> BwGetBossAffixes();

// The built-in affix of that id, or null.
const FBwBossAffix* BwFindBossAffix(FName Id);

// Gives a boss or miniboss the built-in boss affixes named (each once, unknown ids skipped) and raises its
// bounty and score by a quarter for each; anything else ends with no affixes. The summoned and split-into kinds
// are looked up in the endless rules; a kind they lack is left out.
void ApplyBossAffixes(FBwEnemyStats& Stats, const TArray<FName>& AffixIds, int32 Wave, const FBwEndlessRules& Endless);

// How many affixes a boss of a level carries: one, two above level 2, three above level 5, never more than
// the list has.
int32 BwBossAffixCount(int32 Level);

// The affixes a boss of a level gets, drawn without repeats from the built-in list; the same seed, level and
// salt always give the same ones.
TArray<FName> BwPickBossAffixes(int32 Seed, int32 Level, int32 Salt);

// Picks the affixes of every boss and miniboss group of a wave; other groups end with none.
void BwAddBossAffixes(FBwWave& Wave, int32 WaveNumber, int32 Seed, const FBwEndlessRules& Endless);

// The product of the known affixes' health multipliers; 1 for none.
float BwAffixesHealthMultiplier(const TArray<FName>& AffixIds);

// The affixes' display names as a list, "A, B and C"; an unknown id reads as itself.
FString BwJoinAffixNames(const TArray<FName>& AffixIds);
