/*
 * Scales and caps sizes with piecewise formulas whose pieces meet without a jump.
 */
#include "Profile/BwDisplayScaling.h"

#include "Math/MathUtility.h"

#include <cmath>

float BwApplyTextScale(const float Scale, const float TextScale)
{
    const float Growth = Scale <= 1.0f ? Scale : (Scale < 3.0f ? (3.0f - Scale) * 0.5f : 0.0f);
    return Scale + Growth * (FMath::Clamp(TextScale, 1.0f, 2.0f) - 1.0f);
}

float BwRemoveTextScale(const float Scaled, const float TextScale)
{
    const float S = FMath::Clamp(TextScale, 1.0f, 2.0f);
    if (Scaled <= S)
    {
        return Scaled / S;
    }
    if (Scaled >= 3.0f)
    {
        return Scaled;
    }
    // Undoes the middle piece: at text scale 2, base 2 is drawn at 2.5, and (2.5 - 1.5) / 0.5
    // gives 2 again.
    return (Scaled - 1.5f * (S - 1.0f)) / (1.0f - 0.5f * (S - 1.0f));
}

float BwSoftKneeCap(const float Value, const float Knee, const float Cap)
{
    if (Value <= Knee)
    {
        return Value;
    }
    // Also keeps the division below from having a zero divisor.
    if (Cap <= Knee)
    {
        return Knee;
    }
    return Knee + (Cap - Knee) * (1.0f - std::exp((Value - Knee) / (Knee - Cap)));
}
