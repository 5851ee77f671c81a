#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "PropertyFieldLookupTestTypes.generated.h"

// Field names that a loose lookup tells apart, and two that it can't.
USTRUCT()
struct FBwLooseNameTestStruct
{
    GENERATED_BODY()

    UPROPERTY() int32 HealthGrowth = 0;
    UPROPERTY() bool bAuraGlobal = false;
    UPROPERTY() int32 Spread = 0;
    UPROPERTY() bool bSpread = false;
};
