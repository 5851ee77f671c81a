/*
 * Works out a plume's reach from its template: 300 by 200 at scale 0.5 gives 600.
 */
#include "WorldActors/BwPlumeReach.h"

#include <algorithm>

float BwPlumeReach(const float Height, const float Width, const float Scale)
{
    constexpr float SmallestScale = 0.0001f;
    constexpr float LeastReach = 100.0f;
    constexpr float MostReach = 1500.0f;
    return std::clamp(std::max(Height, Width) / std::max(Scale, SmallestScale), LeastReach, MostReach);
}
