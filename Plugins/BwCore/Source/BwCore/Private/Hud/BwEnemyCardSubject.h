#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameTypes.h"

class ABwEnemy;
class UBwEnemyDefinition;

// What the enemy card explains this frame: a live enemy with its own stats, or an enemy kind as the card's wave
// sends it (its group's affixes and resists).
struct FBwEnemyCardSubject
{
    // Null when the card shows nothing this frame.
    const UBwEnemyDefinition* Kind = nullptr;
    // Null for an enemy kind.
    const ABwEnemy* Enemy = nullptr;
    bool bBoss = false;
    FBwEnemyStats Stats;
    TArray<EBwDamageType> Resists;
    // The share of damage its resists ignore, 0 to 1.
    float ResistShare = 0.0f;
    // How much the wave scales its health beyond its boss version and affixes.
    float WaveFactor = 1.0f;
};
