#include "WorldActors/BwBuildGhost.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "UObject/ObjectGlobals.h"

namespace BwBuildGhostPrivate
{
UStaticMeshComponent* MakePart(AActor& Ghost, const FName Name, USceneComponent* const Root)
{
    UStaticMeshComponent* const Part = Ghost.CreateDefaultSubobject<UStaticMeshComponent>(Name);
    Part->SetupAttachment(Root);
    Part->SetMobility(EComponentMobility::Movable);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetCastShadow(false);
    return Part;
}
} // namespace BwBuildGhostPrivate

ABwBuildGhost::ABwBuildGhost()
{
    PrimaryActorTick.bCanEverTick = false;
    SetReplicates(false);
    USceneComponent* const Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);
    TowerMesh = BwBuildGhostPrivate::MakePart(*this, FName("Tower"), Root);
    BaseMesh = BwBuildGhostPrivate::MakePart(*this, FName("Base"), Root);
    BaseMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cylinder));
    BasicMaterial = LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial);
    SetActorHiddenInGame(true);
}

void ABwBuildGhost::BeginPlay()
{
    Super::BeginPlay();
    if (BasicMaterial)
    {
        Material = UMaterialInstanceDynamic::Create(BasicMaterial, this);
    }
}
