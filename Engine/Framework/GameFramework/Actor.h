#pragma once

#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine/NetSerialization.h"
#include "Engine/TimerHandle.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "UObject/Casts.h"
#include "UObject/Object.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ObjectPtr.h"

#include "Actor.generated.h"

class FTimerManager;
class UGameInstance;
class UNetConnection;
class UWorld;
struct FLifetimeProperty;
struct FMinimalViewInfo;

// Something placed in a world: spawned by UWorld::SpawnActor, made of components (its place is its root
// component's), ticked by its world, destroyed with Destroy. In order it is constructed (the C++ constructor
// makes its default components), spawned (components registered), constructed (OnConstruction), initialised
// (PostInitializeComponents), begins play (BeginPlay, with the world), ticks, and ends play (EndPlay). Every
// override calls the Super version.
UCLASS()
class AActor : public UObject
{
    GENERATED_BODY()
public:
    AActor();
    ~AActor() override;
    void PostInitProperties() override;

    // After spawning, with the transform it was spawned at (or FinishSpawning's).
    virtual void OnConstruction(const FTransform& Transform);
    // After construction, before play begins; the actor counts as initialised from here on. Auto-activating
    // components are activated here.
    virtual void PostInitializeComponents();
    // Play begins: the world has begun and the actor is initialised. Starts the life span and the components.
    virtual void BeginPlay();
    // Play ends for it (destroyed, or its world ends); ends its components' play and its timers.
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    // Once a frame while its tick is enabled, with the world's step times CustomTimeDilation.
    virtual void Tick(float DeltaSeconds);
    // What the world calls for the actor's tick: Tick, for an actor that is not being destroyed.
    virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
    // The life span ran out: destroys the actor.
    virtual void LifeSpanExpired();

    // The world it was made in; asked many times a frame, so kept from construction (an actor's outer is fixed).
    UWorld* GetWorld() const { return WorldPrivate; }
    FTimerManager& GetWorldTimerManager() const;
    // The game instance of the actor's world, or null.
    UGameInstance* GetGameInstance() const;
    template <class T>
    T* GetGameInstance() const
    {
        return Cast<T>(GetGameInstance());
    }
    // For constructors: a component (or other inner object) of the actor, by a name unique within it.
    template <class T>
    T* CreateDefaultSubobject(const FName SubobjectName)
    {
        return NewObject<T>(this, SubobjectName);
    }

    // Ends play at once, and the actor reads as gone from then on; its world lets go of it at the end of the
    // frame. True when it is destroyed or was already on its way out.
    bool Destroy();
    // Ends a deferred spawn: moves the root to the transform when it differs from the spawn's (so what was set
    // on the root in between stays otherwise), then constructs and initialises the actor, which begins play
    // when its world has. Once only.
    void FinishSpawning(const FTransform& Transform);
    // Play begins for the actor when it is initialised, not destroyed and has not begun yet.
    void DispatchBeginPlay();

    bool IsActorInitialized() const { return bActorInitialized; }
    bool IsActorBeginningPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::BeginningPlay; }
    bool HasActorBegunPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay; }
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

    // Ticking. Set PrimaryActorTick's switches in the constructor; the tick runs from BeginPlay to EndPlay.
    void SetActorTickEnabled(bool bEnabled);
    bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
    void SetTickableWhenPaused(const bool bTickableWhenPaused)
    {
        PrimaryActorTick.bTickEvenWhenPaused = bTickableWhenPaused;
    }

    // Destroys the actor after that many game seconds; 0 or less takes any life span away. Only the
    // authority's life span runs.
    virtual void SetLifeSpan(float InLifespan);
    // The seconds left of the life span; 0 when there is none.
    float GetLifeSpan() const;

    virtual void SetActorHiddenInGame(bool bNewHidden);
    bool IsHidden() const { return bHidden; }
    virtual void SetActorEnableCollision(bool bNewActorEnableCollision);
    bool GetActorEnableCollision() const { return bActorEnableCollision; }

    // Refused (with a log line) when it would make the actor its own owner through the chain.
    virtual void SetOwner(AActor* NewOwner);
    AActor* GetOwner() const { return Owner.Get(); }
    template <class T>
    T* GetOwner() const
    {
        return Cast<T>(GetOwner());
    }

    bool ActorHasTag(FName Tag) const;

    // The view through the actor when a player looks through it: its first active camera component's view,
    // else its own place and rotation with the default lens.
    virtual void CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult) const;

    // Networking. Roles and replication settings are the net layer's to use; without it every actor is the
    // authority of its world.
    bool HasAuthority() const { return Role == ROLE_Authority; }
    ENetRole GetLocalRole() const { return Role; }
    ENetRole GetRemoteRole() const { return RemoteRole; }
    void SetRole(ENetRole InRole) { Role = InRole; }
    // The net layer's, for a copy it makes on a joiner: this side's role and the server's.
    void SetNetRoles(ENetRole InRole, ENetRole InRemoteRole);
    // On the server: the owning joiner drives its copy (a player's controller), or only follows it.
    void SetAutonomousProxy(bool bInAutonomousProxy);
    // Only the authority decides; the other side's role follows.
    void SetReplicates(bool bInReplicates);
    bool GetIsReplicated() const { return bReplicates; }
    void SetReplicateMovement(bool bInReplicateMovement);
    bool IsReplicatingMovement() const { return bReplicateMovement; }
    void SetNetUpdateFrequency(float InNetUpdateFrequency);
    float GetNetUpdateFrequency() const { return NetUpdateFrequency; }
    // Asks the net layer to send the actor's changes at its next update, whatever the update frequency says.
    virtual void ForceNetUpdate();
    ENetMode GetNetMode() const;
    bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
    // Lists the replicated fields (DOREPLIFETIME, Net/UnrealNetwork.h), the parent's first.
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
    // On the server, just before the net layer looks at the actor's replicated fields for changes.
    virtual void PreReplication();
    // The connection of the player whose controller heads the actor's owner chain; null for an actor nobody
    // on another machine owns (and on a joiner, for what its own player doesn't own).
    virtual UNetConnection* GetNetConnection() const;
    // Remote calls: where they run follows the net mode and who owns the actor (Object.h's ProcessEvent).
    int32 GetFunctionCallspace(UFunction* Function) override;
    bool CallRemoteFunction(UFunction* Function, void* Parameters) override;
    // On the host, when a joiner's server call on this actor (or one of its components) has arrived and before
    // its parameters are read: false drops it unread, as a player over their request budget is dropped. Every
    // call passes unless the class says otherwise.
    virtual bool AcceptsRemoteCall(const UFunction& Function);
    // Where the replicated movement puts the actor on a joiner.
    UFUNCTION() virtual void OnRep_ReplicatedMovement();

    // Place: the root component's, the origin (identity) without one.
    USceneComponent* GetRootComponent() const { return RootComponent.Get(); }
    // A component of this actor (or null); false for another actor's.
    bool SetRootComponent(USceneComponent* NewRootComponent);
    FTransform GetActorTransform() const;
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const;
    FVector GetActorScale3D() const;
    // False (nothing moves) without a root component.
    bool SetActorTransform(const FTransform& NewTransform);
    bool SetActorLocation(const FVector& NewLocation);
    bool SetActorRotation(const FRotator& NewRotation);
    bool SetActorRotation(const FQuat& NewRotation);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
    void SetActorScale3D(const FVector& NewScale3D);

    // Components: every one made with this actor as its outer, in the order they were made.
    template <class T>
    void GetComponents(TArray<T*>& OutComponents) const
    {
        OutComponents.clear();
        for (const TObjectPtr<UActorComponent>& Component : OwnedComponents)
        {
            if (T* const Typed = Cast<T>(Component.Get()))
            {
                OutComponents.push_back(Typed);
            }
        }
    }
    UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
    template <class T>
    T* FindComponentByClass() const
    {
        return static_cast<T*>(FindComponentByClass(T::StaticClass()));
    }
    // Registers every component not registered yet (spawning does).
    void RegisterAllComponents();
    void UnregisterAllComponents();

    // Tells the actor of its components as they are made, registered and destroyed (UActorComponent does).
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);
    void NoteComponentRegistered() { ForgetOwnedTicks(); }

    // Tick switches; see FTickFunction.
    FActorTickFunction PrimaryActorTick;
    // Scales this actor's tick step (and its components'), on top of the world's time dilation.
    UPROPERTY() float CustomTimeDilation = 1.0f;
    // The life span BeginPlay starts, in seconds; 0 for none.
    UPROPERTY() float InitialLifeSpan = 0.0f;
    UPROPERTY() TArray<FName> Tags;
    // Replicated only to the connection that owns it (a player's controller is).
    UPROPERTY() bool bOnlyRelevantToOwner = false;
    // The actor's place in its map's list, set by the map loader; INDEX_NONE for an actor spawned in play.
    // Both sides load the map, so this names the same actor on each.
    int32 NetStartupIndex = INDEX_NONE;

protected:
    UPROPERTY() TObjectPtr<USceneComponent> RootComponent;
    UPROPERTY() bool bReplicates = false;

private:
    friend class UWorld;

    enum class EActorBeginPlayState : uint8
    {
        HasNotBegunPlay,
        BeginningPlay,
        HasBegunPlay,
    };

    // UWorld::SpawnActor's steps once the object is made.
    void PostSpawnInitialize(const FTransform& InSpawnTransform, AActor* InOwner, bool bDeferConstruction);
    void PostActorConstruction();
    // UWorld::DestroyActor's steps; the world has checked the actor may go.
    void RouteDestroy();
    void RouteEndPlay(EEndPlayReason::Type EndPlayReason);
    void DetachFromOtherActors();
    void MarkAsGarbageWithComponents();
    // Whether an owned component can ever tick. Most actors own none, and the world passes them over; worked out
    // again once the list changes or a component registers, where, as in the engine, its tick is settled.
    bool OwnsComponentThatCanEverTick() const
    {
        return bOwnedTicksKnown ? bOwnsComponentThatCanEverTick : WorkOutOwnedTicks();
    }
    bool WorkOutOwnedTicks() const;
    // The components changed: whether one can ever tick is worked out again, here and by the world.
    void ForgetOwnedTicks();

    UPROPERTY(Replicated) bool bHidden = false;
    UPROPERTY() bool bActorEnableCollision = true;
    UPROPERTY(Replicated) TObjectPtr<AActor> Owner;
    UPROPERTY(Replicated) ENetRole Role = ROLE_Authority;
    UPROPERTY(Replicated) ENetRole RemoteRole = ROLE_None;
    UPROPERTY() bool bReplicateMovement = false;
    UPROPERTY() float NetUpdateFrequency = 100.0f;
    // The root's place, copied by PreReplication while bReplicateMovement is on.
    UPROPERTY(ReplicatedUsing = OnRep_ReplicatedMovement) FRepMovement ReplicatedMovement;
    UPROPERTY(Transient) TArray<TObjectPtr<UActorComponent>> OwnedComponents;

    // Its outer as a world, or null for an actor made elsewhere (a class's default object).
    UWorld* const WorldPrivate;
    FTimerHandle TimerHandle_LifeSpanExpired;
    // Where it was spawned, for FinishSpawning to tell whether it is asked to move.
    FTransform SpawnTransform;
    EActorBeginPlayState ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
    bool bActorInitialized = false;
    bool bActorIsBeingDestroyed = false;
    bool bHasFinishedSpawning = false;
    mutable bool bOwnedTicksKnown = false;
    mutable bool bOwnsComponentThatCanEverTick = false;

public:
    // Set by ForceNetUpdate; the net layer clears it once it has sent the actor.
    bool bPendingNetUpdate = false;
};
