/*
 * Dresses a piece of foliage and shows the dust when it is cleared. ApplyLook does all the
 * dressing and starts from the current Kind, Size and theme each time, so BeginPlay, replication
 * and theme changes can all call it, in any order and repeatedly. A theme visual is used if its
 * mesh is already loaded, else a tinted basic shape.
 */
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

namespace BwFoliageLooksPrivate
{
const FLinearColor Dust(0.55f, 0.45f, 0.3f, 1.0f);

int32 Wrapped(const int32 Kind, const int32 Count)
{
    // Count must be above zero. Kind -1 of 3 gives (-1 + 3) % 3 = 2, where a plain modulo would
    // give the index -1.
    return ((Kind % Count) + Count) % Count;
}
} // namespace BwFoliageLooksPrivate

const FBwFoliageFallbackLook& BwFoliageFallbackLooks(const int32 Kind)
{
    // The order must match the names in GetThemedName, which picks by the same modulo, or players
    // would read the wrong name for a shape.
    static const FBwFoliageFallbackLook Looks[] = {
        {"Tree", FBasicShapes::Cone, FVector(2.1, 2.1, 3.6), FLinearColor(0.12f, 0.38f, 0.14f, 1.0f)},
        {"Bush", FBasicShapes::Sphere, FVector(2.3, 2.3, 1.5), FLinearColor(0.2f, 0.45f, 0.16f, 1.0f)},
        {"Rock", FBasicShapes::Sphere, FVector(2.1, 1.7, 1.1), FLinearColor(0.4f, 0.4f, 0.42f, 1.0f)},
    };
    return Looks[BwFoliageLooksPrivate::Wrapped(Kind, 3)];
}

void ABwFoliage::BeginPlay()
{
    Super::BeginPlay();
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        Themes->OnThemeChanged.AddDynamic(this, &ABwFoliage::HandleThemeChanged);
    }
    // The theme delegate only reports later changes, so the current theme is applied here.
    ApplyLook();
}

void ABwFoliage::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        // Undoes the binding from BeginPlay, so no theme change reaches a piece that has left
        // play.
        Themes->OnThemeChanged.RemoveDynamic(this, &ABwFoliage::HandleThemeChanged);
    }
    Super::EndPlay(EndPlayReason);
}

void ABwFoliage::HandleThemeChanged(UBwThemeDataAsset*)
{
    ApplyLook();
}

void ABwFoliage::OnRep_Look()
{
    ApplyLook();
}

void ABwFoliage::ApplyLook()
{
    const UWorld* const World = GetWorld();
    // A dedicated server shows nothing, so it skips the models and materials.
    if (World && World->IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    UStaticMesh* Model = nullptr;
    UMaterialInterface* Material = nullptr;
    FVector Scale = FVector::OneVector;
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    if (Theme && !Theme->Foliage.empty())
    {
        // Only what is loaded already: dressing never loads a theme's asset.
        const FBwFoliageVisuals& Visuals = Theme->Foliage[static_cast<size_t>(
            BwFoliageLooksPrivate::Wrapped(Kind, static_cast<int32>(Theme->Foliage.size())))];
        Model = Cast<UStaticMesh>(Visuals.Mesh.GetObject());
        Material = Cast<UMaterialInterface>(Visuals.Material.GetObject());
        // SizeJitter sets how much of Size's deviation from 1 counts: Size 1.2 with a jitter of
        // 0.5 scales by 0.2 * 0.5 + 1 = 1.1.
        Scale = Visuals.Scale * ((Size - 1.0) * Visuals.SizeJitter + 1.0);
    }
    // Reached without a theme, with no foliage in it, or when its mesh isn't loaded. The built-in
    // scale then replaces the theme's, and Size counts in full.
    if (!Model)
    {
        const FBwFoliageFallbackLook& Look = BwFoliageFallbackLooks(Kind);
        Model = LoadObject<UStaticMesh>(nullptr, Look.Mesh);
        if (UMaterialInterface* const Basic = LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial))
        {
            UMaterialInstanceDynamic* const Tint = UMaterialInstanceDynamic::Create(Basic, this);
            Tint->SetVectorParameterValue(FName(FBasicShapes::ColorParameter), Look.Colour);
            Material = Tint;
        }
        if (!Model)
        {
            return;
        }
        Scale = Look.Scale * Size;
    }
    Mesh->SetStaticMesh(Model);
    Mesh->SetRelativeScale3D(Scale);
    // Centred in plan, its lowest point on the actor's origin.
    const FBox Box = Model->GetBoundingBox();
    const FVector Origin = Box.GetCenter();
    const FVector Extent = Box.GetExtent();
    // The offset is scaled because the mesh's own scale doesn't apply to its location. A model
    // from -50 to 50 in height at scale 3.6 is raised by 180, which puts its bottom at 0.
    Mesh->SetRelativeLocation(FVector(-Scale.X * Origin.X, -Scale.Y * Origin.Y, -(Origin.Z - Extent.Z) * Scale.Z));
    // A look without a material of its own shows its model's materials, not those of the look before it.
    Mesh->EmptyOverrideMaterials();
    if (Material)
    {
        // The slots are those of the model set above, so this has to follow SetStaticMesh.
        for (int32 Slot = 0; Slot < Mesh->GetNumMaterials(); ++Slot)
        {
            Mesh->SetMaterial(Slot, Material);
        }
    }
}

void ABwFoliage::MulticastCleared_Implementation()
{
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    ABwShotVisuals* const Shots = Effects ? Effects->GetShotVisuals() : nullptr;
    if (!Shots)
    {
        return;
    }
    const FVector Extent = Mesh->GetBounds().BoxExtent;
    // Half the wider side, so the puff grows with the piece: a reach of 100 makes the ring's size
    // 200.
    const float Reach = static_cast<float>(FMath::Max(Extent.X, Extent.Y));
    const FVector At = GetRootComponent() ? GetActorLocation() : FVector::ZeroVector;
    Shots->AddRing(At, 1.4f * Reach + 60.0f, {BwFoliageLooksPrivate::Dust, 0.45f, 0.0f, 40.0f, 0.3f, 2.0f});
    // The origin is at the piece's foot and Extent.Z is half its height, so the flash sits at its
    // middle.
    Shots->AddFlash(At + FVector(0.0, 0.0, Extent.Z), BwFoliageLooksPrivate::Dust, Reach + 40.0f, 0.3f, 0.0f);
}
