#pragma once

#include "CoreTypes.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerKinds.h"
#include "Rules/BwTowerSpec.h"
#include "Sim/State/BwSimTower.h"

#include <array>

// The numbers of a tower that its cascade reads for every trigger and effect, each found once per drain of the
// cascade: a long cascade handles hundreds of triggers, and its tower's spec and fusions change only by a command
// between steps. The stats are not among them: each effect asks for them again, since an effect may change them.
class FBwCascadeTowerNumbers
{
public:
    FBwCascadeTowerNumbers(const FBwSimTower& InTower, const UBwGameRules* const InRules)
        : Tower(InTower), Rules(InRules), Fusions(InTower.GetFusions(InRules)),
          SignatureFusions(BwGetSignatureFusions(InRules)), CritVariants(BwGetCritVariants(InRules))
    {
        // The kinds that set off an effect are the ones the cascade's loop asks for, once for each trigger.
        for (int32 Kind = 0; Kind < BwFusionKind::Count; ++Kind)
        {
            if (Fusions[static_cast<size_t>(Kind)] != 0)
            {
                GetTriggerStrength(Kind);
            }
        }
    }

    // The effects (bit e for effect e) that a trigger of the kind (0..12) sets off.
    uint16 EffectsOf(const int32 Kind) const { return Fusions[static_cast<size_t>(Kind)]; }
    const FBwSignatureFusions& GetSignatureFusions() const { return SignatureFusions; }
    const FBwCritVariants& GetCritVariants() const { return CritVariants; }
    // FBwTowerSpec::GetFusionTriggerStrength of the kind.
    float GetTriggerStrength(const int32 Kind) const
    {
        if (Kind < 0 || Kind >= BwFusionKind::Count)
        {
            return Tower.Spec.GetFusionTriggerStrength(Kind, Rules);
        }
        const uint32 Bit = 1u << Kind;
        if ((KnownTriggers & Bit) == 0)
        {
            TriggerStrengths[static_cast<size_t>(Kind)] = Tower.Spec.GetFusionTriggerStrength(Kind, Rules);
            KnownTriggers |= Bit;
        }
        return TriggerStrengths[static_cast<size_t>(Kind)];
    }
    // GetTriggerStrength of a kind whose effects are not none, found when the numbers were made.
    float GetFusedTriggerStrength(const int32 Kind) const { return TriggerStrengths[static_cast<size_t>(Kind)]; }
    // FBwTowerSpec::GetTraitStrength of the trait.
    float GetTraitStrength(const EBwTrait Trait) const
    {
        const uint32 Bit = BwTraitBit(Trait);
        if ((KnownTraits & Bit) == 0)
        {
            TraitStrengths[static_cast<size_t>(Trait)] = Tower.Spec.GetTraitStrength(Trait, Rules);
            KnownTraits |= Bit;
        }
        return TraitStrengths[static_cast<size_t>(Trait)];
    }

private:
    static constexpr size_t TraitCount = static_cast<size_t>(EBwTrait::Boomerang) + 1;

    const FBwSimTower& Tower;
    const UBwGameRules* Rules;
    const FBwFusionRows Fusions;
    const FBwSignatureFusions& SignatureFusions;
    const FBwCritVariants& CritVariants;
    // Filled on first ask: bit k of the mask once entry k is.
    mutable std::array<float, BwFusionKind::Count> TriggerStrengths{};
    mutable uint32 KnownTriggers = 0;
    mutable std::array<float, TraitCount> TraitStrengths{};
    mutable uint32 KnownTraits = 0;
};
