#pragma once

#include "GameFramework/Info.h"

#include "PlayerState.generated.h"

class AController;
class APawn;
class APlayerController;

// A player's part in the match that every machine sees: name, id and how they take part. Made by the player's
// controller when it is initialised (InitPlayerState), listed in the game state's PlayerArray while it lives.
UCLASS()
class APlayerState : public AInfo
{
    GENERATED_BODY()
public:
    APlayerState();

    // Joins the game state's PlayerArray; on the authority it takes a fresh id and learns whether it is a bot.
    void PostInitializeComponents() override;
    // Leaves the game state's PlayerArray.
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    const FString& GetPlayerName() const { return PlayerName; }
    // The game mode's ChangeName is the way to rename a player during a match.
    virtual void SetPlayerName(const FString& S);
    int32 GetPlayerId() const { return PlayerId; }
    void SetPlayerId(const int32 NewId) { PlayerId = NewId; }

    // A player who watches (now, or for the whole match), a computer player, or one who left and is kept.
    bool IsSpectator() const { return bIsSpectator; }
    void SetIsSpectator(const bool bNewSpectator) { bIsSpectator = bNewSpectator; }
    bool IsOnlyASpectator() const { return bOnlySpectator; }
    void SetIsOnlyASpectator(const bool bNewSpectator) { bOnlySpectator = bNewSpectator; }
    bool IsABot() const { return bIsABot; }
    void SetIsABot(const bool bNewIsABot) { bIsABot = bNewIsABot; }
    bool IsInactive() const { return bIsInactive; }
    void SetIsInactive(const bool bNewInactive) { bIsInactive = bNewInactive; }

    // The controller that owns it (its owner), or null.
    AController* GetOwningController() const;
    APlayerController* GetPlayerController() const;
    APawn* GetPawn() const;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

private:
    UPROPERTY(Replicated) FString PlayerName;
    // Unique among the players of the process; 0 until the authority gives one.
    UPROPERTY(Replicated) int32 PlayerId = 0;
    UPROPERTY(Replicated) bool bIsSpectator = false;
    UPROPERTY(Replicated) bool bOnlySpectator = false;
    UPROPERTY(Replicated) bool bIsABot = false;
    UPROPERTY(Replicated) bool bIsInactive = false;
};
