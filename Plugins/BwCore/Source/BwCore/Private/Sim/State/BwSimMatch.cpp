#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>

void FBwSimState::SetPack(const int32 Pack, const float Strength)
{
    PackLeaderId = Pack;
    PackSpeed = std::max(Strength, 0.0f);
}

void FBwSimState::OnWaveStart()
{
    LivesEarnedByEating = 0;
    for (const int32 TowerId : TowerIds)
    {
        FBwSimTower* const Tower = FindTower(TowerId);
        if (Tower && Tower->Spec.Delivery == EBwDelivery::None && !Tower->Spec.HasTrait(EBwTrait::Summon) &&
            !Tower->Spec.HasTrait(EBwTrait::Eat))
        {
            Tower->bActed = true;
            NoteTowerShown(*Tower);
        }
    }
}

bool FBwSimState::LevelUpTower(const int32 TowerId, const int64 GoldPaid, const int32 BranchIndex,
                               const TFunction<int32(const FBwTowerSpec&)>& ChooseMastery)
{
    FBwSimTower* const Tower = FindTower(TowerId);
    if (!Tower || Tower->Spec.Traits.empty())
    {
        return false;
    }
    const FBwTowerSpec& Spec = Tower->Spec;
    const int32 LastUpgrade = static_cast<int32>(Spec.Upgrades.size()) + 1;
    // Past its listed upgrades a tower levels by the rules' pricing: without rules it can't.
    if (Tower->Tier >= LastUpgrade && !Rules)
    {
        return false;
    }
    const bool bBranchPoint = Spec.IsBranchPointAt(Tower->Tier);
    if (bBranchPoint)
    {
        if (BranchIndex < 0 || BranchIndex >= static_cast<int32>(Spec.Branches.size()))
        {
            return false;
        }
        Tower->Branch = BranchIndex;
        Tower->Spec = Spec.WithBranch(BranchIndex);
        Tower->CachedTier = -1;
        const int32 Rank = ChooseMastery ? ChooseMastery(Tower->Spec) : -1;
        if (Rank != -1)
        {
            Tower->MasteryRank = Rank;
        }
    }
    Tower->Tier += 1;
    // Fatigue counts from the last level change.
    Tower->PlacedTime = SimTime;
    Tower->TotalSpent = BwSaturatingAdd(Tower->TotalSpent, GoldPaid);
    NoteTowerShown(*Tower);
    // Every level bought is one more improvement the Arms Race answers.
    ArmsRaceCount = BwSaturatingAdd(ArmsRaceCount, int64{1});
    ++Tower->SpecRevision;
    // A changed tower set rebuilds the tower context too, so auras, reach and supports see the new level.
    ++TowerVersion;
    return true;
}
