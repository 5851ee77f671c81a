#include "Engine/StaticMeshActor.h"

#include "Components/StaticMeshComponent.h"

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(FName("StaticMeshComponent0"));
    SetRootComponent(StaticMeshComponent.Get());
}

UStaticMeshComponent* AStaticMeshActor::GetStaticMeshComponent() const
{
    return StaticMeshComponent.Get();
}
