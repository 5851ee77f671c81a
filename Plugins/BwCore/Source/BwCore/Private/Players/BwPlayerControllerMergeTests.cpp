// The scripted merge steps of unattended runs: a batch merge set up and confirmed through the same calls a player's
// clicks make (-BwBatchMergeTest), a preview with a tower named on the command line (-BwPreviewMergeWith=), and the
// answers to merge asks through the approvals window's own call
// (-BwAnswerMerges=).

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwGameState.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Sim/State/BwSimTower.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwTraitTiersText.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwPlayerControllerMergeTestsPrivate
{
// An answer is due this long after the ask came (the ask's deadline minus 18 s with the host's 20 s).
constexpr double AnswerBeforeDeadlineSeconds = 18.0;
// With the leader this makes four towers, which is why the batch step waits for more than three.
constexpr int32 BatchPartners = 3;
// The merge screenshot waits this long after the preview is set up, for the camera to settle.
constexpr double MergeScreenshotDelaySeconds = 1.5;
} // namespace BwPlayerControllerMergeTestsPrivate

// Safe to call again and again: it returns quietly until the rules, a pair and both actors exist.
// Once BeginMerge has set a merge base, RunMergeTestSwitches stops calling it.
void ABwPlayerController::RunMergePreviewStep(const double Now)
{
    using namespace BwPlayerControllerMergeTestsPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    if (!Rules)
    {
        return;
    }
    const FBwSimTower* LeaderRecord = nullptr;
    const FBwSimTower* FeederRecord = nullptr;
    bool bMergedOnly = false;
    if (!BwFindAutoMergePair(BwTowerListOf(this), Rules->Merge, LeaderRecord, FeederRecord, bMergedOnly))
    {
        return;
    }
    // The pair is found among simulation records, while the merge calls take actors, so each
    // record is matched to its actor. If either has none yet, a later call tries again.
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
    ABwTowerBase* const Leader = UBwTowerRegistry::FindTowerOf(Towers, LeaderRecord);
    ABwTowerBase* const Feeder = UBwTowerRegistry::FindTowerOf(Towers, FeederRecord);
    if (!Leader || !Feeder)
    {
        return;
    }
    // BeginMerge switches the Focus Mark and extractor modes off, refuses a leader outside every beam, and sets
    // the merge up on it.
    BeginMerge(Leader);
    // UpdateMergeState puts this partner in place of the hovered tower, so the HUD's preview is
    // built as if the pointer rested on it.
    MergePreviewPartner = Feeder;
    // Worked out for the log line only; no tower is changed by it.
    const FBwLevelledTower Made = BwMergeTowers(Leader, Feeder, Rules->Merge, Rules->Levels);
    const FBwTowerSpec& Spec = Made.Spec;
    // The sum stops at the limit instead of wrapping. The sale value logged is this sum times the
    // refund: 300 and 200 spent at a refund of 0.5 give 250.
    const int64 Spent = BwSaturatingAdd(Leader->TotalSpent, Feeder->TotalSpent);
    UE_LOG(LogBwCore, Log,
           "MergePreview: %s + %s would make %s (generation %d%s): %s; %.0f damage every %.2f s, range %.0f; sells "
           "for %lld; level 2 costs %lld.",
           *Leader->Spec.DisplayName.ToString(), *Feeder->Spec.DisplayName.ToString(), *Spec.DisplayName.ToString(),
           Spec.Generation, Leader->Spec.HasSamePrimaryTrait(Feeder->Spec) ? ", mega" : "", *BwDescribeTraitTiers(Spec),
           Made.Stats.Damage, Made.Stats.FireInterval, Made.Stats.Range,
           static_cast<long long>(BwRoundToInt64(static_cast<double>(Spent) * Rules->SellRefund)),
           static_cast<long long>(Spec.GetLevelCost(1, Rules)));
    // A negative delay means no click is wanted, and a negative MergeClickAt that none is planned
    // yet. The second test keeps a later call from moving the time: at 12.0 with a delay of 3.0
    // the click stays due at 15.0.
    if (Automation && Automation->MergeClickDelay >= 0.0 && Automation->MergeClickAt < 0.0)
    {
        Automation->MergeClickAt = Now + Automation->MergeClickDelay;
    }
    FrameMergeScreenshot(*Leader, *Feeder);
}

void ABwPlayerController::FrameMergeScreenshot(const ABwTowerBase& Leader, const ABwTowerBase& Partner)
{
    using namespace BwPlayerControllerMergeTestsPrivate;
    if (!Automation || Automation->ScreenshotMoment != EBwScreenshotMoment::Merge)
    {
        return;
    }
    if (APawn* const Camera = GetPawn())
    {
        const FVector Middle = (Leader.GetActorLocation() + Partner.GetActorLocation()) * 0.5;
        // Moves the camera over the midpoint of the two towers and keeps its height, so the zoom
        // doesn't change: towers at (0, 0) and (400, 200) put it at (200, 100).
        Camera->SetActorLocation(FVector(Middle.X, Middle.Y, Camera->GetActorLocation().Z));
    }
    ScheduleScreenshotAt(EBwScreenshotMoment::Merge, MergeScreenshotDelaySeconds);
}

void ABwPlayerController::RunPreviewMergeWithSwitch()
{
    // The name stays pending while another merge is being set up.
    if (Automation->PreviewMergeWith.IsEmpty() || MergeSourceTower.IsValid())
    {
        return;
    }
    ABwTowerBase* Merged = nullptr;
    ABwTowerBase* Named = nullptr;
    // One walk finds both: the first merged tower standing in a beam becomes the base, and the
    // first unmerged tower with the given name the partner.
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (!Tower->HasSpec() || Tower->IsActorBeingDestroyed())
        {
            continue;
        }
        if (!Merged && Tower->Spec.Generation > 0 && IsTowerInBeam(Tower))
        {
            Merged = Tower;
        }
        else if (!Named && Tower->Spec.Generation == 0 &&
                 Tower->Spec.DisplayName.ToString() == Automation->PreviewMergeWith)
        {
            Named = Tower;
        }
    }
    if (!Merged || !Named)
    {
        return;
    }
    // Emptied only once both towers are found, so the switch waits as long as it must and then
    // acts once.
    Automation->PreviewMergeWith.Empty();
    BeginMerge(Merged);
    MergePreviewPartner = Named;
    FrameMergeScreenshot(*Merged, *Named);
}

// Needs Automation to be set, as it is read without a test. The order of the steps matters: a
// preview set up here with a click delay of zero is clicked further down in the same call, and
// each step that starts a merge first checks that no other is being set up.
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
    // bMergeClickDone keeps the preview from being set up afresh after the click has used up its
    // merge base.
    if (Automation->bMergePreview && !Automation->bMergeClickDone && !MergeSourceTower.IsValid())
    {
        RunMergePreviewStep(World->GetTimeSeconds());
    }
    if (Automation->MergeClickAt >= 0.0 && !Automation->bMergeClickDone &&
        World->GetTimeSeconds() >= Automation->MergeClickAt)
    {
        // Marked before the towers are checked, so if one of them has gone the click is dropped
        // and not tried again.
        Automation->bMergeClickDone = true;
        if (ABwTowerBase* const Partner = MergePreviewPartner.Get(); Partner && MergeSourceTower.IsValid())
        {
            UE_LOG(LogBwCore, Log, "MergePreview: clicking the partner.");
            MergeWithPartner(MergeSourceTower.Get(), Partner);
        }
    }
    RunPreviewMergeWithSwitch();
    RunSelectKindTest();
    if (Automation->bBatchMergeTest && !MergeSourceTower.IsValid())
    {
        TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
        // Leaves only towers that can be read and have something to merge: a spec, at least one
        // trait and a way to deliver it.
        std::erase_if(Towers,
                      [](const ABwTowerBase* Tower)
                      {
                          return !Tower->HasSpec() || Tower->IsActorBeingDestroyed() || Tower->Spec.Traits.empty() ||
                                 Tower->Spec.Delivery == EBwDelivery::None;
                      });
        const auto Leader = std::find_if(Towers.begin(), Towers.end(),
                                         [this](const ABwTowerBase* Tower) { return IsTowerInBeam(Tower); });
        // Counted with the leader still in the list. Four or more leave at least three partners
        // after the erase, so the resize below cuts the list and never pads it with null pointers.
        if (Leader != Towers.end() && Towers.size() > 3)
        {
            Automation->bBatchMergeTest = false;
            // Copied out first, because the erase makes the iterator invalid.
            ABwTowerBase* const First = *Leader;
            Towers.erase(Leader);
            const FVector From = First->GetActorLocation();
            // Nearest to the leader first. The stable sort leaves towers at equal distance in
            // registry order.
            std::stable_sort(Towers.begin(), Towers.end(),
                             [&From](const ABwTowerBase* A, const ABwTowerBase* B)
                             { return (A->GetActorLocation() - From).Size() < (B->GetActorLocation() - From).Size(); });
            Towers.resize(BatchPartners);
            BeginMerge(First);
            for (ABwTowerBase* const Partner : Towers)
            {
                AddMergePartner(Partner);
            }
            // Read back from MergePartners and not from Towers, because AddMergePartner can refuse
            // a tower; the log then describes the batch that is really queued.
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
            // Comes after the log line, so the preview is described while the towers are still as
            // they were.
            ConfirmMerge();
        }
    }
    const FString& Answer = Automation->AnswerMerges;
    // An empty switch or "ignore" leaves the asks alone. Otherwise the oldest ask is answered once
    // real time passes its deadline less 18 s: one that expires at 120 is answered just after 102.
    if (Answer.IsEmpty() || Answer.Equals("ignore", ESearchCase::IgnoreCase) || ApprovalAsks.empty() ||
        World->GetRealTimeSeconds() <= ApprovalAsks.front().ExpiresAt - AnswerBeforeDeadlineSeconds)
    {
        return;
    }
    // Only the exact word, in upper or lower case, approves; any other text declines.
    const bool bApprove = Answer.Equals("approve", ESearchCase::IgnoreCase);
    FString Left;
    FString Reason;
    // What follows the colon is the key of the reason for declining. Without a colon the reason
    // stays empty.
    Answer.Split(":", &Left, &Reason);
    // AnswerMerge takes the front ask off the list, so each call of this function answers at most
    // one and the next ask waits for its own time.
    AnswerMerge(bApprove, FBwMergeReason::FromKey(Reason));
}
