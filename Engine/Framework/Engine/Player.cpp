/*
 * Links a player to its controller weakly, so the link never keeps the controller alive.
 */
#include "Engine/Player.h"

#include "GameFramework/PlayerController.h"

APlayerController* UPlayer::GetPlayerController() const
{
    return PlayerController.Get();
}

void UPlayer::SetPlayerController(APlayerController* InPlayerController)
{
    PlayerController = InPlayerController;
}
