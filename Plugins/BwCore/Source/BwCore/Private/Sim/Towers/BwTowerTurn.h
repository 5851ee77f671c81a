#pragma once

#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummons.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Sim/Towers/BwTowerSpeed.h"

#include <bit>

// A tower's attack turn, inline (StepTowerAttack is this turn): the step's loop makes one for every tower, and most of
// them only count their cooldown down, so the call itself would be a good share of such a turn.

// What the rules ask of every tower's turn, read once for a run of turns: nothing in a turn changes the rules.
// Making one also stamps the state's tower context with its time and surge, which the turns then only check
// (BwStampedTowerContextOf). The run's maker books the aura lists its turns reused (BookReusedAuraLists).
struct FBwTurnRules
{
    explicit FBwTurnRules(const FBwSimState& State)
        : bFatigues(State.Rules && State.Rules->MutatorRules.bFatigue),
          bFloorOn(State.Rules && State.Rules->Tamed.bOn && State.Rules->Tamed.FireFloorSeconds > 0.0f),
          Floor(bFloorOn ? State.Rules->Tamed.FireFloorSeconds : 0.0f)
    {
        BwTowerContextOf(State);
        ListedVersion = State.TowerVersion;
    }

    // The frame profile's count of reused aura lists, once for the run of that many turns rather than a look-up a
    // turn: each turn of a tower with traits looks its list up once and reuses it unless it fills it again.
    void BookReusedAuraLists(const int64 Turns) const
    {
        BwFrameProfile::AddCount(EBwFrameCounter::BuffHits, Turns - TraitlessTurns - RefilledAuraLists);
    }

    // The state's tower context, which holds for the towers and rules: made so (BwTowerContextOf) with the rules and
    // again after each turn that ran more than its count-down (NoteRanMore). A turn that only counts down adds,
    // moves or removes no tower, starts no surge and changes no rules, so the context still holds after it.
    static const FBwTowerContext& GetContext(const FBwSimState& State) { return State.TowerContext; }

    // A turn ran more than its count-down (summoning, an orbit, eating or attacks), so it may have added, moved or
    // removed a tower, started a surge or changed the rules: the context is checked again (BwStampedTowerContextOf)
    // now rather than by every turn after it, as nothing between this and the next look-up changes what it keys on.
    // A moved tower version also ends the listed turns (ListedTurns).
    void NoteRanMore(const FBwSimState& State)
    {
        BwStampedTowerContextOf(State);
        if (State.TowerVersion != ListedVersion) [[unlikely]]
        {
            ListedTurns = 0;
        }
    }

    bool bFatigues = false;
    // The tamed fire floor: a tower that delivers may not attack faster than the floor allows.
    bool bFloorOn = false;
    float Floor = 0.0f;
    // The aura lists the run's turns filled again, and the turns of towers without traits, which look none up: both
    // rare, so that the count of reuses is made from them rather than a count a turn.
    int64 RefilledAuraLists = 0;
    int64 TraitlessTurns = 0;
    // How many of the run's first turns take their record from the context's tower list, which holds the records of
    // the state's tower ids at the making, in their order, while no turn has moved the tower version (none added or
    // removed a tower): the run's maker sets it to its count, and a moved version makes it 0. One bound for the
    // listed turns' loop rather than a flag as well.
    size_t ListedTurns = 0;
    int64 ListedVersion = 0;
};

// Whether the tower may attack now: its cooldown has run out, it is not waiting out a search's back-off and its
// thrown weapon is back.
inline bool BwIsReadyToAttack(const FBwSimTower& Tower, const double Time)
{
    return !(Tower.AttackCooldown > 0.0f || Time < Tower.ScanBackoffUntil || Tower.OrbitUntil >= 0.0);
}

// The attacks that fit into the step once the tower is ready, each adding its interval (or the fire floor's) to the
// cooldown. Kept out of the turn: most turns have none, and the turn without them is much smaller.
void BwRunReadyAttacks(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats, uint32 Traits,
                       float SpeedFactor, bool bFloored, float Floor, double Time);

// The turn of a run where fatigue may apply or not (FBwTurnRules::bFatigues): without it the speed factor's fatigue
// term is the constant 1, which the turn then leaves out. bFloorOn is the run's FBwTurnRules::bFloorOn, made a
// constant as well: every turn of a delivering tower asks it.
template <bool bFatigues, bool bFloorOn>
[[gnu::always_inline]] inline void BwStepTowerTurnOf(FBwSimState& State, FBwSimTower& Tower, FBwTurnRules& TurnRules,
                                                     const float StepSeconds, const double Time)
{
    if (Tower.Spec.Traits.empty())
    {
        ++TurnRules.TraitlessTurns;
        return;
    }
    // The traits are read once a turn: nothing in a turn replaces the tower spec. Its stats' look-up fills the
    // trait mask with them; they are looked up again only when summoning, an orbit or eating ran in between.
    const FBwTowerStats* TurnStats = &Tower.GetStats(State.Rules);
    const uint32 Traits = Tower.CachedTraitMask;
    // Summoning, an orbit and eating, in this order; most turns have none of them, and one test tells.
    constexpr uint32 OtherTraits = BwTraitBit(EBwTrait::Summon) | BwTraitBit(EBwTrait::Eat);
    if ((Traits & OtherTraits) != 0 || Tower.OrbitUntil >= 0.0) [[unlikely]]
    {
        if ((Traits & BwTraitBit(EBwTrait::Summon)) != 0)
        {
            StepSummoning(State, Tower, StepSeconds);
        }
        if (Tower.OrbitUntil >= 0.0)
        {
            StepOrbit(State, Tower);
        }
        if ((Traits & BwTraitBit(EBwTrait::Eat)) != 0)
        {
            StepEater(State, Tower, StepSeconds);
            RunCascades(State);
        }
        TurnStats = &Tower.GetStats(State.Rules);
        TurnRules.NoteRanMore(State);
    }
    const FBwTowerStats& Stats = *TurnStats;
    const float Fatigue = bFatigues ? BwTowerFatigueAt(State, Tower, Time) : 0.0f;
    // Written every turn, but the same on most: only a change is shown. Without fatigue the test is against 0, which
    // the bits tell without a float compare: every value but +0 and -0 differs from 0, NaN included.
    const bool bFatigueChanged =
        bFatigues ? Tower.Fatigue != Fatigue : (std::bit_cast<uint32>(Tower.Fatigue) & 0x7fffffffu) != 0;
    if (bFatigueChanged)
    {
        Tower.Fatigue = Fatigue;
        State.NoteTowerShown(Tower);
    }
    Tower.NovaCountdown -= StepSeconds;
    if (Tower.RampBonus > 0.0f && Time - Tower.LastAttackTime > Stats.RampResetDelay)
    {
        Tower.RampBonus = 0.0f;
        State.NoteTowerShown(Tower);
    }
    // FBwSimState::GetTowerSpeedFactor, inline: its fatigue is the one just worked out whenever the turn runs at the
    // state's time.
    const float SpeedFactor = BwTowerSpeedFactorCountedIn(
        TurnRules.GetContext(State), Tower,
        !bFatigues || Time == State.SimTime ? Fatigue : BwTowerFatigueAt(State, Tower, State.SimTime),
        TurnRules.RefilledAuraLists);
    const bool bFloored = bFloorOn && Tower.Spec.Delivery != EBwDelivery::None && SpeedFactor > 0.0f;
    Tower.FireFloorStretch = 1.0f;
    if (bFloored)
    {
        // FMath::Max(ChainHaste, 1) in the one form that needs no branch (maxss): against 1 the two forms differ
        // neither for NaN nor for an equal pair.
        const float Haste = Tower.ChainHaste > 1.0f ? Tower.ChainHaste : 1.0f;
        const float Interval = Stats.FireInterval / (Haste * SpeedFactor);
        if (Interval < TurnRules.Floor)
        {
            // Damage grows as much as the interval was lengthened.
            Tower.FireFloorStretch = TurnRules.Floor / FMath::Max(Interval, 0.0001f);
        }
    }
    Tower.AttackCooldown -= SpeedFactor * StepSeconds;
    // Most turns end here: the cooldown still runs, so the tower is not ready and owes no time.
    if (Tower.AttackCooldown > 0.0f) [[likely]]
    {
        return;
    }
    if (BwIsReadyToAttack(Tower, Time))
    {
        // The floor is worked out here again rather than kept from above, where the turns that end early would
        // carry it.
        const bool bFlooredNow = bFloorOn && Tower.Spec.Delivery != EBwDelivery::None && SpeedFactor > 0.0f;
        BwRunReadyAttacks(State, Tower, Stats, Traits, SpeedFactor, bFlooredNow, bFlooredNow ? TurnRules.Floor : 0.0f,
                          Time);
        TurnRules.NoteRanMore(State);
    }
    // Time owed beyond the attacks a step allows is dropped.
    Tower.AttackCooldown = FMath::Max(Tower.AttackCooldown, 0.0f);
}

[[gnu::always_inline]] inline void BwStepTowerTurn(FBwSimState& State, FBwSimTower& Tower, FBwTurnRules& TurnRules,
                                                   const float StepSeconds, const double Time)
{
    if (TurnRules.bFatigues)
    {
        TurnRules.bFloorOn ? BwStepTowerTurnOf<true, true>(State, Tower, TurnRules, StepSeconds, Time)
                           : BwStepTowerTurnOf<true, false>(State, Tower, TurnRules, StepSeconds, Time);
    }
    else
    {
        TurnRules.bFloorOn ? BwStepTowerTurnOf<false, true>(State, Tower, TurnRules, StepSeconds, Time)
                           : BwStepTowerTurnOf<false, false>(State, Tower, TurnRules, StepSeconds, Time);
    }
}
