#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include <utility>

#include "BwBuildGhost.generated.h"

class UMaterialInstanceDynamic;
class UMaterialInterface;
class UStaticMeshComponent;
struct FBwTowerSpec;
struct FLinearColor;
struct FVector;

// The preview of a tower about to be built, moved or merged, of a dragged row, and of what other players share;
// its owner's controller places it on its own machine and the show operations give it a model, a pad and a
// colour. It never ticks, isn't replicated and starts hidden.
UCLASS()
class ABwBuildGhost : public AActor
{
    GENERATED_BODY()
public:
    ABwBuildGhost();

    void BeginPlay() override;

    // Shows a tower of the spec standing at the location: the pad and the active theme's model for its look (both
    // rebuilt only when the look, the footprint or the pad height changed), in the colour of the verdict.
    void ShowTower(const FBwTowerSpec& Spec, const FVector& Location, bool bCanBuild, bool bHighlight);
    // The verdict's colour: the interface's bad colour, its good one, or the highlight colour (can and
    // highlighted); nothing when it is the colour already shown.
    void SetGhostColour(bool bCanBuild, bool bHighlight);
    // Another player's ghost: in their colour, softened, and pushed toward the bad colour where it can't build.
    void ShowTowerFor(const FBwTowerSpec& Spec, const FVector& Location, const FLinearColor& PlayerColour,
                      bool bCanBuild);
    // The move and merge previews: the colour darkened.
    void ShowTowerPreview(const FBwTowerSpec& Spec, const FVector& Location, const FLinearColor& Colour);

    UPROPERTY() TObjectPtr<UStaticMeshComponent> TowerMesh;
    UPROPERTY() TObjectPtr<UStaticMeshComponent> BaseMesh;
    UPROPERTY() TObjectPtr<UMaterialInterface> BasicMaterial;
    // The colour material the show operations put on every slot of both meshes.
    UPROPERTY(Transient) TObjectPtr<UMaterialInstanceDynamic> Material;
    // The look and footprint radius last shown: the model is rebuilt only when they change.
    TOptional<std::pair<EBwTowerRole, float>> ShownLook;
    float ShownPadHeight = 0.0f;
    TOptional<uint8> ShownState;
};
