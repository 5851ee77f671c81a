#pragma once

#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwDamageNumber.generated.h"

// One merged damage number as it travels to every machine.
USTRUCT()
struct FBwDamageNumber
{
    GENERATED_BODY()

    UPROPERTY() FVector_NetQuantize Location;
    UPROPERTY() float Amount = 0.0f;
    UPROPERTY() EBwDamageNumberKind Kind = EBwDamageNumberKind::Hit;
    UPROPERTY() int32 PlayerId = -1;
};
