#include "Rules/BwEnemyStats.h"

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
