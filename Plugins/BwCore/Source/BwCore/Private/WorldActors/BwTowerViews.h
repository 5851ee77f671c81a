#pragma once

#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "Sim/Eaters/BwMouthKind.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwTowerViews.generated.h"

// One summon of a tower as every machine shows it.
USTRUCT()
struct FBwSummonView
{
    GENERATED_BODY()

    UPROPERTY() int32 Id = 0;
    UPROPERTY() FVector_NetQuantize10 Location;
    // Share of full health in 255ths.
    UPROPERTY() uint8 Health = 255;
    UPROPERTY() bool bChewing = false;
};
