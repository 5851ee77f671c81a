#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Sim/State/BwSimState.h"

// The damage entry's parts that a caller with the enemy in hand asks in place (Hits/BwSimDamage.cpp): a burn's or
// poison's tick, on an enemy the enemy phase holds in play, makes no call for damage the entry refuses.

// Whether the entry refuses the amount whatever the enemy: nothing to deal, or enemies that cannot die.
inline bool BwIsDamageRefused(const FBwSimState& State, const float Amount)
{
    return !(Amount > 0.0f) || State.bImmortalEnemies;
}

// FBwSimState::ApplyDamageTo past the entry's count and refusals, which the caller made: BwApplyDamageInPlay, and a
// strike run (Hits/BwStrike.h), which counts its untimed entries once the run is over and asks the refusals once.
float BwDamageEnemyInPlay(FBwSimState& State, FBwSimEnemy& Enemy, float Amount, EBwDamageKind Kind,
                          FBwSimTower* SourceTower, bool bCrit);

// FBwSimState::ApplyDamageTo on an enemy in play (so one it can hit), with the refusals asked here; whether the
// damage went on to the hit, after which the enemy may be out of play. The entry's count is the caller's: it counts
// the call in UncountedCalls and adds up a whole run of them (BwFrameProfile::AddCount) once the run is over, as
// nothing reads the counters inside a step. In a timed run (deep profiling on as it began) the timed entry, which
// counts its own call, as for any damage.
template <bool bTimed>
[[gnu::always_inline]] inline bool BwApplyDamageInPlay(FBwSimState& State, FBwSimEnemy& Enemy, const float Amount,
                                                       const EBwDamageKind Kind, FBwSimTower* const SourceTower,
                                                       const bool bCrit, int64& UncountedCalls)
{
    if constexpr (bTimed)
    {
        State.ApplyDamageTo(Enemy, Amount, Kind, SourceTower, bCrit);
        return true;
    }
    ++UncountedCalls;
    if (BwIsDamageRefused(State, Amount))
    {
        return false;
    }
    BwDamageEnemyInPlay(State, Enemy, Amount, Kind, SourceTower, bCrit);
    return true;
}
