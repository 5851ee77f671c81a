#pragma once

#include "Components/ActorComponent.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwThemedSurfaceComponent.generated.h"

class UBwThemeDataAsset;
class UMaterialInterface;
class UMeshComponent;

// A material a mesh had in one of its slots before a theme dressed it.
USTRUCT()
struct FBwOwnSurfaceMaterial
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<UMeshComponent> Mesh;
    UPROPERTY() int32 Slot = 0;
    UPROPERTY() TObjectPtr<UMaterialInterface> Material;
};

// Dresses its owner's meshes in the active theme's material for one kind of surface (ground, path, tower pad or
// marker) and keeps them dressed when the theme changes. Every machine dresses its own meshes from its own
// theme; a theme without a material for the surface gives the meshes back the materials they came with.
UCLASS()
class UBwThemedSurfaceComponent : public UActorComponent
{
    GENERATED_BODY()
public:
    UBwThemedSurfaceComponent();

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwThemeSurface Surface = EBwThemeSurface::Ground;
    // When set, only the owner's mesh components with this component tag are dressed.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName OnlyComponentsTagged;

    // Puts the theme's material for the surface into every material slot of the owner's meshes, or their own
    // materials back when the theme (or no theme) has none.
    UFUNCTION() void ApplyTheme(UBwThemeDataAsset* Theme);

private:
    // The materials the meshes had before a theme first dressed them.
    UPROPERTY() TArray<FBwOwnSurfaceMaterial> OwnMaterials;
};
