// The host's side of a player's tower actions and merges: the request budget, the size limits of the arrays a
// client sends, then the match flow's handler, whose refusal goes back to the player.
#include "Engine/World.h"
#include "Players/BwMatchActions.h"
#include "Players/BwMergePlanningBatch.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwTowerCallsLocal
{
// The most towers one batch call may carry; longer selections come in several calls.
constexpr size_t MostBatchTowers = 500;

// Turns a container size into an int32 count. The cap of 1u << 30 keeps the cast from turning
// negative: 500 stays 500, while 3,000,000,000 becomes 1,073,741,824.
int32 Entries(const size_t Size)
{
    return static_cast<int32>(std::min<size_t>(Size, 1u << 30));
}
} // namespace BwTowerCallsLocal

void ABwPlayerController::ServerMoveTower_Implementation(ABwTowerBase* const Tower, const FVector_NetQuantize Location)
{
    // The budget is asked before the match flow is looked up. A refusal leaves the pointer null,
    // so the call ends with no reply, just as it does when the world has no handler.
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        // The handler returns its refusal as text, and the second argument tells the player's side
        // which action the reply belongs to.
        ReplyToRequest(GameMode->TryMoveTower(this, Tower, Location), "move");
    }
}

void ABwPlayerController::ServerExtractTower_Implementation(ABwTowerBase* const Tower, const uint8 Kind,
                                                            const FVector_NetQuantize Location)
{
    // The handler checks that the tower is the player's and the extractor is charged.
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        ReplyToRequest(GameMode->TryExtractTower(this, Tower, Kind, Location), "extract");
    }
}

void ABwPlayerController::ServerSellTower_Implementation(ABwTowerBase* const Tower)
{
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        ReplyToRequest(GameMode->TrySellTower(this, Tower), "sell");
    }
}

void ABwPlayerController::ServerSellBatch_Implementation(const TArray<ABwTowerBase*>& Towers)
{
    using namespace BwTowerCallsLocal;
    // The size test stands first, so an oversized array is dropped before it touches the budget:
    // 500 towers pass, 501 don't. The cost is worked out from the number of towers, so a batch
    // isn't priced like a single sale.
    if (Towers.size() > MostBatchTowers || !ConsumeRequestBudget(false, BwRequestCost(Entries(Towers.size()))))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        // The whole selection goes to the handler in one call, so the player gets one reply for
        // the batch instead of one per tower.
        ReplyToRequest(GameMode->TrySellBatch(this, Towers), "sell");
    }
}

void ABwPlayerController::ServerUpgradeTower_Implementation(ABwTowerBase* const Tower, const int32 Branch,
                                                            const bool bMax)
{
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        // Despite its name, TryUpgradeTowerBy takes no number of levels here: it is the choice for
        // bMax. A call with a given number of levels goes through ServerUpgradeTowerBy and
        // TryUpgradeTowerTimes instead.
        ReplyToRequest(bMax ? GameMode->TryUpgradeTowerBy(this, Tower, Branch)
                            : GameMode->TryUpgradeTower(this, Tower, Branch),
                       "upgrade");
    }
}

void ABwPlayerController::ServerUpgradeTowerBy_Implementation(ABwTowerBase* const Tower, const int32 Branch,
                                                              const int32 Levels)
{
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        ReplyToRequest(GameMode->TryUpgradeTowerTimes(this, Tower, Branch, Levels), "upgrade");
    }
}

void ABwPlayerController::ServerUpgradeBatch_Implementation(const TArray<ABwTowerBase*>& Towers, const bool bMax,
                                                            const int32 Branch)
{
    using namespace BwTowerCallsLocal;
    // The same gate as for a batch sale. An empty selection passes the size test too, and still
    // goes through the budget with a count of 0.
    if (Towers.size() > MostBatchTowers || !ConsumeRequestBudget(false, BwRequestCost(Entries(Towers.size()))))
    {
        return;
    }
    if (IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld()))
    {
        ReplyToRequest(GameMode->TryUpgradeBatch(this, Towers, bMax, Branch), "upgrade");
    }
}

void ABwPlayerController::ServerSetTargeting_Implementation(ABwTowerBase* const Tower, const EBwTargetingMode Mode)
{
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        ReplyToRequest(GameMode->TrySetTargeting(this, Tower, Mode), "targeting");
    }
}

// Takes one piece of a merge whose partner list may be spread over several calls.
// PendingMergeBatch keeps the state between calls, and BwPlanMergeBatch places each piece by
// Offset and Total. The merge itself is tried only in the call where the planner reports the list
// complete, and then with the gathered feeders, not just this call's partners.
void ABwPlayerController::ServerMergeBatch_Implementation(ABwTowerBase* const First,
                                                          const TArray<ABwTowerBase*>& Partners, const int32 Offset,
                                                          const int32 Total)
{
    using namespace BwTowerCallsLocal;
    // One token a piece, however long: the pieces of one large merge arrive together, and a cost per partner would
    // drop the second of them. The planner bounds the whole request by the towers standing in the world.
    if (Partners.size() > static_cast<size_t>(BwMostMergeBatchPartners) || !ConsumeRequestBudget(false))
    {
        // A dropped piece would leave a gap in the list, so the pieces gathered before it are
        // thrown away as well. No reply is sent.
        BwResetPendingMergeBatch(PendingMergeBatch);
        return;
    }
    IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld());
    if (!GameMode)
    {
        return;
    }
    // The planner works on plain actors, so the piece is copied into an array of that type and the
    // gathered result is cast back to towers below.
    const TArray<AActor*> Slice(Partners.begin(), Partners.end());
    // This counts every tower the registry returns, whoever owns it, as the planner's bound for
    // the request.
    const int32 Live = Entries(UBwTowerRegistry::GetTowers(this).size());
    TArray<AActor*> Feeders;
    bool bComplete = false;
    // Two results come back: the text is empty when the piece is accepted, and bComplete says
    // separately whether the list is now whole. The refusal has to be tested first, since an
    // unfinished list is no error.
    const FString Refusal = BwPlanMergeBatch(PendingMergeBatch, First, Slice, Offset, Total, Live, Feeders, bComplete);
    if (!Refusal.IsEmpty())
    {
        ReplyToRequest(Refusal, "merge");
        return;
    }
    // An accepted piece that doesn't finish the list ends here silently; the next call carries on
    // from PendingMergeBatch.
    if (!bComplete)
    {
        return;
    }
    TArray<ABwTowerBase*> Towers;
    for (AActor* const Feeder : Feeders)
    {
        Towers.push_back(Cast<ABwTowerBase>(Feeder));
    }
    ReplyToRequest(GameMode->GetMergeActions().TryMergeTowers(this, First, Towers), "merge");
}

void ABwPlayerController::ServerAnswerMergeApproval_Implementation(const int32 MergeId, const bool bApprove,
                                                                   const FBwMergeReason& Reason)
{
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        // Nothing goes through ReplyToRequest here, unlike the merge request itself, so this
        // method sends the answering player no refusal.
        GameMode->GetMergeActions().AnswerMergeApproval(this, MergeId, bApprove, Reason);
    }
}

void ABwPlayerController::ServerCancelMerge_Implementation(const int32 MergeId)
{
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        // A withdrawal is passed on by its id alone and, like an approval's answer, gets no reply
        // from this method.
        GameMode->GetMergeActions().WithdrawMerge(this, MergeId);
    }
}

void ABwPlayerController::ServerAcceptMergeAsk_Implementation(APlayerState* const Asker, ABwTowerBase* const Into,
                                                              ABwTowerBase* const From)
{
    IBwMatchActions* const GameMode = ConsumeRequestBudget(false) ? BwMatchActionsOf(GetWorld()) : nullptr;
    if (GameMode)
    {
        // The reply goes to the player who accepts, not to the asker. An asker that is null or of
        // another player state class reaches the handler as null.
        ReplyToRequest(GameMode->GetMergeActions().TryAcceptMergeAsk(this, Cast<ABwPlayerState>(Asker), Into, From),
                       "merge");
    }
}
