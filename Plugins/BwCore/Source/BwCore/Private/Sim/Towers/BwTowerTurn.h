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
    }

    // The frame profile's count of reused aura lists, once for the run rather than a look-up a turn.
    void BookReusedAuraLists() const { BwFrameProfile::AddCount(EBwFrameCounter::BuffHits, ReusedAuraLists); }

    bool bFatigues = false;
    // The tamed fire floor: a tower that delivers may not attack faster than the floor allows.
    bool bFloorOn = false;
    float Floor = 0.0f;
    // The aura lists the run's turns found still holding.
    int64 ReusedAuraLists = 0;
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

[[gnu::always_inline]] inline void BwStepTowerTurn(FBwSimState& State, FBwSimTower& Tower, FBwTurnRules& TurnRules,
                                                   const float StepSeconds, const double Time)
{
    if (Tower.Spec.Traits.empty())
    {
        return;
    }
    // The traits are read once a turn: nothing in a turn replaces the tower spec. Its stats' look-up fills the
    // trait mask with them; they are looked up again only when summoning, an orbit or eating ran in between.
    const FBwTowerStats* TurnStats = &Tower.GetStats(State.Rules);
    const uint32 Traits = Tower.CachedTraitMask;
    bool bRanOthers = false;
    if ((Traits & BwTraitBit(EBwTrait::Summon)) != 0)
    {
        StepSummoning(State, Tower, StepSeconds);
        bRanOthers = true;
    }
    if (Tower.OrbitUntil >= 0.0)
    {
        StepOrbit(State, Tower);
        bRanOthers = true;
    }
    if ((Traits & BwTraitBit(EBwTrait::Eat)) != 0)
    {
        StepEater(State, Tower, StepSeconds);
        RunCascades(State);
        bRanOthers = true;
    }
    if (bRanOthers)
    {
        TurnStats = &Tower.GetStats(State.Rules);
    }
    const FBwTowerStats& Stats = *TurnStats;
    const bool bFatigues = TurnRules.bFatigues;
    const float Fatigue = bFatigues ? BwTowerFatigueAt(State, Tower, Time) : 0.0f;
    // Written every turn, but the same on most: only a change is shown.
    if (Tower.Fatigue != Fatigue)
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
        BwStampedTowerContextOf(State), Tower,
        !bFatigues || Time == State.SimTime ? Fatigue : BwTowerFatigueAt(State, Tower, State.SimTime),
        TurnRules.ReusedAuraLists);
    const bool bFloored = TurnRules.bFloorOn && Tower.Spec.Delivery != EBwDelivery::None && SpeedFactor > 0.0f;
    const float Floor = bFloored ? TurnRules.Floor : 0.0f;
    Tower.FireFloorStretch = 1.0f;
    if (bFloored)
    {
        const float Interval = Stats.FireInterval / (FMath::Max(Tower.ChainHaste, 1.0f) * SpeedFactor);
        if (Interval < Floor)
        {
            // Damage grows as much as the interval was lengthened.
            Tower.FireFloorStretch = Floor / FMath::Max(Interval, 0.0001f);
        }
    }
    Tower.AttackCooldown -= SpeedFactor * StepSeconds;

    if (BwIsReadyToAttack(Tower, Time))
    {
        BwRunReadyAttacks(State, Tower, Stats, Traits, SpeedFactor, bFloored, Floor, Time);
    }
    // Time owed beyond the attacks a step allows is dropped.
    Tower.AttackCooldown = FMath::Max(Tower.AttackCooldown, 0.0f);
}
