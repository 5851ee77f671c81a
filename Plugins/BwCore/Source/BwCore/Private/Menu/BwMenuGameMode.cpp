#include "Menu/BwMenuGameMode.h"

#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Menu/BwMenuPlayerController.h"
#include "Theme/BwThemeShowcase.h"

ABwMenuGameMode::ABwMenuGameMode()
{
    PlayerControllerClass = ABwMenuPlayerController::StaticClass();
    DefaultPawnClass = nullptr;
}

void ABwMenuGameMode::HandleStartingNewPlayer_Implementation(APlayerController* const NewPlayer)
{
    InitializeHUDForPlayer(NewPlayer);
    // The menu looks at the theme's tower ring where its level has one.
    if (NewPlayer)
    {
        if (const TActorIterator<ABwThemeShowcase> Showcase(GetWorld()); Showcase)
        {
            NewPlayer->SetViewTarget(*Showcase);
        }
    }
}
