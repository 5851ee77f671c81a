/*
 * Turns an enemy's progress into the share of damage its guard lets through, on a quadratic curve.
 */
#include "Sim/BwGuardDamageShare.h"

#include "Math/MathUtility.h"
#include "Rules/BwEnemyStats.h"

float BwGetGuardDamageTakenShare(const FBwGuard& Guard, const float Progress)
{
    const float Full = Guard.FullDamageAtProgress;
    if (Full <= 0.0f || Progress >= Full)
    {
        return 1.0f;
    }
    const float AtStart = FMath::Clamp(Guard.DamageTakenAtStart, 0.0f, 1.0f);
    const float Share = FMath::Clamp(Progress / Full, 0.0f, 1.0f);
    // With a start share of 0.2, halfway to full gives 0.25 * 0.8 + 0.2 = 0.4.
    return Share * Share * (1.0f - AtStart) + AtStart;
}
