#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwFoliage.h"

void ABwPlayerController::ServerClearFoliage_Implementation(ABwFoliage* const Foliage)
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (ABwGameMode* const GameMode = BwGetGameMode(GetWorld()))
    {
        ReplyToRequest(GameMode->TryClearFoliage(this, Foliage), "clear");
    }
}
