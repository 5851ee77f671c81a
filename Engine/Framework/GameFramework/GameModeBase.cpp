/*
 * Runs the rules of a match: makes the game state, lets players in, gives them pawns and moves
 * everyone to the next map. A player enters through Login, which makes and names the controller,
 * and then PostLogin, which sets the HUD and leads through HandleStartingNewPlayer to
 * RestartPlayer. RestartPlayer picks a start, spawns a pawn when there is none and possesses it.
 * Spectators get a controller but are turned away from RestartPlayer. For travel, CanServerTravel
 * judges an address and ProcessServerTravel sends the players and this machine's world there.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/Engine.h"
#include "Engine/NetDriver.h"
#include "Engine/URL.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldGameFramework.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"

DEFINE_LOG_CATEGORY(LogGameMode)

namespace BwGameModeBasePrivate
{
// A name longer than this is cut: it is shown in lists and over heads.
constexpr int32 MaxPlayerNameLength = 20;
} // namespace BwGameModeBasePrivate

// Derived constructors run after this one and can replace any of these classes. GameStateClass has
// to be settled before PostInitializeComponents, which spawns from it.
AGameModeBase::AGameModeBase()
    : GameStateClass(AGameStateBase::StaticClass()), PlayerControllerClass(APlayerController::StaticClass()),
      PlayerStateClass(APlayerState::StaticClass()), HUDClass(AHUD::StaticClass()),
      DefaultPawnClass(APawn::StaticClass())
{
}

void AGameModeBase::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    UWorld* const World = GetWorld();
    // The world learns of its game mode before the game state is spawned, so the registration is
    // already in place for whatever runs during that spawn.
    BwWorldGameFramework::SetGameMode(World, this);
    if (!World || IsActorBeingDestroyed())
    {
        return;
    }
    if (GameStateClass)
    {
        FActorSpawnParameters SpawnParameters;
        SpawnParameters.Owner = this;
        SpawnParameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        GameState = World->SpawnActor<AGameStateBase>(GameStateClass.Get(), FTransform::Identity, SpawnParameters);
    }
    else
    {
        UE_LOG(LogGameMode, Error, "%s names no game state class, so the match has no game state", *GetName());
    }
    InitGameState();
}

void AGameModeBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    BwWorldGameFramework::ClearGameMode(GetWorld(), this);
    Super::EndPlay(EndPlayReason);
}

void AGameModeBase::InitGame(const FString&, const FString& Options, FString&)
{
    OptionsString = Options;
}

void AGameModeBase::InitGameState()
{
    if (GameState)
    {
        GameState->GameModeClass = GetClass();
    }
}

void AGameModeBase::PreLogin(const FString&, const FString&, FString&) {}

APlayerController* AGameModeBase::Login(UPlayer*, const ENetRole InRemoteRole, const FString& Options,
                                        FString& ErrorMessage)
{
    APlayerController* const NewPlayerController = SpawnPlayerController(InRemoteRole, Options);
    if (!NewPlayerController)
    {
        ErrorMessage = FString::Printf("%s couldn't make a player controller.", *GetName());
        return nullptr;
    }
    // Only the name from the options is cut: 25 letters keep their first 20. The fallback below
    // joins the default name and the player id, so "Guest" and 7 give "Guest7". Without a player
    // state an empty name stays empty, and ChangeName ignores it.
    FString Name = UGameplayStatics::ParseOption(Options, "Name").Left(BwGameModeBasePrivate::MaxPlayerNameLength);
    if (Name.IsEmpty() && NewPlayerController->PlayerState)
    {
        Name = FString::Printf("%s%d", *DefaultPlayerName, NewPlayerController->PlayerState->GetPlayerId());
    }
    ChangeName(NewPlayerController, Name, false);
    // The option counts only as exactly "1"; "true" doesn't make a spectator. A player state
    // already marked as spectator has the same effect without it.
    if (UGameplayStatics::ParseOption(Options, "SpectatorOnly") == "1" || MustSpectate(NewPlayerController))
    {
        NewPlayerController->StartSpectatingOnly();
    }
    return NewPlayerController;
}

APlayerController* AGameModeBase::SpawnPlayerController(const ENetRole InRemoteRole, const FString&)
{
    UWorld* const World = GetWorld();
    if (!World || !PlayerControllerClass)
    {
        UE_LOG(LogGameMode, Error, "%s names no player controller class", *GetName());
        return nullptr;
    }
    // Spawning is deferred so that the role is set before FinishSpawning runs OnConstruction and
    // PostInitializeComponents, which can then tell a local player from a joiner.
    APlayerController* const NewPlayerController =
        World->SpawnActorDeferred<APlayerController>(PlayerControllerClass.Get(), FTransform::Identity);
    if (!NewPlayerController)
    {
        return nullptr;
    }
    // No machine drives it from the other side: it is this machine's own player. A joiner's is driven by the
    // joiner's copy.
    if (InRemoteRole == ROLE_SimulatedProxy)
    {
        NewPlayerController->SetAsLocalPlayerController();
    }
    else if (InRemoteRole == ROLE_AutonomousProxy)
    {
        NewPlayerController->SetAutonomousProxy(true);
    }
    NewPlayerController->FinishSpawning(FTransform::Identity);
    // The controller may be destroyed during its own initialisation; null then makes Login report
    // an error instead of handing out a dying actor.
    return NewPlayerController->IsActorBeingDestroyed() ? nullptr : NewPlayerController;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
    if (!NewPlayer)
    {
        return;
    }
    InitializeHUDForPlayer(NewPlayer);
    HandleStartingNewPlayer(NewPlayer);
}

void AGameModeBase::Logout(AController* Exiting)
{
    UE_LOG(LogGameMode, Log, "%s logged out", Exiting ? *Exiting->GetName() : "A player");
}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
    HandleStartingNewPlayer_Implementation(NewPlayer);
}

void AGameModeBase::HandleStartingNewPlayer_Implementation(APlayerController* NewPlayer)
{
    if (PlayerCanRestart(NewPlayer))
    {
        RestartPlayer(NewPlayer);
    }
}

void AGameModeBase::InitializeHUDForPlayer(APlayerController* NewPlayer)
{
    if (NewPlayer)
    {
        NewPlayer->ClientSetHUD(HUDClass);
    }
}

void AGameModeBase::StartPlay()
{
    // With a game state, the start of play goes through it; without one, the world is begun
    // directly, so the match can still start.
    if (GameState)
    {
        GameState->HandleBeginPlay();
    }
    else if (UWorld* const World = GetWorld())
    {
        World->BeginPlay();
    }
}

void AGameModeBase::ChangeName(AController* Controller, const FString& NewName, bool)
{
    if (Controller && Controller->PlayerState && !NewName.IsEmpty())
    {
        Controller->PlayerState->SetPlayerName(NewName);
    }
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    // The cast gives null for a computer player, and MustSpectate answers false for null, so such
    // controllers pass and can be given a pawn too.
    if (!NewPlayer || NewPlayer->IsActorBeingDestroyed() || MustSpectate(Cast<APlayerController>(NewPlayer)))
    {
        return;
    }
    AActor* StartSpot = FindPlayerStart(NewPlayer);
    if (!StartSpot)
    {
        // The spot of the last start is the fallback when FindPlayerStart, which derived classes
        // may override, finds nothing.
        StartSpot = NewPlayer->StartSpot.Get();
    }
    if (!StartSpot)
    {
        UE_LOG(LogGameMode, Warning, "RestartPlayer: there is no place to start %s", *NewPlayer->GetName());
        return;
    }
    // A pawn the controller already has is kept and not moved to the start spot; only a controller
    // without one gets a new pawn.
    if (!NewPlayer->GetPawn() && DefaultPawnClass)
    {
        NewPlayer->SetPawn(SpawnDefaultPawnFor(NewPlayer, StartSpot));
    }
    if (!IsValid(NewPlayer->GetPawn()))
    {
        return;
    }
    NewPlayer->StartSpot = StartSpot;
    // SetPawn above only recorded the pawn; this call tells the pawn who controls it. OnPossess
    // finds the same pawn on record and so doesn't release it first.
    NewPlayer->Possess(NewPlayer->GetPawn());
    // This follows Possess because possessing sets the control rotation to the pawn's. The start's
    // pitch and yaw replace it without roll: pitch 10, yaw 90, roll 15 becomes 10, 90, 0.
    FRotator StartRotation = StartSpot->GetActorRotation();
    StartRotation.Roll = 0.0;
    NewPlayer->SetControlRotation(StartRotation);
}

bool AGameModeBase::PlayerCanRestart(APlayerController* Player) const
{
    return Player && !Player->IsActorBeingDestroyed() && Player->CanRestartPlayer();
}

AActor* AGameModeBase::FindPlayerStart(AController*)
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    TActorIterator<APlayerStart> It(World);
    // The first start the iterator meets is used, so with several starts every player gets that
    // same one unless a derived class chooses otherwise. A map without starts falls back to the
    // world settings actor, whose place then serves.
    return It ? static_cast<AActor*>(*It) : World->GetWorldSettings();
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    UWorld* const World = GetWorld();
    if (!World || !StartSpot || !DefaultPawnClass)
    {
        return nullptr;
    }
    FActorSpawnParameters SpawnParameters;
    // An occupied start doesn't stop the spawn: the pawn is shifted if there is room, and
    // otherwise made where it is.
    SpawnParameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    // Only rotation and location are taken, so a scaled start spot doesn't scale the pawn.
    const FTransform Transform(StartSpot->GetActorRotation(), StartSpot->GetActorLocation());
    APawn* const Pawn = World->SpawnActor<APawn>(DefaultPawnClass.Get(), Transform, SpawnParameters);
    if (!Pawn)
    {
        UE_LOG(LogGameMode, Warning, "SpawnDefaultPawnFor: no %s could be made for %s", *DefaultPawnClass->GetName(),
               *NewPlayer->GetName());
    }
    return Pawn;
}

bool AGameModeBase::MustSpectate(APlayerController* NewPlayerController) const
{
    return NewPlayerController && NewPlayerController->PlayerState &&
           NewPlayerController->PlayerState->IsOnlyASpectator();
}

bool AGameModeBase::CanServerTravel(const FString& URL, const bool bAbsolute)
{
    if (URL.Contains("%") || URL.Contains("\\"))
    {
        UE_LOG(LogGameMode, Error, "CanServerTravel: %s holds %% or \\, which no address may", *URL);
        return false;
    }
    const UWorld* const World = GetWorld();
    const UEngine* const Engine = UEngine::GetEngineForWorld(World);
    const FWorldContext* const Context = Engine ? Engine->GetWorldContextFromWorld(World) : nullptr;
    FURL NextURL;
    FString Error;
    // A relative address is completed from the world's last one, or from a default FURL when the
    // world has no context. The host check below therefore judges the completed address, not the
    // text passed in.
    if (!FURL::Parse(Context ? Context->LastURL : FURL(), URL, bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative, NextURL,
                     Error))
    {
        UE_LOG(LogGameMode, Error, "CanServerTravel: %s is refused: %s", *URL, *Error);
        return false;
    }
    if (!NextURL.IsLocalInternal())
    {
        UE_LOG(LogGameMode, Error, "CanServerTravel: %s names another machine; a server travels to its own maps", *URL);
        return false;
    }
    return true;
}

void AGameModeBase::ProcessServerTravel(const FString& URL, const bool bAbsolute)
{
    UWorld* const World = GetWorld();
    UEngine* const Engine = UEngine::GetEngineForWorld(World);
    if (!World || !Engine)
    {
        return;
    }
    UE_LOG(LogGameMode, Log, "ProcessServerTravel: %s", *URL);
    const ETravelType TravelType = bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative;
    if (UNetDriver* const NetDriver = World->GetNetDriver())
    {
        // Set before any player is told, so the net driver already knows of the travel when the
        // joiners' calls go out.
        NetDriver->bServerTravelPending = true;
    }
    // This machine's own players hear it here; each joiner follows to the same map on this host.
    for (TActorIterator<APlayerController> It(World); It; ++It)
    {
        if (It->IsLocalController())
        {
            It->PreClientTravel(URL, TravelType, false);
        }
        else if (It->GetNetConnection())
        {
            // Relative even when bAbsolute is set: the joiner fills in the host from its own last
            // address, which an absolute travel would discard. A controller that is neither local
            // nor connected is passed over.
            It->ClientTravel(URL, TRAVEL_Relative);
        }
    }
    // This machine's own travel is requested last, after the loop has gone through the world's
    // player controllers.
    Engine->SetClientTravel(World, URL, TravelType);
}
