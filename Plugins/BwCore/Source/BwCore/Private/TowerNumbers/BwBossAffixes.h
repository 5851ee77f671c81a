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

// Gives a boss or miniboss the built-in affixes named (each once, unknown ids skipped) and raises its bounty and
// score by a quarter for each; anything else ends with no affixes. The summoned and split-into kinds are looked
// up in the endless rules; a kind they lack is left out.
void BwApplyBossAffixes(FBwEnemyStats& Stats, const TArray<FName>& AffixIds, int32 Wave,
                        const FBwEndlessRules& Endless);
