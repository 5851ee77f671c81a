#include "Engine/World.h"

#include "Components/ActorComponent.h"
#include "Engine/Engine.h"
#include "Engine/EngineLogs.h"
#include "Engine/GameInstance.h"
#include "Engine/NetDriver.h"
#include "Engine/URL.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"
#include "Subsystems/WorldSubsystem.h"
#include "TimerManager.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace BwWorldPrivate
{
constexpr const char* PIEPrefix = "UEDPIE_";

// The last name of a package path ("/Game/Maps/L_Meadow" gives "L_Meadow").
FString GetShortName(const FString& Path)
{
    int32 Slash = INDEX_NONE;
    return Path.FindLastChar('/', Slash) ? Path.RightChop(Slash + 1) : Path;
}

FString MakePIEPrefix(const FWorldCreationParams& Params)
{
    return Params.WorldType == EWorldType::PIE ? FString::Printf("%s%d_", PIEPrefix, Params.PIEInstance) : FString();
}

// Whether the outer holds an object of that name, one marked for destruction but not freed yet included.
bool IsNameTaken(const UObject* Outer, const FString& Name)
{
    TArray<UObject*> Inners;
    GetObjectsWithOuter(Outer, Inners, false);
    for (const UObject* const Inner : Inners)
    {
        if (Inner->GetName() == Name)
        {
            return true;
        }
    }
    return false;
}
// Whether the actor's own tick runs this frame.
bool ActorTicksNow(const AActor& Actor, const bool bPaused)
{
    const FActorTickFunction& ActorTick = Actor.PrimaryActorTick;
    return ActorTick.bCanEverTick && Actor.HasActorBegunPlay() && ActorTick.IsTickFunctionEnabled() &&
           (!bPaused || ActorTick.bTickEvenWhenPaused);
}
// Whether the component's tick runs this frame, asked where the tick would run.
bool ComponentTicksNow(const UActorComponent& Component, const bool bPaused)
{
    const FActorComponentTickFunction& ComponentTick = Component.PrimaryComponentTick;
    return ComponentTick.bCanEverTick && Component.IsRegistered() && Component.HasBegunPlay() &&
           ComponentTick.IsTickFunctionEnabled() && (!bPaused || ComponentTick.bTickEvenWhenPaused) &&
           !Component.IsBeingDestroyed();
}
} // namespace BwWorldPrivate

UWorld::UWorld() : TimerManager(MakeUnique<FTimerManager>()) {}

UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(const FWorldCreationParams& Params)
{
    FString ShortName;
    const FString PackagePath = MakeMapPath(Params, ShortName);
    if (!IsValidPackageName(PackagePath) || !IsValidPackageName("/" + ShortName))
    {
        UE_LOG(LogWorld, Error, "CreateWorld: \"%s\" names no map", *Params.Map);
        return nullptr;
    }
    // An older world of the same map that is not freed yet still holds the name: the new one takes the next
    // free package.
    UPackage* Package = CreatePackage(PackagePath);
    for (int32 Suffix = 2; Package && BwWorldPrivate::IsNameTaken(Package, ShortName); ++Suffix)
    {
        Package = CreatePackage(FString::Printf("%s_%d", *PackagePath, Suffix));
    }
    UWorld* const World = Package ? NewObject<UWorld>(Package, FName(ShortName)) : nullptr;
    if (!World)
    {
        return nullptr;
    }
    World->AddToRoot();
    World->MapPath = PackagePath;
    World->InitWorld(Params);
    if (!World->WorldSettings)
    {
        UE_LOG(LogWorld, Error, "CreateWorld: %s got no world settings", *World->GetPathName());
        World->DestroyWorld(EEndPlayReason::LevelTransition);
        return nullptr;
    }
    return World;
}

FString UWorld::MakeMapPath(const FWorldCreationParams& Params, FString& OutMapName)
{
    const FString Map = Params.Map.TrimStartAndEnd();
    const FString ShortName = BwWorldPrivate::GetShortName(Map);
    OutMapName = BwWorldPrivate::MakePIEPrefix(Params) + ShortName;
    return (Map.StartsWith("/") ? Map.LeftChop(ShortName.Len()) : FString("/Temp/")) + OutMapName;
}

void UWorld::InitWorld(const FWorldCreationParams& Params)
{
    WorldType = Params.WorldType;
    MapName = GetName();
    Options = Params.Options;
    NetMode = Params.NetMode;
    OwningGameInstance = Params.OwningGameInstance;
    StreamingLevelsPrefix = BwWorldPrivate::MakePIEPrefix(Params);
    // The world settings come first, so that subsystems find them as they start.
    FActorSpawnParameters SettingsParameters;
    SettingsParameters.Name = "WorldSettings";
    WorldSettings = SpawnActor<AWorldSettings>(SettingsParameters);
    if (WorldSettings)
    {
        // A joiner's world settings follow the host's.
        if (NetMode == NM_Client)
        {
            WorldSettings->SetNetRoles(ROLE_SimulatedProxy, ROLE_Authority);
        }
        SubsystemCollection.Initialize(this);
    }
}

void UWorld::DestroyWorld(const EEndPlayReason::Type EndPlayReason)
{
    if (bIsTearingDown)
    {
        return;
    }
    if (bInTick)
    {
        UE_LOG(LogWorld, Error, "DestroyWorld: %s is in its own Tick; end it between frames", *GetName());
        return;
    }
    bIsTearingDown = true;
    // The other machines hear of the end first; nothing is replicated from a world that tears down.
    if (NetDriver)
    {
        NetDriver->Shutdown();
        NetDriver = nullptr;
    }
    // By index: an actor's EndPlay may spawn nothing (the world refuses now) but may destroy others.
    for (size_t Index = 0; Index < Actors.size(); ++Index)
    {
        if (AActor* const Actor = Actors[Index].Get(); Actor && !Actor->IsActorBeingDestroyed())
        {
            Actor->RouteEndPlay(EndPlayReason);
        }
    }
    SubsystemCollection.Deinitialize();
    TimerManager = MakeUnique<FTimerManager>();
    for (const TObjectPtr<AActor>& Actor : Actors)
    {
        if (Actor)
        {
            Actor->UnregisterAllComponents();
            Actor->MarkAsGarbageWithComponents();
        }
    }
    Actors.clear();
    ForgetActorPlaces();
    WorldSettings = nullptr;
    if (OwningGameInstance && OwningGameInstance->GetWorld() == this)
    {
        OwningGameInstance->SetCurrentWorld(nullptr);
    }
    RemoveFromRoot();
    MarkAsGarbage();
}

UNetDriver* UWorld::GetNetDriver() const
{
    return NetDriver.Get();
}

void UWorld::SetNetDriver(UNetDriver* const InNetDriver)
{
    NetDriver = InNetDriver;
    if (InNetDriver)
    {
        InNetDriver->SetWorld(this);
    }
}

bool UWorld::Listen(const FURL& URL, FString& OutError)
{
    if (NetDriver)
    {
        OutError = FString::Printf("%s is already on the network.", *GetMapName());
        return false;
    }
    UNetDriver* const Driver = UNetDriver::CreateNetDriver(this, OutError);
    if (!Driver || !Driver->InitListen(this, URL, OutError))
    {
        if (Driver)
        {
            Driver->Shutdown();
        }
        NetMode = NM_Standalone;
        return false;
    }
    NetDriver = Driver;
    NetMode = NM_ListenServer;
    return true;
}

bool UWorld::ServerTravel(const FString& URL, const bool bAbsolute, const bool bShouldSkipGameNotify)
{
    UEngine* const Engine = UEngine::GetEngineForWorld(this);
    return Engine && Engine->ServerTravel(this, URL, bAbsolute, bShouldSkipGameNotify);
}

void UWorld::BeginPlay()
{
    if (bBegunPlay || bIsTearingDown)
    {
        return;
    }
    for (const TObjectPtr<USubsystem>& Subsystem : TArray<TObjectPtr<USubsystem>>(SubsystemCollection.GetSubsystems()))
    {
        static_cast<UWorldSubsystem*>(Subsystem.Get())->OnWorldBeginPlay(*this);
    }
    if (AWorldSettings* const Settings = GetWorldSettings())
    {
        Settings->NotifyBeginPlay();
    }
}

void UWorld::Tick(const ELevelTick TickType, const float DeltaSeconds)
{
    if (bIsTearingDown || bInTick)
    {
        return;
    }
    bInTick = true;
    if (NetDriver)
    {
        NetDriver->TickDispatch(DeltaSeconds);
    }
    const bool bPaused = IsPaused();
    // Actors spawned during the frame (by timers too) first tick in the next one.
    const size_t NumActorsAtStart = Actors.size();
    AdvanceTime(DeltaSeconds, bPaused);
    if (TickType != LEVELTICK_TimeOnly && TickType != LEVELTICK_ViewportsOnly)
    {
        if (!bPaused)
        {
            TimerManager->Tick(DeltaTimeSeconds);
        }
        TickActors(NumActorsAtStart, DeltaTimeSeconds, bPaused ? LEVELTICK_PauseTick : LEVELTICK_All, bPaused);
        TickSubsystems(DeltaTimeSeconds, bPaused);
    }
    if (NetDriver)
    {
        NetDriver->TickFlush(DeltaSeconds);
    }
    RemoveDestroyedActors();
    bInTick = false;
}

void UWorld::AdvanceTime(const float RealDeltaSeconds, const bool bPaused)
{
    // A step from outside that is negative or not a number counts as none.
    const float RealDelta = RealDeltaSeconds > 0.0f ? RealDeltaSeconds : 0.0f;
    const AWorldSettings* const Settings = GetWorldSettings();
    const float Dilated = RealDelta * Settings->GetEffectiveTimeDilation();
    DeltaTimeSeconds = Settings->FixupDeltaSeconds(Dilated, RealDelta);
    RealTimeSeconds += RealDelta;
    UnpausedTimeSeconds += DeltaTimeSeconds;
    if (!bPaused)
    {
        TimeSeconds += DeltaTimeSeconds;
    }
}

void UWorld::TickActors(const size_t NumActors, const float DeltaSeconds, const ELevelTick TickType, const bool bPaused)
{
    // An actor that doesn't tick now and owns nothing that ever does has nothing to do here: most towers and the
    // actors that only show something.
    const auto TickIfDue = [this, DeltaSeconds, TickType, bPaused](const size_t Place)
    {
        if (AActor* const Actor = Actors[Place].Get();
            Actor && !Actor->IsActorBeingDestroyed() &&
            (BwWorldPrivate::ActorTicksNow(*Actor, bPaused) || Actor->OwnsComponentThatCanEverTick()))
        {
            TickActorAndComponents(*Actor, DeltaSeconds, TickType, bPaused);
        }
    };
    // By index: a tick that spawns adds to the list, and those spawned wait for the next frame.
    const TArray<size_t>& Places = GetTickPlaces();
    for (size_t Next = 0; Next < Places.size() && Places[Next] < NumActors; ++Next)
    {
        const size_t Place = Places[Next];
        TickIfDue(Place);
        if (!bTickPlacesKnown)
        {
            // This tick switched another actor's tick on, gave one a component or removed one: an actor after it
            // may tick this frame, as it would have before the list, so the rest of the frame asks every one.
            for (size_t Rest = Place + 1; Rest < NumActors; ++Rest)
            {
                TickIfDue(Rest);
            }
            return;
        }
    }
}

const TArray<size_t>& UWorld::GetTickPlaces()
{
    if (bTickPlacesKnown)
    {
        return TickPlaces;
    }
    TickPlaces.clear();
    for (size_t Place = 0; Place < Actors.size(); ++Place)
    {
        // Until it begins play an actor's tick switches may still change; after, its tick is switched on only
        // through SetActorTickEnabled, which has the list worked out again.
        if (const AActor* const Actor = Actors[Place].Get();
            Actor &&
            (!Actor->HasActorBegunPlay() || (Actor->PrimaryActorTick.bCanEverTick && Actor->IsActorTickEnabled()) ||
             Actor->OwnsComponentThatCanEverTick()))
        {
            TickPlaces.push_back(Place);
        }
    }
    bTickPlacesKnown = true;
    return TickPlaces;
}

void UWorld::TickActorAndComponents(AActor& Actor, const float DeltaSeconds, const ELevelTick TickType,
                                    const bool bPaused)
{
    const float ActorDeltaSeconds = DeltaSeconds * Actor.CustomTimeDilation;
    if (BwWorldPrivate::ActorTicksNow(Actor, bPaused))
    {
        Actor.TickActor(ActorDeltaSeconds, TickType, Actor.PrimaryActorTick);
    }
    // Most actors own no component that ever ticks (a tower's many meshes); the actor keeps that answer.
    if (!Actor.OwnsComponentThatCanEverTick())
    {
        return;
    }
    // A copy, as a tick may add or remove components. The copy starts at the first that would tick now (those
    // before it get no tick in between, so they would be passed over anyway). An actor none of whose components
    // would tick now needs no copy.
    const auto MayTick = [bPaused](const TObjectPtr<UActorComponent>& Owned)
    {
        const UActorComponent* const Component = Owned.Get();
        return Component && Component->PrimaryComponentTick.bCanEverTick &&
               BwWorldPrivate::ComponentTicksNow(*Component, bPaused);
    };
    const auto First = std::find_if(Actor.OwnedComponents.begin(), Actor.OwnedComponents.end(), MayTick);
    if (First == Actor.OwnedComponents.end())
    {
        return;
    }
    TickComponentScratch.clear();
    for (auto Owned = First; Owned != Actor.OwnedComponents.end(); ++Owned)
    {
        if (UActorComponent* const Component = Owned->Get())
        {
            TickComponentScratch.push_back(Component);
        }
    }
    for (UActorComponent* const Component : TickComponentScratch)
    {
        if (Actor.IsActorBeingDestroyed())
        {
            return;
        }
        if (BwWorldPrivate::ComponentTicksNow(*Component, bPaused))
        {
            Component->TickComponent(ActorDeltaSeconds, TickType, &Component->PrimaryComponentTick);
        }
    }
}

void UWorld::TickSubsystems(const float DeltaSeconds, const bool bPaused)
{
    // By place in the live list rather than over a copy made every frame: the list only grows at its end or is
    // emptied, so those started during a tick wait for the next frame and a tick that ends them all ends the loop.
    const TArray<TObjectPtr<USubsystem>>& Subsystems = SubsystemCollection.GetSubsystems();
    const size_t NumAtStart = Subsystems.size();
    const uint32 ChangesAtStart = SubsystemCollection.GetStartedChanges();
    for (const size_t Place : GetTickableSubsystemPlaces())
    {
        // A tick that changed the list leaves the places found before it stale: the rest wait for the next frame.
        if (Place >= NumAtStart || SubsystemCollection.GetStartedChanges() != ChangesAtStart)
        {
            break;
        }
        UTickableWorldSubsystem* const Tickable = static_cast<UTickableWorldSubsystem*>(Subsystems[Place].Get());
        if (IsValid(Tickable) && Tickable->IsTickable() && (!bPaused || Tickable->IsTickableWhenPaused()))
        {
            Tickable->Tick(DeltaSeconds);
        }
    }
}

const TArray<size_t>& UWorld::GetTickableSubsystemPlaces()
{
    const uint32 Changes = SubsystemCollection.GetStartedChanges();
    if (bTickablesFound && TickablesFoundAt == Changes)
    {
        return TickableSubsystemPlaces;
    }
    const UClass* const TickableClass = UTickableWorldSubsystem::StaticClass();
    const TArray<TObjectPtr<USubsystem>>& Subsystems = SubsystemCollection.GetSubsystems();
    TickableSubsystemPlaces.clear();
    for (size_t Place = 0; Place < Subsystems.size(); ++Place)
    {
        if (const USubsystem* const Subsystem = Subsystems[Place].Get();
            Subsystem && Subsystem->GetClass()->IsChildOf(TickableClass))
        {
            TickableSubsystemPlaces.push_back(Place);
        }
    }
    TickablesFoundAt = Changes;
    bTickablesFound = true;
    return TickableSubsystemPlaces;
}

void UWorld::RemoveDestroyedActors()
{
    const int64 Collections = GetGarbageCollectionCount();
    if (!bActorsToSweep && Collections == SweptAtCollection)
    {
        return;
    }
    bActorsToSweep = false;
    SweptAtCollection = Collections;
    const size_t Before = Actors.size();
    std::erase_if(Actors, [](const TObjectPtr<AActor>& Actor) { return !Actor || Actor->IsActorBeingDestroyed(); });
    if (Actors.size() != Before)
    {
        ForgetActorPlaces();
    }
}

const TArray<size_t>& UWorld::GetActorPlacesOfClass(const UClass* const Class) const
{
    static const TArray<size_t> NoPlaces;
    if (!Class)
    {
        return NoPlaces;
    }
    FActorPlaces* Entry = nullptr;
    for (const TUniquePtr<FActorPlaces>& Known : ActorPlacesByClass)
    {
        if (Known->Class == Class)
        {
            Entry = Known.get();
            break;
        }
    }
    if (!Entry)
    {
        Entry = ActorPlacesByClass.emplace_back(MakeUnique<FActorPlaces>()).get();
        Entry->Class = Class;
        Entry->bStale = true;
    }
    if (Entry->bStale)
    {
        Entry->Places.clear();
        for (size_t Place = 0; Place < Actors.size(); ++Place)
        {
            if (const AActor* const Actor = Actors[Place].Get(); Actor && Actor->IsA(Class))
            {
                Entry->Places.push_back(Place);
            }
        }
        Entry->bStale = false;
    }
    return Entry->Places;
}

void UWorld::NoteSpawnedActor(const AActor& Actor, const size_t Place)
{
    if (bTickPlacesKnown)
    {
        TickPlaces.push_back(Place);
    }
    for (const TUniquePtr<FActorPlaces>& Entry : ActorPlacesByClass)
    {
        if (!Entry->bStale && Actor.IsA(Entry->Class))
        {
            Entry->Places.push_back(Place);
        }
    }
}

void UWorld::ForgetActorPlaces()
{
    bTickPlacesKnown = false;
    for (const TUniquePtr<FActorPlaces>& Entry : ActorPlacesByClass)
    {
        Entry->bStale = true;
    }
}

bool UWorld::IsPaused() const
{
    const AWorldSettings* const Settings = GetWorldSettings();
    return Settings && Settings->GetPauserPlayerState() != nullptr;
}

FString UWorld::RemovePIEPrefix(const FString& Source, int32* OutPIEInstanceID)
{
    if (OutPIEInstanceID)
    {
        *OutPIEInstanceID = INDEX_NONE;
    }
    const FString LookFor = BwWorldPrivate::PIEPrefix;
    const int32 Start = Source.Find(LookFor, ESearchCase::CaseSensitive);
    if (Start == INDEX_NONE)
    {
        return Source;
    }
    int32 End = Start + LookFor.Len();
    const int32 DigitsStart = End;
    while (End < Source.Len() && std::isdigit(static_cast<unsigned char>(Source[End])))
    {
        ++End;
    }
    // "UEDPIE_" that isn't followed by a number and "_" is part of a name, not a prefix.
    if (End == DigitsStart || End >= Source.Len() || Source[End] != '_' || End - DigitsStart > 9)
    {
        return Source;
    }
    if (OutPIEInstanceID)
    {
        *OutPIEInstanceID = std::atoi(*Source.Mid(DigitsStart, End - DigitsStart));
    }
    return Source.Left(Start) + Source.RightChop(End + 1);
}

bool UWorld::IsGameWorld() const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview;
}

UGameInstance* UWorld::GetGameInstance() const
{
    return OwningGameInstance.Get();
}

AWorldSettings* UWorld::GetWorldSettings() const
{
    return WorldSettings.Get();
}

UWorld* GetWorldFromContextObject(const UObject* Object)
{
    // Game code asks this for every enemy it syncs: the classes are looked up once, not at every level, and an
    // actor (the usual context, or the owner of one) answers with the world it keeps, its outer.
    static const UClass* const ActorClass = AActor::StaticClass();
    static const UClass* const WorldClass = UWorld::StaticClass();
    static const UClass* const GameInstanceClass = UGameInstance::StaticClass();
    for (const UObject* Outer = Object; Outer; Outer = Outer->GetOuter())
    {
        const UClass* const Class = Outer->GetClass();
        if (Class->IsChildOf(ActorClass))
        {
            if (UWorld* const World = static_cast<const AActor*>(Outer)->GetWorld())
            {
                return World;
            }
            continue;
        }
        if (Class->IsChildOf(WorldClass))
        {
            return const_cast<UWorld*>(static_cast<const UWorld*>(Outer));
        }
        if (Class->IsChildOf(GameInstanceClass))
        {
            return static_cast<const UGameInstance*>(Outer)->GetWorld();
        }
    }
    return nullptr;
}
