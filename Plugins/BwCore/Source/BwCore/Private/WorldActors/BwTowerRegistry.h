#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Sim/Towers/BwTowerContext.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectPtr.h"

#include "BwTowerRegistry.generated.h"

class AActor;

// The tower actors placed in a world, and the tower context built from their mirrored simulation records for
// the machines that don't simulate.
UCLASS()
class UBwTowerRegistry : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    UPROPERTY(Transient) TArray<TObjectPtr<AActor>> Placed;
    // Bumped whenever a tower actor is added or removed: the context rebuilds when it differs.
    int64 TowerVersion = 1;
    FBwTowerContext TowerContext;
};
