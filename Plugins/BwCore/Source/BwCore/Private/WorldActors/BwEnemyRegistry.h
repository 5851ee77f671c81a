#pragma once

#include "Containers/Containers.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectPtr.h"

#include "BwEnemyRegistry.generated.h"

class AActor;

// The enemy actors of a world that are in play: an actor is listed once while its enemy walks, and leaves the
// list when its enemy is held or swallowed or the actor ends play.
UCLASS()
class UBwEnemyRegistry : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    UPROPERTY(Transient) TArray<TObjectPtr<AActor>> Enemies;
};
