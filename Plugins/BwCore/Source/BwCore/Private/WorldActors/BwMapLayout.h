#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"
#include "Theme/BwLevelShape.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwMapLayout.generated.h"

class ABwEnemyPath;
class FRandomStream;
class UBwThemedSurfaceComponent;
class UInstancedStaticMeshComponent;
class UObject;
class UStaticMeshComponent;
struct FBwGroundGrid;

// A map without lanes: an open arena round a central core, whose enemies find their own way over a ground grid.
// Its settings are read by the start of play and the ground grid; it draws the core pillar, the core orb and a
// ring of arrows on the arena's rim. Placed in the level, so nothing here replicates; it never ticks.
UCLASS()
class ABwMapLayout : public AActor, public IBwArenaCore
{
    GENERATED_BODY()
public:
    // The component tag the themed marker surface picks the arena's markers by.
    static constexpr const char* MarkerTag = "BwMarker";
    // The most rim arrows a level may ask for.
    static constexpr int32 MaxRimArrows = 360;

    ABwMapLayout();

    // Builds the looks, in the editor as in the game.
    void OnConstruction(const FTransform& Transform) override;
    // The core and the rim arrows for the map type: shown and placed on a Chaos map, hidden (the arrows
    // cleared) otherwise.
    void UpdateArenaMarkers();
    // The layout's own objection to a footprint of that radius at the point: 0 none, 1 too near the core, 2 in
    // the arena's rim band, 3 too near the open path's entrance or exit.
    int32 CheckSpot(const FVector& Point, float Radius) const;

    // The core a theme's home base stands on: a Chaos map's, at the layout's root.
    const AActor& GetCoreActor() const override { return *this; }
    bool HasArenaCore() const override { return MapType == EBwMapType::Chaos; }
    TArray<UStaticMeshComponent*> GetCoreModels() const override;

    // ---- Geometry of the open ground (all distances in the ground plane)
    // Why the settings can't lay out ground (a size that isn't a finite number in range); empty when they can.
    FString GetSettingsProblem() const;
    // The corridor: the first enemy path's spline sampled every 100 and at its end, its ends pushed out by the
    // extension. Empty without a path, or with a length not above 0 or too long to sample.
    TArray<FVector2D> GetCorridorPoints(float Extension) const;
    // The walkable ground with its goals, rebuilt; none on a valley map or when no ground can be laid out.
    TSharedPtr<FBwGroundGrid> BuildGroundGrid() const;
    // The points that placement keeps towers off: the arena's sixteen spokes, or the corridor every 100.
    TArray<FVector> BuildPathPoints() const;
    // Where the route previews start: eight points inside the arena's rim, or the corridor's entry.
    TArray<FVector2D> GetRouteStarts() const;
    // The points the wall-off test routes from: 24 round the rim, or five across the corridor's entry.
    TArray<FVector2D> GetWallOffTestPoints() const;
    // Where a new enemy enters, drawn with one value of the stream.
    FVector2D PickSpawnPoint(FRandomStream& Stream) const;

    UPROPERTY() TObjectPtr<UStaticMeshComponent> CorePillar;
    UPROPERTY() TObjectPtr<UStaticMeshComponent> CoreOrb;
    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> RimArrows;
    // The theme's marker surface on the arena's markers.
    UPROPERTY() TObjectPtr<UBwThemedSurfaceComponent> MarkerSurface;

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
// The world's first enemy path in actor order (not lane order); null without one.
ABwEnemyPath* BwFindEnemyPath(const UObject* WorldContextObject);

// A line of points with the distance travelled along it to each point from the first.
struct FBwPolyline
{
    TArray<FVector2D> Points;
    TArray<double> Distances;
};

// The polyline with its distances accumulated from 0.
FBwPolyline BwMakePolyline(TArray<FVector2D> Points);
// The nearest approach of the line to the point: how far away it passes and how far along it that is. A line of
// fewer than two points leaves the largest double and 0.
void BwProjectOntoPolyline(const FBwPolyline& Line, const FVector2D& Point, double& OutDistance, double& OutAlong);
