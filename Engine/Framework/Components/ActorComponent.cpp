/*
 * Drives a component through its life: found by its actor, registered in a world, activated,
 * played, ended and destroyed. The dispatch methods guard the virtual hooks with state flags, so
 * repeated or nested calls run a hook once per change. Registration may lead straight on to
 * activation and play when the actor is already that far. Destruction runs the same path
 * backwards, and remote calls are handed to the owning actor's side.
 */
#include "Components/ActorComponent.h"

#include "Engine/EngineLogs.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"

#include <algorithm>

UActorComponent::UActorComponent() = default;
UActorComponent::~UActorComponent() = default;

void UActorComponent::PostInitProperties()
{
    Super::PostInitProperties();
    // Walks outwards, so a component nested inside another component still finds the nearest
    // actor; with no actor among the outers, OwnerPrivate stays null.
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (AActor* const Actor = Cast<AActor>(Outer))
        {
            OwnerPrivate = Actor;
            Actor->AddOwnedComponent(this);
            return;
        }
    }
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::BeginPlay() {}

void UActorComponent::EndPlay(const EEndPlayReason::Type) {}

void UActorComponent::TickComponent(float, ELevelTick, FActorComponentTickFunction*) {}

void UActorComponent::Activate(const bool bReset)
{
    // With bReset the tick is switched on again even when the component is already active.
    if (bReset || !bIsActive)
    {
        SetComponentTickEnabled(true);
        bIsActive = true;
    }
}

void UActorComponent::Deactivate()
{
    if (bIsActive)
    {
        SetComponentTickEnabled(false);
        bIsActive = false;
    }
}

void UActorComponent::OnComponentDestroyed(bool) {}

void UActorComponent::SetActive(const bool bNewActive, const bool bReset)
{
    if (bNewActive)
    {
        Activate(bReset);
    }
    else
    {
        Deactivate();
    }
}

void UActorComponent::SetComponentTickEnabled(const bool bEnabled)
{
    // A component that can never tick still becomes active; only the tick switch is skipped.
    if (PrimaryComponentTick.bCanEverTick && !IsTemplate())
    {
        PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
    }
}

void UActorComponent::RegisterComponent()
{
    UWorld* const World = OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
    if (!World)
    {
        UE_LOG(LogActor, Warning, "RegisterComponent: %s has no actor in a world", *GetFullName());
        return;
    }
    RegisterComponentWithWorld(World);
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
    if (bRegistered || !IsValid(this) || IsTemplate() || bIsBeingDestroyed ||
        (OwnerPrivate && OwnerPrivate->IsActorBeingDestroyed()))
    {
        return;
    }
    // World and flag are set before OnRegister, so an override can use GetWorld, and a nested
    // registration returns early.
    WorldPrivate = InWorld;
    bRegistered = true;
    if (OwnerPrivate)
    {
        OwnerPrivate->NoteComponentRegistered();
    }
    OnRegister();
    // Components made before their actor was initialised are activated by it (PostInitializeComponents).
    if (!OwnerPrivate || OwnerPrivate->IsActorInitialized())
    {
        ActivateIfAutoActivating();
    }
    // An actor still inside its own BeginPlay counts too; bHasBegunPlay stops a second run if the
    // actor dispatches to this component afterwards.
    if (OwnerPrivate && (OwnerPrivate->HasActorBegunPlay() || OwnerPrivate->IsActorBeginningPlay()))
    {
        DispatchBeginPlay();
    }
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    // The hook runs first, while the component still counts as registered and has its world.
    // bHasBegunPlay is left alone, so registering again does not repeat BeginPlay.
    OnUnregister();
    bRegistered = false;
    WorldPrivate = nullptr;
}

void UActorComponent::ActivateIfAutoActivating()
{
    if (bAutoActivate && !bIsActive)
    {
        Activate(true);
    }
}

void UActorComponent::DispatchBeginPlay()
{
    if (bHasBegunPlay || !bRegistered)
    {
        return;
    }
    bHasBegunPlay = true;
    BeginPlay();
}

void UActorComponent::DispatchEndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (!bHasBegunPlay)
    {
        return;
    }
    bHasBegunPlay = false;
    EndPlay(EndPlayReason);
    // Timers are cleared after EndPlay, so those that EndPlay itself sets for this object go as
    // well.
    if (UWorld* const World = GetWorld())
    {
        World->GetTimerManager().ClearAllTimersForObject(this);
    }
}

void UActorComponent::DestroyComponent()
{
    if (bIsBeingDestroyed)
    {
        return;
    }
    // Set before any hook runs, so a hook that destroys the component again returns at once and
    // registration is refused from here on. Play ends before unregistering, while WorldPrivate is
    // still set for clearing the timers.
    bIsBeingDestroyed = true;
    DispatchEndPlay(EEndPlayReason::Destroyed);
    UnregisterComponent();
    OnComponentDestroyed(false);
    if (OwnerPrivate)
    {
        OwnerPrivate->RemoveOwnedComponent(this);
    }
    MarkAsGarbage();
}

UWorld* UActorComponent::GetWorld() const
{
    if (WorldPrivate)
    {
        return WorldPrivate;
    }
    return OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
}

bool UActorComponent::ComponentHasTag(const FName Tag) const
{
    // The none name never matches, even if the list holds it.
    return !Tag.IsNone() && std::find(ComponentTags.begin(), ComponentTags.end(), Tag) != ComponentTags.end();
}

void UActorComponent::SetIsReplicated(const bool bShouldReplicate)
{
    bReplicates = bShouldReplicate;
}

void UActorComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>&) const {}

int32 UActorComponent::GetFunctionCallspace(UFunction* Function)
{
    AActor* const Owner = GetOwner();
    // Without replication or an owner the call simply runs here.
    if (!bReplicates || !Owner)
    {
        return FunctionCallspace::Local;
    }
    return Owner->GetFunctionCallspace(Function);
}

bool UActorComponent::CallRemoteFunction(UFunction* Function, void* Parameters)
{
    AActor* const Owner = GetOwner();
    UWorld* const World = Owner ? Owner->GetWorld() : nullptr;
    UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    // False tells the caller that nothing was sent, as when the world has no net driver.
    if (!Driver)
    {
        return false;
    }
    Driver->ProcessRemoteFunction(Owner, Function, Parameters, this);
    return true;
}
