/*
 * Keeps a player's state listed in the game state from initialisation until play ends, and lets
 * the authority fill in its id and bot flag. Controller, player controller and pawn are worked out
 * from the actor's owner at each call, so nothing is cached. The owner has to be set before
 * PostInitializeComponents for the bot flag to be derived.
 */
#include "GameFramework/PlayerState.h"

#include "GameFramework/Controller.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Net/UnrealNetwork.h"

namespace BwPlayerStatePrivate
{
// Ids start at 256, as the engine's do, and are never reused within the process.
int32 TakeNextPlayerId()
{
    static int32 NextPlayerId = 256;
    return NextPlayerId++;
}
} // namespace BwPlayerStatePrivate

APlayerState::APlayerState()
{
    bReplicates = true;
}

void APlayerState::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    if (AGameStateBase* const GameState = UGameplayStatics::GetGameState(this))
    {
        GameState->AddPlayerState(this);
    }
    // A client lists the state too, but its id and flags come by replication, so it must not draw
    // an id from its own counter.
    if (!HasAuthority())
    {
        return;
    }
    // Zero means no id yet; one set earlier is kept.
    if (PlayerId == 0)
    {
        PlayerId = BwPlayerStatePrivate::TakeNextPlayerId();
    }
    // Without an owning controller the flag keeps its value.
    if (const AController* const Controller = GetOwningController())
    {
        bIsABot = !Controller->IsPlayerController();
    }
}

void APlayerState::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (AGameStateBase* const GameState = UGameplayStatics::GetGameState(this))
    {
        GameState->RemovePlayerState(this);
    }
    Super::EndPlay(EndPlayReason);
}

void APlayerState::SetPlayerName(const FString& S)
{
    PlayerName = S;
}

AController* APlayerState::GetOwningController() const
{
    return Cast<AController>(GetOwner());
}

APlayerController* APlayerState::GetPlayerController() const
{
    return Cast<APlayerController>(GetOwner());
}

APawn* APlayerState::GetPawn() const
{
    const AController* const Controller = GetOwningController();
    // Null both without a controller and when the controller has no pawn.
    return Controller ? Controller->GetPawn() : nullptr;
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APlayerState, PlayerName);
    DOREPLIFETIME(APlayerState, PlayerId);
    DOREPLIFETIME(APlayerState, bIsSpectator);
    DOREPLIFETIME(APlayerState, bOnlySpectator);
    DOREPLIFETIME(APlayerState, bIsABot);
    DOREPLIFETIME(APlayerState, bIsInactive);
}
