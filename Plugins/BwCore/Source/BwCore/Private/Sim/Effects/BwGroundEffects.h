#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "UObject/ObjectMacros.h"

#include "BwGroundEffects.generated.h"

class FArchive;

// A patch of burning ground: it carries the burn of its tower.
USTRUCT()
struct FBwBurningPatch
{
    GENERATED_BODY()

    UPROPERTY() int32 TowerId = 0;
    UPROPERTY() FVector Location = FVector::ZeroVector;
    UPROPERTY() float Radius = 0.0f;
    UPROPERTY() double EndTime = 0.0;
    UPROPERTY() double NextTickTime = 0.0;

    // Its reflected fields in order, both ways (BwSerializeRecord): a snapshot carries the patches.
    void Serialize(FArchive& Ar);
};

// A patch of confetti of the Confetti mutator.
USTRUCT()
struct FBwConfettiPatch
{
    GENERATED_BODY()

    UPROPERTY() FVector Location = FVector::ZeroVector;
    UPROPERTY() double EndTime = 0.0;

    void Serialize(FArchive& Ar);
};
