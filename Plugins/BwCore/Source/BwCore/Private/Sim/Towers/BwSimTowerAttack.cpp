#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"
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

// The attack of a tower without a delivery. Apart from the attacks that fire, so that theirs need no room for it.
[[gnu::noinline]] bool RunSupportAttack(FBwSimState& State, FBwSimTower& Tower)
{
    const bool bEaterNova = Tower.Spec.HasTrait(EBwTrait::Eat) && !Tower.Spec.HasTrait(EBwTrait::Summon) &&
                            State.Rules && State.Rules->Merge.bEaterNova && TryEaterNova(State, Tower);

    // A support tower works while its aura or reach touches another tower.
    const FBwTowerContext& Context = State.GetTowerContext();
    // Asked once, not for every other tower: without the trait (or a reach bonus) neither test can pass.
    const bool bGivesAura = Tower.Spec.HasTrait(EBwTrait::Aura) != nullptr;
    const bool bGivesReach = Tower.Spec.HasTrait(EBwTrait::Reach) && Tower.GetStats(Context.Rules).RangeBonus > 0.0f;
    // An eater or summoner gives neither: its touch list need not be asked at all.
    if ((!bGivesAura && !bGivesReach) || !Context.TouchesAnotherTower(Tower, bGivesAura, bGivesReach))
    {
        return bEaterNova;
    }
    const bool bCrit = Tower.Spec.HasTrait(EBwTrait::Aura) && IsCritAttack(State, Tower);
    if (bCrit)
    {
        PulseAura(State, Tower);
    }
    TellFired(State, Tower, BwShotFlags(bCrit, false));
    return true;
}
} // namespace BwSimTowerAttackPrivate

bool RunTowerAttack(FBwSimState& State, FBwSimTower& Tower)
{
    using namespace BwSimTowerAttackPrivate;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTowerFire);
    switch (Tower.Spec.Delivery)
    {
    case EBwDelivery::Projectile:
        return FireProjectile(State, Tower);
    case EBwDelivery::Pulse:
        return FirePulse(State, Tower);
    case EBwDelivery::None:
    default:
        return RunSupportAttack(State, Tower);
    }
}

bool TryEaterNova(FBwSimState& State, FBwSimTower& Tower)
{
    using namespace BwSimTowerAttackPrivate;
    if (!IsNovaReady(State, Tower))
    {
        return false;
    }
    const bool bCrit = IsCritAttack(State, Tower);
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    const float Radius = Stats.NovaRadius * (bCrit ? BwGetCritVariants(State.Rules).NovaRadiusScale : 1.0f);
    const float NovaSeconds = Stats.NovaSeconds;
    {
        FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
        State.FindEnemiesInRadius(Tower.Location, Radius, *Around);
        if (Around->empty())
        {
            return false;
        }
    }
    Tower.bActed = true;
    State.NoteTowerShown(Tower);
    TellFired(State, Tower, BwShotFlags(bCrit, true));
    FireNova(State, Tower, bCrit);
    Tower.NovaCountdown = NovaSeconds;
    BwFrameProfile::AddCount(EBwFrameCounter::Novas, 1);
    return true;
}
