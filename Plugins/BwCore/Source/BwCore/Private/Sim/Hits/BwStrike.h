#pragma once

#include "BwLog.h"
#include "CoreTypes.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwCascadeTriggerInRoom.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwSimDamage.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Hits/BwTraitDamages.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwBurnDose.h"
#include "Sim/Statuses/BwSimStatuses.h"
#include "Sim/Towers/BwSimTowers.h"

#include <span>
#include <type_traits>
#include <utility>

// A hit's strike on one enemy, inline for the loops that strike a crowd with one hit (FBwRepeatedHit::StrikeEach):
// a cascade's shell strikes dozens of victims, and the call per victim and the hit's numbers read again for each
// cost about as much as the strike itself. HitEnemy and FBwRepeatedHit::Strike are made of the same pieces.

namespace BwSimHitsPrivate
{
// The damage kind shares of a hit: the traits that touched the enemy in proportion, then Crit.
void FillKindShares(FBwDamageKindShares& Out, EBwTrait Source, float Crit, const FBwTraitDamages* Shares);
// The statuses of the traits that come before the burn, which most hits carry none of: detonation, poison, slow,
// chill, bleed, brittleness and sunder. Returns the damage with the brittle bonus added.
float ApplyStatusesBeforeBurn(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats, uint32 Traits,
                              int32 EnemyId, float Damage, bool bFreeze, bool bCrit, bool bSpread);
void LogBurning(const FBwSimState& State, const FBwSimTower& Tower, int32 EnemyId);
// Plaguefire on the enemy when the tower's fusion works, after a crit of its own has raised its Crit trigger;
// whether it went off (the trigger alone is only queued, and leaves every enemy's record where it was). The
// prepared hit tells whether the tower has the traits for it at all (FBwRepeatedHit::FPrepared::bMayPlaguefire).
bool RaisePlaguefire(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId);

// The traits a tower needs for Plaguefire, from the fusion table's row, found as the library loads.
extern const uint32 PlaguefireTraitsNeeded;
// Whether the tower's traits hold every one Plaguefire needs. Inline, a read of the traits found: a cascade's marked
// shot asks for each crit, and a call there has the shot save its numbers around it.
[[gnu::always_inline]] inline bool HasPlaguefireTraits(const uint32 Traits)
{
    return (Traits & PlaguefireTraitsNeeded) == PlaguefireTraitsNeeded;
}

[[gnu::always_inline]] inline bool IsSpreadTrait(const EBwTrait Trait)
{
    return Trait == EBwTrait::Splash || Trait == EBwTrait::Chain;
}

// The hit's numbers read before its enemy. Stats is what Tower.GetStats(State.Rules) gives, asked before: the
// look-up fills the tower's trait mask. Inline, so that a caller's fixed arguments fold away.
[[gnu::always_inline]] inline FBwRepeatedHit::FPrepared
PrepareHit(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats, const float Damage, const bool bFreeze,
           const bool bCrit, const EBwTrait SourceTrait, const EBwDamageKind Kind, const FBwTraitDamages* const Shares)
{
    constexpr uint32 TraitsBeforeBurn = BwTraitBit(EBwTrait::Detonate) | BwTraitBit(EBwTrait::Poison) |
                                        BwTraitBit(EBwTrait::Slow) | BwTraitBit(EBwTrait::FrostNova) |
                                        BwTraitBit(EBwTrait::Boomerang) | BwTraitBit(EBwTrait::Sunder);
    const uint32 Traits = Tower.CachedTraitMask;
    const bool bSpread = IsSpreadTrait(SourceTrait);
    const bool bCritFusions = bCrit && !bFreeze && !bSpread;
    // Frost nova acts before the burn only in a freeze, a crit's chill or a brittle hit: the pulse of a frost tower
    // that does none of them strikes its crowd with no status at all.
    const bool bFrostActs = bFreeze || bCrit || Stats.BrittleHit > 0.0f;
    const uint32 ActingBeforeBurn = bFrostActs ? TraitsBeforeBurn : TraitsBeforeBurn & ~BwTraitBit(EBwTrait::FrostNova);
    const uint32 Acting = Traits & ActingBeforeBurn;
    return {State,
            Tower,
            Stats,
            Shares,
            Damage,
            Traits,
            SourceTrait,
            Kind,
            bFreeze,
            bCrit,
            bSpread,
            Acting != 0 || bFreeze,
            Acting == BwTraitBit(EBwTrait::Slow) && !bFreeze,
            (Traits & BwTraitBit(EBwTrait::Burn)) != 0,
            bCritFusions,
            bCritFusions && HasPlaguefireTraits(Traits)};
}

// The share of a crit hit booked to Crit: none for a nova's hit or a tower without the trait (the hit's trait mask
// tells), else the shares' own or what the multiplier adds. Inline: a cascade's crits ask for every victim.
[[gnu::always_inline]] inline float CritShare(const FBwRepeatedHit::FPrepared& Hit)
{
    if (Hit.SourceTrait == EBwTrait::FrostNova || (Hit.Traits & BwTraitBit(EBwTrait::Crit)) == 0)
    {
        return 0.0f;
    }
    if (Hit.Shares && Hit.Shares->bHasCritShare)
    {
        return FMath::Clamp(Hit.Shares->CritShare, 0.0f, 1.0f);
    }
    const float Multiplier = Hit.Stats.CritMultiplier;
    return Multiplier > 1.0f ? FMath::Min(1.0f - 1.0f / Multiplier, 1.0f) : 0.0f;
}

// Puts back the damage slots the attacks set around one damage call.
class FDamageSlotsScope
{
public:
    // Moved out and back when a damage call outside set them (the call in between sets the shares anew); the
    // outermost hit, which finds none, only empties them again.
    explicit FDamageSlotsScope(FBwSimState& InSim) : Sim(InSim), SavedOverride(InSim.CreditKindOverride)
    {
        if (!InSim.DamageKindShares.IsEmpty())
        {
            SavedShares.emplace(std::move(InSim.DamageKindShares));
        }
    }
    ~FDamageSlotsScope()
    {
        if (SavedShares)
        {
            Sim.DamageKindShares = std::move(*SavedShares);
        }
        else
        {
            Sim.DamageKindShares.Reset();
        }
        Sim.CreditKindOverride = SavedOverride;
    }
    FDamageSlotsScope(const FDamageSlotsScope&) = delete;
    FDamageSlotsScope& operator=(const FDamageSlotsScope&) = delete;

private:
    FBwSimState& Sim;
    TOptional<FBwDamageKindShares> SavedShares;
    TOptional<EBwTrait> SavedOverride;
};

// One hit's burn dose, on the record when the hit holds it; whether the record is still held after it.
[[gnu::always_inline]] inline bool BurnOnHit(FBwSimState& State, const FBwSimTower& Tower, const FBwTowerStats& Stats,
                                             const int32 EnemyId, FBwSimEnemy* const Held)
{
    bool bStillHeld = false;
    if (Held)
    {
        bStillHeld =
            BwApplyBurnDose(State, *Held, EnemyId,
                            BwMakeBurnDose(State, Stats.BurnDamagePerSecond, Stats.BurnDuration, Stats.BurnMaxStacks,
                                           Stats.BurnDamageAmpPerStack, Tower.Id, Stats.BurnStacksPerHit, true, false));
    }
    else
    {
        State.ApplyBurn(EnemyId, Stats.BurnDamagePerSecond, Stats.BurnDuration, Stats.BurnMaxStacks,
                        Stats.BurnDamageAmpPerStack, Tower.Id, Stats.BurnStacksPerHit, true, false);
    }
    if (UE_LOG_ACTIVE(LogBwCore, Verbose)) [[unlikely]]
    {
        LogBurning(State, Tower, EnemyId);
    }
    return bStillHeld;
}

// The damage entry on the record the hit still holds, or by the id when it holds none.
[[gnu::always_inline]] inline void DamageHeldOrById(FBwSimState& State, FBwSimEnemy* const Held, const int32 EnemyId,
                                                    const float Damage, const EBwDamageKind Kind,
                                                    const int32 SourceTowerId, const bool bCrit)
{
    if (Held)
    {
        ApplyDamageToHeld(State, *Held, Damage, Kind, SourceTowerId, bCrit);
    }
    else
    {
        State.ApplyDamage(EnemyId, Damage, Kind, SourceTowerId, bCrit);
    }
}

// The damage itself, with its kind shares and credit set for the damage entry and put back after it.
[[gnu::always_inline]] inline void DealHitDamage(FBwSimState& State, const FBwSimTower& Tower, const int32 EnemyId,
                                                 const float Damage, const bool bCrit, const float Crit,
                                                 const EBwTrait SourceTrait, const EBwDamageKind Kind,
                                                 const FBwTraitDamages* const Shares, FBwSimEnemy* const Held)
{
    const FDamageSlotsScope Slots(State);
    if (Shares)
    {
        FillKindShares(State.DamageKindShares, SourceTrait, Crit, Shares);
    }
    else
    {
        // What FillKindShares makes without traits, without the call: most hits come this way.
        State.DamageKindShares.Reset();
        State.DamageKindShares.Add({static_cast<uint8>(SourceTrait), 1.0f - Crit});
        if (Crit > 0.0f)
        {
            State.DamageKindShares.Add({static_cast<uint8>(EBwTrait::Crit), Crit});
        }
    }
    State.CreditKindOverride = SourceTrait;
    DamageHeldOrById(State, Held, EnemyId, Damage, Kind, Tower.Id, bCrit);
}

// Empties the slots a run holds set, as a hit's own scope would have left them.
inline void ReleaseSlots(FBwSimState& State, bool* const bHoldsSlots)
{
    if (bHoldsSlots && *bHoldsSlots)
    {
        State.DamageKindShares.Reset();
        State.CreditKindOverride.reset();
        *bHoldsSlots = false;
    }
}

// A cascade hits dozens of enemies for one tower: the common hit (a burn, or no status at all) runs straight down,
// and the rarer statuses and the crit's fusions sit in calls of their own. A run (bRun) brings its burn dose made
// ready, and bHoldsSlots when it may keep its damage slots set from one damage to the next. Known is the enemy's
// record when the caller has just found it, else null. CascadeIndex is the place of the tower's own cascade when the
// hit is one of its effects, else -1.
template <bool bRun>
[[gnu::always_inline]] inline void StrikeWith(const FBwRepeatedHit::FPrepared& Hit, const int32 EnemyId,
                                              const FBwBurnDose* const Burn, bool* const bHoldsSlots,
                                              FBwSimEnemy* const Known = nullptr, const int32 CascadeIndex = -1)
{
    FBwSimState& State = Hit.State;
    float Dealt = Hit.Damage;
    if (Hit.bStatusesBeforeBurn)
    {
        if (!Hit.bOnlySlowBeforeBurn)
        {
            ReleaseSlots(State, bHoldsSlots);
        }
        Dealt = ApplyStatusesBeforeBurn(State, Hit.Tower, Hit.Stats, Hit.Traits, EnemyId, Hit.Damage, Hit.bFreeze,
                                        Hit.bCrit, Hit.bSpread);
    }
    // The record found once serves the burn and the damage while nothing but the burn's dose has touched the state:
    // the rarer statuses, a fresh burn's trigger or burst and a crit's Plaguefire may kill the enemy or free its
    // record, so after any of them the damage finds it again by its id.
    FBwSimEnemy* Held = Hit.bStatusesBeforeBurn ? nullptr : Known ? Known : State.FindEnemy(EnemyId);
    if constexpr (bRun)
    {
        float Burst = 0.0f;
        if (Hit.bBurns && Held && !BwStackBurnDose(State, *Held, *Burn, Burst))
        {
            ReleaseSlots(State, bHoldsSlots);
            BwBurnTakesHold(State, EnemyId, Burn->SourceTowerId, Burst);
            Held = nullptr;
        }
        else if (Hit.bBurns && !Held)
        {
            if (FBwSimEnemy* const Found = State.FindEnemy(EnemyId))
            {
                // A fresh burn's trigger or burst may deal damage: a slow alone before it kept the slots set.
                ReleaseSlots(State, bHoldsSlots);
                ApplyBurnToHeld(State, *Found, EnemyId, *Burn);
            }
        }
        if (Hit.bBurns && UE_LOG_ACTIVE(LogBwCore, Verbose)) [[unlikely]]
        {
            LogBurning(State, Hit.Tower, EnemyId);
        }
        if (bHoldsSlots)
        {
            // Nothing here deals damage but the entry itself: a crit or trait shares never come this way.
            if (!*bHoldsSlots)
            {
                State.DamageKindShares.Reset();
                State.DamageKindShares.Add({static_cast<uint8>(Hit.SourceTrait), 1.0f});
                State.CreditKindOverride = Hit.SourceTrait;
                *bHoldsSlots = true;
            }
            DamageHeldOrById(State, Held, EnemyId, Dealt, Hit.Kind, Hit.Tower.Id, false);
            return;
        }
    }
    else if (Hit.bBurns && !BurnOnHit(State, Hit.Tower, Hit.Stats, EnemyId, Held))
    {
        Held = nullptr;
    }
    if (Hit.bCritFusions)
    {
        // A cascade's marked shot raises a Crit trigger for nearly every enemy it reaches: the cascade is at hand,
        // and looked up by its place only now, since the statuses and the burn may have added cascades.
        if (CascadeIndex < 0 ||
            !BwRaiseFusionTriggerInRoom(State, Hit.Tower, State.Cascades[static_cast<size_t>(CascadeIndex)],
                                        BwFusionKind::Crit, EnemyId))
        {
            RaiseFusionTrigger(State, Hit.Tower, BwFusionKind::Crit, EnemyId);
        }
        if (Hit.bMayPlaguefire && RaisePlaguefire(State, Hit.Tower, EnemyId))
        {
            Held = nullptr;
        }
    }
    const float Crit = Hit.bCrit ? CritShare(Hit) : 0.0f;
    DealHitDamage(State, Hit.Tower, EnemyId, Dealt, Hit.bCrit, Crit, Hit.SourceTrait, Hit.Kind, Hit.Shares, Held);
}

// HitEnemy inline, for a caller that has just asked the tower's stats (Stats, as Tower.GetStats(State.Rules) gives
// them) and hits once: its fixed arguments fold into the strike, and the call and the stats' look-up are saved.
// Known is the enemy's record when the caller has just found it, which the hit then need not find again;
// CascadeIndex the place of the tower's own cascade for a hit of its effects, else -1.
[[gnu::always_inline]] inline void HitEnemyWithStats(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats,
                                                     const int32 EnemyId, const float Damage, const bool bFreeze,
                                                     const bool bCrit, const EBwTrait SourceTrait,
                                                     const EBwDamageKind Kind, const FBwTraitDamages* const Shares,
                                                     FBwSimEnemy* const Known = nullptr, const int32 CascadeIndex = -1)
{
    StrikeWith<false>(PrepareHit(State, Tower, Stats, Damage, bFreeze, bCrit, SourceTrait, Kind, Shares), EnemyId,
                      nullptr, nullptr, Known, CascadeIndex);
}

// StrikeWith<true> on each enemy that Before lets through, for the run most shells are: no status before the burn,
// slots it may hold (so no crit and no trait shares), no burning logged and no deep profiling. What each strike would
// ask of the hit is asked once here, the dose and the hit's numbers are held in locals, and the slots' flag too until
// the run ends; the damage entries on held records are counted once, after the run. bDoses is the hit's burn with a
// dose to give; bDamages that the entry takes the run's damage at all (BwIsDamageRefused, the same for every victim
// of a run): a refused run only counts its entries, all of them after the run, as the entry would have. bCombusts is
// the dose's bMayCombust, asked once: most games never combust, and their victims then skip the overflow's test.
template <bool bDoses, bool bDamages, bool bCombusts, class TBefore>
[[gnu::always_inline]] inline void StrikeRunHoldingSlots(const FBwRepeatedHit::FPrepared& Hit,
                                                         const FBwBurnDose& InBurn, bool& bInHoldsSlots,
                                                         const std::span<const int32> EnemyIds, TBefore&& Before)
{
    FBwSimState& State = Hit.State;
    FBwBurnDose Burn = InBurn;
    // Every stacking takes at least one stack and caps at one or more, a run that doses has a dose to give (the
    // caller asks), and a hit's dose is never raw (FBwRepeatedHit makes it so): held so here, the compiler drops
    // those tests from each victim's stacking.
    Burn.StacksPerHit = FMath::Max(Burn.StacksPerHit, 1);
    Burn.MaxStacks = FMath::Max(Burn.MaxStacks, 1);
    Burn.bDoses = bDoses;
    Burn.bMayCombust = bCombusts;
    Burn.bRaw = false;
    const float Damage = Hit.Damage;
    const EBwDamageKind Kind = Hit.Kind;
    const EBwTrait SourceTrait = Hit.SourceTrait;
    const int32 TowerId = Hit.Tower.Id;
    bool bHoldsSlots = bInHoldsSlots;
    int64 UncountedCalls = 0;
    for (const int32 EnemyId : EnemyIds)
    {
        if (!Before(EnemyId))
        {
            continue;
        }
        // A record not found here is not found again: the strike's burn, as StrikeWith's, goes only on a held one.
        FBwSimEnemy* Held = State.FindEnemy(EnemyId);
        // Asked once for the dose and the damage: nothing but the dose touches the record in between, and an enemy
        // alive is one the damage can hit.
        const bool bLiving = bDoses && Held && BwIsAliveUnbranched(*Held);
        if constexpr (bDoses)
        {
            float Burst = 0.0f;
            if (bLiving && !BwStackBurnDoseOnLiving(State, *Held, Burn, Burst))
            {
                ReleaseSlots(State, &bHoldsSlots);
                BwBurnTakesHold(State, EnemyId, Burn.SourceTowerId, Burst);
                Held = nullptr;
            }
        }
        if (!bHoldsSlots)
        {
            State.DamageKindShares.Reset();
            State.DamageKindShares.Add({static_cast<uint8>(SourceTrait), 1.0f});
            State.CreditKindOverride = SourceTrait;
            bHoldsSlots = true;
        }
        if constexpr (!bDamages)
        {
            ++UncountedCalls;
        }
        else if (Held)
        {
            ++UncountedCalls;
            if (bLiving || FBwSimState::IsEnemyHittable(*Held))
            {
                // The hit's tower is the one its id names: the damage need not find it again for each victim.
                BwDamageEnemyInPlay(State, *Held, Damage, Kind, &Hit.Tower, false);
            }
        }
        else
        {
            State.ApplyDamage(EnemyId, Damage, Kind, TowerId, false);
        }
    }
    BwFrameProfile::AddCount(EBwFrameCounter::DamageCalls, UncountedCalls);
    bInHoldsSlots = bHoldsSlots;
}
} // namespace BwSimHitsPrivate

// Inline: a cascade makes one for each of its shells, and a caller's fixed arguments (no crit, no shares, its trait)
// fold into the hit's numbers.
[[gnu::always_inline]] inline FBwRepeatedHit::FBwRepeatedHit(FBwSimState& InState, FBwSimTower& InTower,
                                                             const FBwTowerStats& InStats, const float InDamage,
                                                             const bool bInFreeze, const bool bInCrit,
                                                             const EBwTrait InSourceTrait, const EBwDamageKind InKind,
                                                             const FBwTraitDamages* const InShares)
    : Hit(BwSimHitsPrivate::PrepareHit(InState, InTower, InStats, InDamage, bInFreeze, bInCrit, InSourceTrait, InKind,
                                       InShares)),
      bMayHoldSlots(!bInCrit && !InShares && InState.DamageKindShares.IsEmpty() &&
                    !InState.CreditKindOverride.has_value())
{
    if (Hit.bBurns)
    {
        Burn = BwMakeBurnDose(InState, InStats.BurnDamagePerSecond, InStats.BurnDuration, InStats.BurnMaxStacks,
                              InStats.BurnDamageAmpPerStack, InTower.Id, InStats.BurnStacksPerHit, true, false);
    }
}

[[gnu::always_inline]] inline FBwRepeatedHit::FBwRepeatedHit(FBwSimState& InState, FBwSimTower& InTower,
                                                             const float InDamage, const bool bInFreeze,
                                                             const bool bInCrit, const EBwTrait InSourceTrait,
                                                             const EBwDamageKind InKind,
                                                             const FBwTraitDamages* const InShares)
    : FBwRepeatedHit(InState, InTower, InTower.GetStats(InState.Rules), InDamage, bInFreeze, bInCrit, InSourceTrait,
                     InKind, InShares)
{
}

template <class TBefore>
void FBwRepeatedHit::StrikeEach(const std::span<const int32> EnemyIds, TBefore&& InBefore) const
{
    // A copy of the test of its own, which the strikes' calls can't touch, keeps what it holds in registers.
    std::remove_cvref_t<TBefore> Before = InBefore;
    // Nothing in a run changes the log's level or the deep profile's switch: a run whose burning is logged takes the
    // strikes' own way, which logs, and so does a run whose damage entries are timed.
    if (bMayHoldSlots && !Hit.bStatusesBeforeBurn && !(Hit.bBurns && UE_LOG_ACTIVE(LogBwCore, Verbose)) &&
        !BwFrameProfile::IsOn())
    {
        using namespace BwSimHitsPrivate;
        // Nothing in a run changes the board's immortality, the hit's damage or the rules' combustion either.
        const bool bDoses = Hit.bBurns && Burn.bDoses;
        const bool bRefused = BwIsDamageRefused(Hit.State, Hit.Damage);
        if (!bDoses)
        {
            bRefused ? StrikeRunHoldingSlots<false, false, false>(Hit, Burn, bHoldsSlots, EnemyIds, Before)
                     : StrikeRunHoldingSlots<false, true, false>(Hit, Burn, bHoldsSlots, EnemyIds, Before);
        }
        else if (Burn.bMayCombust)
        {
            bRefused ? StrikeRunHoldingSlots<true, false, true>(Hit, Burn, bHoldsSlots, EnemyIds, Before)
                     : StrikeRunHoldingSlots<true, true, true>(Hit, Burn, bHoldsSlots, EnemyIds, Before);
        }
        else
        {
            bRefused ? StrikeRunHoldingSlots<true, false, false>(Hit, Burn, bHoldsSlots, EnemyIds, Before)
                     : StrikeRunHoldingSlots<true, true, false>(Hit, Burn, bHoldsSlots, EnemyIds, Before);
        }
        return;
    }
    bool* const Holds = bMayHoldSlots ? &bHoldsSlots : nullptr;
    for (const int32 EnemyId : EnemyIds)
    {
        if (Before(EnemyId))
        {
            BwSimHitsPrivate::StrikeWith<true>(Hit, EnemyId, &Burn, Holds);
        }
    }
}
