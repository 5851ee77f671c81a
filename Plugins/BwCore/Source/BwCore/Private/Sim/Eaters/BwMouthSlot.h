#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwMouthSlot.generated.h"

class FArchive;

// One enemy being chewed: an entry of an eating tower's Mouth, or the one an eating summon holds.
USTRUCT()
struct FBwMouthSlot
{
    GENERATED_BODY()

    // 0 when the slot holds nothing.
    UPROPERTY() int32 EnemyId = 0;
    // Seconds of chewing left.
    UPROPERTY() float ChewLeft = 0.0f;
    // The swallow was a crit at first; then whether the last bite was.
    UPROPERTY() bool bCrit = false;
    // Chewing time gathered toward the next bite.
    UPROPERTY() float BiteTimer = 0.0f;

    // Its reflected fields in order, both ways (BwSerializeRecord).
    void Serialize(FArchive& Ar);
};
