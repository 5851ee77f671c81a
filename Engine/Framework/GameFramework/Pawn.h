#pragma once

#include "GameFramework/Actor.h"

#include "Pawn.generated.h"

class AController;
class APlayerState;

// An actor a controller can possess: a player's body or camera in the world.
UCLASS()
class APawn : public AActor
{
    GENERATED_BODY()
public:
    APawn();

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

private:
    UPROPERTY(Replicated, Transient) TObjectPtr<AController> Controller;
    UPROPERTY(Replicated, Transient) TObjectPtr<APlayerState> PlayerState;
};
