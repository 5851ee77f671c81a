#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/Box2D.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <array>

#include "BwTerrain.generated.h"

class UBwThemedSurfaceComponent;
class UProceduralMeshComponent;

// The ground of a map: one height field over a rectangle centred on the actor, with a flat valley floor along
// every enemy path (run on past the paths' ends to the terrain's edge, so enemies walk in out of the distance),
// smooth walls up to a plateau and rolling hills further away. It wears the theme's ground, answers heights for
// placing things on it and is the ground theme water lies over. Built when constructed, and again when play begins
// unless nothing it is built from changed in between; in a run that never draws, a terrain constructed before its
// world began play is built only when play begins.
UCLASS()
class ABwTerrain : public AActor
{
    GENERATED_BODY()
public:
    ABwTerrain();

    void BeginPlay() override;
    void OnConstruction(const FTransform& Transform) override;

    // Collects the valleys from the level and makes the mesh again.
    UFUNCTION() void Rebuild();
    // Rebuild, unless the settings, the terrain's place, the level's valley lines and its arena core stand as they
    // did at the last build and its mesh is still there: the same build from the same would make the same ground.
    void RebuildIfChanged();
    // The ground's world Z at world (X, Y), from the valleys of the last rebuild.
    UFUNCTION() float GetHeightAt(float X, float Y) const;
    // The terrain's rectangle in the world: its location plus and minus half its size.
    FBox2D GetBounds() const;

    UPROPERTY(VisibleAnywhere, Transient) TObjectPtr<UProceduralMeshComponent> Mesh;
    UPROPERTY(VisibleAnywhere) TObjectPtr<UBwThemedSurfaceComponent> ThemedSurface;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FVector2D Size = FVector2D(12000.0, 9000.0);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GridSpacing = 75.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ValleyHalfWidth = 240.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WallWidth = 240.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PlateauHeight = 260.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HillStartDistance = 1600.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HillRampDistance = 1400.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HillHeight = 650.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HillSize = 2600.0f;

    // The valleys' centre lines in world X and Y, and the valley floor's height: the lowest point of the paths.
    struct FSegment
    {
        FVector2D Start;
        FVector2D End;
    };
    TArray<FSegment> ValleySegments;
    float BaseHeight = 0.0f;

    void CollectValleys();
    // The ground's height above the valley floor at a world point.
    float HeightAboveBase(const FVector2D& Point) const;
    // The same, with the squared distance to the nearest valley line already found.
    float HeightAboveBaseAt(const FVector2D& Point, float NearestSquared) const;
    // The distance from the valleys' lines at and beyond which the height above the floor no longer depends on
    // it (infinite when a width or distance is not a number).
    float GetFarDistance() const;

private:
    // What a build reads from the terrain and the level, as far as it decides the ground: the settings, the
    // root's place, each valley line in actor order with the number that holds while its places do, and the arena
    // core that a level without lines is carved round.
    struct FBuildSource
    {
        struct FLineSeen
        {
            TWeakObjectPtr<const AActor> Actor;
            uint32 ChangeNumber = 0;
        };
        FVector2D Size;
        std::array<float, 8> Settings{};
        FVector Origin;
        TArray<FLineSeen> Lines;
        bool bArenaCore = false;
        FVector CoreLocation;
    };
    std::array<float, 8> GetBuildSettings() const;
    // The root's world location.
    FVector GetOrigin() const;
    FBuildSource GatherBuildSource() const;
    // The last build's source stands as it was.
    bool IsUnchangedSinceBuilt() const;

    TOptional<FBuildSource> Built;
};
