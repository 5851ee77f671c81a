/*
 * Gives a trait one fixed, opaque colour; several traits share theirs with another, so a colour
 * alone doesn't identify a trait.
 */
#include "Hud/BwTraitColour.h"

FLinearColor BwTraitColour(const EBwTrait Trait)
{
    switch (Trait)
    {
    case EBwTrait::Burn:
    case EBwTrait::Detonate:
        return FLinearColor(1.0f, 0.45f, 0.1f, 1.0f);
    case EBwTrait::Slow:
    case EBwTrait::Ramp:
        return FLinearColor(0.35f, 0.7f, 1.0f, 1.0f);
    case EBwTrait::FrostNova:
        return FLinearColor(0.85f, 0.95f, 1.0f, 1.0f);
    case EBwTrait::Crit:
    case EBwTrait::Income:
        return FLinearColor(1.0f, 0.85f, 0.3f, 1.0f);
    case EBwTrait::ArmorPierce:
        return FLinearColor(0.62f, 0.64f, 0.68f, 1.0f);
    case EBwTrait::Aura:
    case EBwTrait::Eat:
        return FLinearColor(0.3f, 0.9f, 0.3f, 1.0f);
    case EBwTrait::Reach:
    case EBwTrait::Pierce:
        return FLinearColor(0.75f, 0.6f, 1.0f, 1.0f);
    case EBwTrait::Sunder:
    case EBwTrait::Boomerang:
        return FLinearColor(0.95f, 0.4f, 0.55f, 1.0f);
    case EBwTrait::Poison:
        return FLinearColor(0.55f, 0.95f, 0.25f, 1.0f);
    // Traits without a case above, such as Summon, come out near white. The default also keeps
    // compilers quiet about unhandled enum values, so a new trait lands here unnoticed.
    default:
        return FLinearColor(0.95f, 0.95f, 0.95f, 1.0f);
    }
}
