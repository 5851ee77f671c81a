#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwSavingList.generated.h"

class ABwTowerBase;

// One goal of a player's savings list: a tower (or combo) to build at a spot, or a level-up of a tower.
USTRUCT()
struct FBwSavingFor
{
    GENERATED_BODY()

    UPROPERTY() int32 TowerIndex = -1;
    UPROPERTY() int32 Level = 1;
    UPROPERTY() int32 Branch = -1;
    UPROPERTY() TArray<int32> ComboParts;
    UPROPERTY() FVector_NetQuantize Location;
    // A level-up of Tower rather than a new build.
    UPROPERTY() bool bLevelUp = false;
    UPROPERTY() TObjectPtr<ABwTowerBase> Tower;
    UPROPERTY() int32 Id = 0;
};

// A player's savings goals, first goal first.
USTRUCT()
struct FBwSavingList
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwSavingFor> Items;
};
