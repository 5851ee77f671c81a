#pragma once

#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimState.h"

// The look-ups of a tower's speed, inline: every tower's turn makes them every step, most often while its
// interval has not run out yet, so their calls would be a good share of such a turn. FBwSimState::GetFatigue,
// FBwSimState::GetTowerSpeedFactor, FBwSimState::GetTowerContext and the context's source look-ups are these.

// Whether a cached source list still holds for the context's towers, rules and time.
inline bool BwHoldsSourceList(const FBwAuraSourceList& List, const FBwTowerContext& Context)
{
    return List.BuiltAtVersion != 0 && List.BuiltAtVersion == Context.BuiltAtVersion && List.Rules == Context.Rules &&
           List.ValidUntil > Context.SimTime;
}

// BwHoldsSourceList in a context that is built: its BuiltAtVersion is the state's tower version, which starts at 1
// and only grows, so a list never filled (BuiltAtVersion 0) cannot match it and needs no test of its own.
inline bool BwHoldsSourceListInBuilt(const FBwAuraSourceList& List, const FBwTowerContext& Context)
{
    return List.BuiltAtVersion == Context.BuiltAtVersion && List.Rules == Context.Rules &&
           List.ValidUntil > Context.SimTime;
}

// BwHoldsSourceList, counted as reused when it holds.
inline bool BwReusesSourceList(const FBwAuraSourceList& List, const FBwTowerContext& Context)
{
    if (BwHoldsSourceList(List, Context))
    {
        BwFrameProfile::AddCount(EBwFrameCounter::BuffHits, 1);
        return true;
    }
    return false;
}

// FBwTowerContext::GetAuraSources.
inline const FBwAuraSourceList& BwAuraSourcesOf(const FBwTowerContext& Context, const FBwSimTower& Tower)
{
    if (BwReusesSourceList(Tower.AuraSourceCache, Context)) [[likely]]
    {
        return Tower.AuraSourceCache;
    }
    return Context.RefillAuraSources(Tower);
}

// BwAuraSourcesOf for a run of look-ups in a built context (BwHoldsSourceListInBuilt) that books its reuses itself,
// once at its end, as its look-ups less its refills: each refill adds one to Refilled.
inline const FBwAuraSourceList& BwAuraSourcesCountedIn(const FBwTowerContext& Context, const FBwSimTower& Tower,
                                                       int64& Refilled)
{
    if (BwHoldsSourceListInBuilt(Tower.AuraSourceCache, Context)) [[likely]]
    {
        return Tower.AuraSourceCache;
    }
    ++Refilled;
    return Context.RefillAuraSources(Tower);
}

// The state's tower context with its time and surge brought up to the state's: its tower list is kept
// between calls, they are not.
inline const FBwTowerContext& BwStampTowerContext(const FBwSimState& State)
{
    FBwTowerContext& Context = State.TowerContext;
    Context.SimTime = State.SimTime;
    Context.SurgeUntil = State.SurgeUntil;
    Context.SurgeMultiplier = State.SurgeMultiplier;
    return Context;
}

// FBwSimState::GetTowerContext while the context's tower list holds; the list's rebuild stays out of line.
inline const FBwTowerContext& BwTowerContextOf(const FBwSimState& State)
{
    const FBwTowerContext& Context = State.TowerContext;
    if (Context.BuiltAtVersion != State.TowerVersion || Context.Rules != State.Rules) [[unlikely]]
    {
        return State.GetTowerContext();
    }
    return BwStampTowerContext(State);
}

// FBwSimState::GetTowerRange: the range of the tower's stats with the reach bonuses that reach it, from the
// tower's cached reach sources while they hold. A cascade's lances and links ask it for every trigger; only a
// fill of the sources stays out of line.
inline float BwTowerRangeOf(const FBwSimState& State, const FBwSimTower& Tower)
{
    const FBwTowerContext& Context = BwTowerContextOf(State);
    const float Range = Tower.GetStats(Context.Rules).Range;
    const FBwAuraSourceList& Reach = Tower.ReachSourceCache;
    if (BwReusesSourceList(Reach, Context)) [[likely]]
    {
        return (1.0f + Reach.Total) * Range;
    }
    return Context.GetRangeWithAuras(Tower, Range);
}

// BwTowerContextOf within a run of tower turns, which stamps the context once before the first (FBwTurnRules): no
// turn moves the state's time, and a surge that starts moves the tower version, whose rebuild stamps it again.
inline const FBwTowerContext& BwStampedTowerContextOf(const FBwSimState& State)
{
    const FBwTowerContext& Context = State.TowerContext;
    if (Context.BuiltAtVersion != State.TowerVersion || Context.Rules != State.Rules) [[unlikely]]
    {
        return State.GetTowerContext();
    }
    return Context;
}

// FBwSimState::GetFatigue at any time.
inline float BwTowerFatigueAt(const FBwSimState& State, const FBwSimTower& Tower, const double Time)
{
    if (!State.Rules || !State.Rules->MutatorRules.bFatigue) [[likely]]
    {
        return 0.0f;
    }
    const double Minutes = FMath::Max(0.0, Time - Tower.PlacedTime) / 60.0;
    return static_cast<float>(1.0 - 1.0 / (Minutes * State.Rules->MutatorRules.FatiguePerMinute + 1.0));
}

// The speed factor of a tower whose auras add up to AuraTotal, at the fatigue.
inline float BwTowerSpeedFactorOf(const FBwSimTower& Tower, const float AuraTotal, const float Fatigue)
{
    return (1.0f + Tower.RampBonus) * (1.0f + AuraTotal) * (1.0f - Fatigue);
}

// FBwSimState::GetTowerSpeedFactor with the tower's fatigue at the state's time already known, in the state's
// tower context.
inline float BwTowerSpeedFactorIn(const FBwTowerContext& Context, const FBwSimTower& Tower, const float Fatigue)
{
    return BwTowerSpeedFactorOf(Tower, BwAuraSourcesOf(Context, Tower).Total, Fatigue);
}

// BwTowerSpeedFactorIn with the aura list's refill added to Refilled (BwAuraSourcesCountedIn).
inline float BwTowerSpeedFactorCountedIn(const FBwTowerContext& Context, const FBwSimTower& Tower, const float Fatigue,
                                         int64& Refilled)
{
    return BwTowerSpeedFactorOf(Tower, BwAuraSourcesCountedIn(Context, Tower, Refilled).Total, Fatigue);
}

// BwTowerSpeedFactorIn the state's tower context, brought up to its time.
inline float BwTowerSpeedFactorWith(const FBwSimState& State, const FBwSimTower& Tower, const float Fatigue)
{
    return BwTowerSpeedFactorIn(BwTowerContextOf(State), Tower, Fatigue);
}

// FBwSimState::GetTowerSpeedFactor inline, for a caller that asks it every step (a summoner's turn).
inline float BwTowerSpeedFactorNow(const FBwSimState& State, const FBwSimTower& Tower)
{
    return BwTowerSpeedFactorWith(State, Tower, BwTowerFatigueAt(State, Tower, State.SimTime));
}
