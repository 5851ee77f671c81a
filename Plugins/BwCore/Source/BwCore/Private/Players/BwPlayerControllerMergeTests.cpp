// The scripted merge steps of unattended runs: a batch merge set up and confirmed through the same calls a player's
// clicks make (-BwBatchMergeTest), and the answers to merge asks through the approvals window's own call
// (-BwAnswerMerges=).

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwTraitTiersText.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwPlayerControllerMergeTestsPrivate
{
// An answer is due this long after the ask came (the ask's deadline minus 18 s with the host's 20 s).
constexpr double AnswerBeforeDeadlineSeconds = 18.0;
constexpr int32 BatchPartners = 3;
} // namespace BwPlayerControllerMergeTestsPrivate

void ABwPlayerController::RunMergeTestSwitches()
{
    using namespace BwPlayerControllerMergeTestsPrivate;
    const UWorld* const World = GetWorld();
    const ABwGameState* const State = BwGetGameState(World);
    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    if (!World || !Rules)
    {
        return;
    }
    if (Automation->bBatchMergeTest && !MergeSourceTower.IsValid())
    {
        TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
        std::erase_if(Towers, [](const ABwTowerBase* Tower)
                      { return !Tower->HasSpec() || Tower->Spec.Delivery == EBwDelivery::None; });
        const auto Leader = std::find_if(Towers.begin(), Towers.end(),
                                         [this](const ABwTowerBase* Tower) { return IsTowerInBeam(Tower); });
        if (Leader != Towers.end() && Towers.size() > 3)
        {
            Automation->bBatchMergeTest = false;
            ABwTowerBase* const First = *Leader;
            Towers.erase(Leader);
            const FVector From = First->GetActorLocation();
            std::stable_sort(Towers.begin(), Towers.end(),
                             [&From](const ABwTowerBase* A, const ABwTowerBase* B)
                             { return (A->GetActorLocation() - From).Size() < (B->GetActorLocation() - From).Size(); });
            Towers.resize(BatchPartners);
            BeginMerge(First);
            for (ABwTowerBase* const Partner : Towers)
            {
                AddMergePartner(Partner);
            }
            TArray<ABwTowerBase*> Queued;
            for (const TWeakObjectPtr<ABwTowerBase>& Partner : MergePartners)
            {
                Queued.push_back(Partner.Get());
            }
            const FBwLevelledTower Made = BwMergeTowerList(First, Queued, Rules, BwGetPlayerState(this), nullptr);
            const FBwTowerSpec& Spec = Made.Spec;
            UE_LOG(LogBwCore, Log,
                   "BatchPreview: %s + %d queued would make %s (generation %d): %s; %.0f damage every %.2f s, range "
                   "%.0f; sells for %lld; level 2 costs %lld; %d hats.",
                   *First->Spec.DisplayName.ToString(), static_cast<int32>(Queued.size()), *Spec.DisplayName.ToString(),
                   Spec.Generation, *BwDescribeTraitTiers(Spec), Made.Stats.Damage, Made.Stats.FireInterval,
                   Made.Stats.Range,
                   static_cast<long long>(BwRoundToInt64(static_cast<double>(Made.Cost) * Rules->SellRefund)),
                   static_cast<long long>(Spec.GetLevelCost(1, Rules)), static_cast<int32>(Spec.Hats.size()));
            ConfirmMerge();
        }
    }
    const FString& Answer = Automation->AnswerMerges;
    if (Answer.IsEmpty() || Answer.Equals("ignore", ESearchCase::IgnoreCase) || ApprovalAsks.empty() ||
        World->GetRealTimeSeconds() <= ApprovalAsks.front().ExpiresAt - AnswerBeforeDeadlineSeconds)
    {
        return;
    }
    const bool bApprove = Answer.Equals("approve", ESearchCase::IgnoreCase);
    FString Left;
    FString Reason;
    Answer.Split(":", &Left, &Reason);
    AnswerMerge(bApprove, FBwMergeReason::FromKey(Reason));
}
