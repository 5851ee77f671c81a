#pragma once

#include "Engine/DataAsset.h"
#include "Rules/BwTowerSpec.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SubclassOf.h"

#include "BwTowerDefinition.generated.h"

// One buildable tower kind; the rules asset lists them. Its tower spec is held by value, so destroying the
// asset destroys it.
UCLASS()
class UBwTowerDefinition : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere) FBwTowerSpec Spec;
    // The actor class that stands for the tower in the world: ABwTowerBase or a subclass.
    UPROPERTY(EditAnywhere, AdvancedDisplay) TSubclassOf<UObject> TowerClass;
    // The kind is offered only in endless games.
    UPROPERTY(EditAnywhere) bool bEndlessOnly = false;
};
