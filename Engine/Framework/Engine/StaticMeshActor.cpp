#include "Engine/StaticMeshActor.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>("StaticMeshComponent");
    // Scenery stays where the level put it and blocks as the world's static geometry.
    StaticMeshComponent->SetMobility(EComponentMobility::Static);
    StaticMeshComponent->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
    SetRootComponent(StaticMeshComponent);
}

UStaticMeshComponent* AStaticMeshActor::GetStaticMeshComponent() const
{
    return StaticMeshComponent.Get();
}
