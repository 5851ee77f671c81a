/*
 * Bends growth toward a cap by dividing the squared room left by that room plus the raw growth.
 */
#include "TowerNumbers/BwSoftCaps.h"

#include <algorithm>

float BwSoftScale(const float Value, const float Scale, const float Cap)
{
    if (Scale > 1.0f && Value < Cap)
    {
        const float Room = Cap - Value;
        // Value 50, scale 2, cap 100: 100 - 2500 / 100 = 75.
        return Cap - Room * Room / (Room + (Scale - 1.0f) * Value);
    }
    return Value * std::min(Scale, 1.0f);
}

float BwSoftAdd(const float Value, const float Amount, const float Cap)
{
    if (Amount > 0.0f && Value < Cap)
    {
        const float Room = Cap - Value;
        return Cap - Room * Room / (Room + Amount);
    }
    return Value + std::min(Amount, 0.0f);
}
