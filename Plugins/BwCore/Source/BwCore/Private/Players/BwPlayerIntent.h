#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwPlayerIntent.generated.h"

class ABwTowerBase;

// What a player is about to build or merge, shown to their teammates.
USTRUCT()
struct FBwPlayerIntent
{
    GENERATED_BODY()

    // Index into the rules' towers; -1 for none.
    UPROPERTY() int32 BuildTowerIndex = -1;
    UPROPERTY() int32 BuildLevel = 1;
    UPROPERTY() int32 BuildBranch = -1;
    UPROPERTY() FVector_NetQuantize Location;
    UPROPERTY() bool bValid = false;
    // The ends of a dragged row.
    UPROPERTY() FVector_NetQuantize RowFirst;
    UPROPERTY() FVector_NetQuantize RowLast;
    UPROPERTY() uint8 RowCount = 0;
    // One look per row spot.
    UPROPERTY() TArray<uint8> RowLooks;
    UPROPERTY() TObjectPtr<ABwTowerBase> MergeSource;
    UPROPERTY() TObjectPtr<ABwTowerBase> MergePartner;
};

// The same build or merge shown: equal indices, flags, towers and looks, and places within 10 cm.
bool BwIntentsMatch(const FBwPlayerIntent& A, const FBwPlayerIntent& B);
