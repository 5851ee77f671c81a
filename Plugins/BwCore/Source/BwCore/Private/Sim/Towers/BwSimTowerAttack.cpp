#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwTowerContext.h"

// What a tower does on its attack turn, by its delivery; the support tower's turn and the eater's nova.

namespace BwSimTowerAttackPrivate
{

// Tells the listener that the tower fired, at its own position.
void TellFired(FBwSimState& State, const FBwSimTower& Tower, const uint8 Flags)
{
    if (!State.Events)
    {
        return;
    }
    FBwBorrowedPoints Points(BwCombatScratchOf(State).Points);
    Points->push_back(Tower.Location);
    State.Events->OnTowerFired(Tower, *Points, Flags);
}
} // namespace BwSimTowerAttackPrivate

bool FBwSimState::RunTowerAttack(FBwSimTower& Tower)
{
    using namespace BwSimTowerAttackPrivate;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTowerFire);
    switch (Tower.Spec.Delivery)
    {
    case EBwDelivery::Projectile:
        return FireProjectile(Tower);
    case EBwDelivery::Pulse:
        return FirePulse(Tower);
    case EBwDelivery::None:
    default:
        break;
    }

    const bool bEaterNova = Tower.Spec.HasTrait(EBwTrait::Eat) && !Tower.Spec.HasTrait(EBwTrait::Summon) && Rules &&
                            Rules->Merge.bEaterNova && TryEaterNova(Tower);

    // A support tower works while its aura or reach touches another tower.
    const FBwTowerContext& Context = GetTowerContext();
    bool bTouches = false;
    for (const FBwSimTower* const Other : Context.Towers)
    {
        if (!Other)
        {
            continue;
        }
        if (Context.GetAuraBetween(Tower, *Other) > 0.0f ||
            (Other != &Tower && Other->Id != Tower.Id && Tower.AuraReaches(Other->Location, Context.Rules)))
        {
            bTouches = true;
            break;
        }
    }
    if (!bTouches)
    {
        return bEaterNova;
    }
    const bool bCrit = Tower.Spec.HasTrait(EBwTrait::Aura) && IsCritAttack(Tower);
    if (bCrit)
    {
        PulseAura(Tower);
    }
    TellFired(*this, Tower, BwShotFlags(bCrit, false));
    return true;
}

bool FBwSimState::TryEaterNova(FBwSimTower& Tower)
{
    using namespace BwSimTowerAttackPrivate;
    if (!IsNovaReady(Tower))
    {
        return false;
    }
    const bool bCrit = IsCritAttack(Tower);
    const FBwTowerStats& Stats = Tower.GetStats(Rules);
    const float Radius = Stats.NovaRadius * (bCrit ? BwGetCritVariants(Rules).NovaRadiusScale : 1.0f);
    const float NovaSeconds = Stats.NovaSeconds;
    {
        FBwBorrowedIds Around(BwCombatScratchOf(*this).Ids);
        FindEnemiesInRadius(Tower.Location, Radius, *Around);
        if (Around->empty())
        {
            return false;
        }
    }
    Tower.bActed = true;
    TellFired(*this, Tower, BwShotFlags(bCrit, true));
    FireNova(Tower, bCrit);
    Tower.NovaCountdown = NovaSeconds;
    BwFrameProfile::AddCount(EBwFrameCounter::Novas, 1);
    return true;
}
