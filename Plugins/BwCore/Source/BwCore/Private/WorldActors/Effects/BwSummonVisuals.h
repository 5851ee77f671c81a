#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

#include "BwSummonVisuals.generated.h"

class UInstancedStaticMeshComponent;

// The summons' look this frame: the mesh's offset, scale and turn, and how much it bobs as it goes.
struct FBwSummonLook
{
    FVector Offset = FVector::ZeroVector;
    FVector Scale = FVector(1.0, 1.0, 1.0);
    FQuat Rotation = FQuat::Identity;
    float Motion = 1.0f;
};

class UMaterialInstanceDynamic;
class UMaterialInterface;
class UStaticMesh;

// Draws every tower's summons as instances of one mesh, from the towers' replicated summon lists, on every
// machine that draws the match. The effects subsystem makes one per world and updates it each frame; it never
// ticks by itself and isn't replicated.
UCLASS()
class ABwSummonVisuals : public AActor
{
    GENERATED_BODY()
public:
    // A summon's drawn place closes on its reported one at this rate a second.
    static constexpr double FollowRate = 12.0;
    // The ground under a summon is looked for again once it is this far from where it was found.
    static constexpr double GroundRefind = 150.0;

    ABwSummonVisuals();

    // One frame: the theme's summon look (the engine sphere in cyan without one) and one instance per summon,
    // smoothed, turned toward where it moves, standing on the ground or the water, sized by its health, swelling
    // while it chews and bobbing as it goes (both still below full effects detail).
    void Update(float RealDelta, double RealClock);

    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> Bodies;
    UPROPERTY(Transient) TObjectPtr<UMaterialInstanceDynamic> DefaultMaterial;
    // The mesh and material its bodies use now, which the summon card's picture shows.
    TWeakObjectPtr<UStaticMesh> ShownMesh;
    TWeakObjectPtr<UMaterialInterface> ShownMaterial;
    // By summon id: the smoothed place, the yaw in degrees, and where the ground was last found with its height.
    TMap<int32, FVector> Positions;
    TMap<int32, float> Headings;
    TMap<int32, std::pair<FVector, float>> GroundCache;

private:
    FBwSummonLook ApplyLook();
    float FindGround(int32 Id, const FVector& Location, bool bFullDetail);
    // This frame's instances and ids, kept so a frame reuses their room.
    TArray<FTransform> Instances;
    TSet<int32> Seen;
};
