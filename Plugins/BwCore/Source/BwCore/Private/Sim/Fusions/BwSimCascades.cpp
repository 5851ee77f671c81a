#include "BwLog.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwGameRules.h"
#include "Sim/Fusions/BwCascadeReport.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwTowerContext.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "TowerNumbers/BwTowerKinds.h"

#include <algorithm>
#include <utility>

// Fusion triggers and cascades: a trait of a signature tower acting on an enemy makes the other traits of its
// fusion act on that enemy too, and their effects may trigger further ones, until every kind has fired once per
// enemy in the tower's cascade.

namespace BwSimCascadesPrivate
{
constexpr uint8 CascadePhase = 32;
constexpr uint8 CascadeWeightClass = 2;

// A new cascade of the tower at the end of the list, made from a spare one when there is one.
FBwCascade& AddCascade(FBwSimState& Sim, const int32 TowerId)
{
    Sim.Cascades.push_back(BwCombatScratchOf(Sim).SpareCascades.Take(TowerId));
    return Sim.Cascades.back();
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
}

bool HasPendingTriggers(const FBwCascade& Cascade)
{
    return Cascade.Processed < static_cast<int32>(Cascade.Triggers.size());
}
} // namespace BwSimCascadesPrivate

void FBwSimState::RaiseFusionTrigger(FBwSimTower& Tower, const int32 Kind, const int32 EnemyId)
{
    if (EnemyId == 0 || !bCreditTowers || Kind < 0 || Kind >= BwFusionKind::Count)
    {
        return;
    }
    const size_t Row = static_cast<size_t>(Kind);
    if (Tower.GetFusions(Rules)[Row] != 0)
    {
        EnqueueCascadeTrigger(Tower.Id, Kind, EnemyId);
    }
    // Beacon relays whose aura reaches the tower join in with fusions of their own.
    for (const int32 RelayId : RefreshAuraTowerIds())
    {
        FBwSimTower* const Relay = FindTower(RelayId);
        if (!Relay || Relay->Id == Tower.Id || Relay->GetFusions(Rules)[Row] == 0)
        {
            continue;
        }
        if (GetTowerContext().GetAuraBetween(*Relay, Tower) > 0.0f)
        {
            EnqueueCascadeTrigger(Relay->Id, Kind, EnemyId);
        }
    }
}

void FBwSimState::EnqueueCascadeTrigger(const int32 TowerId, const int32 Kind, const int32 EnemyId)
{
    const auto Found = std::find_if(Cascades.begin(), Cascades.end(),
                                    [TowerId](const FBwCascade& Cascade) { return Cascade.TowerId == TowerId; });
    FBwCascade& Cascade = Found != Cascades.end() ? *Found : BwSimCascadesPrivate::AddCascade(*this, TowerId);
    FBwCascadeEnemy& Record = Cascade.FindOrAddEnemy(EnemyId);
    const uint16 Bit = static_cast<uint16>(1u << Kind);
    if ((Record.RaisedKinds & Bit) != 0)
    {
        return;
    }
    Record.RaisedKinds |= Bit;
    Cascade.Triggers.push_back({static_cast<uint8>(Kind), EnemyId});
}

const TArray<int32>& FBwSimState::RefreshAuraTowerIds()
{
    if (AuraTowerIdsVersion == static_cast<uint64>(TowerVersion))
    {
        return AuraTowerIds;
    }
    AuraTowerIds.clear();
    for (const int32 TowerId : TowerIds)
    {
        FBwSimTower* const Tower = FindTower(TowerId);
        if (Tower && Tower->Spec.HasTrait(EBwTrait::Aura) &&
            Tower->GetFusions(Rules)[static_cast<size_t>(BwFusionKind::Sunder)] != 0)
        {
            AuraTowerIds.push_back(TowerId);
        }
    }
    AuraTowerIdsVersion = static_cast<uint64>(TowerVersion);
    return AuraTowerIds;
}

void FBwSimState::RunCascades()
{
    using namespace BwSimCascadesPrivate;
    if (bRunningCascades || Cascades.empty())
    {
        return;
    }
    bRunningCascades = true;
    const FBwScopedPhaseTimer Timer(CascadePhase);
    const bool bSampled = BwRollSamples(BwStepCostSampleRoll());

    bool bPending = true;
    while (bPending)
    {
        bPending = false;
        // Cascades appended during a pass are reached in the same pass.
        for (size_t Index = 0; Index < Cascades.size(); ++Index)
        {
            if (!HasPendingTriggers(Cascades[Index]))
            {
                continue;
            }
            bPending = true;
            const FBwSimTower* const Tower = FindTower(Cascades[Index].TowerId);
            const uint8 Look = Tower ? static_cast<uint8>(Tower->Spec.Look) : 0;
            const FBwCostSample Sample(Cascades[Index].TowerId, Look, CascadeWeightClass, bSampled && Tower);
            RunCascadeStep(static_cast<int32>(Index));
        }
    }

    for (const FBwCascade& Cascade : Cascades)
    {
        FBwSimTower* const Tower = FindTower(Cascade.TowerId);
        if (!Tower || !Cascade.Centre)
        {
            continue;
        }
        const FBwFusionRow* const Signature = BwFindSignatureFusion(Tower->Spec, Rules);
        if (!Signature)
        {
            continue;
        }
        UE_LOG(LogBwCore, Verbose, "Tower #%d's cascade: %d triggers, %d shells, %d arcs, lances and links.", Tower->Id,
               static_cast<int32>(Cascade.Triggers.size()), static_cast<int32>(Cascade.Shells.size()),
               static_cast<int32>(Cascade.Arcs.size() / 2));
        if (Events)
        {
            Events->OnCascadeLink(*Tower, Signature->Id, *Cascade.Centre, Cascade.Shells, Cascade.Arcs, Cascade.Points);
        }
    }
    RetireCascades(*this);
    bRunningCascades = false;
}

void FBwSimState::RunCascadeStep(const int32 CascadeIndex)
{
    using namespace BwSimCascadesPrivate;
    const size_t Index = static_cast<size_t>(CascadeIndex);
    FBwSimTower* const Tower = FindTower(Cascades[Index].TowerId);
    if (!Tower)
    {
        // A cascade whose tower is gone is dropped without effect.
        Cascades[Index].Processed = static_cast<int32>(Cascades[Index].Triggers.size());
        return;
    }
    if (Cascades[Index].ChainJumpsLeft == -1)
    {
        Cascades[Index].ChainJumpsLeft = Tower->Spec.HasTrait(EBwTrait::Chain) ? Tower->GetStats(Rules).ChainJumps : 0;
    }
    // Triggers of the first batch are not shown as further points.
    const int32 FirstBatch = Cascades[Index].Processed == 0 ? static_cast<int32>(Cascades[Index].Triggers.size()) : 0;
    while (HasPendingTriggers(Cascades[Index]))
    {
        // Effects may append triggers and cascades: the cascade is looked up by index every time.
        const int32 TriggerIndex = Cascades[Index].Processed++;
        const FBwCascadeTrigger Trigger = Cascades[Index].Triggers[static_cast<size_t>(TriggerIndex)];
        FBwSimEnemy* Enemy = FindEnemy(Trigger.EnemyId);
        if (!Enemy)
        {
            continue;
        }
        if (Trigger.Kind == BwFusionKind::Income && !Enemy->IsAlive())
        {
            // An Income trigger of a kill jumps to the nearest live enemy within the tower's reach.
            const int32 NearestId = FindNearestEnemy(Enemy->Location, GetTowerRange(*Tower), nullptr);
            FBwSimEnemy* const Nearest = NearestId != 0 ? FindEnemy(NearestId) : nullptr;
            if (!Nearest)
            {
                continue;
            }
            BwCascadeAddSegment(Cascades[Index].Arcs, Enemy->Location, Nearest->Location);
            Enemy = Nearest;
        }
        if (!Cascades[Index].Centre)
        {
            Cascades[Index].Centre = Enemy->Location;
        }
        else if (TriggerIndex >= FirstBatch)
        {
            BwCascadeAddPoint(Cascades[Index].Points, Enemy->Location);
        }

        const int32 EnemyId = Enemy->Id;
        const uint16 Effects = Tower->GetFusions(Rules)[Trigger.Kind];
        // A detonation goes first, so that the other effects meet what it leaves.
        if ((Effects & (1u << BwFusionKind::Detonate)) != 0)
        {
            ApplyFusionEffect(CascadeIndex, BwFusionKind::Detonate, EnemyId, Trigger.Kind);
        }
        for (int32 Effect = 0; Effect < BwFusionKind::Count; ++Effect)
        {
            if (Effect != BwFusionKind::Detonate && (Effects & (1u << Effect)) != 0)
            {
                ApplyFusionEffect(CascadeIndex, Effect, EnemyId, Trigger.Kind);
            }
        }
    }
}
