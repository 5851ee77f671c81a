/*
 * Rewrites a placed tower's record, found by its id; both calls change nothing when the look-up
 * gives null. A new spec also restarts the attack wait, while a new targeting mode leaves
 * cooldowns and caches alone.
 */
#include "Sim/State/BwSimState.h"

#include <algorithm>

namespace BwSimTowerRecordsPrivate
{
// A tower set up again waits as long for its first attack as a new one.
constexpr float FirstAttackDelay = 0.25f;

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
    NoteTowerShown(*Tower);
    Tower->AttackCooldown = BwSimTowerRecordsPrivate::FirstAttackDelay;
    ++Tower->SpecRevision;
    Tower->CachedTier = -1;
    // Comes after the cache reset, so the cap is the new spec's. With NovaSeconds 5, a countdown
    // of 8 drops to 5 and one of 2 stays.
    Tower->NovaCountdown = std::min(Tower->NovaCountdown, Tower->GetStats(Rules).NovaSeconds);
    ++TowerVersion;
    return true;
}

void FBwSimState::SetTowerTargeting(const int32 TowerId, const EBwTargetingMode Mode)
{
    if (FBwSimTower* const Tower = FindTower(TowerId))
    {
        Tower->TargetingMode = Mode;
        NoteTowerShown(*Tower);
    }
}
