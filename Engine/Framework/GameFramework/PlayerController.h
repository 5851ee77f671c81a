#pragma once

#include "Collision/CollisionTypes.h"
#include "Engine/URL.h"
#include "GameFramework/Controller.h"
#include "GameFramework/MouseCursor.h"
#include "GameFramework/PlayerInputMode.h"
#include "Input/InputCoreTypes.h"
#include "UObject/SubclassOf.h"

#include "PlayerController.generated.h"

class AHUD;
class UGameViewportClient;
class UInputComponent;
class ULocalPlayer;
class UNetConnection;
class UPlayer;
class UPlayerInput;
struct FHitResult;
struct FInputKeyParams;
struct FMinimalViewInfo;
struct FSceneView;
struct FVector2D;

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

    // Where bindings to the player's input are made, once the controller has its local player: the base makes
    // the player's input (Enhanced Input) and InputComponent (an Enhanced Input component) when they are missing.
    virtual void SetupInputComponent();
    void SetInputMode(const FInputModeDataBase& InData) { InputMode = InData.GetState(); }
    const FInputModeState& GetInputMode() const { return InputMode; }

    // Input. The platform's events reach the player's input here (the game viewport sends them while the input
    // mode takes game input); true when the key was taken. Once a frame, also while the world is paused, the
    // controller processes the frame's input (TickPlayerInput), which raises the bound actions.
    virtual bool InputKey(const FInputKeyParams& Params);
    void TickPlayerInput(float DeltaSeconds, bool bGamePaused);
    // Held now; went down or up since the last frame's processing; an analog key's movement this frame.
    bool IsInputKeyDown(FKey Key) const;
    bool WasInputKeyJustPressed(FKey Key) const;
    bool WasInputKeyJustReleased(FKey Key) const;
    float GetInputAnalogKeyState(FKey Key) const;
    // Lets go of every held key.
    void FlushPressedKeys();

    // The pointer: shown while bShowMouseCursor is set.
    void SetShowMouseCursor(const bool bShow) { bShowMouseCursor = bShow; }
    virtual bool ShouldShowMouseCursor() const { return bShowMouseCursor; }

    // The window the player looks through, through the local player; null without one.
    UGameViewportClient* GetViewportClient() const;
    // The mouse in viewport pixels; false without a viewport or while the mouse is outside it.
    bool GetMousePosition(float& LocationX, float& LocationY) const;
    bool GetMousePosition(FVector2D& OutPosition) const;
    void GetViewportSize(int32& SizeX, int32& SizeY) const;

    // The view. The view target is what the player looks through: the pawn by default, else the controller.
    void SetViewTarget(AActor* NewViewTarget);
    AActor* GetViewTarget() const;
    // The view target's camera now (AActor::CalcCamera).
    void GetPlayerView(FMinimalViewInfo& OutView) const;
    void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
    // The player's view on the viewport; false without a viewport that has a size.
    bool GetSceneView(FSceneView& OutView) const;
    // Between the world and the viewport's pixels; false without a viewport, behind the eye, or for a ray that
    // can't be made.
    bool ProjectWorldLocationToScreen(const FVector& WorldLocation, FVector2D& ScreenLocation,
                                      bool bPlayerViewportRelative = false) const;
    bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation,
                                        FVector& WorldDirection) const;
    bool DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const;
    // The first thing the cursor's ray meets within HitResultTraceDistance: by a trace channel, or among
    // object types. False, with the hit cleared, when there is no cursor or nothing is hit.
    bool GetHitResultUnderCursor(ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const;
    bool GetHitResultUnderCursorForObjects(const TArray<EObjectTypeQuery>& ObjectTypes, bool bTraceComplex,
                                           FHitResult& HitResult) const;
    bool GetHitResultAtScreenPosition(const FVector2D& ScreenPosition, ECollisionChannel TraceChannel,
                                      bool bTraceComplex, FHitResult& HitResult) const;
    bool GetHitResultAtScreenPosition(const FVector2D& ScreenPosition, const TArray<EObjectTypeQuery>& ObjectTypes,
                                      bool bTraceComplex, FHitResult& HitResult) const;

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
    // How far the cursor's ray reaches.
    UPROPERTY() float HitResultTraceDistance = 100000.0f;

    UPROPERTY(Transient) TObjectPtr<UPlayerInput> PlayerInput;
    UPROPERTY(Transient) TObjectPtr<UInputComponent> InputComponent;

private:
    bool DeprojectToRay(const FVector2D& ScreenPosition, FVector& OutStart, FVector& OutEnd) const;

    UPROPERTY(Transient) TObjectPtr<AHUD> MyHUD;
    UPROPERTY(Transient) TObjectPtr<UPlayer> Player;
    UPROPERTY(Transient) TObjectPtr<AActor> ViewTarget;

    FInputModeState InputMode;
    bool bIsLocalPlayerController = false;
    // SetupInputComponent runs once, when the first local player arrives.
    bool bInputSetUp = false;
    // The frame's input stack: empty between frames, kept for its room so that a frame's input allocates nothing.
    TArray<UInputComponent*> InputStack;
};
