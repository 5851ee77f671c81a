#pragma once

#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerState.h"
#include "UObject/WeakObjectPtr.h"

#include "Controller.generated.h"

// Something that plays: a person's player controller or a computer player. It may possess a pawn and owns its
// player state, which lists it in the game.
UCLASS(Abstract)
class AController : public AActor
{
    GENERATED_BODY()
public:
    AController();

    // A controller that is destroyed logs out of its game mode (on the authority), takes its player state with
    // it and lets go of its pawn.
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    // Makes its player state, of the game mode's PlayerStateClass, owned by this controller. Nothing on a
    // network client or without a game mode; a class that can't be made falls back to APlayerState.
    virtual void InitPlayerState();
    // Destroys the player state.
    virtual void CleanupPlayerState();

    // Takes over the pawn: the pawn's previous controller lets go of it, and the control rotation follows it.
    void Possess(APawn* InPawn);
    void UnPossess();
    APawn* GetPawn() const { return Pawn.Get(); }
    template <class T>
    T* GetPawn() const
    {
        return Cast<T>(GetPawn());
    }
    // Only records the pawn; Possess is the way to take one over.
    void SetPawn(APawn* InPawn) { Pawn = InPawn; }

    template <class T = APlayerState>
    T* GetPlayerState() const
    {
        return Cast<T>(PlayerState.Get());
    }

    bool IsPlayerController() const { return bIsPlayerController; }
    // Whether this machine controls it: without a network every controller is local; with one, the authority's
    // own, or the client's copy it drives.
    virtual bool IsLocalController() const;
    bool IsLocalPlayerController() const { return IsPlayerController() && IsLocalController(); }

    FRotator GetControlRotation() const { return ControlRotation; }
    virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UPROPERTY(Replicated, Transient) TObjectPtr<APlayerState> PlayerState;
    // Where the game mode last started it.
    TWeakObjectPtr<AActor> StartSpot;

protected:
    virtual void OnPossess(APawn* InPawn);
    virtual void OnUnPossess();

    // Set by APlayerController's constructor.
    bool bIsPlayerController = false;

private:
    UPROPERTY(Replicated, Transient) TObjectPtr<APawn> Pawn;
    UPROPERTY() FRotator ControlRotation;
};
