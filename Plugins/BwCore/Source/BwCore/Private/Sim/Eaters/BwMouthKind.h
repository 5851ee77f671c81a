#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwMouthKind.generated.h"

class UBwEnemyDefinition;

// What an eater holds: so many of one enemy kind (a boss of a kind apart from the others).
USTRUCT()
struct FBwMouthKind
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<UBwEnemyDefinition> Definition;
    UPROPERTY() bool bBoss = false;
    UPROPERTY() uint8 Count = 0;
};
