#pragma once

#include "CoreTypes.h"

// What the running wave and the match add to every enemy that spawns. Plain value.
struct FBwSpawnContext
{
    // The running wave's number (wave index + 1).
    int32 Wave = 0;
    // The players in the game; in a watched game only the bots among them.
    int32 Players = 0;
    float BountyMultiplier = 1.0f;
    float KillScoreMultiplier = 1.0f;
    // The twist's speed factor times the chosen pacts'.
    float SpeedMultiplier = 1.0f;
    // The twist's armour plus the chosen pacts'.
    float ArmorAdd = 0.0f;
    // The -BwEnemySlowResistance= floor, 0 to 1.
    float SlowResistance = 0.0f;
};
