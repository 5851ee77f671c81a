#include "Engine/StaticMeshActor.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>("StaticMeshComponent");
    // Scenery stands still: a static object, which traces for the ground find and moving things don't.
    StaticMeshComponent->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
    SetRootComponent(StaticMeshComponent);
}

UStaticMeshComponent* AStaticMeshActor::GetStaticMeshComponent() const
{
    return StaticMeshComponent.Get();
}
