// What the player has open goes to the host, which holds the match while a question waits for an answer or a lone
// player reads a panel.
#include "Players/BwGameState.h"
#include "Players/BwMatchHud.h"
#include "Players/BwPlayerController.h"

void ABwPlayerController::ReportOpenPrompts()
{
    ABwGameState* const State = BwGetGameState(GetWorld());
    const IBwMatchHud* const Hud = BwMatchHudOf(*this);
    uint8 Open = 0;
    if (Hud && State && Hud->HasLivePrompt(State))
    {
        Open |= 1u;
    }
    if (IsInModeOrReportOpen())
    {
        Open |= 2u;
    }
    if (Open != LastOpenPrompts)
    {
        LastOpenPrompts = Open;
        ServerSetOpenPrompts(Open);
    }
}
