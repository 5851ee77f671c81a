// The merge being set up, as the HUD shows it: the per-frame upkeep of its partners, the hovered tower's refusal and
// the preview of what it would make; the countdown of the player's own pending merges and the answer to an ask.

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "Hash/TypeHash.h"
#include "Players/BwGameState.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"

#include <algorithm>
#include <cmath>

namespace BwPlayerControllerMergingPrivate
{
bool Lists(const TArray<TWeakObjectPtr<ABwTowerBase>>& Towers, const ABwTowerBase* Tower)
{
    return std::any_of(Towers.begin(), Towers.end(),
                       [Tower](const TWeakObjectPtr<ABwTowerBase>& Entry) { return Entry.Get() == Tower; });
}

// A tower as the preview's fingerprint sees it: its sim id (an address can be reused), level and gold.
uint32 MixTower(const uint32 Key, const ABwTowerBase& Tower)
{
    uint32 Mixed = HashCombine(Key, GetTypeHash(Tower.SimId));
    Mixed = HashCombine(Mixed, GetTypeHash(Tower.Tier));
    return HashCombine(Mixed, GetTypeHash(Tower.TotalSpent));
}
} // namespace BwPlayerControllerMergingPrivate

void ABwPlayerController::ForgetMergePreview()
{
    MergePreviewSpec.reset();
    MergePreviewHash = 0;
    MergePartnersShown.clear();
    MergeRefusal.Empty();
}

void ABwPlayerController::AddMergePartner(ABwTowerBase* Tower)
{
    using BwPlayerControllerMergingPrivate::Lists;
    if (!Tower)
    {
        return;
    }
    if (Lists(MergePartners, Tower))
    {
        TogglePartner(Tower);
        return;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const ABwTowerBase* const Source = MergeSourceTower.Get();
    if (!State || !State->Rules || !Source)
    {
        return;
    }
    const FBwMergeRules& Merge = State->Rules->Merge;
    const FString Refusal =
        BwCheckMergePair(&Source->SimRecord, &Tower->SimRecord, BwGetBeaconBeams(this, Merge), Merge);
    if (!Refusal.IsEmpty())
    {
        ShowMessage(Refusal);
        return;
    }
    MergePartners.emplace_back(Tower);
}

void ABwPlayerController::UpdateMergeState()
{
    using namespace BwPlayerControllerMergingPrivate;
    MergeRefusal.Empty();
    ABwTowerBase* const Source = MergeSourceTower.Get();
    // Without a merge base, most frames, nothing below reads the rules.
    const ABwGameState* const State = Source ? BwGetGameState(GetWorld()) : nullptr;
    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    if (Source && Rules && !IsTowerInBeam(Source))
    {
        ShowMessage(FString::Printf("%s is no longer in a Beacon beam.", *BwGetTowerDisplayName(Source->Spec, this)));
        ClearMergeState();
        return;
    }
    MergePartnersShown.clear();
    std::erase_if(MergePartners, [](const TWeakObjectPtr<ABwTowerBase>& Entry) { return !Entry.IsValid(); });
    if (!Source || !Rules)
    {
        ForgetMergePreview();
        return;
    }
    if (bMergeList && MergePartners.empty())
    {
        ShowMessage("The towers to merge are gone.");
        ClearMergeState();
        return;
    }
    TArray<ABwTowerBase*> List;
    for (const TWeakObjectPtr<ABwTowerBase>& Partner : MergePartners)
    {
        List.push_back(Partner.Get());
        MergePartnersShown.push_back(Partner);
    }
    // The scripted preview's partner stands in for the tower under the pointer.
    if (MergePreviewPartner.IsValid())
    {
        HoveredTower = MergePreviewPartner;
    }
    ABwTowerBase* const Hovered = HoveredTower.Get();
    if (Hovered && !bMergeList && !Lists(MergePartners, Hovered))
    {
        const FBwMergeRules& Merge = Rules->Merge;
        MergeRefusal = BwCheckMergePair(&Source->SimRecord, &Hovered->SimRecord, BwGetBeaconBeams(this, Merge), Merge);
        if (MergeRefusal.IsEmpty())
        {
            List.push_back(Hovered);
            MergePartnersShown.emplace_back(Hovered);
        }
    }
    if (List.empty())
    {
        MergePreviewSpec.reset();
        MergePreviewHash = 0;
        return;
    }
    uint32 Key = MixTower(0x6d657267u, *Source);
    for (const ABwTowerBase* const Tower : List)
    {
        Key = MixTower(Key, *Tower);
    }
    if (MergePreviewSpec && Key == MergePreviewHash)
    {
        return;
    }
    MergePreviewHash = Key;
    MergePreviewSpec = BwMergeTowerList(Source, List, Rules, BwGetPlayerState(this), nullptr).Spec;
}

float ABwPlayerController::GetMergeSecondsLeft(const FBwPendingMergeView& Merge)
{
    const UWorld* const World = GetWorld();
    const double Now = World ? World->GetRealTimeSeconds() : 0.0;
    // The host's figure is read once: from then on the countdown runs smoothly on this machine's clock.
    const auto Found =
        MergeDeadlines.try_emplace(Merge.Id, Now + static_cast<double>(std::max(Merge.SecondsLeft, 0.0f))).first;
    const double Deadline = Found->second;
    return static_cast<float>(std::max(Deadline - Now, 0.0));
}

void ABwPlayerController::AnswerMerge(const bool bApprove, const FBwMergeReason& Reason)
{
    if (ApprovalAsks.empty())
    {
        return;
    }
    const int32 MergeId = ApprovalAsks.front().MergeId;
    ApprovalAsks.erase(ApprovalAsks.begin());
    const FBwMergeReason Sent = bApprove ? FBwMergeReason() : Reason;
    const FString Tail = Sent.Kind == EBwMergeReasonKind::None ? FString() : " because of " + Sent.ToString();
    UE_LOG(LogBwCore, Log, "Answering merge %d: %s%s.", MergeId, bApprove ? "approve" : "decline", *Tail);
    ServerAnswerMergeApproval(MergeId, bApprove, Sent);
}
