// What the player has open goes to the host, which holds the match while a question waits for an answer or a lone
// player reads a panel.
#include "Players/BwGameState.h"
#include "Players/BwMatchHud.h"
#include "Players/BwPlayerController.h"

void ABwPlayerController::ReportOpenPrompts(ABwGameState* const State, const double Now)
{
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
    // The host acts only on a change, so sending the same value again costs it nothing but the call. The wait is on
    // the wall clock the host's budget refills by, so a headless game at many times real speed sends no more.
    constexpr double ResendSeconds = 2.0;
    if (Open != LastOpenPrompts || Now - OpenPromptsSentAt >= ResendSeconds)
    {
        LastOpenPrompts = Open;
        OpenPromptsSentAt = Now;
        ServerSetOpenPrompts(Open);
    }
}
