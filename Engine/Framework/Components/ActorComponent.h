#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Text/Name.h"
#include "UObject/Casts.h"
#include "UObject/Object.h"

#include "ActorComponent.generated.h"

class AActor;
class UWorld;
struct FLifetimeProperty;

// A part of an actor: made with the actor as its outer, in the actor's constructor
// (CreateDefaultSubobject) or at run time (NewObject, then RegisterComponent). A registered component of an
// actor that plays begins play, ticks after its actor when its tick is on, and ends play with it. Every
// override calls the Super version.
UCLASS(Abstract)
class UActorComponent : public UObject
{
    GENERATED_BODY()
public:
    UActorComponent();
    ~UActorComponent() override;
    // Tells its actor it exists.
    void PostInitProperties() override;

    // Registration puts the component in its actor's world; the actor's own are registered as it spawns.
    virtual void OnRegister();
    virtual void OnUnregister();
    virtual void BeginPlay();
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    // Once a frame while registered, playing and its tick is on, after its actor's tick, with the actor's step.
    virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
    // Switches the component on: its tick too. With bReset, also when it is on already.
    virtual void Activate(bool bReset = false);
    virtual void Deactivate();
    // Just before a destroyed component is let go.
    virtual void OnComponentDestroyed(bool bDestroyingHierarchy);

    // In its actor's world; a warning and nothing when the actor has none (or is being destroyed).
    void RegisterComponent();
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }
    // Unregisters the component, ends its play, takes it from its actor and marks it for destruction.
    void DestroyComponent();
    bool IsBeingDestroyed() const { return bIsBeingDestroyed; }
    bool HasBegunPlay() const { return bHasBegunPlay; }

    void SetActive(bool bNewActive, bool bReset = false);
    bool IsActive() const { return bIsActive; }
    void SetAutoActivate(bool bNewAutoActivate) { bAutoActivate = bNewAutoActivate; }

    void SetComponentTickEnabled(bool bEnabled);
    bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

    // The actor it belongs to: the first actor among its outers.
    AActor* GetOwner() const { return OwnerPrivate; }
    template <class T>
    T* GetOwner() const
    {
        return Cast<T>(GetOwner());
    }
    UWorld* GetWorld() const;

    bool ComponentHasTag(FName Tag) const;

    // Replication settings for the net layer, as the actor's.
    void SetIsReplicated(bool bShouldReplicate);
    // For constructors: the component replicates unless changed later.
    void SetIsReplicatedByDefault(bool bNewReplicates) { bReplicates = bNewReplicates; }
    bool GetIsReplicated() const { return bReplicates; }
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
    // Remote calls of a replicated component travel with its actor and run where its actor's would.
    int32 GetFunctionCallspace(UFunction* Function) override;
    bool CallRemoteFunction(UFunction* Function, void* Parameters) override;

    // Tick switches; see FTickFunction.
    FActorComponentTickFunction PrimaryComponentTick;
    // Activated when its actor is initialised, or at registration when it is made later.
    UPROPERTY() bool bAutoActivate = false;
    UPROPERTY() TArray<FName> ComponentTags;

protected:
    UPROPERTY() bool bReplicates = false;

private:
    friend class AActor;

    // The actor's side of play and registration: each runs the virtual at most once per state change.
    void RegisterComponentWithWorld(UWorld* InWorld);
    void DispatchBeginPlay();
    void DispatchEndPlay(EEndPlayReason::Type EndPlayReason);
    void ActivateIfAutoActivating();

    AActor* OwnerPrivate = nullptr;
    UWorld* WorldPrivate = nullptr;
    bool bRegistered = false;
    bool bHasBegunPlay = false;
    bool bIsActive = false;
    bool bIsBeingDestroyed = false;
};
