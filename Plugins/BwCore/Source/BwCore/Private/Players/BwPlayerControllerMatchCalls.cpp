// The host's side of the savings, vote, pact, start-gate, match-control and power requests, and the savings list
// as the player reads it. Each request passes the player's budget first; a list it carries is bounded before
// any work is done with it.
#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwRequestBucket.h"
#include "Players/BwSavingList.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwLookups.h"

#include <algorithm>

namespace BwMatchCallsPrivate
{
// One request within the player's budget: the handler runs on the host's game mode and its refusal, if any, goes
// back to the player tagged with the action.
template <typename FHandler>
void Carry(ABwPlayerController& Controller, const TCHAR* const Action, FHandler&& Handler)
{
    // The budget is spent before the game mode is looked up. A request over budget is dropped
    // without a reply, and so is one that finds no game mode.
    IBwMatchActions* const GameMode =
        Controller.ConsumeRequestBudget(false) ? BwMatchActionsOf(Controller.GetWorld()) : nullptr;
    if (!GameMode)
    {
        return;
    }
    const FString Result = Handler(*GameMode);
    // A null action marks a request that gets no reply. With an action, the result goes to
    // ReplyToRequest even when it is empty.
    if (Action)
    {
        Controller.ReplyToRequest(Result, Action);
    }
}
} // namespace BwMatchCallsPrivate

// Does the steps of Carry by hand, because the price of this request depends on the length of the
// list it brings and an overlong list needs its own refusal.
void ABwPlayerController::ServerSaveFor_Implementation(const FVector_NetQuantize Location, const int32 TowerIndex,
                                                       const int32 Level, const int32 Branch,
                                                       const TArray<int32>& ComboParts)
{
    // The size is capped before it is narrowed, so a huge count can't turn negative and pass the
    // checks below: 3,000,000,000 parts become 1,073,741,824.
    const int32 Parts = static_cast<int32>(std::min<size_t>(ComboParts.size(), 1u << 30));
    // Charged before the length is judged, so an overlong list uses up budget too.
    if (!ConsumeRequestBudget(false, BwRequestCost(Parts)))
    {
        return;
    }
    // A list of exactly BwMostSavedComboParts still passes. Refusing here keeps TrySaveForBuild
    // from ever walking a longer one.
    if (Parts > BwMostSavedComboParts)
    {
        ReplyToRequest(FString::Printf("That combo has more than %d towers.", BwMostSavedComboParts), "save");
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        ReplyToRequest(
            GameMode->GetSavingActions().TrySaveForBuild(this, Location, TowerIndex, Level, Branch, ComboParts),
            "save");
    }
}

void ABwPlayerController::ServerSaveForUpgrade_Implementation(ABwTowerBase* Tower, const int32 Branch)
{
    // Capturing by reference is sound here and in the handlers below, because Carry calls the
    // handler before it returns and doesn't keep it.
    BwMatchCallsPrivate::Carry(*this, "save",
                               [&](IBwMatchActions& GameMode)
                               { return GameMode.GetSavingActions().TrySaveForUpgrade(this, Tower, Branch); });
}

// Takes the id of one goal, or -1, which CrossOffSavings uses for the rest of the list.
void ABwPlayerController::ServerCancelSaving_Implementation(const int32 Id)
{
    BwMatchCallsPrivate::Carry(*this, nullptr,
                               [&](IBwMatchActions& GameMode)
                               {
                                   GameMode.GetSavingActions().CancelSaving(this, Id);
                                   // Carry needs a string from each handler; with a null action
                                   // this one is not sent anywhere.
                                   return FString();
                               });
}

void ABwPlayerController::ServerAnswerVote_Implementation(const int32 VoteId, const bool bYes)
{
    BwMatchCallsPrivate::Carry(*this, nullptr,
                               [&](IBwMatchActions& GameMode)
                               {
                                   GameMode.GetVoteActions().AnswerVote(this, VoteId, bYes);
                                   return FString();
                               });
}

void ABwPlayerController::ServerPickPact_Implementation(const FName Pact)
{
    // Pacts are chosen by vote, so this goes to the vote actions. Unlike ServerAnswerVote it
    // carries a tag, so the player hears the result.
    BwMatchCallsPrivate::Carry(
        *this, "pact", [&](IBwMatchActions& GameMode) { return GameMode.GetVoteActions().TryVotePact(this, Pact); });
}

void ABwPlayerController::ServerSetReadyToStart_Implementation(const bool bReady)
{
    BwMatchCallsPrivate::Carry(*this, "ready",
                               [&](IBwMatchActions& GameMode) { return GameMode.TrySetReady(this, bReady); });
}

void ABwPlayerController::ServerStartNow_Implementation()
{
    BwMatchCallsPrivate::Carry(*this, "start", [&](IBwMatchActions& GameMode) { return GameMode.TryStartNow(this); });
}

// Nothing on this side asks whether the player may change the match; as with the other match
// controls here, that has to be decided in the game mode's Try call, whose text becomes the reply.
void ABwPlayerController::ServerSetAutoStartWaves_Implementation(const bool bOn)
{
    BwMatchCallsPrivate::Carry(*this, "auto-start",
                               [&](IBwMatchActions& GameMode) { return GameMode.TrySetAutoStart(this, bOn); });
}

void ABwPlayerController::ServerSetGameSpeed_Implementation(const float Speed)
{
    BwMatchCallsPrivate::Carry(*this, "speed",
                               [&](IBwMatchActions& GameMode) { return GameMode.TrySetGameSpeed(this, Speed); });
}

void ABwPlayerController::ServerTogglePause_Implementation()
{
    BwMatchCallsPrivate::Carry(*this, "pause",
                               [&](IBwMatchActions& GameMode) { return GameMode.TryTogglePause(this); });
}

void ABwPlayerController::ServerRestartFromFirstWave_Implementation()
{
    BwMatchCallsPrivate::Carry(*this, "restart",
                               [&](IBwMatchActions& GameMode) { return GameMode.TryRestartFromFirstWave(this); });
}

void ABwPlayerController::ServerMarkEnemy_Implementation(ABwEnemy* Enemy)
{
    BwMatchCallsPrivate::Carry(*this, "focus mark",
                               [&](IBwMatchActions& GameMode) { return GameMode.TryMarkEnemy(this, Enemy); });
}

void ABwPlayerController::ServerSurge_Implementation()
{
    BwMatchCallsPrivate::Carry(*this, "surge", [&](IBwMatchActions& GameMode) { return GameMode.TrySurge(this); });
}

const TArray<FBwSavingFor>& ABwPlayerController::GetSavingQueue() const
{
    // The function returns a reference, so without a player state it needs an empty list that
    // outlives the call. Being static and const, this one can be shared by all controllers.
    static const TArray<FBwSavingFor> None;
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    return Player ? Player->GetSavingQueue() : None;
}

// True only in a match being played: a sandbox or a watched match reports no goal even if the
// queue holds something.
bool ABwPlayerController::HasSavingGoal() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    return State && !State->bSandbox && !State->bWatching && !GetSavingQueue().empty();
}

namespace BwMatchCallsPrivate
{
// The first goal's line in one of the two wordings; empty without rules or a goal.
FString FirstGoalText(const ABwPlayerController& Controller, FString (*Format)(const FString&, int64, int64))
{
    const ABwGameState* const State = BwGetGameState(Controller.GetWorld());
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    // The empty queue is ruled out here because both calls below read item 0.
    if (!State || !State->Rules || !Player || Player->GetSavingQueue().empty())
    {
        return FString();
    }
    const FBwSavingList& List = Player->SavingQueue;
    // The wording gets the goal's description, then the gold the player has, then the price. Both
    // texts share this order, so a new wording must take its arguments the same way.
    return Format(List.DescribeItem(0, State->Rules, &Controller), State->GetGoldFor(Player),
                  List.GetPrice(0, State->Rules));
}
} // namespace BwMatchCallsPrivate

// Differs from GetSavingGoalText only in the wording function it passes; what counts as the first
// goal is settled in one place for both.
FString ABwPlayerController::GetSavingProgressText() const
{
    return BwMatchCallsPrivate::FirstGoalText(*this, &BwSavingForText);
}

FString ABwPlayerController::GetSavingGoalText() const
{
    return BwMatchCallsPrivate::FirstGoalText(*this, &BwSavingBlockedText2);
}

void ABwPlayerController::CrossOffSavings(const int32 Id)
{
    // With nothing saved for, no request is sent, which spares the player's budget on the host.
    if (GetSavingQueue().empty())
    {
        return;
    }
    // The host sends no reply to this request, so the message below is worded from the id alone
    // and not from a result.
    ServerCancelSaving(Id);
    // Shown on this machine at once, without waiting for the host.
    ShowMessage(Id == -1 ? "Crossed off the rest." : "Crossed off.");
}
