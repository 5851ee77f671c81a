#pragma once

#include "CoreTypes.h"

class FArchive;

// One enemy being chewed: an entry of an eating tower's Mouth, or the one an eating summon holds.
struct FBwMouthSlot
{
    // 0 when the slot holds nothing.
    int32 EnemyId = 0;
    // Seconds of chewing left.
    float ChewLeft = 0.0f;
    // The swallow was a crit at first; then whether the last bite was.
    bool bCrit = false;
    // Chewing time gathered toward the next bite.
    float BiteTimer = 0.0f;

    // The fields in order, both ways.
    void Serialize(FArchive& Ar);
};
