#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"

class FArchive;

// A patch of burning ground: it carries the burn of its tower.
struct FBwBurningPatch
{
    int32 TowerId = 0;
    FVector Location = FVector::ZeroVector;
    float Radius = 0.0f;
    double EndTime = 0.0;
    double NextTickTime = 0.0;

    // The fields in order, both ways (a snapshot carries the patches).
    void Serialize(FArchive& Ar);
};

// A patch of confetti of the Confetti mutator.
struct FBwConfettiPatch
{
    FVector Location = FVector::ZeroVector;
    double EndTime = 0.0;

    void Serialize(FArchive& Ar);
};
