/*
 * Turns the enemies a tower has just struck into secondary bursts around them. NovaFusion runs
 * Shatter and then Arc over the same struck list, ChainNova sets off one nova on the enemies it is
 * given, and Plaguefire bursts a single enemy that is both poisoned and burning. Target ids and
 * shown points live in lists borrowed from the combat scratch. The area bursts gather their
 * targets before the first hit and test each again just before hitting it, since an earlier hit
 * may have killed it. NovaFusion reports its event after the damage, the other two before it.
 */
#include "BwLog.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>

// The bursts of a tower's frost nova fusions and of plaguefire.

namespace BwSimNovasPrivate
{
// What the nova fusion event shows at most: the first centres and arcs (two points each).
constexpr size_t MaxShownCentres = 12;
constexpr size_t MaxShownArcPoints = 24;

// Appends the enemies in play within the radius of the point that Into does not hold yet, in the order found.
void GatherAliveAround(FBwSimState& Sim, const FVector& Point, const float Radius, TArray<int32>& Into)
{
    // Into may itself be borrowed from this pool, as Shatter's list is, so the search fills a
    // second list and only new ids are copied over.
    FBwBorrowedIds Found(BwCombatScratchOf(Sim).Ids);
    Sim.FindEnemiesInRadius(Point, Radius, *Found);
    for (const int32 EnemyId : *Found)
    {
        const FBwSimEnemy* const Enemy = Sim.FindEnemy(EnemyId);
        // The search through Into is what makes overlapping circles count once: an enemy within
        // reach of two centres is added by the first and skipped by the second.
        if (Enemy && Enemy->IsAlive() && std::find(Into.begin(), Into.end(), EnemyId) == Into.end())
        {
            Into.push_back(EnemyId);
        }
    }
}

// The shards of the struck enemies hit everyone around them once. Returns how many centres there were; the
// first of them go to Centres.
int32 Shatter(FBwSimState& Sim, FBwSimTower& Tower, const TArray<int32>& StruckIds, const bool bCrit,
              const float CritFactor, TArray<FVector>& Centres)
{
    const FBwTowerStats& Stats = Tower.GetStats(Sim.Rules);
    const FBwNovaFusions& Fusions = BwGetRulesOrDefaults(Sim.Rules).NovaFusions;
    const float Radius = Stats.SplashRadius * Fusions.ShatterRadiusShare;
    // Written as !(x > 0) so that a NaN radius or share also ends here, as zero and negative ones
    // do.
    if (!Tower.Spec.HasTrait(EBwTrait::Splash) || !(Radius > 0.0f) || !(Fusions.ShatterDamageShare > 0.0f))
    {
        return 0;
    }
    // With 100 damage, a share of 0.25 and a crit factor of 2, each shard hit deals 50. The crit
    // is already in this number when it goes to HitEnemy.
    const float Damage = Stats.Damage * Fusions.ShatterDamageShare * CritFactor;
    int32 CentreCount = 0;
    FBwBorrowedIds Shattered(BwCombatScratchOf(Sim).Ids);
    for (const int32 StruckId : StruckIds)
    {
        const FBwSimEnemy* const Struck = Sim.FindEnemy(StruckId);
        // Only the look-up is tested, not whether the enemy lives: one the nova has just killed
        // still shatters as long as it can be found.
        if (!Struck)
        {
            continue;
        }
        // Counted past the cap on shown centres, so the result can be larger than Centres. The
        // radius is searched round every centre, shown or not.
        ++CentreCount;
        if (Centres.size() < MaxShownCentres)
        {
            Centres.push_back(Struck->Location);
        }
        GatherAliveAround(Sim, Struck->Location, Radius, *Shattered);
    }
    // The struck enemies are not left out, so they can take shard damage too, from their own
    // centre or a neighbour's, but once at most.
    for (const int32 EnemyId : *Shattered)
    {
        if (Sim.IsEnemyAlive(EnemyId))
        {
            HitEnemy(Sim, Tower, EnemyId, Damage, false, bCrit, EBwTrait::FrostNova, EBwDamageKind::Hit, nullptr);
        }
    }
    return CentreCount;
}

// From each struck enemy an arc jumps to the nearest enemy the nova missed, never to one already reached.
// Returns how many arcs there were; the points of the first go to ArcPoints.
int32 Arc(FBwSimState& Sim, FBwSimTower& Tower, const TArray<int32>& StruckIds, const bool bCrit,
          const float CritFactor, TArray<FVector>& ArcPoints)
{
    if (!Tower.Spec.HasTrait(EBwTrait::Chain) || !BwGetRulesOrDefaults(Sim.Rules).NovaFusions.bArc)
    {
        return 0;
    }
    const FBwTowerStats& Stats = Tower.GetStats(Sim.Rules);
    const float Range = Stats.ChainRange;
    const float Damage = Stats.ChainDamageFalloff * Stats.Damage * CritFactor;
    FBwBorrowedIds Excluded(BwCombatScratchOf(Sim).Ids);
    // Starts with everyone the nova struck, so that arcs go only to enemies it missed. Each target
    // is added as it is chosen: if enemies 1 and 2 were struck and only 3 is in range, 1 arcs to 3
    // and 2 makes no arc.
    Excluded->assign(StruckIds.begin(), StruckIds.end());
    int32 ArcCount = 0;
    for (const int32 StruckId : StruckIds)
    {
        const FBwSimEnemy* const Struck = Sim.FindEnemy(StruckId);
        if (!Struck)
        {
            continue;
        }
        const FVector From = Struck->Location;
        const int32 TargetId = FindNearestEnemy(Sim, From, Range, &*Excluded);
        // An id of 0 means no enemy was found in range.
        const FBwSimEnemy* const Target = TargetId != 0 ? Sim.FindEnemy(TargetId) : nullptr;
        if (!Target)
        {
            continue;
        }
        Excluded->push_back(TargetId);
        ++ArcCount;
        // Points go in by twos and the cap is even, so a list of 22 grows to exactly 24 and then
        // stops. Later arcs still hit and count.
        if (ArcPoints.size() < MaxShownArcPoints)
        {
            // Both ends are stored before the hit, so neither enemy has to be read after it.
            ArcPoints.push_back(From);
            ArcPoints.push_back(Target->Location);
        }
        HitEnemy(Sim, Tower, TargetId, Damage, false, bCrit, EBwTrait::FrostNova, EBwDamageKind::Hit, nullptr);
    }
    return ArcCount;
}
} // namespace BwSimNovasPrivate

void NovaFusion(FBwSimState& State, FBwSimTower& Tower, const TArray<int32>& EnemyIds, const bool bCrit)
{
    using namespace BwSimNovasPrivate;
    const float CritFactor = bCrit ? Tower.GetStats(State.Rules).CritMultiplier : 1.0f;
    FBwBorrowedPoints Centres(BwCombatScratchOf(State).Points);
    FBwBorrowedPoints ArcPoints(BwCombatScratchOf(State).Points);
    const int32 CentreCount = Shatter(State, Tower, EnemyIds, bCrit, CritFactor, *Centres);
    // Arc leaves out only the enemies in EnemyIds. One that Shatter reached but the nova did not
    // strike can therefore take a shard hit and an arc.
    const int32 ArcCount = Arc(State, Tower, EnemyIds, bCrit, CritFactor, *ArcPoints);
    if (CentreCount == 0 && ArcCount == 0)
    {
        return;
    }
    if (State.Events)
    {
        State.Events->OnNovaFusion(Tower, *Centres, *ArcPoints);
    }
    // The lists are capped, so the log names at most 12 centres and 12 arcs.
    UE_LOG(LogBwCore, Verbose, "Tower #%d's nova shattered round %d and arced to %d.", Tower.Id,
           static_cast<int32>(Centres->size()), static_cast<int32>(ArcPoints->size() / 2));
}

// Gathers the union of the circles round the given enemies, then hits each enemy in it once,
// however many circles it stands in. The given enemies need only be found, not alive, to serve as
// centres, and unlike NovaFusion's the centres have no cap.
void ChainNova(FBwSimState& State, FBwSimTower& Tower, const TArray<int32>& EnemyIds, const bool bCrit)
{
    using namespace BwSimNovasPrivate;
    const float Radius = Tower.Spec.GetChainNovaRadius(State.Rules);
    FBwBorrowedPoints Centres(BwCombatScratchOf(State).Points);
    FBwBorrowedIds Reached(BwCombatScratchOf(State).Ids);
    for (const int32 EnemyId : EnemyIds)
    {
        if (const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId))
        {
            Centres->push_back(Enemy->Location);
            GatherAliveAround(State, Enemy->Location, Radius, *Reached);
        }
    }
    if (Centres->empty())
    {
        return;
    }
    if (State.Events)
    {
        State.Events->OnFusion(Tower, BwFusionId::ChainNova, *Centres, Radius);
    }
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    // A nova damage of 40 with a crit multiplier of 2.5 gives 100 on a crit and 40 otherwise.
    const float Damage = Tower.Spec.GetChainNovaDamage(Stats, State.Rules) * (bCrit ? Stats.CritMultiplier : 1.0f);
    for (const int32 EnemyId : *Reached)
    {
        if (State.IsEnemyAlive(EnemyId))
        {
            // Raised before the hit, while the enemy is known to be alive; after the hit it may be
            // dead.
            RaiseFusionTrigger(State, Tower, BwFusionKind::FrostNova, EnemyId);
            HitEnemy(State, Tower, EnemyId, Damage, true, bCrit, EBwTrait::FrostNova, EBwDamageKind::Hit, nullptr);
        }
    }
    UE_LOG(LogBwCore, Verbose, "Tower #%d's chain nova went off on %d and reached %d.", Tower.Id,
           static_cast<int32>(Centres->size()), static_cast<int32>(Reached->size()));
}

void Plaguefire(FBwSimState& State, FBwSimTower& Tower, const int32 EnemyId)
{
    using namespace BwSimNovasPrivate;
    const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
    // Both statuses need at least one stack and an end time still ahead. One that ends exactly now
    // counts as over.
    if (!Enemy || !Enemy->IsAlive() || Enemy->Poison.Stacks < 1 || !(State.SimTime < Enemy->Poison.EndTime) ||
        Enemy->Burn.Stacks < 1 || !(State.SimTime < Enemy->Burn.EndTime))
    {
        return;
    }
    const float TriggerStrength = Tower.Spec.GetSignatureTriggerStrength(EBwTrait::Crit, State.Rules);
    const float Radius = Tower.Spec.GetPlaguefireRadius(State.Rules);
    const FVector Centre = Enemy->Location;
    // A radius of zero drops only the spreading of the burn; the event and the burst on the enemy
    // itself still follow.
    if (Radius > 0.0f)
    {
        const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
        FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
        GatherAliveAround(State, Centre, Radius, *Around);
        for (const int32 OtherId : *Around)
        {
            // The bursting enemy is among those gathered round its own position and must not have
            // its burn refreshed by its own burst.
            if (OtherId != EnemyId)
            {
                State.ApplyBurn(OtherId, Stats.BurnDamagePerSecond, Stats.BurnDuration, Stats.BurnMaxStacks,
                                Stats.BurnDamageAmpPerStack, Tower.Id, 1, true, false);
            }
        }
    }
    if (State.Events)
    {
        FBwBorrowedPoints Points(BwCombatScratchOf(State).Points);
        Points->push_back(Centre);
        State.Events->OnFusion(Tower, BwFusionId::Plaguefire, *Points, Radius);
    }
    // The burst leaves the poison running.
    const float Damage = BwGetSignatureFusions(State.Rules).PlaguefireSeconds *
                         static_cast<float>(Enemy->Poison.Stacks) * Enemy->Poison.DamagePerSecond * TriggerStrength;
    UE_LOG(LogBwCore, Verbose, "Tower #%d's plaguefire burst enemy #%d for %.1f.", Tower.Id, EnemyId,
           static_cast<double>(Damage));
    // Dealt as burn damage although the amount comes from the poison: 3 seconds of 4 stacks at 5
    // per second and strength 1 make 60. It comes last because it may kill the enemy whose poison
    // was read for it.
    State.ApplyDamage(EnemyId, Damage, EBwDamageKind::Burn, Tower.Id, false);
}
