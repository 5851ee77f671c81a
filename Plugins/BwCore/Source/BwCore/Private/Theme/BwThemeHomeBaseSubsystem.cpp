/*
 * Swaps an arena's core for the theme's static mesh by hiding the core's components and showing
 * one spawned actor that is reused from theme to theme. The mesh is resolved first because its
 * presence decides which of the two is seen; only then is the actor made, turned, scaled and
 * placed. Worlds without an arena core are left untouched.
 */
#include "Theme/BwThemeHomeBaseSubsystem.h"

#include "BwLog.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Theme/BwLevelShape.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeHomeBase.h"

#include <algorithm>

void UBwThemeHomeBaseSubsystem::ApplyTheme(const UBwThemeDataAsset& Theme)
{
    ApplyHomeBase(Theme.HomeBase);
}

void UBwThemeHomeBaseSubsystem::ApplyHomeBase(const FBwThemeHomeBase& HomeBase)
{
    const IBwArenaCore* const Arena = GetWorld() ? BwFindArenaCore(*GetWorld()) : nullptr;
    // Only an arena has the game's own core.
    if (!Arena || !Arena->HasArenaCore())
    {
        return;
    }
    UStaticMesh* const Mesh = Cast<UStaticMesh>(HomeBase.Mesh.LoadSynchronous());
    for (UStaticMeshComponent* const Core : Arena->GetCoreModels())
    {
        if (Core)
        {
            Core->SetHiddenInGame(Mesh != nullptr, true);
        }
    }
    if (!Mesh)
    {
        if (HomeBaseActor)
        {
            HomeBaseActor->SetActorHiddenInGame(true);
        }
        UE_LOG(LogBwCore, Verbose, "Home base: the game's own core.");
        return;
    }
    if (!HomeBaseActor && !MakeHomeBaseActor())
    {
        return;
    }
    UStaticMeshComponent* const Component = HomeBaseActor->GetStaticMeshComponent();
    Component->SetStaticMesh(Mesh);
    if (UMaterialInterface* const Material = Cast<UMaterialInterface>(HomeBase.Material.LoadSynchronous()))
    {
        for (int32 Slot = 0; Slot < Component->GetNumMaterials(); ++Slot)
        {
            Component->SetMaterial(Slot, Material);
        }
    }

    // The theme's turn is taken in the model's own frame first, then the core's.
    const USceneComponent* const Root = Arena->GetCoreActor().GetRootComponent();
    const FQuat Rotation = (Root ? Root->GetComponentQuat() : FQuat::Identity) * FQuat(HomeBase.Rotation);
    const FBox Turned = Mesh->GetBoundingBox().TransformBy(FTransform(Rotation));
    const FVector TurnedSize = Turned.GetSize();
    // The floor of 1 cm keeps an empty or tiny box from dividing by zero below.
    const double Side = std::max({TurnedSize.X, TurnedSize.Y, TurnedSize.Z, 1.0});
    // The size is held to 50 to 2000 cm: a turned box 300 cm across its largest side with a Size
    // of 450 gets a scale of 1.5.
    const double Scale = FMath::Clamp(static_cast<double>(HomeBase.Size), 50.0, 2000.0) / Side;
    // The middle of the footprint on the core's spot, the lowest point at the core's height.
    const FVector Core = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
    // The offsets are scaled because the actor scales about its pivot: with a lowest point of -40
    // and a scale of 1.5 the actor goes up by 60 cm, which puts the model's bottom at the core's
    // height.
    const FVector Location =
        Core - FVector(Turned.GetCenter().X * Scale, Turned.GetCenter().Y * Scale, Turned.Min.Z * Scale);
    HomeBaseActor->SetActorTransform(FTransform(Rotation, Location, FVector(Scale, Scale, Scale)));
    HomeBaseActor->SetActorHiddenInGame(false);
    UE_LOG(LogBwCore, Verbose, "Home base: %s, %.0f cm across its largest side.", *Mesh->GetName(), Side * Scale);
}

bool UBwThemeHomeBaseSubsystem::MakeHomeBaseActor()
{
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    // Construction waits for FinishSpawning so that mobility and collision are set beforehand; the
    // component must be movable because ApplyHomeBase moves the actor and changes its mesh for
    // later themes.
    Params.bDeferConstruction = true;
    AStaticMeshActor* const Actor = GetWorld()->SpawnActor<AStaticMeshActor>(Params);
    if (!Actor)
    {
        return false;
    }
    Actor->SetFlags(RF_Transient);
    Actor->SetReplicates(false);
    UStaticMeshComponent* const Component = Actor->GetStaticMeshComponent();
    Component->SetMobility(EComponentMobility::Movable);
    Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Component->SetCanEverAffectNavigation(false);
    Actor->FinishSpawning(FTransform::Identity);
    // Kept only once fully set up, so HomeBaseActor is never a half-made actor.
    HomeBaseActor = Actor;
    return true;
}
