// UWorld's traces: the world hands them to its collision scene.
#include "Collision/CollisionScene.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"

// Looks the scene up among the world's subsystems on each call, so a world without one answers
// with a miss instead of failing. With a scene, its return value goes back to the caller
// unchanged.
bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      const ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                      const FCollisionResponseParams& ResponseParam) const
{
    if (const UCollisionScene* const Scene = GetSubsystem<UCollisionScene>())
    {
        return Scene->LineTraceSingleByChannel(OutHit, Start, End, TraceChannel, Params, ResponseParam);
    }
    // Overwrites the caller's struct, so a hit left in it by an earlier trace can't be read as
    // this one's.
    OutHit = FHitResult();
    return false;
}

bool UWorld::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                     const ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                     const FCollisionResponseParams& ResponseParam) const
{
    if (const UCollisionScene* const Scene = GetSubsystem<UCollisionScene>())
    {
        return Scene->LineTraceMultiByChannel(OutHits, Start, End, TraceChannel, Params, ResponseParam);
    }
    // A caller may reuse one array for many traces; without this, the earlier hits would still be
    // in it beside a false result.
    OutHits.clear();
    return false;
}

bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                         const FCollisionObjectQueryParams& ObjectQueryParams,
                                         const FCollisionQueryParams& Params) const
{
    if (const UCollisionScene* const Scene = GetSubsystem<UCollisionScene>())
    {
        return Scene->LineTraceSingleByObjectType(OutHit, Start, End, ObjectQueryParams, Params);
    }
    // As in the channel trace, no scene means a default hit and false.
    OutHit = FHitResult();
    return false;
}
