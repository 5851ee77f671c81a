#pragma once

// A game mode, actors and a world subsystem for the travel tests: each writes the steps of a map's set-up and
// end into one list, so a test can check their order. The subsystem exists only in the travel tests' maps
// ("L_TravelTest...").
#include "Containers/Containers.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"

#include "TravelTestTypes.generated.h"

namespace BwTravelTest
{
TArray<FString>& GetSteps();
void RecordStep(const FString& Step);
} // namespace BwTravelTest

// Records its set-up; "?FailInit" makes InitGame refuse and "?RefuseLogin" PreLogin.
UCLASS()
class ATravelTestGameMode : public AGameModeBase
{
    GENERATED_BODY()
public:
    ATravelTestGameMode();
    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    void InitGameState() override;
    void PreLogin(const FString& Options, const FString& Address, FString& ErrorMessage) override;
    APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Options,
                             FString& ErrorMessage) override;
    void PostLogin(APlayerController* NewPlayer) override;
    void Logout(AController* Exiting) override;
    void StartPlay() override;

protected:
    void HandleStartingNewPlayer_Implementation(APlayerController* NewPlayer) override;
};

UCLASS()
class ATravelTestPlayerController : public APlayerController
{
    GENERATED_BODY()
public:
    void PlayerTick(float DeltaTime) override;
    void SetupInputComponent() override;
    void PreClientTravel(const FString& PendingURL, ETravelType TravelType, bool bIsSeamlessTravel) override;

    int32 PlayerTicks = 0;
    int32 InputSetUps = 0;
};

UCLASS()
class ATravelTestHUD : public AHUD
{
    GENERATED_BODY()
public:
    void DrawHUD() override;

    int32 DrawCount = 0;
};

// With a root, so that it stands where it is spawned.
UCLASS()
class ATravelTestPawn : public APawn
{
    GENERATED_BODY()
public:
    ATravelTestPawn();
};

// Placed in the travel tests' maps. With an address to open in its tick, it tries to leave its world from
// inside the world's frame, which the engine must refuse.
UCLASS()
class ATravelTestActor : public AActor
{
    GENERATED_BODY()
public:
    ATravelTestActor();
    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;

    UPROPERTY() int32 Marker = 0;
    FString OpenInTick;
    FString OpenInTickError;
};

UCLASS()
class UTravelTestWorldSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void OnWorldBeginPlay(UWorld& InWorld) override;
    void Deinitialize() override;
};
