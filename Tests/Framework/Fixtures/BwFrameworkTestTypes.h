#pragma once

// Actors, components and subsystems for the framework's tests: each writes what happens to it into one shared
// event log ("Name.Event"), so a test can check the order of a whole world's events.
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Containers/Containers.h"
#include "Engine/GameInstance.h"
#include "GameFramework/Actor.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwFrameworkTestTypes.generated.h"

namespace BwFrameworkTest
{
// Every event of the test types, in order.
TArray<FString>& GetEvents();
// "Name.Event", named within the object's world ("A.Recorder" for actor A's component); subsystems, whose names
// are made up, record "ClassName.Event".
void Record(const UObject* Object, const FString& Event);
void RecordClass(const UObject* Object, const FString& Event);
// The events whose text contains Filter, in order.
TArray<FString> GetEvents(const FString& Filter);

// The test subsystems exist only in worlds and game instances made while this is alive, so that other tests'
// worlds stay as the game's would be.
class FScopedTestSubsystems
{
public:
    FScopedTestSubsystems();
    ~FScopedTestSubsystems();
    FScopedTestSubsystems(const FScopedTestSubsystems&) = delete;
    FScopedTestSubsystems& operator=(const FScopedTestSubsystems&) = delete;

    static bool IsEnabled();
};
} // namespace BwFrameworkTest

// Ticks, records its events, and carries a root and one recording component.
UCLASS()
class UBwTestComponent : public UActorComponent
{
    GENERATED_BODY()
public:
    UBwTestComponent();
    void OnRegister() override;
    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    void Activate(bool bReset = false) override;

    float LastDeltaTime = -1.0f;
};

UCLASS()
class ABwTestActor : public AActor
{
    GENERATED_BODY()
public:
    ABwTestActor();
    void OnConstruction(const FTransform& Transform) override;
    void PostInitializeComponents() override;
    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;

    UPROPERTY() TObjectPtr<USceneComponent> Root;
    UPROPERTY() TObjectPtr<UBwTestComponent> Recorder;
    UPROPERTY(Replicated) int32 Health = 100;
    UPROPERTY() int32 NotReplicated = 0;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    // A remote call: without a net layer it runs where it is called.
    UFUNCTION(Server, Reliable) void ServerSetHealth(int32 NewHealth);

    // Set before play begins: what BeginPlay does besides recording.
    bool bDestroyInBeginPlay = false;
    UClass* SpawnInBeginPlay = nullptr;
    // Set by a deferred spawn's caller before FinishSpawning; recorded by OnConstruction.
    int32 ConstructionValue = 0;
    FTransform ConstructionTransform;
    float LastDeltaSeconds = -1.0f;
    int32 TickCount = 0;
    // Set during play: an actor whose tick this one's next tick switches on.
    AActor* SwitchOnInTick = nullptr;
};

// A second actor class, for iteration by class.
UCLASS()
class ABwTestOtherActor : public ABwTestActor
{
    GENERATED_BODY()
};

// An actor without components: its tick can run but starts switched off; it records its ticks.
UCLASS()
class ABwTestBareActor : public AActor
{
    GENERATED_BODY()
public:
    ABwTestBareActor();
    void Tick(float DeltaSeconds) override;

    int32 TickCount = 0;
};

// A base of the tests' own, so that a lookup through a base class finds Alpha whatever the game's libraries
// add to every world.
UCLASS(Abstract)
class UBwTestTickableSubsystem : public UTickableWorldSubsystem
{
    GENERATED_BODY()
};

// Initialises Omega first (its path sorts after Alpha's, so only the dependency puts it first).
UCLASS()
class UBwTestAlphaSubsystem : public UBwTestTickableSubsystem
{
    GENERATED_BODY()
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    void OnWorldBeginPlay(UWorld& InWorld) override;
    void Tick(float DeltaTime) override;
    TStatId GetStatId() const override;
    bool IsTickableWhenPaused() const override { return bTickWhenPaused; }

    UPROPERTY() TObjectPtr<UWorldSubsystem> Dependency;
    bool bTickWhenPaused = false;
};

UCLASS()
class UBwTestOmegaSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    void OnWorldBeginPlay(UWorld& InWorld) override;
};

// Made only for editor and game-preview worlds.
UCLASS()
class UBwTestPreviewSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;
};

UCLASS()
class UBwTestGameServices : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
};

// Depends on UBwTestGameServices.
UCLASS()
class UBwTestGameLobby : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    UPROPERTY() TObjectPtr<UBwTestGameServices> Services;
};
