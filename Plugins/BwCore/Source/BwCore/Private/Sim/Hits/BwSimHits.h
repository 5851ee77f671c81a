#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Sim/Statuses/BwSimStatuses.h"

#include <span>

class FBwTraitDamages;
struct FBwClusterShare;
struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimTower;
struct FBwTowerStats;

// A tower's hit on one enemy: the statuses of its traits and the attribution of its damage, which then goes
// through the state's damage entry (FBwSimState::ApplyDamage).

// Stats.Armor - LostSegmentArmor - TowerSunder + ArmsRaceBonus; negative armour adds damage.
float GetArmorInForce(const FBwSimState& State, const FBwSimEnemy& Enemy);
// FBwSimState::ApplyDamage on the record of EnemyId, which the caller holds: the same count, refusals, timing and
// damage, without looking the enemy up again.
float ApplyDamageToHeld(FBwSimState& State, FBwSimEnemy& Enemy, float Amount, EBwDamageKind Kind, int32 SourceTowerId,
                        bool bCrit);
// The one hit through which every attack, pulse, nova, bite and fusion of a tower reaches an enemy: the
// statuses of its traits, the crit share and the attribution of the damage to traits (Shares may be null).
void HitEnemy(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId, float Damage, bool bFreeze, bool bCrit,
              EBwTrait SourceTrait, EBwDamageKind Kind, const FBwTraitDamages* Shares);
// One hit of a tower made ready for a run of enemies that each take it alike, as a shell's victims do (the same
// damage, trait, kind and shares): the stats, the trait mask and the burn's dose are read once, and
// Strike hits one enemy as HitEnemy would, which is the run of one. The tower's stats stand for the run: only a
// command between steps changes them. Each strike finds its enemy by id, so one that died or left before it is
// turned away as HitEnemy would turn it away.
// A run without crit or trait shares that finds no damage slots set (the cascades run outside any damage) keeps its
// own slots set from one damage to the next, and empties them before anything else may deal damage (the statuses
// before the burn but a slow alone, a fresh burn's trigger or burst) and when it ends; every other writer of the slots
// puts back what it found.
class FBwRepeatedHit
{
public:
    // Defined with the strike (Sim/Hits/BwStrike.h), which every maker of one includes.
    inline FBwRepeatedHit(FBwSimState& InState, FBwSimTower& InTower, float InDamage, bool bInFreeze, bool bInCrit,
                          EBwTrait InSourceTrait, EBwDamageKind InKind, const FBwTraitDamages* InShares);
    // The same for a caller that has just asked the tower's stats (InStats, as InTower.GetStats(InState.Rules) gives
    // them), which are not asked again.
    inline FBwRepeatedHit(FBwSimState& InState, FBwSimTower& InTower, const FBwTowerStats& InStats, float InDamage,
                          bool bInFreeze, bool bInCrit, EBwTrait InSourceTrait, EBwDamageKind InKind,
                          const FBwTraitDamages* InShares);
    ~FBwRepeatedHit();
    FBwRepeatedHit(const FBwRepeatedHit&) = delete;
    FBwRepeatedHit& operator=(const FBwRepeatedHit&) = delete;
    void Strike(int32 EnemyId) const;
    // Strike on each of the enemies in turn that Before(EnemyId) lets through, with the strike inlined into the
    // loop (Sim/Hits/BwStrike.h): the same hits, in the same order, as Strike on each. Before is copied, so a test
    // that keeps a tally keeps it by reference.
    template <class TBefore>
    void StrikeEach(std::span<const int32> EnemyIds, TBefore&& Before) const;

    // What a hit reads before its enemy, the same for each of a run's (HitEnemy makes one for its one hit).
    struct FPrepared
    {
        FBwSimState& State;
        FBwSimTower& Tower;
        const FBwTowerStats& Stats;
        const FBwTraitDamages* Shares;
        float Damage;
        uint32 Traits;
        EBwTrait SourceTrait;
        EBwDamageKind Kind;
        bool bFreeze;
        bool bCrit;
        bool bSpread;
        bool bStatusesBeforeBurn;
        // The only status before the burn is the slow, which deals no damage and leaves the damage slots alone: a
        // run holding them set need not empty them for it (but does for the burn after it).
        bool bOnlySlowBeforeBurn;
        bool bBurns;
        bool bCritFusions;
        // A crit of its own from a tower with every trait Plaguefire needs: whether the fusion works is asked then.
        bool bMayPlaguefire;
    };

private:
    FPrepared Hit;
    FBwBurnDose Burn;
    // The run may hold the slots set between its damages, and does now.
    bool bMayHoldSlots = false;
    mutable bool bHoldsSlots = false;
};
// Damage booked wholly to one trait: no status, no crit.
void DamageAsTrait(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId, float Damage, EBwTrait Trait);
// The slow strength a hit with the ColdStacks modifier applies.
float ApplyColdStacks(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId, float Strength);
// The blasts of a cluster shell at the impact: the enemies reached and, for each, the share of the blasts.
void ClusterShell(FBwSimState& State, FBwSimTower& Tower, const FVector& Impact, float SplashRadius,
                  TArray<FBwClusterShare>& Out);
