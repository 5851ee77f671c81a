/*
 * Follows an exponential curve towards 20 and rounds down: 10 meals come to about 2.59, so 2.
 */
#include "Theme/BwMealFillLevel.h"

#include <algorithm>
#include <cmath>

int32 BwMealFillLevel(const int32 Meals)
{
    if (Meals <= 0)
    {
        return 0;
    }
    const float Fill = 20.0f * (1.0f - std::pow(0.5f, static_cast<float>(Meals) * 0.02f));
    return std::clamp(static_cast<int32>(std::floor(Fill)), 0, 20);
}
