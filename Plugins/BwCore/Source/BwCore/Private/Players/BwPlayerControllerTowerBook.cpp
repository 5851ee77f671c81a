// The tower book at the start gate: while the match waits for its players, each playing human who isn't ready yet
// gets the book once, to pick the towers of the bar before the first wave.

#include "BwLog.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Theme/BwThemeSubsystem.h"

namespace BwPlayerControllerTowerBookPrivate
{
// The game state's PromptHolds bit of the start gate (BwPromptHold::StartGate).
constexpr uint8 StartGateHold = 0x40;

bool IsPlayingHuman(const ABwPlayerState& Player)
{
    return !Player.IsABot() && !Player.IsOnlyASpectator() && !Player.IsInactive();
}
} // namespace BwPlayerControllerTowerBookPrivate

void ABwPlayerController::UpdateTowerBookGate()
{
    using namespace BwPlayerControllerTowerBookPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const FBwMatchScreenHooks& Hooks = BwMatchScreenHooks();
    if (!State || !Hooks.IsTowerBookOpen || !Hooks.CloseTowerBook)
    {
        return;
    }
    if ((State->PromptHolds & StartGateHold) == 0)
    {
        if (bTowerBookAutoOpened && Hooks.IsTowerBookOpen(*this))
        {
            Hooks.CloseTowerBook(*this);
        }
        bTowerBookAutoOpened = false;
        return;
    }
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    if (bTowerBookAutoOpened || !Player || !IsPlayingHuman(*Player) || Player->bReadyToStart || IsInMode() ||
        !BwGetActiveTheme(this))
    {
        return;
    }
    OpenTowerBook();
    bTowerBookAutoOpened = Hooks.IsTowerBookOpen(*this);
    if (bTowerBookAutoOpened)
    {
        UE_LOG(LogBwCore, Log, "Start gate: the tower book is open for %s.", *Player->GetPlayerName());
    }
}
