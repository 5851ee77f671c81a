// What the HUD's buttons ask of the controller: most only forward the choice to the host as a server call, a few
// check the replicated state first or open and close the windows the controller holds for the HUD.

#include "Players/BwPlayerController.h"

#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

void ABwPlayerController::AnswerVote(const bool bYes)
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || State->Vote.Kind == EBwVoteKind::None)
    {
        return;
    }
    const APlayerState* const Mine = PlayerState.Get();
    const bool bAnswered = std::any_of(State->Vote.Answers.begin(), State->Vote.Answers.end(),
                                       [Mine](const FBwVoteAnswer& Answer) { return Answer.Player.Get() == Mine; });
    if (!bAnswered)
    {
        ServerAnswerVote(State->Vote.Id, bYes);
    }
}

void ABwPlayerController::ToggleReady()
{
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    ServerSetReadyToStart(Player && !Player->bReadyToStart);
}

void ABwPlayerController::StartNow()
{
    ServerStartNow();
}

void ABwPlayerController::ToggleAutoStartWaves()
{
    const UWorld* const World = GetWorld();
    const ABwGameState* const State = BwGetGameState(World);
    // Only the host's own controller may switch it.
    if (!IsLocalController() || !World || World->GetNetMode() == NM_Client || !State)
    {
        return;
    }
    ServerSetAutoStartWaves(!State->bAutoStartWaves);
}

void ABwPlayerController::PickPact(const FName Pact)
{
    ServerPickPact(Pact);
}

void ABwPlayerController::AskForMore(const int32 Measure)
{
    ServerAskForMore(static_cast<uint8>(std::clamp(Measure, 0, 255)));
}

void ABwPlayerController::CancelMerge(const int32 MergeId)
{
    ServerCancelMerge(MergeId);
}

void ABwPlayerController::AcceptMergeAsk(APlayerState* Asker, ABwTowerBase* Into, ABwTowerBase* From)
{
    ServerAcceptMergeAsk(Asker, Into, From);
}

void ABwPlayerController::RestartFromFirstWave()
{
    bOptionsOpen = false;
    ServerRestartFromFirstWave();
}

void ABwPlayerController::GiveGold(ABwPlayerState* To, const int64 Amount)
{
    if (HasSavingGoal())
    {
        ShowSavingsBlock();
        return;
    }
    ServerGiveGold(To, Amount);
}

void ABwPlayerController::OpenQuitConfirm()
{
    bOptionsOpen = false;
    bQuitConfirmOpen = true;
}

void ABwPlayerController::AnnounceHostLeavingIfPending()
{
    if (!bQuitConfirmOpen)
    {
        return;
    }
    bQuitConfirmOpen = false;
    AnnounceHostLeaving();
}
