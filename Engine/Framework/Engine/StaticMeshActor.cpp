#include "Engine/StaticMeshActor.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(FName("StaticMeshComponent0"));
    // Scenery stays where the level put it and blocks as the world's static geometry.
    StaticMeshComponent->SetMobility(EComponentMobility::Static);
    StaticMeshComponent->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
    SetRootComponent(StaticMeshComponent.Get());
}

UStaticMeshComponent* AStaticMeshActor::GetStaticMeshComponent() const
{
    return StaticMeshComponent.Get();
}
