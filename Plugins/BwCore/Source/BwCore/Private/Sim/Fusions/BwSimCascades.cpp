#include "BwLog.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwCascadeReport.h"
#include "Sim/Fusions/BwCascadeTowerNumbers.h"
#include "Sim/Fusions/BwCascadeTriggerInRoom.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Sim/Towers/BwTowerContext.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwSignatureFusion.h"

#include <algorithm>
#include <utility>

// Fusion triggers and cascades: a trait of a signature tower acting on an enemy makes the other traits of its
// fusion act on that enemy too, and their effects may trigger further ones, until every kind has fired once per
// enemy in the tower's cascade.

namespace BwSimCascadesPrivate
{

// A new cascade of the tower at the end of the list, made from a spare one when there is one.
FBwCascade& AddCascade(FBwSimState& Sim, const int32 TowerId)
{
    return BwCombatScratchOf(Sim).SpareCascades.TakeInto(Sim.Cascades, TowerId);
}

// Empties the list, keeping the cascades and their room for the next drains.
void RetireCascades(FBwSimState& Sim)
{
    FBwSpareCascades& Spares = BwCombatScratchOf(Sim).SpareCascades;
    for (FBwCascade& Cascade : Sim.Cascades)
    {
        Spares.GiveBack(std::move(Cascade));
    }
    Sim.Cascades.clear();
    Spares.TopUp();
}

// Rebuilds the list of relay towers for the current towers.
void GatherAuraTowerIds(const FBwSimState& State)
{
    State.AuraTowerIds.clear();
    for (const int32 TowerId : State.TowerIds)
    {
        const FBwSimTower* const Tower = State.FindTower(TowerId);
        if (Tower && Tower->Spec.HasTrait(EBwTrait::Aura) &&
            Tower->GetFusions(State.Rules)[static_cast<size_t>(BwFusionKind::Sunder)] != 0)
        {
            State.AuraTowerIds.push_back(TowerId);
        }
    }
    State.AuraTowerIdsVersion = static_cast<uint64>(State.TowerVersion);
}

// Logs each finished cascade that handled a trigger and tells the events of it.
void ReportCascades(FBwSimState& State)
{
    for (const FBwCascade& Cascade : State.Cascades)
    {
        FBwSimTower* const Tower = State.FindTower(Cascade.TowerId);
        if (!Tower || !Cascade.Centre)
        {
            continue;
        }
        const FBwFusionRow* const Signature = BwFindSignatureFusion(Tower->Spec, State.Rules);
        if (!Signature)
        {
            continue;
        }
        UE_LOG(LogBwCore, Verbose, "Tower #%d's cascade: %d triggers, %d shells, %d arcs, lances and links.", Tower->Id,
               static_cast<int32>(Cascade.Triggers.size()), static_cast<int32>(Cascade.Shells.size()),
               static_cast<int32>(Cascade.Arcs.size() / 2));
        if (State.Events)
        {
            State.Events->OnCascadeLink(*Tower, Signature->Id, *Cascade.Centre, Cascade.Shells, Cascade.Arcs,
                                        Cascade.Points);
        }
    }
}

// The tower's cascade, null when it has none. A plain walk: the list mostly holds one cascade, where an unrolled
// search spends more on its count.
[[gnu::always_inline]] inline FBwCascade* FindCascade(FBwSimState& State, const int32 TowerId)
{
    for (FBwCascade& Each : State.Cascades)
    {
        if (Each.TowerId == TowerId)
        {
            return &Each;
        }
    }
    return nullptr;
}

// EnqueueCascadeTrigger, inline in RaiseFusionTrigger: a crowd's cascade raises a trigger for nearly every one.
[[gnu::always_inline]] inline void Enqueue(FBwSimState& State, const int32 TowerId, const int32 Kind,
                                           const int32 EnemyId)
{
    FBwCascade* const Found = FindCascade(State, TowerId);
    FBwCascade& Cascade = Found ? *Found : AddCascade(State, TowerId);
    if (Cascade.Triggers.size() >= BwCascadeMaxTriggers)
    {
        return;
    }
    FBwCascadeEnemy& Record = Cascade.FindOrAddEnemy(EnemyId);
    const uint16 Bit = static_cast<uint16>(1u << Kind);
    if ((Record.RaisedKinds & Bit) != 0)
    {
        return;
    }
    Record.RaisedKinds |= Bit;
    Cascade.Triggers.push_back({static_cast<uint8>(Kind), EnemyId});
}

// Beacon relays whose aura reaches the tower join in with fusions of their own. Out of line: most boards have no
// relay, and the trigger's own path then keeps fewer registers to save.
[[gnu::noinline]] void RaiseRelayTriggers(FBwSimState& State, const FBwSimTower& Tower, const int32 Kind,
                                          const int32 EnemyId)
{
    const size_t Row = static_cast<size_t>(Kind);
    for (const int32 RelayId : State.AuraTowerIds)
    {
        FBwSimTower* const Relay = State.FindTower(RelayId);
        if (!Relay || Relay->Id == Tower.Id || Relay->GetFusions(State.Rules)[Row] == 0)
        {
            continue;
        }
        if (State.GetTowerContext().GetAuraBetween(*Relay, Tower) > 0.0f)
        {
            EnqueueCascadeTrigger(State, Relay->Id, Kind, EnemyId);
        }
    }
}

// RaiseFusionTrigger of a valid trigger the long way: the caches made again where they do not hold, and room made.
[[gnu::noinline]] void RaiseAnew(FBwSimState& State, FBwSimTower& Tower, const int32 Kind, const int32 EnemyId)
{
    if (Tower.GetFusions(State.Rules)[static_cast<size_t>(Kind)] != 0)
    {
        Enqueue(State, Tower.Id, Kind, EnemyId);
    }
    if (!RefreshAuraTowerIds(State).empty())
    {
        RaiseRelayTriggers(State, Tower, Kind, EnemyId);
    }
}

// Enqueue while the tower's cascade exists and holds room for the trigger and the enemy's record; false, with
// nothing changed, where it would have to make any.
[[gnu::always_inline]] inline bool EnqueueInRoom(FBwSimState& State, const int32 TowerId, const int32 Kind,
                                                 const int32 EnemyId)
{
    FBwCascade* const Found = FindCascade(State, TowerId);
    // The record, if just added, is found again the long way.
    return Found && BwEnqueueInCascadeRoom(*Found, Kind, EnemyId);
}
} // namespace BwSimCascadesPrivate

void RaiseFusionTrigger(FBwSimState& State, FBwSimTower& Tower, const int32 Kind, const int32 EnemyId)
{
    using namespace BwSimCascadesPrivate;
    if (EnemyId == 0 || !State.bCreditTowers || Kind < 0 || Kind >= BwFusionKind::Count)
    {
        return;
    }
    // Most triggers find the caches holding and the tower's cascade with room: that way makes no call but the
    // relays', and so saves no registers. Anything else goes the long way before it has changed anything.
    const FBwFusionRows* const Fusions = BwHeldFusionRows(State, Tower);
    if (!Fusions)
    {
        RaiseAnew(State, Tower, Kind, EnemyId);
        return;
    }
    if ((*Fusions)[static_cast<size_t>(Kind)] != 0 && !EnqueueInRoom(State, Tower.Id, Kind, EnemyId))
    {
        RaiseAnew(State, Tower, Kind, EnemyId);
        return;
    }
    if (!State.AuraTowerIds.empty())
    {
        RaiseRelayTriggers(State, Tower, Kind, EnemyId);
    }
}

void EnqueueCascadeTrigger(FBwSimState& State, const int32 TowerId, const int32 Kind, const int32 EnemyId)
{
    BwSimCascadesPrivate::Enqueue(State, TowerId, Kind, EnemyId);
}

const TArray<int32>& RefreshAuraTowerIds(const FBwSimState& State)
{
    if (State.AuraTowerIdsVersion != static_cast<uint64>(State.TowerVersion))
    {
        BwSimCascadesPrivate::GatherAuraTowerIds(State);
    }
    return State.AuraTowerIds;
}

void RunCascades(FBwSimState& State)
{
    using namespace BwSimCascadesPrivate;
    if (State.bRunningCascades || State.Cascades.empty())
    {
        return;
    }
    State.bRunningCascades = true;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepCascadePlay);
    const bool bSampled = BwRollSamples(BwStepCostSampleRoll());

    bool bPending = true;
    while (bPending)
    {
        bPending = false;
        // Cascades appended during a pass are reached in the same pass.
        for (size_t Index = 0; Index < State.Cascades.size(); ++Index)
        {
            if (!State.Cascades[Index].HasPendingTriggers())
            {
                continue;
            }
            bPending = true;
            const FBwSimTower* const Tower = State.FindTower(State.Cascades[Index].TowerId);
            const uint8 Look = Tower ? static_cast<uint8>(Tower->Spec.Look) : 0;
            const FBwCostSample Sample(State.Cascades[Index].TowerId, Look, EBwCostWeightClass::Cascade,
                                       bSampled && Tower);
            RunCascadeStep(State, static_cast<int32>(Index));
        }
    }

    // The reports' fusion search is skipped when no one would read them.
    if (State.Events || UE_LOG_ACTIVE(LogBwCore, Verbose))
    {
        ReportCascades(State);
    }
    RetireCascades(State);
    State.bRunningCascades = false;
}
