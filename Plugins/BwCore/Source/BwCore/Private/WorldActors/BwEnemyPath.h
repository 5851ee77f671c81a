#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "Theme/BwLevelShape.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwEnemyPath.generated.h"

class UInstancedStaticMeshComponent;
class UObject;
class UProceduralMeshComponent;
class USceneComponent;
class UBwThemedSurfaceComponent;
class USplineComponent;

// One lane: a spline placed in the level, along which the simulation walks enemies and joiners move their
// enemy actors. It draws itself: a flat road ribbon along the spline, a row of pulsing arrows at its start and
// a gate at its end. Every machine loads the same level, so nothing here replicates.
UCLASS()
class ABwEnemyPath : public AActor, public IBwValleyLine
{
    GENERATED_BODY()
public:
    // The most a level's path may hold: far beyond any level's, small enough that sampling stays quick.
    static constexpr int32 MaxSplinePoints = 1000;
    static constexpr float MaxLength = 1000000.0f;
    static constexpr int32 MaxStartArrows = 64;
    // Component tags the themed surfaces pick the road and the markers by.
    static constexpr const char* PathTag = "BwPath";
    static constexpr const char* MarkerTag = "BwMarker";

    ABwEnemyPath();

    // Builds the markers, so that the editor shows the road too.
    void OnConstruction(const FTransform& Transform) override;
    // Builds the markers again, and lets the arrows move except on a dedicated server.
    void BeginPlay() override;
    // Moves the arrows on by their clock.
    void Tick(float DeltaSeconds) override;

    // The road, the start arrows and the exit gate, built again from the spline.
    UFUNCTION(BlueprintCallable) void RebuildMarkers();
    // The road ribbon as mesh section 0 of Road; no section for a spline of length 1 or less.
    void BuildRoad();
    // Places the start arrows for the arrow clock; nothing unless each arrow component holds NumStartArrows.
    void UpdateStartArrows();

    // The spline's length, and its world location and rotation at a distance along it.
    float GetLength() const;
    FVector GetLocationAtDistance(float Distance) const;
    FRotator GetRotationAtDistance(float Distance) const;
    // Both at once, from one look-up of the spline's key.
    void GetPlaceAtDistance(float Distance, FVector& OutLocation, FRotator& OutRotation) const;
    // The same with the turn as the spline gives it, for a caller that reads only part of it.
    void GetPlaceAtDistance(float Distance, FVector& OutLocation, FQuat& OutRotation) const;
    // The terrain lays its valley floor along the spline.
    float GetValleyLength() const override { return GetLength(); }
    FVector GetValleyLocation(const float Distance) const override { return GetLocationAtDistance(Distance); }
    // The spline's world curve stands as it did.
    uint32 GetValleyChangeNumber() const override;
    bool IsValleyUnchangedSince(uint32 ChangeNumber) const override;

    float GetArrowClock() const { return ArrowClock; }

    UPROPERTY() TObjectPtr<USplineComponent> Spline;
    UPROPERTY() TObjectPtr<UProceduralMeshComponent> Road;
    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> StartArrows;
    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> StartArrowShafts;
    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> ExitGate;
    // The theme's path surface on the road, and its marker surface on the arrows and the gate.
    UPROPERTY() TObjectPtr<UBwThemedSurfaceComponent> ThemedSurface;
    UPROPERTY() TObjectPtr<UBwThemedSurfaceComponent> MarkerSurface;

    // Scale of the path's marker; MarkerScale.Y × 100 is the road's width.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FVector MarkerScale = FVector(1.05, 2.2, 0.04);
    // The lane number set on the path in the level.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 LaneIndex = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 NumStartArrows = 4;
    // Distance between the arrows along the path, and the arrows' base size.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartArrowSpacing = 160.0f;
    // Height of the arrows' up-and-down swing, and their relative size swing.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartArrowHover = 18.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartArrowPulse = 0.08f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartArrowCycleSeconds = 1.6f;

private:
    // An instanced marker mesh of the path: attached to the parent, without collision or shadow, tagged, showing
    // the mesh (none when it fails to load).
    UInstancedStaticMeshComponent* MakeMarkerMesh(FName Name, USceneComponent* Parent, FName Tag, const char* MeshPath);
    void RebuildExitGate(float Length);

    // The arrows' animation clock in seconds, kept below an hour.
    float ArrowClock = 0.0f;

    // Where each arrow stands on the path, and what that was worked out from: the spline's curve and place, the
    // spacing and the count. Only the clock moves the arrows from frame to frame.
    struct FArrowStand
    {
        FQuat PathRotation;
        FVector Forward;
        FVector Location;
    };
    TArray<FArrowStand> ArrowStands;
    uint32 ArrowStandsCurve = 0;
    FTransform ArrowStandsFrame;
    float ArrowStandsSpacing = 0.0f;

    // What the road standing now was built from: the spline's curve and place, the road's place and half width.
    // Building again from the same (construction, then play) would give the same mesh.
    struct FRoadSource
    {
        uint32 Curve = 0;
        FTransform SplineFrame;
        FTransform RoadFrame;
        float HalfWidth = 0.0f;
    };
    TOptional<FRoadSource> BuiltRoad;
};

// The world location half way along the path's spline: where a scripted scene or a check stands on the road.
FVector BwPathMiddle(const ABwEnemyPath& Path);

// Exactly the same place, turn and scale: whatever was worked out along a spline in the one frame holds in the
// other, to the last bit.
bool BwIsSameTransform(const FTransform& A, const FTransform& B);

// Why enemies can't walk the path: fewer than two spline points or more than a level may hold, a point at no
// finite place, or a length that is none or too long to sample. Empty for a path they can walk.
FString BwGetEnemyPathProblem(const ABwEnemyPath& Path);

// The world's enemy paths that enemies can walk, in lane order: by LaneIndex, then by object name (case
// ignored). Empty without a world.
TArray<ABwEnemyPath*> BwGetEnemyPaths(const UObject* WorldContextObject);
