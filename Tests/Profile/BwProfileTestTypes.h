#pragma once

// Save games for the profile store's tests: one kind the tests save, and another kind to find in its place.
#include "SaveGame/SaveGame.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwProfileTestTypes.generated.h"

UCLASS()
class UBwStoreTestSave : public USaveGame
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Value = 0;
    UPROPERTY() FString Text;
};

UCLASS()
class UBwStoreOtherSave : public USaveGame
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Value = 0;
};
