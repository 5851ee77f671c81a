#pragma once

#include "Collision/CollisionTypes.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"

class AActor;
class UPrimitiveComponent;

// What a trace leaves out and how it reads shapes.
struct FCollisionQueryParams
{
    static const FCollisionQueryParams DefaultQueryParam;

    FCollisionQueryParams() = default;
    explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false,
                                   const AActor* InIgnoreActor = nullptr);

    // Every component of the actor is passed through; null is ignored.
    void AddIgnoredActor(const AActor* InIgnoreActor);
    void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
    void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
    void ClearIgnoredActors() { IgnoredActors.clear(); }
    bool IsIgnored(const AActor* Actor) const;
    bool IsIgnored(const UPrimitiveComponent* Component) const;
    const TArray<const AActor*>& GetIgnoredActors() const { return IgnoredActors; }

    // Names the trace in log lines.
    FName TraceTag;
    // Meshes answer with their triangles; otherwise with their simple shapes (a static mesh's box). Procedural
    // sections always answer with their triangles.
    bool bTraceComplex = false;

private:
    TArray<const AActor*> IgnoredActors;
    TArray<const UPrimitiveComponent*> IgnoredComponents;
};

// How the trace itself answers each object type: a component's answer to the trace's channel is weakened to
// this (an Overlap here makes blocking components report as overlaps).
struct FCollisionResponseParams
{
    static const FCollisionResponseParams DefaultResponseParam;

    FCollisionResponseParams() = default;
    explicit FCollisionResponseParams(ECollisionResponse DefaultResponse) : CollisionResponse(DefaultResponse) {}
    explicit FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer)
        : CollisionResponse(ResponseContainer)
    {
    }

    FCollisionResponseContainer CollisionResponse;
};

// The object types a trace by object type hits.
struct FCollisionObjectQueryParams
{
    enum InitType
    {
        AllObjects,
        // World static only.
        AllStaticObjects,
        // World dynamic, pawns, physics bodies, vehicles and destructibles.
        AllDynamicObjects,
    };

    FCollisionObjectQueryParams() = default;
    explicit FCollisionObjectQueryParams(ECollisionChannel QueryChannel) { AddObjectTypesToQuery(QueryChannel); }
    explicit FCollisionObjectQueryParams(InitType QueryType);
    explicit FCollisionObjectQueryParams(const TArray<EObjectTypeQuery>& ObjectTypes);

    // Channels outside the range are ignored.
    void AddObjectTypesToQuery(ECollisionChannel QueryChannel);
    void RemoveObjectTypesToQuery(ECollisionChannel QueryChannel);
    bool HasObjectType(ECollisionChannel Channel) const;
    // Some object type is asked for.
    bool IsValid() const { return ObjectTypesToQuery != 0; }

    // One bit per channel.
    uint32 ObjectTypesToQuery = 0;
};
