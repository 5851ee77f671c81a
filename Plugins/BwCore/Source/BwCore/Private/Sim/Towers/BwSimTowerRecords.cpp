#include "Rules/BwMoneyRounding.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>

namespace BwSimTowerRecordsPrivate
{
// A tower set up again waits as long for its first attack as a new one.
constexpr float FirstAttackDelay = 0.25f;

bool IsBranchPoint(const FBwSimTower& Tower)
{
    const FBwTowerSpec& Spec = Tower.Spec;
    return Spec.ChosenBranch == -1 && Spec.BranchTier >= 2 && Spec.Branches.size() >= 2 &&
           Spec.BranchTier == Tower.Tier + 1;
}
} // namespace BwSimTowerRecordsPrivate

bool FBwSimState::UpdateTower(const int32 TowerId, const FBwTowerSpec& Spec, const int32 MasteryRank,
                              const FBwTraining& Training, const int64 TotalSpent)
{
    FBwSimTower* const Tower = FindTower(TowerId);
    if (!Tower)
    {
        return false;
    }
    Tower->Spec = Spec;
    Tower->MasteryRank = MasteryRank;
    Tower->Training = Training;
    Tower->TotalSpent = TotalSpent;
    Tower->PlacedTime = SimTime;
    Tower->AttackCooldown = BwSimTowerRecordsPrivate::FirstAttackDelay;
    ++Tower->SpecRevision;
    Tower->CachedTier = -1;
    Tower->NovaCountdown = std::min(Tower->NovaCountdown, Tower->GetStats(Rules).NovaSeconds);
    ++TowerVersion;
    return true;
}

bool FBwSimState::LevelUpTower(const int32 TowerId, const int64 GoldPaid, const int32 Branch,
                               const TFunction<int32(const FBwTowerSpec&)>& MasteryOf)
{
    using namespace BwSimTowerRecordsPrivate;
    FBwSimTower* const Tower = FindTower(TowerId);
    if (!Tower || Tower->Spec.Traits.empty())
    {
        return false;
    }
    // Past its listed upgrades a tower levels only by the rules' level pricing.
    if (Tower->Tier >= static_cast<int32>(Tower->Spec.Upgrades.size()) + 1 && !Rules)
    {
        return false;
    }
    const bool bBranches = IsBranchPoint(*Tower);
    if (bBranches)
    {
        if (Branch < 0 || Branch >= static_cast<int32>(Tower->Spec.Branches.size()))
        {
            return false;
        }
        Tower->Branch = Branch;
        Tower->Spec = Tower->Spec.WithBranch(Branch);
        Tower->CachedTier = -1;
        const int32 Rank = MasteryOf ? MasteryOf(Tower->Spec) : -1;
        if (Rank != -1)
        {
            Tower->MasteryRank = Rank;
        }
    }
    ++Tower->Tier;
    Tower->TotalSpent = BwSaturatingAdd(Tower->TotalSpent, GoldPaid);
    ++Tower->SpecRevision;
    // Every level changes the tower list's numbers; the one counter also rebuilds the auras and beams that a
    // branch or a support tower's level reshapes.
    ++TowerVersion;
    return true;
}

void FBwSimState::SetTowerTargeting(const int32 TowerId, const EBwTargetingMode Mode)
{
    if (FBwSimTower* const Tower = FindTower(TowerId))
    {
        Tower->TargetingMode = Mode;
    }
}
