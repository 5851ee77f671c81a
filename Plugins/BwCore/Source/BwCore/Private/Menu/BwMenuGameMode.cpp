#include "Menu/BwMenuGameMode.h"

#include "Menu/BwMenuPlayerController.h"

ABwMenuGameMode::ABwMenuGameMode()
{
    PlayerControllerClass = ABwMenuPlayerController::StaticClass();
    DefaultPawnClass = nullptr;
}

void ABwMenuGameMode::HandleStartingNewPlayer_Implementation(APlayerController* const NewPlayer)
{
    InitializeHUDForPlayer(NewPlayer);
}
