/*
 * Computes a linear falloff between two radii, clamped to 0 to 1.
 */
#include "AI/BwReachFalloff.h"

#include "Math/MathUtility.h"

float BwReachFalloff(const float Distance, const float Touch, const float Reach)
{
    if (Touch >= Reach)
    {
        return Distance > Touch ? 0.0f : 1.0f;
    }
    // With Touch 100 and Reach 300, a Distance of 200 gives 1 - 100 / 200 = 0.5.
    return FMath::Clamp(1.0f - (Distance - Touch) / (Reach - Touch), 0.0f, 1.0f);
}
