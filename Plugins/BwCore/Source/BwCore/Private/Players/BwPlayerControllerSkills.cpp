/*
 * Opens the skills screen and the tower book through optional screen hooks. Every skills request
 * ends in ShowSkillsPanel, which gives up without a word when the game state, its rules or the
 * hook is missing. The flag it passes on separates a view of ranks in use from a screen where
 * points can be spent.
 */
#include "BwLog.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"

void ABwPlayerController::ToggleSkills()
{
    // Closing is tried before the mode and watching checks, so an open screen can go away even
    // when a new one couldn't be shown.
    if (BwMatchScreenHooks().CloseSkills && BwMatchScreenHooks().CloseSkills(*this))
    {
        return;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (IsInMode() || !State || State->bWatching)
    {
        return;
    }
    // While the match runs its ranks are fixed: the screen shows them; once it has ended, points can be spent.
    const EBwMatchPhase Phase = State->GetPhase();
    ShowSkillsPanel(Phase == EBwMatchPhase::Building || Phase == EBwMatchPhase::WaveInProgress, nullptr);
}

void ABwPlayerController::ShowAISkills(APlayerState* const Player)
{
    ABwPlayerState* const Seat = Cast<ABwPlayerState>(Player);
    if (!Seat || !Seat->IsABot() || Seat == GetPlayerState<ABwPlayerState>() || IsInMode())
    {
        return;
    }
    ShowSkillsPanel(true, Seat);
    // ShowSkillsPanel reports no result, so the open flag decides whether the log line is true.
    if (bSkillsScreenOpen)
    {
        UE_LOG(LogBwCore, Log, "Skills: showing the skills %s's towers use.", *Seat->GetPlayerName());
    }
}

void ABwPlayerController::OpenSkillsPanel()
{
    ShowSkillsPanel(false, nullptr);
}

void ABwPlayerController::ShowSkillsPanel(const bool bSeatView, ABwPlayerState* const Seat)
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !State->Rules || !BwMatchScreenHooks().ShowSkills)
    {
        return;
    }
    bOptionsOpen = false;
    BwMatchScreenHooks().ShowSkills(*this, bSeatView, Seat);
}

void ABwPlayerController::OpenTowerBook()
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !State->Rules || !BwMatchScreenHooks().OpenTowerBook)
    {
        return;
    }
    bOptionsOpen = false;
    BwMatchScreenHooks().OpenTowerBook(*this);
}
