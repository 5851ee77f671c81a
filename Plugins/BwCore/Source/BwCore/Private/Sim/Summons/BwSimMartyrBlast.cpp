#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummons.h"

// The martyr blast of a summon. The other attack modifier effects live where they act: the cluster shell and
// the cold stacks with the hits, the orbit's tick with the attack turn.

void MartyrBlast(FBwSimState& State, FBwSimTower& Tower, const int32 FoeId, const FVector& FoeLocation,
                 const float SummonHealth)
{
    if (!State.Rules)
    {
        return;
    }
    const FBwModifierRules& Modifiers = State.Rules->Modifiers;
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    // A summon can bring no more to its blast than a few fresh summons' worth of health.
    const float Health = FMath::Min(Stats.SummonHealth * Modifiers.MartyrMaxSummons, SummonHealth);
    const float Damage = Health * Modifiers.MartyrHealthShare *
                         Tower.Training.GetAttackModifierStrength(Tower.Spec, EBwAttackModifier::Martyrs, State.Rules);
    if (!(Damage > 0.0f))
    {
        return;
    }
    FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
    State.FindEnemiesInRadius(FoeLocation, Modifiers.MartyrRadius, *Around);
    for (const int32 EnemyId : *Around)
    {
        if (EnemyId != FoeId)
        {
            State.ApplyDamage(EnemyId, Damage, EBwDamageKind::Summon, Tower.Id, false);
        }
    }
    RunCascades(State);
}
