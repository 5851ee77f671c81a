#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class ABwEnemy;
class UBwEnemyDefinition;
struct FBwBossAffix;
struct FBwEnemyStats;

// The enemy card's and the boss bar's texts about enemies: each reads what it is given and returns new text.

// "Boss: health x10, x2 the size, ...": what a wave's boss version of an ordinary kind adds; empty for a kind
// that is always a boss.
FString BwDescribeBossVersion(const UBwEnemyDefinition& Definition, float MinFreezeResistance, int32 BossLives);
// What is happening to a live enemy right now ("Burning (2 stacks)", "Frozen", ...), in the card's order.
TArray<FString> BwListEnemyStatuses(const ABwEnemy& Enemy);
// "Speed 300 (cm/s): steady".
FString BwDescribeEnemySpeed(const FBwEnemyStats& Stats);
// What one boss affix adds, its parts joined with "; "; empty when it adds nothing.
FString BwEnemyBoostText(const FBwBossAffix& Affix);
