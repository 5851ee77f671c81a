/*
 * Reads the hit's weak references, each null once its object is gone.
 */
#include "Engine/HitResult.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

AActor* FHitResult::GetActor() const
{
    return Actor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
    return Component.Get();
}
