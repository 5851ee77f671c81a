#include "GameFramework/PlayerController.h"

#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerState.h"

APlayerController::APlayerController()
{
    bIsPlayerController = true;
    bReplicates = true;
    // Only its own player's machine needs to know it.
    bOnlyRelevantToOwner = true;
    PrimaryActorTick.bCanEverTick = true;
    // Its input must keep working while the game is paused, or nobody could unpause it.
    PrimaryActorTick.bTickEvenWhenPaused = true;
}

void APlayerController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    if (IsValid(this) && !IsNetMode(NM_Client))
    {
        InitPlayerState();
    }
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (EndPlayReason == EEndPlayReason::Destroyed && MyHUD)
    {
        MyHUD->Destroy();
        MyHUD = nullptr;
    }
    Super::EndPlay(EndPlayReason);
}

void APlayerController::TickActor(const float DeltaTime, const ELevelTick TickType,
                                  FActorTickFunction& ThisTickFunction)
{
    // While paused only the player's input goes on, which the input layer reads.
    if (TickType == LEVELTICK_PauseTick)
    {
        return;
    }
    if (Player && !IsActorBeingDestroyed())
    {
        PlayerTick(DeltaTime);
    }
    Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void APlayerController::PlayerTick(float) {}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
    Player = InPlayer;
    if (!InPlayer)
    {
        return;
    }
    InPlayer->SetPlayerController(this);
    if (Cast<ULocalPlayer>(InPlayer))
    {
        SetAsLocalPlayerController();
        if (!bInputSetUp)
        {
            bInputSetUp = true;
            SetupInputComponent();
        }
    }
}

UNetConnection* APlayerController::GetNetConnection() const
{
    return NetConnection.Get();
}

UPlayer* APlayerController::GetPlayer() const
{
    return Player.Get();
}

AHUD* APlayerController::GetHUD() const
{
    return MyHUD.Get();
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(Player.Get());
}

bool APlayerController::IsLocalController() const
{
    if (bIsLocalPlayerController)
    {
        return true;
    }
    return !IsNetMode(NM_DedicatedServer) && Super::IsLocalController();
}

void APlayerController::SetupInputComponent() {}

void APlayerController::ClientSetHUD_Implementation(const TSubclassOf<AHUD> NewHUDClass)
{
    if (MyHUD)
    {
        MyHUD->Destroy();
        MyHUD = nullptr;
    }
    UWorld* const World = GetWorld();
    if (!World || !NewHUDClass || !IsLocalController())
    {
        return;
    }
    FActorSpawnParameters SpawnParameters;
    SpawnParameters.Owner = this;
    MyHUD = World->SpawnActor<AHUD>(NewHUDClass.Get(), FTransform::Identity, SpawnParameters);
}

void APlayerController::ClientTravel(const FString& URL, const ETravelType TravelType, const bool bSeamless)
{
    ClientTravelInternal(URL, TravelType, bSeamless);
}

void APlayerController::ClientTravelInternal_Implementation(const FString& URL, const ETravelType TravelType,
                                                            const bool bSeamless)
{
    if (!IsLocalController())
    {
        UE_LOG(LogGameMode, Log, "ClientTravel: %s plays on another machine, which travels by itself", *GetName());
        return;
    }
    PreClientTravel(URL, TravelType, bSeamless);
    if (UEngine* const Engine = UEngine::GetEngineForWorld(GetWorld()))
    {
        Engine->SetClientTravel(GetWorld(), URL, TravelType);
    }
}

void APlayerController::PreClientTravel(const FString&, ETravelType, bool) {}

bool APlayerController::CanRestartPlayer() const
{
    return PlayerState && !PlayerState->IsOnlyASpectator();
}

void APlayerController::StartSpectatingOnly()
{
    if (PlayerState)
    {
        PlayerState->SetIsSpectator(true);
        PlayerState->SetIsOnlyASpectator(true);
    }
}
