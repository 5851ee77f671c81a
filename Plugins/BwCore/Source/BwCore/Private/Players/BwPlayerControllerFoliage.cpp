/*
 * Runs a client's foliage-clearing request on the host, where a spent request budget drops it
 * without a reply before the match is asked.
 */
#include "Engine/World.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwFoliage.h"

void ABwPlayerController::ServerClearFoliage_Implementation(ABwFoliage* const Foliage)
{
    if (!ConsumeRequestBudget(false))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        ReplyToRequest(GameMode->TryClearFoliage(this, Foliage), "clear");
    }
}
