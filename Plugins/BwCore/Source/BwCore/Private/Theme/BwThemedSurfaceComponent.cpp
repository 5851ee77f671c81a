/*
 * Covers the owner's mesh materials with the theme's and can put the old ones back. BeginPlay
 * subscribes to theme changes and dresses the meshes once itself; EndPlay unsubscribes. ApplyTheme
 * notes what each slot held before it first covers it, and restores from those notes when a theme
 * has no material for the surface.
 */
#include "Theme/BwThemedSurfaceComponent.h"

#include "Components/MeshComponent.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInterface.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"

#include <algorithm>

UBwThemedSurfaceComponent::UBwThemedSurfaceComponent()
{
    PrimaryComponentTick.bCanEverTick = false;
}

void UBwThemedSurfaceComponent::BeginPlay()
{
    Super::BeginPlay();
    UBwThemeSubsystem* const Themes = GetOwner() ? UBwThemeSubsystem::Get(GetOwner()) : nullptr;
    if (!Themes)
    {
        return;
    }
    Themes->OnThemeChanged.AddDynamic(this, &UBwThemedSurfaceComponent::ApplyTheme);
    // A theme that became active before the subscription won't be announced again, so it is
    // applied here directly.
    ApplyTheme(Themes->ActiveTheme.Get());
}

void UBwThemedSurfaceComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (UBwThemeSubsystem* const Themes = GetOwner() ? UBwThemeSubsystem::Get(GetOwner()) : nullptr)
    {
        Themes->OnThemeChanged.RemoveDynamic(this, &UBwThemedSurfaceComponent::ApplyTheme);
    }
    Super::EndPlay(EndPlayReason);
}

void UBwThemedSurfaceComponent::ApplyTheme(UBwThemeDataAsset* const Theme)
{
    AActor* const Owner = GetOwner();
    if (!Owner)
    {
        return;
    }
    UMaterialInterface* const Material = Theme ? Theme->GetSurfaceMaterial(Surface) : nullptr;
    if (!Material)
    {
        // The notes are kept after a restore, so the next theme finds them and doesn't note the
        // slots again. Meshes destroyed meanwhile are passed over.
        for (const FBwOwnSurfaceMaterial& Own : OwnMaterials)
        {
            if (UMeshComponent* const Mesh = Own.Mesh.Get(); IsValid(Mesh))
            {
                Mesh->SetMaterial(Own.Slot, Own.Material.Get());
            }
        }
        return;
    }
    TArray<UMeshComponent*> Meshes;
    Owner->GetComponents(Meshes);
    for (UMeshComponent* const Mesh : Meshes)
    {
        if (!OnlyComponentsTagged.IsNone() && !Mesh->ComponentHasTag(OnlyComponentsTagged))
        {
            continue;
        }
        for (int32 Slot = 0; Slot < Mesh->GetNumMaterials(); ++Slot)
        {
            // Without this check a change from one theme to another would note the first theme's
            // material as the mesh's own, and the real one would be lost.
            const bool bKept = std::any_of(OwnMaterials.begin(), OwnMaterials.end(),
                                           [Mesh, Slot](const FBwOwnSurfaceMaterial& Own)
                                           { return Own.Mesh.Get() == Mesh && Own.Slot == Slot; });
            if (!bKept)
            {
                FBwOwnSurfaceMaterial& Own = OwnMaterials.emplace_back();
                Own.Mesh = Mesh;
                Own.Slot = Slot;
                Own.Material = Mesh->GetMaterial(Slot);
            }
            Mesh->SetMaterial(Slot, Material);
        }
    }
}
