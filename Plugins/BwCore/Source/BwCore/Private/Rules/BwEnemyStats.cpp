/*
 * Works out what share of a hit counts against an enemy. A hit gets its damage type from its kind
 * or, for a plain hit, from the attack's shape, and that type is then looked up among the enemy's
 * resists. A guard's share depends instead on how far along its route it is.
 */
#include "Rules/BwEnemyStats.h"

#include "Math/MathUtility.h"

#include <algorithm>

namespace BwEnemyStatsPrivate
{
TOptional<EBwDamageType> DamageTypeOfShape(const TOptional<EBwTrait>& Shape)
{
    if (!Shape)
    {
        return EBwDamageType::Physical;
    }
    switch (*Shape)
    {
    case EBwTrait::Splash:
        return EBwDamageType::Blast;
    case EBwTrait::Chain:
        return EBwDamageType::Lightning;
    case EBwTrait::Burn:
        return EBwDamageType::Fire;
    case EBwTrait::Slow:
    case EBwTrait::FrostNova:
        return EBwDamageType::Frost;
    case EBwTrait::Poison:
        return EBwDamageType::Poison;
    case EBwTrait::Summon:
        return EBwDamageType::Summon;
    case EBwTrait::Eat:
        // Unset rather than Physical, so that no resist, not even a physical one, weakens it.
        return TOptional<EBwDamageType>();
    default:
        return EBwDamageType::Physical;
    }
}
} // namespace BwEnemyStatsPrivate

TOptional<EBwDamageType> BwDamageTypeOfHit(const EBwDamageKind Kind, const TOptional<EBwTrait>& Shape)
{
    switch (Kind)
    {
    case EBwDamageKind::Burn:
        return EBwDamageType::Fire;
    case EBwDamageKind::Poison:
        return EBwDamageType::Poison;
    case EBwDamageKind::Summon:
        return EBwDamageType::Summon;
    case EBwDamageKind::Strain:
    case EBwDamageKind::Bleed:
        return EBwDamageType::Physical;
    case EBwDamageKind::Eat:
    case EBwDamageKind::Confetti:
        return TOptional<EBwDamageType>();
    case EBwDamageKind::Hit:
    default:
        return BwEnemyStatsPrivate::DamageTypeOfShape(Shape);
    }
}

float FBwEnemyStats::GetResistFactor(const EBwDamageType Type) const
{
    // Written so that a NaN amount resists nothing.
    if (Resists.empty() || !(ResistAmount > 0.0f))
    {
        return 1.0f;
    }
    if (std::find(Resists.begin(), Resists.end(), Type) == Resists.end())
    {
        return 1.0f;
    }
    // An amount of 0.3 lets 0.7 through; the cap makes 1.5 let 0.01 through instead of turning
    // damage negative.
    return 1.0f - std::min(ResistAmount, 0.99f);
}

float FBwEnemyStats::GetResistFactor(const EBwDamageKind Kind, const TOptional<EBwTrait>& Shape) const
{
    const TOptional<EBwDamageType> Type = BwDamageTypeOfHit(Kind, Shape);
    return Type ? GetResistFactor(*Type) : 1.0f;
}

float FBwGuard::GetDamageTakenShare(const float Progress) const
{
    // Returning here at 0 or less also keeps the division below from dividing by zero.
    if (FullDamageAtProgress <= 0.0f || Progress >= FullDamageAtProgress)
    {
        return 1.0f;
    }
    const float AtStart = FMath::Clamp(DamageTakenAtStart, 0.0f, 1.0f);
    const float Share = FMath::Clamp(Progress / FullDamageAtProgress, 0.0f, 1.0f);
    // With full damage at 0.5 and 0.1 at the start, progress 0.25 gives Share 0.5 and a result of
    // 0.25 * 0.9 + 0.1 = 0.325.
    return Share * Share * (1.0f - AtStart) + AtStart;
}
