#pragma once

#include "CoreTypes.h"
#include "Sim/Fusions/BwCascade.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimTower.h"

// The trigger's common way, for the callers that hold the tower's cascade already: a lance through a crowd raises
// a trigger for nearly every enemy it reaches, and this way spares each the call and the search for the cascade.

// Queues the trigger in the cascade as EnqueueCascadeTrigger would while the cascade holds room for the trigger and
// the enemy's record; false where it would have to make any (a record may then have been added zeroed, which is as
// good as none).
[[gnu::always_inline]] inline bool BwEnqueueInCascadeRoom(FBwCascade& Cascade, const int32 Kind, const int32 EnemyId)
{
    if (Cascade.Triggers.size() >= BwCascadeMaxTriggers)
    {
        return true;
    }
    FBwCascadeEnemy* const Record = Cascade.Enemies.FindOrAddInRoom(EnemyId);
    if (!Record)
    {
        return false;
    }
    const uint16 Bit = static_cast<uint16>(1u << Kind);
    if ((Record->RaisedKinds & Bit) != 0)
    {
        return true;
    }
    // Asked as push_back asks it, so that its growth drops out.
    if (Cascade.Triggers.size() == Cascade.Triggers.capacity())
    {
        return false;
    }
    Record->RaisedKinds |= Bit;
    Cascade.Triggers.push_back({static_cast<uint8>(Kind), EnemyId});
    return true;
}

// The tower's fusion rows while they and the relay list still hold (a trigger's short way needs both); else null,
// and the trigger goes the long way.
[[gnu::always_inline]] inline const FBwFusionRows* BwHeldFusionRows(const FBwSimState& State, const FBwSimTower& Tower)
{
    const FBwFusionRows* const Fusions = Tower.FindCachedFusions(State.Rules);
    return Fusions && State.AuraTowerIdsVersion == static_cast<uint64>(State.TowerVersion) ? Fusions : nullptr;
}

// RaiseFusionTrigger of a kind 0..12 where its whole work is to queue the trigger in Cascade, the tower's own (a
// tower has one cascade at a time): the tower's caches hold, no relay tower could take the trigger and the cascade
// has room. False where RaiseFusionTrigger must be called instead. Asked for every trigger, not once for a caller's
// run: a hit on the way may change the towers.
[[gnu::always_inline]] inline bool BwRaiseFusionTriggerInRoom(FBwSimState& State, const FBwSimTower& Tower,
                                                              FBwCascade& Cascade, const int32 Kind,
                                                              const int32 EnemyId)
{
    const FBwFusionRows* const Fusions = BwHeldFusionRows(State, Tower);
    if (EnemyId == 0 || !State.bCreditTowers || !Fusions || !State.AuraTowerIds.empty())
    {
        return false;
    }
    return (*Fusions)[static_cast<size_t>(Kind)] == 0 || BwEnqueueInCascadeRoom(Cascade, Kind, EnemyId);
}
