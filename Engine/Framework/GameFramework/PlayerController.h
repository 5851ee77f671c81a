#pragma once

#include "Engine/URL.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerInputMode.h"
#include "UObject/SubclassOf.h"

#include "PlayerController.generated.h"

class AHUD;
class ULocalPlayer;
class UNetConnection;
class UPlayer;

// The pointer shapes the game asks for, with the engine's numbers.
namespace EMouseCursor
{
enum Type : uint8
{
    None = 0,
    Default = 1,
};
} // namespace EMouseCursor

// A person's controller: the local player's own, or (with the net layer) the server's copy of a joiner's. It
// owns the player's HUD on the machine that shows it, and ticks its player every frame, also while paused.
UCLASS()
class APlayerController : public AController
{
    GENERATED_BODY()
public:
    APlayerController();

    // Makes the player state (anywhere but on a network client).
    void PostInitializeComponents() override;
    // A destroyed controller takes its HUD with it.
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    // Runs PlayerTick after the actor's tick, for a controller that serves a player.
    void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;
    // Every frame of a controller that serves a player (local or remote): the player's input is read here.
    virtual void PlayerTick(float DeltaTime);

    // The player it serves: the local player, or a joiner's connection. Setting a local player sets the input up.
    UPlayer* GetPlayer() const;
    void SetPlayer(UPlayer* InPlayer);
    ULocalPlayer* GetLocalPlayer() const;
    // Marks it, before it is initialised, as the local player's (the game mode's SpawnPlayerController does).
    void SetAsLocalPlayerController() { bIsLocalPlayerController = true; }
    bool IsLocalController() const override;
    // The connection it plays through: a joiner's on the server, the host's on the joiner's own machine.
    UNetConnection* GetNetConnection() const override;

    // Where bindings to the player's input are made, once the controller has its local player.
    virtual void SetupInputComponent();
    void SetInputMode(const FInputModeDataBase& InData) { InputMode = InData.GetState(); }
    const FInputModeState& GetInputMode() const { return InputMode; }

    // Replaces the HUD with one of that class, on the machine that shows this player (null: no HUD).
    UFUNCTION(Client, Reliable) void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);
    AHUD* GetHUD() const;
    template <class T>
    T* GetHUD() const
    {
        return Cast<T>(GetHUD());
    }

    // Sends the player to another address: the engine of the player's own machine travels at the start of its
    // next frame.
    virtual void ClientTravel(const FString& URL, ETravelType TravelType, bool bSeamless = false);
    // ClientTravel's call to the player's machine.
    UFUNCTION(Client, Reliable) void ClientTravelInternal(const FString& URL, ETravelType TravelType, bool bSeamless);
    // Told on the player's own machine before it travels, also when the server travels.
    virtual void PreClientTravel(const FString& PendingURL, ETravelType TravelType, bool bIsSeamlessTravel);

    // A player that may be given a pawn: one with a player state who doesn't only watch.
    virtual bool CanRestartPlayer() const;
    // The player watches for the whole match.
    virtual void StartSpectatingOnly();

    UPROPERTY() bool bShowMouseCursor = false;
    // Set by the net layer: the joiner's connection on the server, the host's on the joiner.
    UPROPERTY(Transient) TObjectPtr<UNetConnection> NetConnection;
    EMouseCursor::Type DefaultMouseCursor = EMouseCursor::Default;

private:
    UPROPERTY(Transient) TObjectPtr<AHUD> MyHUD;
    UPROPERTY(Transient) TObjectPtr<UPlayer> Player;

    FInputModeState InputMode;
    bool bIsLocalPlayerController = false;
    // SetupInputComponent runs once, when the first local player arrives.
    bool bInputSetUp = false;
};
