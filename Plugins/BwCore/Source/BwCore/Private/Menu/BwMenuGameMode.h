#pragma once

#include "GameFramework/GameModeBase.h"

#include "BwMenuGameMode.generated.h"

// The menu map's game mode: every player gets a menu player controller and no pawn.
UCLASS()
class ABwMenuGameMode : public AGameModeBase
{
    GENERATED_BODY()
public:
    ABwMenuGameMode();

protected:
    // Only the player's HUD: nobody is spawned on the menu map.
    void HandleStartingNewPlayer_Implementation(APlayerController* NewPlayer) override;
};
