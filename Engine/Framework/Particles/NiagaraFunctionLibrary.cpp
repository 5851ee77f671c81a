/*
 * Spawns effect components at a world location or attached to another component. Both entry points
 * run the same steps: check that spawning is allowed, get a component, place it, then activate it
 * if asked. They return null when a check fails or no component can be made, so callers must test
 * the result.
 */
#include "Particles/NiagaraFunctionLibrary.h"

#include "Engine/EngineTypes.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Misc/App.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraComponentPool.h"
#include "Particles/NiagaraSystem.h"
#include "UObject/ObjectGlobals.h"

namespace BwNiagaraFunctionLibraryPrivate
{
bool MaySpawn(const UWorld* const World, const UNiagaraSystem* const System)
{
    return System && World && FApp::CanEverRender() && !World->IsTearingDown() && !World->IsNetMode(NM_DedicatedServer);
}

bool PassesPreCull(UWorld& World, UNiagaraSystem& System, const bool bPreCullCheck)
{
    // A limit of zero or less means no limit. With a limit of 4, a spawn passes while 3 play and
    // is refused once 4 do.
    if (!bPreCullCheck || System.MaxSystemInstances <= 0)
    {
        return true;
    }
    UNiagaraComponentPool* const Pool = UNiagaraComponentPool::Get(&World);
    return !Pool || Pool->CountPlaying(System) < System.MaxSystemInstances;
}

// A component for the system: from the pool when pooled, else a new one on the owner.
UNiagaraComponent* MakeComponent(UWorld& World, UNiagaraSystem& System, AActor* Owner, const bool bAutoDestroy,
                                 const ENCPoolMethod PoolingMethod)
{
    UNiagaraComponentPool* const Pool = UNiagaraComponentPool::Get(&World);
    // Pooled components ignore both Owner and bAutoDestroy: the holder owns them, so they outlive
    // the actor they are attached to and can be used again.
    if (PoolingMethod != ENCPoolMethod::None && Pool)
    {
        return Pool->Acquire(System, PoolingMethod);
    }
    if (!Owner && Pool)
    {
        Owner = Pool->GetHolder();
    }
    if (!Owner)
    {
        return nullptr;
    }
    UNiagaraComponent* const Component = NewObject<UNiagaraComponent>(Owner);
    Component->SetAutoActivate(false);
    Component->SetAsset(&System);
    Component->SetAutoDestroy(bAutoDestroy);
    // Only a component on the holder gets a parent here; for one on another actor, attaching is
    // left to the caller.
    if (Pool && Owner == Pool->GetHolder())
    {
        Component->SetupAttachment(Owner->GetRootComponent());
    }
    Component->RegisterComponent();
    if (Pool)
    {
        // Acquire notes the components it builds itself, so this covers only those made here.
        // Without it they would be missing from the pre-cull count.
        Pool->NoteSpawned(*Component);
    }
    return Component;
}
} // namespace BwNiagaraFunctionLibraryPrivate

UNiagaraComponent* UNiagaraFunctionLibrary::SpawnSystemAtLocation(
    const UObject* const WorldContextObject, UNiagaraSystem* const SystemTemplate, const FVector& Location,
    const FRotator& Rotation, const FVector& Scale, const bool bAutoDestroy, const bool bAutoActivate,
    const ENCPoolMethod PoolingMethod, const bool bPreCullCheck)
{
    using namespace BwNiagaraFunctionLibraryPrivate;
    UWorld* const World = GetWorldFromContextObject(WorldContextObject);
    // MaySpawn must come first: it rules out the null world and system that the second check
    // dereferences.
    if (!MaySpawn(World, SystemTemplate) || !PassesPreCull(*World, *SystemTemplate, bPreCullCheck))
    {
        return nullptr;
    }
    UNiagaraComponent* const Component = MakeComponent(*World, *SystemTemplate, nullptr, bAutoDestroy, PoolingMethod);
    if (!Component)
    {
        return nullptr;
    }
    // Placed before activation, because particles live in world space and those spawned earlier
    // would stay at the old spot.
    Component->SetWorldTransform(FTransform(Rotation, Location, Scale));
    if (bAutoActivate)
    {
        Component->Activate(true);
    }
    return Component;
}

UNiagaraComponent* UNiagaraFunctionLibrary::SpawnSystemAttached(
    UNiagaraSystem* const SystemTemplate, USceneComponent* const AttachToComponent, const FName AttachPointName,
    const FVector& Location, const FRotator& Rotation, const EAttachLocation::Type LocationType,
    const bool bAutoDestroy, const bool bAutoActivate, const ENCPoolMethod PoolingMethod, const bool bPreCullCheck)
{
    using namespace BwNiagaraFunctionLibraryPrivate;
    UWorld* const World = AttachToComponent ? AttachToComponent->GetWorld() : nullptr;
    if (!MaySpawn(World, SystemTemplate) || !PassesPreCull(*World, *SystemTemplate, bPreCullCheck))
    {
        return nullptr;
    }
    UNiagaraComponent* const Component =
        MakeComponent(*World, *SystemTemplate, AttachToComponent->GetOwner(), bAutoDestroy, PoolingMethod);
    if (!Component)
    {
        return nullptr;
    }
    // Attached before the switch, so that relative values are read against the new parent. The
    // switch then replaces location and rotation but leaves scale alone.
    Component->AttachToComponent(AttachToComponent, FAttachmentTransformRules::KeepRelativeTransform, AttachPointName);
    switch (LocationType)
    {
    case EAttachLocation::KeepRelativeOffset:
        // A Location of (0, 0, 50) here means 50 units along the attach point's own Z axis; in the
        // next case it is that point in the world.
        Component->SetRelativeLocationAndRotation(Location, Rotation);
        break;
    case EAttachLocation::KeepWorldPosition:
        Component->SetWorldLocationAndRotation(Location, Rotation);
        break;
    case EAttachLocation::SnapToTarget:
        // Location and Rotation are ignored in this mode.
        Component->SetRelativeLocationAndRotation(FVector::ZeroVector, FRotator::ZeroRotator);
        break;
    }
    if (bAutoActivate)
    {
        Component->Activate(true);
    }
    return Component;
}
