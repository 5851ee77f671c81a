#pragma once

#include "CoreTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"

#include "BwCosmetics.generated.h"

// What a player wears: an item id per slot (none for the slot's default) and the prestige shown with them.
// The slots are in the order of the cosmetic kinds.
USTRUCT()
struct FBwCosmetics
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Ping;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Pen;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Ring;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Banner;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Hat;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName TowerLook;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Prestige = 0;
};
