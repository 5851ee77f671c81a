#pragma once

#include "GameFramework/Info.h"
#include "UObject/SubclassOf.h"

#include "GameStateBase.generated.h"

class AGameModeBase;
class APlayerState;

// The state of the match that every machine sees: its players and whether play has begun. The game mode makes
// it on the authority (InitGameState follows); on every machine it is the world's game state from its
// initialisation to the end of its play.
UCLASS()
class AGameStateBase : public AInfo
{
    GENERATED_BODY()
public:
    AGameStateBase();

    // Becomes its world's game state.
    void PostInitializeComponents() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    // The game mode's start of play: the world begins play (its subsystems, then its actors).
    virtual void HandleBeginPlay();
    // On the authority, whether the world has begun play; elsewhere, whether the authority said so.
    bool HasBegunPlay() const;

    // Player states join when they are initialised and leave when their play ends; each is listed once.
    virtual void AddPlayerState(APlayerState* PlayerState);
    virtual void RemovePlayerState(APlayerState* PlayerState);

    // The game mode's class, also known where no game mode runs.
    const AGameModeBase* GetDefaultGameMode() const;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    // The players in the order they joined. An entry may read null once its actor has gone.
    UPROPERTY(Transient) TArray<TObjectPtr<APlayerState>> PlayerArray;
    UPROPERTY(Replicated, Transient) TSubclassOf<AGameModeBase> GameModeClass;
    // The game mode that made it: set on the authority only.
    UPROPERTY(Transient) TObjectPtr<AGameModeBase> AuthorityGameMode;

private:
    UPROPERTY(Replicated, Transient) bool bReplicatedHasBegunPlay = false;
};
