#pragma once

#include "GameFramework/Actor.h"

#include "Pawn.generated.h"

class AController;
class APlayerState;

// Which local player a pawn placed in a map is taken over by when play begins. Saved with maps, so the numbers
// are fixed.
UENUM()
enum class EAutoReceiveInput : uint8
{
    Disabled = 0,
    Player0 = 1,
};

// An actor a controller can possess: a player's body or camera in the world.
UCLASS()
class APawn : public AActor
{
    GENERATED_BODY()
public:
    APawn();

    // A pawn set to be taken over by a local player is possessed by that player's controller (on the
    // authority).
    void BeginPlay() override;
    // A pawn that is destroyed leaves its controller.
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    // Told by the controller that takes it over (AController::Possess) and that lets it go.
    virtual void PossessedBy(AController* NewController);
    virtual void UnPossessed();

    AController* GetController() const;
    template <class T>
    T* GetController() const
    {
        return Cast<T>(GetController());
    }
    // Its controller's player state, while it is possessed.
    APlayerState* GetPlayerState() const;
    bool IsPlayerControlled() const;
    bool IsLocallyControlled() const;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UPROPERTY() EAutoReceiveInput AutoPossessPlayer = EAutoReceiveInput::Disabled;

private:
    UPROPERTY(Replicated, Transient) TObjectPtr<AController> Controller;
    UPROPERTY(Replicated, Transient) TObjectPtr<APlayerState> PlayerState;
};
