/*
 * Small readings of the rules and a tower's training, each without state of its own and each
 * falling back to a neutral answer when there are no rules.
 */
#include "Sim/Hits/BwCombatRules.h"

#include "Math/MathUtility.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Rules/BwTraining.h"

int32 BwCapStatusStacks(const UBwGameRules* const Rules, const int32 Stacks, float& InOutAmount)
{
    if (!Rules || !Rules->Tamed.bOn)
    {
        return Stacks;
    }
    const int32 Cap = Rules->Tamed.StatusStackCap;
    if (Cap <= 0 || Cap >= Stacks)
    {
        return Stacks;
    }
    // With 10 stacks of 2.0 and a cap of 4 the amount becomes 5.0, so 4 × 5.0 still makes 20.
    InOutAmount *= static_cast<float>(Stacks) / static_cast<float>(Cap);
    return Cap;
}

float BwProtectionRacketKillMultiplier(const FBwTowerSpec& Spec, const FBwTraining& Training,
                                       const FBwTowerStats& Stats, const UBwGameRules* const Rules)
{
    if (!Rules || Stats.IncomeGoldShare > 0.0f)
    {
        return 1.0f;
    }
    const float Strength = Training.GetAttackModifierStrength(Spec, EBwAttackModifier::ProtectionRacket, Rules);
    // A rules multiplier below 1 counts as 1.
    return 1.0f + FMath::Max(Rules->Modifiers.RacketKillMultiplier - 1.0f, 0.0f) * Strength;
}
