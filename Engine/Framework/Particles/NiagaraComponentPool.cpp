/*
 * Recycles effect components within one world, so a finished one can play the same system again
 * instead of being built anew. Acquire takes one from the system's free list or builds it on the
 * holder actor, and Release resets it and puts it back on that list. A second set of lists records
 * spawned components whether free or playing, and CountPlaying filters them by completion. Both
 * sets hold weak pointers, so entries can go stale and are pruned or skipped when read.
 */
#include "Particles/NiagaraComponentPool.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>

UNiagaraComponentPool* UNiagaraComponentPool::Get(const UWorld* const World)
{
    return World ? World->GetSubsystem<UNiagaraComponentPool>() : nullptr;
}

AActor* UNiagaraComponentPool::GetHolder()
{
    if (AActor* const Existing = Holder.Get(); Existing && !Existing->IsActorBeingDestroyed())
    {
        return Existing;
    }
    UWorld* const World = GetWorld();
    if (!World || World->IsTearingDown())
    {
        return nullptr;
    }
    AActor* const Actor = World->SpawnActor<AActor>();
    if (Actor)
    {
        // Pooled components attach to this root, so the holder must have one before it is handed
        // out.
        USceneComponent* const Root = NewObject<USceneComponent>(Actor, FName("EffectsRoot"));
        Actor->SetRootComponent(Root);
        Root->RegisterComponent();
    }
    Holder = Actor;
    return Actor;
}

UNiagaraComponent* UNiagaraComponentPool::Acquire(UNiagaraSystem& System, const ENCPoolMethod Method)
{
    TArray<TWeakObjectPtr<UNiagaraComponent>>& Free = FreeBySystem[&System];
    while (!Free.empty())
    {
        UNiagaraComponent* const Reused = Free.back().Get();
        // Popped before it is tested, so a stale entry leaves the list either way and the loop
        // ends.
        Free.pop_back();
        if (Reused && !Reused->IsBeingDestroyed())
        {
            // A reused component is not noted as spawned again: Release leaves it in that list,
            // and a second entry would count it twice.
            Reused->SetPoolingMethod(Method);
            Reused->SetVisibility(true);
            return Reused;
        }
    }
    AActor* const Owner = GetHolder();
    if (!Owner)
    {
        return nullptr;
    }
    UNiagaraComponent* const Component = NewObject<UNiagaraComponent>(Owner);
    Component->SetAutoActivate(false);
    // The asset must be set before NoteSpawned, which takes its list key from the component.
    Component->SetAsset(&System);
    Component->SetPoolingMethod(Method);
    Component->SetupAttachment(Owner->GetRootComponent());
    Component->RegisterComponent();
    NoteSpawned(*Component);
    return Component;
}

void UNiagaraComponentPool::Release(UNiagaraComponent& Component)
{
    Component.DeactivateImmediate();
    Component.ClearVariables();
    Component.SetVisibility(false);
    if (AActor* const Owner = GetHolder(); Owner && Component.GetAttachParent() != Owner->GetRootComponent())
    {
        Component.AttachToComponent(Owner->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform);
    }
    const UNiagaraSystem* const System = Component.GetAsset();
    TArray<TWeakObjectPtr<UNiagaraComponent>>& Free = FreeBySystem[System];
    std::erase_if(Free, [](const TWeakObjectPtr<UNiagaraComponent>& Entry) { return !Entry.IsValid(); });
    // Releasing twice must not list a component twice, or Acquire could hand it to two callers.
    const bool bAlreadyFree =
        std::any_of(Free.begin(), Free.end(), [&Component](const auto& Entry) { return Entry.Get() == &Component; });
    if (bAlreadyFree)
    {
        return;
    }
    // With 31 free entries this one becomes the 32nd; with 32 it is destroyed. So is a component
    // some other actor owns, since its life is tied to that actor.
    if (static_cast<int32>(Free.size()) >= MaxFreePerSystem || Component.GetOwner() != Holder.Get())
    {
        Component.SetPoolingMethod(ENCPoolMethod::None);
        Component.DestroyComponent();
        return;
    }
    Free.push_back(&Component);
}

void UNiagaraComponentPool::Forget(UNiagaraComponent& Component)
{
    // Searches every system's list, because the component's asset may have changed since it was
    // listed.
    for (auto& [System, List] : FreeBySystem)
    {
        std::erase_if(List, [&Component](const auto& Entry) { return !Entry.IsValid() || Entry.Get() == &Component; });
    }
    for (auto& [System, List] : SpawnedBySystem)
    {
        std::erase_if(List, [&Component](const auto& Entry) { return !Entry.IsValid() || Entry.Get() == &Component; });
    }
}

void UNiagaraComponentPool::NoteSpawned(UNiagaraComponent& Component)
{
    TArray<TWeakObjectPtr<UNiagaraComponent>>& List = SpawnedBySystem[Component.GetAsset()];
    std::erase_if(List, [](const auto& Entry) { return !Entry.IsValid(); });
    List.push_back(&Component);
}

int32 UNiagaraComponentPool::CountPlaying(const UNiagaraSystem& System)
{
    const auto Found = SpawnedBySystem.find(&System);
    if (Found == SpawnedBySystem.end())
    {
        return 0;
    }
    // Pruning first lets the count below dereference each entry without a null check.
    std::erase_if(Found->second, [](const auto& Entry) { return !Entry.IsValid() || Entry->IsBeingDestroyed(); });
    return static_cast<int32>(std::count_if(Found->second.begin(), Found->second.end(),
                                            [](const auto& Entry) { return !Entry->IsComplete(); }));
}

int32 UNiagaraComponentPool::CountFree(const UNiagaraSystem& System) const
{
    const auto Found = FreeBySystem.find(&System);
    if (Found == FreeBySystem.end())
    {
        return 0;
    }
    // Being const, this skips stale entries instead of erasing them.
    return static_cast<int32>(
        std::count_if(Found->second.begin(), Found->second.end(), [](const auto& Entry) { return Entry.IsValid(); }));
}

void UNiagaraComponentPool::Deinitialize()
{
    FreeBySystem.clear();
    SpawnedBySystem.clear();
    Holder = nullptr;
    Super::Deinitialize();
}
