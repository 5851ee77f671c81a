/*
 * Runs the attacks a tower has ready within a step, and the blasts centred on the tower itself.
 * BwRunReadyAttacks repeats RunTowerAttack while the tower is ready, then moves its ramp and
 * cooldown. The crit is worked out from AttackCount, which goes up only after an attack, so every
 * question asked during one gets the same answer. The nova hangs on its countdown: FirePulse
 * resets it itself, while FireNova leaves that to its caller. Both gather the enemies in reach
 * first and work from that list to the end.
 */
#include "BwLog.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Hits/BwStrike.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummons.h"
#include "Sim/Towers/BwCritRhythm.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Sim/Towers/BwTowerContext.h"
#include "Sim/Towers/BwTowerTurn.h"
#include "UObject/Enum.h"

#include <limits>

// A tower's attack turn: its timers, its crit rhythm, how many attacks fit into one step, and the attacks
// around the tower itself (the pulse, the frost nova burst and the aura pulse).

namespace BwSimAttackTurnsPrivate
{
// Bounds the attack loop, so that a tiny interval cannot keep one tower firing without end inside
// a step.
constexpr int32 MaxAttacksPerStep = 4;
// Keeps a zero or negative tick length in the rules from leaving the next tick where it is.
constexpr double MinOrbitHitSeconds = 0.1;
// Leaves out a tick that falls on the orbit's very end, allowing for rounding: an orbit that ends
// at 12.0 strikes at 11.5 but not at 12.0.
constexpr double OrbitEndMargin = 0.0001;

void NoteNova(FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    Tower.NovaCountdown = Stats.NovaSeconds;
    BwFrameProfile::AddCount(EBwFrameCounter::Novas, 1);
}
} // namespace BwSimAttackTurnsPrivate

[[gnu::noinline]] void BwRunReadyAttacks(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats,
                                         const uint32 Traits, const float SpeedFactor, const bool bFloored,
                                         const float Floor, const double Time)
{
    using namespace BwSimAttackTurnsPrivate;
    const bool bRamps = (Traits & BwTraitBit(EBwTrait::Ramp)) != 0;
    for (int32 Attack = 0; Attack < MaxAttacksPerStep && BwIsReadyToAttack(Tower, Time); ++Attack)
    {
        // Only the ramp and the log line ask, and most attacks of a waiting tower find nobody; asked before the
        // attack, which may spend the nova.
        const bool bLogged = UE_LOG_ACTIVE(LogBwCore, Verbose);
        const bool bCrit = (bRamps || bLogged) && IsCritAttack(State, Tower);
        const bool bEmpowered = bLogged && (bCrit || IsNovaReady(State, Tower));
        // A failed attack also clears the cooldown, so a tower without targets does not store up
        // overdue attacks and fire them in a burst later.
        if (!RunTowerAttack(State, Tower))
        {
            // Nothing to attack: the tower waits out the back-off before it searches again.
            Tower.AttackCooldown = 0.0f;
            Tower.ScanBackoffUntil = Time + State.Settings.ScanBackoffSeconds;
            break;
        }
        // Comes before the loop looks for another attack, so the next target search sees what the
        // cascades changed.
        RunCascades(State);
        BwFrameProfile::AddCount(EBwFrameCounter::Shots, 1);
        // Raised only for an attack that took place, so a search that finds nobody does not use up
        // a crit.
        ++Tower.AttackCount;
        Tower.LastAttackTime = Time;
        if (bRamps)
        {
            const int32 ExtraSteps = bCrit ? BwGetCritVariants(State.Rules).RampExtraSteps : 0;
            // With a RampPerShot of 0.05 and 2 extra steps, a crit adds 0.15 and a plain attack
            // 0.05, until the cap is reached.
            Tower.RampBonus = FMath::Min(Tower.RampBonus + static_cast<float>(1 + ExtraSteps) * Stats.RampPerShot,
                                         Stats.RampMaxBonus);
            State.NoteTowerShown(Tower);
        }
        // The haste was set by the attack just run: 1.5 shortens an interval of 0.6 to 0.4. The
        // Max keeps a lower value from slowing the tower.
        const float Interval = Stats.FireInterval / FMath::Max(Tower.ChainHaste, 1.0f);
        // Added rather than assigned, so time already overdue counts towards the next attack: a
        // cooldown of -0.03 and an interval of 0.5 leave 0.47.
        Tower.AttackCooldown += bFloored ? FMath::Max(Interval, Floor * SpeedFactor) : Interval;
        if (bLogged)
        {
            UE_LOG(LogBwCore, Verbose, "Tower #%d fired (%s)%s.", Tower.Id,
                   *StaticEnum<EBwTowerRole>()->GetNameStringByValue(static_cast<int64>(Tower.Spec.Look)),
                   bEmpowered ? " empowered" : "");
        }
    }
}

bool IsCritAttack(const FBwSimState& State, const FBwSimTower& Tower)
{
    // Asks about the attack to come, hence the + 1: after four attacks this is about the fifth.
    // The count is widened first, so the sum is taken in 64 bits.
    return BwIsCritInRhythm(Tower.Spec, Tower.GetStats(State.Rules), static_cast<int64>(Tower.AttackCount) + 1);
}

bool IsNovaReady(const FBwSimState& State, const FBwSimTower& Tower)
{
    // A NovaSeconds of zero or less switches the nova off; without that test a countdown resting
    // at zero would make every attack a nova.
    return Tower.Spec.HasTrait(EBwTrait::FrostNova) && Tower.GetStats(State.Rules).NovaSeconds > 0.0f &&
           Tower.NovaCountdown <= 0.0f;
}

void StepTowerAttack(FBwSimState& State, FBwSimTower& Tower, const float StepSeconds, const double Time)
{
    FBwTurnRules TurnRules(State);
    BwStepTowerTurn(State, Tower, TurnRules, StepSeconds, Time);
    TurnRules.BookReusedAuraLists(1);
}

void StepOrbit(FBwSimState& State, FBwSimTower& Tower)
{
    using namespace BwSimAttackTurnsPrivate;
    if (!State.Rules)
    {
        // A negative end marks a tower without an orbit. Without rules there is no tick length, so
        // the orbit is dropped.
        Tower.OrbitUntil = -1.0;
        return;
    }
    // One tick a call: a long step does not catch up.
    if (Tower.NextOrbitHit <= State.SimTime && Tower.NextOrbitHit < Tower.OrbitUntil - OrbitEndMargin)
    {
        FBwBorrowedIds Struck(BwCombatScratchOf(State).Ids);
        FindEnemiesOnThrowPath(State, Tower.OrbitPath, nullptr, std::numeric_limits<int32>::max(), *Struck);
        for (const int32 EnemyId : *Struck)
        {
            DamageAsTrait(State, Tower, EnemyId, Tower.OrbitDamage, EBwTrait::Boomerang);
        }
        RunCascades(State);
        // Moves on from the planned time, not from SimTime, so the rhythm does not drift: a tick
        // due at 10.0 but run at 10.03 is followed by one at 10.5 when ticks are 0.5 apart.
        Tower.NextOrbitHit +=
            FMath::Max(static_cast<double>(State.Rules->Modifiers.OrbitHitSeconds), MinOrbitHitSeconds);
    }
    // Tested after the tick, so a tick due at 11.5 still strikes when the step lands past an end
    // of 12.0.
    if (Tower.OrbitUntil <= State.SimTime)
    {
        Tower.OrbitUntil = -1.0;
    }
}

bool FirePulse(FBwSimState& State, FBwSimTower& Tower)
{
    using namespace BwSimAttackTurnsPrivate;
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    const FBwCritVariants& Variants = BwGetCritVariants(State.Rules);
    // Asked before NoteNova restarts the countdown, after which the nova would no longer count as
    // ready.
    const bool bNova = IsNovaReady(State, Tower);
    const bool bCrit = IsCritAttack(State, Tower);
    float Radius = State.GetTowerRange(Tower);
    if (bNova)
    {
        // The nova never reaches less far than the pulse: a nova radius of 300 and a range of 400
        // give 400, or 600 with a critical scale of 1.5.
        Radius = FMath::Max(Stats.NovaRadius, Radius) * (bCrit ? Variants.NovaRadiusScale : 1.0f);
    }
    FBwBorrowedIds Struck(BwCombatScratchOf(State).Ids);
    State.FindEnemiesInRadius(Tower.Location, Radius, *Struck);
    if (Struck->empty())
    {
        // Nothing has been spent yet, so a ready nova stays ready for the next try.
        return false;
    }
    Tower.bActed = true;
    State.NoteTowerShown(Tower);
    if (bNova)
    {
        NoteNova(Tower, Stats);
    }
    if (State.Events)
    {
        FBwBorrowedPoints Points(BwCombatScratchOf(State).Points);
        Points->push_back(Tower.Location);
        State.Events->OnTowerFired(Tower, *Points, BwShotFlags(bCrit, bNova));
    }
    // The stretch raises the tower's own damage but not the nova's, and a crit multiplies both:
    // (1.2 * 50 + 30) * 2 = 180.
    const float Damage = (Tower.FireFloorStretch * Stats.Damage + (bNova ? Stats.NovaDamage : 0.0f)) *
                         (bCrit ? Stats.CritMultiplier : 1.0f);
    const EBwTrait Trait = bNova ? EBwTrait::FrostNova : Tower.Spec.GetPrimaryTrait().value_or(EBwTrait::FrostNova);
    {
        // Every enemy in the pulse takes the same hit, struck in one inlined run; each is asked for ahead of its
        // strike, as BwForEachStruckEnemy asks.
        const FBwRepeatedHit Hit(State, Tower, Damage, bNova, bCrit, Trait, EBwDamageKind::Hit, nullptr);
        Hit.StrikeEach(*Struck,
                       [&State, &Tower, Ids = &*Struck, bNova, Index = size_t{0}](const int32 EnemyId) mutable
                       {
                           State.PrefetchStruckEnemies(*Ids, Index++);
                           if (bNova)
                           {
                               RaiseFusionTrigger(State, Tower, BwFusionKind::FrostNova, EnemyId);
                           }
                           return true;
                       });
    }
    if (bNova)
    {
        // Struck was filled before the hits, so it can still name enemies this pulse has killed.
        NovaFusion(State, Tower, *Struck, bCrit);
        if (Tower.Spec.HasTrait(EBwTrait::Eat))
        {
            SwallowFrozen(State, Tower, *Struck);
        }
    }
    if (bCrit && Variants.bShotPulsesAura && Tower.Spec.HasTrait(EBwTrait::Aura))
    {
        PulseAura(State, Tower);
    }
    return true;
}

// Unlike FirePulse it ignores the tower's range and does not stop when nobody is near, so
// NovaFusion is called even with an empty list.
void FireNova(FBwSimState& State, FBwSimTower& Tower, const bool bCrit)
{
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    const float Radius = Stats.NovaRadius * (bCrit ? BwGetCritVariants(State.Rules).NovaRadiusScale : 1.0f);
    const float Damage = (bCrit ? Stats.CritMultiplier : 1.0f) * Stats.NovaDamage;
    FBwBorrowedIds Struck(BwCombatScratchOf(State).Ids);
    State.FindEnemiesInRadius(Tower.Location, Radius, *Struck);
    {
        const FBwRepeatedHit Hit(State, Tower, Damage, true, bCrit, EBwTrait::FrostNova, EBwDamageKind::Hit, nullptr);
        BwForEachStruckEnemy(State, *Struck,
                             [&](const int32 EnemyId)
                             {
                                 // Comes before the strike, so the trigger meets the enemy as it
                                 // was before this hit.
                                 RaiseFusionTrigger(State, Tower, BwFusionKind::FrostNova, EnemyId);
                                 Hit.Strike(EnemyId);
                             });
    }
    NovaFusion(State, Tower, *Struck, bCrit);
    if (Tower.Spec.HasTrait(EBwTrait::Eat))
    {
        SwallowFrozen(State, Tower, *Struck);
    }
}

void PulseAura(FBwSimState& State, FBwSimTower& Tower)
{
    // A new pulse restarts the time instead of adding to it: 2 seconds begun at 10.0 and again at
    // 11.0 end at 13.0.
    Tower.AuraPulseUntil = State.SimTime + BwGetCritVariants(State.Rules).AuraPulseSeconds;
    // Every cached aura list is filled again.
    ++State.TowerVersion;
    FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
    State.FindEnemiesInRadius(Tower.Location, State.GetTowerRange(Tower), *Around);
    for (const int32 EnemyId : *Around)
    {
        RaiseFusionTrigger(State, Tower, BwFusionKind::Sunder, EnemyId);
    }
}
