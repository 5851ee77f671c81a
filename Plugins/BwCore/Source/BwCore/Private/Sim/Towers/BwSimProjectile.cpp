#include "BwLog.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwShotContext.h"
#include "Sim/Towers/BwSimTowers.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>
#include <cmath>
#include <span>

// The attack of a projectile tower: a target, its first shot, the extra darts of a poison tower, and the
// bursts that follow the shot.

namespace BwSimProjectilePrivate
{

// How many shots an enemy has taken in this attack; the list holds (enemy, count) pairs.
int32 CountShot(TArray<FBwRankedEnemy>& Counts, const int32 EnemyId)
{
    auto Found = std::find_if(Counts.begin(), Counts.end(),
                              [EnemyId](const FBwRankedEnemy& Entry) { return Entry.EnemyId == EnemyId; });
    if (Found == Counts.end())
    {
        Counts.push_back({EnemyId, 0.0});
        Found = Counts.end() - 1;
    }
    Found->Rank += 1.0;
    return static_cast<int32>(Found->Rank);
}

// The attack once its first target is picked. Apart from the pick, which finds nobody on most attacks of a waiting
// tower: those then make no room for what only a shot needs.
[[gnu::noinline]] void FireProjectileAt(FBwSimState& State, FBwSimTower& Tower, const int32 TargetId, const float Range)
{
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    bool bCrit = IsCritAttack(State, Tower);
    const bool bNova = IsNovaReady(State, Tower);
    uint8 KindFlags = BwShotFlags(bCrit, bNova);
    bool bHasCrit = Tower.Spec.HasTrait(EBwTrait::Crit) != nullptr;
    // The fusions of the attack, asked together: nothing in it changes the tower's spec or the rules. The chain
    // nova only when the nova is ready.
    static constexpr int32 AttackFusions[] = {BwFusionId::ArcStrike, BwFusionId::Firestorm, BwFusionId::ChainNova};
    const uint32 Fusions = TowerFusionsWork(Tower, std::span(AttackFusions, bNova ? 3 : 2), State.Rules);
    bool bArcStrike = (Fusions & 1u) != 0;
    FBwShotContext Shot{KindFlags, bCrit, State, Tower, Stats, BwGetCritVariants(State.Rules), bHasCrit, bArcStrike};
    Tower.ChainHaste = 1.0f;

    FBwCombatScratch& Scratch = BwCombatScratchOf(State);
    FBwBorrowedIds FirstHits(Scratch.Ids);
    FBwBorrowedPoints FirstPoints(Scratch.Points);
    Shot.Fire(TargetId, 1.0f, true, *FirstHits, *FirstPoints);

    if (Stats.ShotCount > 1 && Tower.Spec.HasTrait(EBwTrait::Poison))
    {
        // Each extra dart goes for an enemy not hit yet; one hit again is hit more weakly.
        const float Strength = Tower.Spec.GetTraitStrength(EBwTrait::Poison, State.Rules);
        FBwBorrowedIds Excluded(Scratch.Ids);
        Excluded->assign(FirstHits->begin(), FirstHits->end());
        FBwBorrowedRanked Counts(Scratch.Ranked);
        CountShot(*Counts, TargetId);
        FBwBorrowedIds Hits(Scratch.Ids);
        FBwBorrowedPoints Points(Scratch.Points);
        for (int32 ShotIndex = 2; ShotIndex <= Stats.ShotCount; ++ShotIndex)
        {
            int32 DartTarget = PickTarget(State, Tower.Location, Range, Tower.TargetingMode, &*Excluded, Tower.Spec);
            if (DartTarget == 0)
            {
                Excluded->clear();
                DartTarget = PickTarget(State, Tower.Location, Range, Tower.TargetingMode, &*Excluded, Tower.Spec);
            }
            if (DartTarget == 0)
            {
                break;
            }
            const int32 Count = CountShot(*Counts, DartTarget);
            Shot.Fire(DartTarget, Strength / std::sqrt(static_cast<float>(FMath::Max(Count, 1))), false, *Hits,
                      *Points);
            Excluded->insert(Excluded->end(), Hits->begin(), Hits->end());
        }
    }

    if (FirstHits->size() > 1)
    {
        UE_LOG(LogBwCore, Verbose, "Tower #%d chained through %d enemies (ramp +%.0f%%).", Tower.Id,
               static_cast<int32>(FirstHits->size()), static_cast<double>(Tower.RampBonus) * 100.0);
    }
    if ((Fusions & 2u) != 0 && !FirstPoints->empty())
    {
        AddBurningGround(State, Tower, FirstPoints->front());
    }
    if (bNova)
    {
        if ((Fusions & 4u) != 0)
        {
            ChainNova(State, Tower, *FirstHits, bCrit);
        }
        FireNova(State, Tower, bCrit);
        Tower.NovaCountdown = Stats.NovaSeconds;
        BwFrameProfile::AddCount(EBwFrameCounter::Novas, 1);
    }
    if (bCrit && BwGetCritVariants(State.Rules).bShotPulsesAura && Tower.Spec.HasTrait(EBwTrait::Aura))
    {
        PulseAura(State, Tower);
    }
}
} // namespace BwSimProjectilePrivate

bool FireProjectile(FBwSimState& State, FBwSimTower& Tower)
{
    using namespace BwSimProjectilePrivate;
    const float Range = State.GetTowerRange(Tower);
    const int32 TargetId = PickTarget(State, Tower.Location, Range, Tower.TargetingMode, nullptr, Tower.Spec);
    if (TargetId == 0)
    {
        return false;
    }
    FireProjectileAt(State, Tower, TargetId, Range);
    return true;
}
