#pragma once

#include "GameFramework/Info.h"
#include "Log/Log.h"
#include "UObject/SubclassOf.h"

#include "GameModeBase.generated.h"

class AController;
class AGameStateBase;
class AHUD;
class APawn;
class APlayerController;
class APlayerState;
class UPlayer;

DECLARE_LOG_CATEGORY_EXTERN(LogGameMode, Log, All)

// The rules of the match, on the authority only. The engine makes it when a map opens and sets the match up in
// this order: InitGame (the address's options), InitGameState (once the game state exists), for each player
// PreLogin, Login, PostLogin (which ends with HandleStartingNewPlayer), then StartPlay. A player who leaves
// (their controller destroyed) logs out. The classes it makes for the match are its class settings.
UCLASS()
class AGameModeBase : public AInfo
{
    GENERATED_BODY()
public:
    AGameModeBase();

    // Becomes the world's game mode, then makes the game state and runs InitGameState.
    void PostInitializeComponents() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    // The map's short name and the address's options ("?listen?Mode=Endless"); keeps the options. An error
    // message ends the travel.
    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
    // The game state has been made: it learns its game mode.
    virtual void InitGameState();

    // Whether a player may join, from the options and address of the login; an error message refuses.
    virtual void PreLogin(const FString& Options, const FString& Address, FString& ErrorMessage);
    // Makes the player's controller (its player state named from "?Name=", else DefaultPlayerName and its id;
    // "?SpectatorOnly=1" makes a spectator). Null, with the reason, when it can't.
    virtual APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Options,
                                     FString& ErrorMessage);
    // The player has their controller: their HUD is made, then HandleStartingNewPlayer runs.
    virtual void PostLogin(APlayerController* NewPlayer);
    // A player's controller is going (destroyed on the authority).
    virtual void Logout(AController* Exiting);
    // Starts the new player: restarts them (a pawn at a start spot) when they may.
    void HandleStartingNewPlayer(APlayerController* NewPlayer);
    // Gives the player a HUD of HUDClass.
    virtual void InitializeHUDForPlayer(APlayerController* NewPlayer);

    // The world begins play: the game state's HandleBeginPlay (world subsystems, then every actor).
    virtual void StartPlay();

    // Renames the player (nothing for an empty name). bNameChange says a player asked for it.
    virtual void ChangeName(AController* Controller, const FString& NewName, bool bNameChange);

    // Gives the player a pawn of the default class at a start spot and possesses it.
    virtual void RestartPlayer(AController* NewPlayer);
    virtual bool PlayerCanRestart(APlayerController* Player) const;
    // The first player start, or the world settings (the origin) when the map has none.
    virtual AActor* FindPlayerStart(AController* Player);
    virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
    // Whether the player may only watch.
    virtual bool MustSpectate(APlayerController* NewPlayerController) const;

    // Whether the server may travel to the address: a map on this machine whose name is valid. Logs why not.
    virtual bool CanServerTravel(const FString& URL, bool bAbsolute);
    // Tells the local players' controllers (PreClientTravel), sends each joiner after it (ClientTravel to the
    // same map on this host) and has the engine travel at the next frame, listening there when it listens here.
    virtual void ProcessServerTravel(const FString& URL, bool bAbsolute = false);

    template <class T>
    T* GetGameState() const
    {
        return Cast<T>(GameState.Get());
    }

    // The options the match was opened with, as InitGame got them.
    UPROPERTY() FString OptionsString;
    UPROPERTY() TSubclassOf<AGameStateBase> GameStateClass;
    UPROPERTY() TSubclassOf<APlayerController> PlayerControllerClass;
    UPROPERTY() TSubclassOf<APlayerState> PlayerStateClass;
    UPROPERTY() TSubclassOf<AHUD> HUDClass;
    // None: players get no pawn.
    UPROPERTY() TSubclassOf<APawn> DefaultPawnClass;
    // The name of a player who brings none.
    UPROPERTY() FString DefaultPlayerName = "Player";
    UPROPERTY(Transient) TObjectPtr<AGameStateBase> GameState;

protected:
    // What HandleStartingNewPlayer does; game modes override this.
    virtual void HandleStartingNewPlayer_Implementation(APlayerController* NewPlayer);
    virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, const FString& Options);
};
