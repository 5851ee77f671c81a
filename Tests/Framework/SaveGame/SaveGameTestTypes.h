#pragma once

// Save games for the save-game tests: a first layout, and a later one that gained a field and lost another.
#include "Containers/Containers.h"
#include "Math/Vector.h"
#include "SaveGame/SaveGame.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "SaveGameTestTypes.generated.h"

class UBwAssetTestItem;

UCLASS()
class UBwSaveTestGame : public USaveGame
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Score = 0;
    UPROPERTY() FString PlayerName;
    UPROPERTY() TArray<FName> Tags;
    UPROPERTY() FVector Where = FVector::ZeroVector;
    UPROPERTY() TMap<FString, int64> Totals;
    UPROPERTY() TObjectPtr<UBwAssetTestItem> Item;
    // Belongs to the process that wrote it: never saved.
    UPROPERTY(Transient) int32 Scratch = 0;
};

// UBwSaveTestGame as a later build has it: PlayerName is gone, Level is new.
UCLASS()
class UBwSaveTestGameLater : public USaveGame
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Score = 0;
    UPROPERTY() int32 Level = 42;
    UPROPERTY() TArray<FName> Tags;
};
