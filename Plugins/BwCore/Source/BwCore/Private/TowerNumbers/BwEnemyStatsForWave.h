#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwEnemyStats.h"
#include "Text/Name.h"

struct FBwDifficulty;
class UBwEnemyDefinition;
class UBwGameRules;

// An enemy's stats from its kind: its numbers and abilities, its rank and lives cost, and for a kind made a
// boss its boss version. A boss never has less freeze resistance than BossMinFreezeResistance. Without a
// definition the default stats.
FBwEnemyStats BwMakeBaseEnemyStats(const UBwEnemyDefinition* Definition, float HealthScale, bool bForceBoss,
                                   float BossMinFreezeResistance, const FBwLifeCosts& LifeCosts);

// The base stats scaled by the difficulty: health (and boss strength for a boss), speed, armour and bounty.
FBwEnemyStats BwMakeEnemyStats(const UBwEnemyDefinition* Definition, float HealthScale, bool bForceBoss,
                               float BossMinFreezeResistance, const FBwLifeCosts& LifeCosts,
                               const FBwDifficulty& Difficulty);

// The stats for a wave under the rules, with the boss affixes given (FBwEnemyStats::ApplyBossAffixes).
FBwEnemyStats BwMakeWaveEnemyStats(const UBwGameRules& Rules, const UBwEnemyDefinition* Definition, float HealthScale,
                                   bool bForceBoss, const TArray<FName>& AffixIds, int32 Wave,
                                   const FBwDifficulty& Difficulty);
