#pragma once

#include "CoreTypes.h"
#include "GameFramework/PlayerController.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwPlayerController.generated.h"

// A player's controller in a match. The host's player actions reach the game mode through its server calls.
UCLASS()
class ABwPlayerController : public APlayerController
{
    GENERATED_BODY()
public:
    ABwPlayerController();

    // The host refused the new game's address: the player sees why.
    UFUNCTION(Client, Reliable) void ClientNewGameRefused(const FString& Message);

    // The last message the host sent this player.
    FString LastMessage;
};
