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
