#pragma once

#include "Collision/CollisionQueryParams.h"
#include "Collision/CollisionTypes.h"
#include "Containers/Containers.h"
#include "Subsystems/WorldSubsystem.h"

#include "CollisionScene.generated.h"

class UPrimitiveComponent;
struct FCollisionBody;
struct FHitResult;
struct FShapeHit;

// The world's colliding shapes for traces: every primitive component registered in the world stands here, in
// the order it was registered. A trace meets a component when its collision has queries on (its own switch
// and its actor's), it is not ignored, and it answers the trace: by channel, its answer to the channel,
// weakened by the trace's answer to its object type; by object type, its object type is asked for.
// Single traces give the nearest blocking hit. Multi traces give the overlaps before the nearest blocking
// hit, nearest first, and that hit last. A trace shorter than 1e-4, or not finite, meets nothing.
UCLASS()
class UCollisionScene : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    // Registration's side (UPrimitiveComponent calls these).
    void AddComponent(UPrimitiveComponent* Component);
    void RemoveComponent(UPrimitiveComponent* Component);
    int32 GetNumComponents() const { return static_cast<int32>(Components.size()); }
    bool Contains(const UPrimitiveComponent* Component) const;

    bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                  ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                  const FCollisionResponseParams& ResponseParams) const;
    // True when the hits end with a blocking one.
    bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                 ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                 const FCollisionResponseParams& ResponseParams) const;
    // Every component of an asked-for object type blocks.
    bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                     const FCollisionObjectQueryParams& ObjectQueryParams,
                                     const FCollisionQueryParams& Params) const;

    // The hit record of a body's hit (bBlockingHit left false).
    static FHitResult MakeHitResult(const UPrimitiveComponent& Component, const FCollisionBody& Body,
                                    const FShapeHit& Hit, const FVector& Start, const FVector& End);

    void Deinitialize() override;

protected:
    // Every kind of world traces, previews too.
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;

private:
    using FResponseOf = TFunction<ECollisionResponse(const UPrimitiveComponent&)>;

    // Every body hit of the components that answer, blocking ones marked, in scene order.
    void CollectHits(const FVector& Start, const FVector& End, const FCollisionQueryParams& Params,
                     const FResponseOf& ResponseOf, TArray<FHitResult>& OutHits) const;
    bool TraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, const FCollisionQueryParams& Params,
                     const FResponseOf& ResponseOf) const;

    // Not held: a component leaves as it unregisters or is destroyed.
    TArray<UPrimitiveComponent*> Components;
};
