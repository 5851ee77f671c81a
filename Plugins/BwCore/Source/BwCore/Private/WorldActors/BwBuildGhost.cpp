/*
 * Draws the tower preview from two meshes, a pad cylinder and the theme's model, which share one
 * dynamic material, so a single colour parameter tints the whole ghost. ShowTower does the
 * placing; ShowTowerFor and ShowTowerPreview call it first and then paint over its colour.
 * ShownLook and ShownPadHeight guard the model, ShownState the colour, and code that writes the
 * colour directly must reset ShownState. The material is made in BeginPlay, so the show calls
 * belong after it.
 */
#include "WorldActors/BwBuildGhost.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwTowerSpec.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwInterfaceColours.h"

namespace BwBuildGhostPrivate
{
// Default subobjects can only be created during construction, so call this from the constructor
// alone. The part is movable because the ghost is placed anew with each show.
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
        // An instance of its own lets this ghost change colour without tinting the shared basic
        // material.
        Material = UMaterialInstanceDynamic::Create(BasicMaterial, this);
    }
}

void ABwBuildGhost::ShowTower(const FBwTowerSpec& Spec, const FVector& Location, const bool bCanBuild,
                              const bool bHighlight)
{
    const float PadHeight = BwTowerPadHeight();
    const std::pair<EBwTowerRole, float> Look(Spec.Look, Spec.FootprintRadius);
    if (!ShownLook || *ShownLook != Look || ShownPadHeight != PadHeight)
    {
        ShownLook = Look;
        ShownPadHeight = PadHeight;
        ShownState.reset();
        // The basic cylinder is 100 units across and high, so radius x 0.02 gives the full width:
        // radius 150 becomes scale 3, 300 across. Scale 0.1 makes it 10 high, and the offset of 5
        // rests its bottom on the actor's location.
        BaseMesh->SetRelativeScale3D(FVector(Spec.FootprintRadius * 0.02, Spec.FootprintRadius * 0.02, 0.1));
        BaseMesh->SetRelativeLocation(FVector(0.0, 0.0, 5.0));
        const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
        const FBwTowerVisuals* const Visuals = Theme ? Theme->FindTowerVisuals(Spec.Look) : nullptr;
        UStaticMesh* const Model = Visuals ? Cast<UStaticMesh>(Visuals->Mesh.LoadSynchronous()) : nullptr;
        // A null model clears the one shown before, leaving only the pad.
        TowerMesh->SetStaticMesh(Model);
        if (Visuals)
        {
            TowerMesh->SetRelativeLocation(Visuals->MeshOffset + FVector(0.0, 0.0, PadHeight));
            TowerMesh->SetRelativeScale3D(Visuals->Scale);
            TowerMesh->SetRelativeRotation(Visuals->MeshRotation);
        }
        for (UStaticMeshComponent* const Part : {TowerMesh.Get(), BaseMesh.Get()})
        {
            // Slot 0 is set even when a part reports no materials.
            for (int32 Slot = 0; Slot < std::max(Part->GetNumMaterials(), 1); ++Slot)
            {
                Part->SetMaterial(Slot, Material.Get());
            }
        }
    }
    SetGhostColour(bCanBuild, bHighlight);
    SetActorLocation(Location);
    SetActorHiddenInGame(false);
}

void ABwBuildGhost::SetGhostColour(const bool bCanBuild, const bool bHighlight)
{
    // 0 can't build, 1 can, 2 can and is highlighted; a refused spot ignores the highlight.
    const uint8 State = !bCanBuild ? 0 : (bHighlight ? 2 : 1);
    if (ShownState == State || !Material)
    {
        return;
    }
    ShownState = State;
    const FLinearColor Colour = State == 0 ? BwBadColour() : (State == 2 ? BwHighlightColour() : BwGoodColour());
    Material->SetVectorParameterValue(FName("Color"), Colour);
}

void ABwBuildGhost::ShowTowerFor(const FBwTowerSpec& Spec, const FVector& Location, const FLinearColor& PlayerColour,
                                 const bool bCanBuild)
{
    ShowTower(Spec, Location, true, false);
    const auto Toward = [](const float From, const float To, const float Share) { return From + (To - From) * Share; };
    // Each colour channel moves 45% of the way to mid grey, so 1.0 becomes 0.775; a refused spot
    // then moves 60% of the rest toward the bad colour.
    FLinearColor Colour(Toward(PlayerColour.R, 0.5f, 0.45f), Toward(PlayerColour.G, 0.5f, 0.45f),
                        Toward(PlayerColour.B, 0.5f, 0.45f), Toward(PlayerColour.A, 1.0f, 0.45f));
    if (!bCanBuild)
    {
        const FLinearColor Bad = BwBadColour();
        Colour = FLinearColor(Toward(Colour.R, Bad.R, 0.6f), Toward(Colour.G, Bad.G, 0.6f),
                              Toward(Colour.B, Bad.B, 0.6f), Toward(Colour.A, Bad.A, 0.6f));
    }
    // The colour written next is no verdict's. With the state left at 1, a later ShowTower on a
    // buildable spot would skip its colour and keep the player's.
    ShownState.reset();
    if (Material)
    {
        Material->SetVectorParameterValue(FName("Color"), Colour);
    }
}

void ABwBuildGhost::ShowTowerPreview(const FBwTowerSpec& Spec, const FVector& Location, const FLinearColor& Colour)
{
    ShowTower(Spec, Location, true, false);
    ShownState.reset();
    if (Material)
    {
        // Only red, green and blue drop to 70%, so 0.5 becomes 0.35; alpha stays as given.
        Material->SetVectorParameterValue(FName("Color"),
                                          FLinearColor(Colour.R * 0.7f, Colour.G * 0.7f, Colour.B * 0.7f, Colour.A));
    }
}
