#pragma once

#include "Collision/CollisionQueryParams.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Subsystems/SubsystemCollection.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/Casts.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include "World.generated.h"

class AActor;
class AWorldSettings;
class UActorComponent;
class FTimerManager;
class UGameInstance;
class UNetDriver;
struct FURL;
class UWorldSubsystem;
struct FHitResult;

// What a world is for. Subsystems choose by it (DoesSupportWorldType).
namespace EWorldType
{
enum Type : uint8
{
    None,
    // The game's own world.
    Game,
    // A world the editor edits.
    Editor,
    // The game played in the editor.
    PIE,
    // An editor's preview of an asset.
    EditorPreview,
    // A game's preview of an asset (a model shown in a menu).
    GamePreview,
    // A world loaded but not in use.
    Inactive,
};
} // namespace EWorldType

// How UWorld::SpawnActor makes an actor.
struct FActorSpawnParameters
{
    // The actor's object name; none makes one up ("BwTower_3"). A name already taken in the world fails.
    FName Name;
    AActor* Owner = nullptr;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
    // The actor is made and its components registered, but construction waits for AActor::FinishSpawning.
    bool bDeferConstruction = false;
};

// What a world is made with.
struct FWorldCreationParams
{
    EWorldType::Type WorldType = EWorldType::Game;
    // The map the world plays: a short name ("L_Meadow") or a package path ("/Game/Maps/L_Meadow").
    FString Map = "Untitled";
    // The travel options it was opened with, without the map ("?listen?Mode=Endless").
    FString Options;
    ENetMode NetMode = NM_Standalone;
    UGameInstance* OwningGameInstance = nullptr;
    // Which play-in-editor instance a PIE world is: its map's name starts "UEDPIE_<n>_".
    int32 PIEInstance = 0;
};

// A map at play: its actors in spawn order, its world settings, its world subsystems, its clocks and timers.
// Made by CreateWorld, begun by BeginPlay, moved on a frame at a time by Tick, ended by DestroyWorld. The world
// holds its actors: a destroyed actor leaves at the end of the frame and is freed by the next CollectGarbage.
// Game thread only.
UCLASS(Transient)
class UWorld : public UObject
{
    GENERATED_BODY()
public:
    UWorld();
    ~UWorld() override;

    // A world with its world settings and its world subsystems (initialised), ready for actors; kept alive
    // until DestroyWorld. Null, with a log line, when the map names no package.
    static UWorld* CreateWorld(const FWorldCreationParams& Params);
    // Ends the world: every actor ends play (in spawn order, with the reason), the world subsystems are
    // deinitialised, the timers cleared, and the world and its actors are let go, to be freed by the next
    // CollectGarbage. Not from inside the world's own Tick.
    void DestroyWorld(EEndPlayReason::Type EndPlayReason);

    // Tells the world subsystems, then starts play: every actor that has finished spawning begins play, in
    // spawn order; actors spawned from then on begin at once. Once only.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    // Set by the world settings once every actor has begun.
    void SetBegunPlay(const bool bHasBegunPlay) { bBegunPlay = bHasBegunPlay; }
    // DestroyWorld has started: nothing more spawns.
    bool IsTearingDown() const { return bIsTearingDown; }

    // One frame of DeltaSeconds of real time: takes in what the network brought, advances the clocks (time
    // dilation applied, the step clamped by the world settings), then, unless the tick is for time only: runs
    // the timers (not while paused), ticks the actors in spawn order each followed by its components, ticks
    // the tickable world subsystems; sends what the frame changed to the network, and lets go of the actors
    // destroyed during the frame.
    void Tick(ELevelTick TickType, float DeltaSeconds);

    // Game seconds since the world started: dilated, and stopped while the world is paused.
    double GetTimeSeconds() const { return TimeSeconds; }
    // As GetTimeSeconds, but running on while paused.
    double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
    // Real seconds since the world started: neither dilated nor stopped by a pause.
    double GetRealTimeSeconds() const { return RealTimeSeconds; }
    // The last frame's step in game seconds (dilated and clamped).
    float GetDeltaSeconds() const { return DeltaTimeSeconds; }
    // Paused while the world settings name a pauser.
    bool IsPaused() const;

    // The map's name as the world plays it: "L_Meadow", or "UEDPIE_0_L_Meadow" in play-in-editor.
    const FString& GetMapName() const { return MapName; }
    // The map's package path: "/Game/Maps/L_Meadow" ("/Game/Maps/UEDPIE_0_L_Meadow" in play-in-editor,
    // "/Temp/L_Meadow" for a map given by name only).
    const FString& GetMapPath() const { return MapPath; }
    // The travel options the world was opened with ("?listen?Mode=Endless").
    const FString& GetOptions() const { return Options; }
    // What play-in-editor puts before the names of its maps ("UEDPIE_0_"); empty in other worlds.
    const FString& GetStreamingLevelsPrefix() const { return StreamingLevelsPrefix; }
    // The name or path without a play-in-editor prefix: "UEDPIE_0_L_Meadow" gives "L_Meadow". With
    // OutPIEInstanceID, the instance number (-1 without a prefix).
    static FString RemovePIEPrefix(const FString& Source, int32* OutPIEInstanceID = nullptr);

    bool IsGameWorld() const;
    bool IsPlayInEditor() const { return WorldType == EWorldType::PIE; }
    ENetMode GetNetMode() const { return NetMode; }
    bool IsNetMode(const ENetMode Mode) const { return NetMode == Mode; }

    // The world's link to the other machines of a networked game; null in a standalone game.
    UNetDriver* GetNetDriver() const;
    // A joiner's world takes the driver its join made; the world shuts it down when it ends.
    void SetNetDriver(UNetDriver* InNetDriver);
    // Starts listening for joiners on the address's port: the world becomes a listen server. False, with the
    // reason, when the driver can't be made or can't listen (the world then plays on standalone).
    bool Listen(const FURL& URL, FString& OutError);
    // The server travels to the address at the next frame and its joiners follow (UEngine::ServerTravel).
    // False when the game mode refuses the address.
    bool ServerTravel(const FString& URL, bool bAbsolute = false, bool bShouldSkipGameNotify = false);

    UGameInstance* GetGameInstance() const;
    template <class T>
    T* GetGameInstance() const
    {
        return Cast<T>(GetGameInstance());
    }
    AWorldSettings* GetWorldSettings() const;
    FTimerManager& GetTimerManager() const { return *TimerManager; }

    template <class T>
    T* GetSubsystem() const
    {
        return SubsystemCollection.GetSubsystem<T>();
    }
    // As above, for a world that may be null.
    template <class T>
    static T* GetSubsystem(const UWorld* World)
    {
        return World ? World->GetSubsystem<T>() : nullptr;
    }

    // Makes an actor of the class (an AActor, not abstract) at the transform: its components are registered,
    // then (unless construction is deferred) it is constructed, initialised, and begins play when the world
    // has. Null, with a log line, when the class or the name is refused, the world is tearing down, or the
    // actor was destroyed while it spawned.
    AActor* SpawnActor(UClass* Class, const FTransform& Transform,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    AActor* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    template <class T>
    T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return SpawnActor<T>(T::StaticClass(), FTransform::Identity, SpawnParameters);
    }
    template <class T>
    T* SpawnActor(const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return SpawnActor<T>(T::StaticClass(), FTransform(Rotation, Location), SpawnParameters);
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return SpawnActor<T>(Class, FTransform(Rotation, Location), SpawnParameters);
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FTransform& Transform,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        if (!IsSpawnClassA(Class, T::StaticClass()))
        {
            return nullptr;
        }
        return static_cast<T*>(SpawnActor(Class, Transform, SpawnParameters));
    }
    // Spawns with construction deferred: set what construction needs, then call FinishSpawning with the same
    // transform.
    template <class T>
    T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr,
                          const ESpawnActorCollisionHandlingMethod CollisionHandlingOverride =
                              ESpawnActorCollisionHandlingMethod::Undefined)
    {
        FActorSpawnParameters SpawnParameters;
        SpawnParameters.Owner = Owner;
        SpawnParameters.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
        SpawnParameters.bDeferConstruction = true;
        return SpawnActor<T>(Class, Transform, SpawnParameters);
    }
    // What AActor::Destroy does: the actor ends play at once and reads as gone (weak pointers, IsValid); the
    // world lets go of it at the end of the frame. True when it is destroyed or already on its way out; false
    // for an actor of another world, or the world settings while the world lives.
    bool DestroyActor(AActor* Actor);

    // Every actor in spawn order, those destroyed during this frame included (they read IsActorBeingDestroyed).
    const TArray<TObjectPtr<AActor>>& GetActors() const { return Actors; }
    // The places in GetActors() of the actors of the class (or derived from it), in order; empty for null. The
    // first ask for a class walks the actors once; spawns add to the list and the end-of-frame removal has it
    // walked again on the next ask, so that iterating a class costs its own actors rather than the world's.
    const TArray<size_t>& GetActorPlacesOfClass(const UClass* Class) const;
    // An actor's components changed or its tick was switched on, so it may tick now where it didn't (AActor tells
    // it): the actors the frame's tick visits are worked out again.
    void NoteActorTicksChanged() { bTickPlacesKnown = false; }

    // Line traces against the world's colliding components, as Collision/CollisionScene.h describes; false
    // (and no hits) in a world without its collision scene.
    bool LineTraceSingleByChannel(
        FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceMultiByChannel(
        TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool
    LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                const FCollisionObjectQueryParams& ObjectQueryParams,
                                const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;

    // The type the world was made as.
    EWorldType::Type WorldType = EWorldType::None;

private:
    // Logs why when the class can't be spawned as a Base (null is left to SpawnActor to refuse).
    static bool IsSpawnClassA(const UClass* Class, const UClass* Base);
    static FString MakeMapPath(const FWorldCreationParams& Params, FString& OutMapName);
    void InitWorld(const FWorldCreationParams& Params);
    void AdvanceTime(float RealDeltaSeconds, bool bPaused);
    void TickActors(size_t NumActors, float DeltaSeconds, ELevelTick TickType, bool bPaused);
    void TickActorAndComponents(AActor& Actor, float DeltaSeconds, ELevelTick TickType, bool bPaused);
    void TickSubsystems(float DeltaSeconds, bool bPaused);
    // The places of the tickable ones in the subsystems' list, worked out again when the list has changed.
    const TArray<size_t>& GetTickableSubsystemPlaces();
    // The places, in order, of the actors the frame's tick visits (see TickPlaces).
    const TArray<size_t>& GetTickPlaces();
    void RemoveDestroyedActors();
    void NoteSpawnedActor(const AActor& Actor, size_t Place);
    void ForgetActorPlaces();

    // Spawn order; the world holds them.
    UPROPERTY(Transient) TArray<TObjectPtr<AActor>> Actors;
    struct FActorPlaces
    {
        const UClass* Class = nullptr;
        TArray<size_t> Places;
        // Actors left the list since Places was filled: it is filled again on the next ask.
        bool bStale = false;
    };
    // By pointer, so that a list being iterated stays put while lists of other classes are added.
    mutable TArray<TUniquePtr<FActorPlaces>> ActorPlacesByClass;
    UPROPERTY(Transient) TObjectPtr<AWorldSettings> WorldSettings;
    UPROPERTY(Transient) TObjectPtr<UGameInstance> OwningGameInstance;
    UPROPERTY(Transient) TObjectPtr<UNetDriver> NetDriver;

    FObjectSubsystemCollection<UWorldSubsystem> SubsystemCollection;
    TUniquePtr<FTimerManager> TimerManager;
    FString MapName;
    FString MapPath;
    FString Options;
    FString StreamingLevelsPrefix;
    ENetMode NetMode = NM_Standalone;
    double TimeSeconds = 0.0;
    double UnpausedTimeSeconds = 0.0;
    double RealTimeSeconds = 0.0;
    float DeltaTimeSeconds = 0.0f;
    bool bBegunPlay = false;
    bool bIsTearingDown = false;
    bool bInTick = false;
    // Set by DestroyActor, cleared by the sweep at the frame's end. While it is clear and no collection ran since
    // the last sweep (a collection clears references to what was destroyed), the list has nothing to drop.
    bool bActorsToSweep = false;
    int64 SweptAtCollection = 0;
    // The actors that may tick: every one but those that had begun play with their own tick off or never able
    // to run and no component that can ever tick (a map's scenery, most towers). Spawns add to it; it is worked
    // out again after actors left the list, an actor's components changed or an actor's tick was switched on.
    TArray<size_t> TickPlaces;
    bool bTickPlacesKnown = false;
    // Reused by every frame's tick (which never nests): the components of the actor ticking.
    TArray<UActorComponent*> TickComponentScratch;
    // Most of the world's subsystems never tick: those that do, by place, and the list's change they were found at.
    TArray<size_t> TickableSubsystemPlaces;
    uint32 TickablesFoundAt = 0;
    bool bTickablesFound = false;
};

// The world an object belongs to: the object itself when it is one, the current world of a game instance,
// else the first world among its outers (an actor's, a component's, a world subsystem's). Null when none.
UWorld* GetWorldFromContextObject(const UObject* Object);
