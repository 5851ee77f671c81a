/*
 * Sets the surge's multiplier and end time, overwriting those of an earlier surge.
 */
#include "Sim/State/BwSimState.h"

#include <algorithm>

void FBwSimState::StartSurge(const float Seconds, const float Multiplier)
{
    ++TowerVersion;
    SurgeMultiplier = std::max(Multiplier, 1.0f);
    // Negative Seconds count as 0, giving SimTime itself.
    SurgeUntil = SimTime + static_cast<double>(std::max(Seconds, 0.0f));
}
