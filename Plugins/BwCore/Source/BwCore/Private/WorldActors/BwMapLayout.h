#pragma once

#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwMapLayout.generated.h"

class UInstancedStaticMeshComponent;
class UObject;
class UStaticMeshComponent;

// A map without lanes: an open arena round a central core, whose enemies find their own way over a ground grid.
// Its settings are read by the start of play and the ground grid; it draws the core pillar, the core orb and a
// ring of arrows on the arena's rim. Placed in the level, so nothing here replicates; it never ticks.
UCLASS()
class ABwMapLayout : public AActor
{
    GENERATED_BODY()
public:
    ABwMapLayout();

    // Builds the looks, in the editor as in the game.
    void OnConstruction(const FTransform& Transform) override;
    // The core and the rim arrows for the map type: shown and placed on a Chaos map, hidden (the arrows
    // cleared) otherwise.
    void UpdateArenaMarkers();

    UPROPERTY() TObjectPtr<UStaticMeshComponent> CorePillar;
    UPROPERTY() TObjectPtr<UStaticMeshComponent> CoreOrb;
    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> RimArrows;

    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwMapType MapType = EBwMapType::Chaos;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EnemyHealthScale = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CellSize = 100.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ArenaRadius = 3600.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CoreRadius = 250.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CoreClearance = 350.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RimClearance = 350.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 NumRimArrows = 16;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CorridorHalfWidth = 900.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EndClearance = 600.0f;
};

// The world's first map layout in actor order; null without a world or a layout.
ABwMapLayout* BwFindMapLayout(const UObject* WorldContextObject);
