#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"

struct FBwWaveContext;
class UBwEnemyDefinition;

// The match's tuning of one spawn, built by the match flow.
struct FBwSpawnScales
{
    // The wave number (wave index + 1).
    int32 Wave = 1;
    // The players counted for health scaling.
    int32 Players = 1;
    float BountyScale = 1.0f;
    float ScoreScale = 1.0f;
    float SpeedScale = 1.0f;
    float ArmorAdd = 0.0f;
    // The lowest slow and freeze resistance an enemy may have (0 to 1).
    float ResistanceFloor = 0.0f;
};

// The numbers an enemy spawns with: its kind's stats for the difficulty with health for the extra players, the
// spawn's tuning, the enemies' skills, its boss affixes, the resists rolled for its group and the mutators.
FBwEnemyStats BwMakeSpawnEnemyStats(const FBwWaveContext& Context, const FBwSpawnScales& Scales,
                                    const UBwEnemyDefinition* Definition, float HealthScale, bool bBoss,
                                    const TArray<FName>& AffixIds, const TArray<EBwDamageType>& RolledResists);

// Gives the stats the resists rolled for their group (each type once, in first-seen order), resisting more in
// later waves: about 0.048 at wave 0, 0.5 at wave 95, approaching 1. Nothing for an empty list.
void BwApplyRolledResists(FBwEnemyStats& Stats, const TArray<EBwDamageType>& Resists, int32 Wave);
