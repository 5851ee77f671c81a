#pragma once

#include "Containers/Containers.h"
#include "Math/Vector.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectPtr.h"

#include "BwEnemyRegistry.generated.h"

class ABwEnemy;
class AActor;

// The enemy actors of a world that are in play: an actor is listed once while its enemy walks, and leaves the
// list when its enemy is held or swallowed or the actor ends play.
UCLASS()
class UBwEnemyRegistry : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    // Appends, in the list's order, every listed enemy that is alive (not gone, not swallowed, with a definition)
    // whose root stands within Radius of Point in plan, the boundary included.
    void GetEnemiesInRadius(const FVector& Point, float Radius, TArray<ABwEnemy*>& Out) const;

    UPROPERTY(Transient) TArray<TObjectPtr<AActor>> Enemies;
};
