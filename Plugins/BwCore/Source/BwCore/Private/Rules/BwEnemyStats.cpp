#include "Rules/BwEnemyStats.h"

#include "Math/MathUtility.h"

#include <algorithm>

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
    return 1.0f - std::min(ResistAmount, 0.99f);
}

float FBwGuard::GetDamageTakenShare(const float Progress) const
{
    if (FullDamageAtProgress <= 0.0f || Progress >= FullDamageAtProgress)
    {
        return 1.0f;
    }
    const float AtStart = FMath::Clamp(DamageTakenAtStart, 0.0f, 1.0f);
    const float Share = FMath::Clamp(Progress / FullDamageAtProgress, 0.0f, 1.0f);
    return Share * Share * (1.0f - AtStart) + AtStart;
}
