/*
 * A Recipe that isn't empty decides the count alone; only without one does the Look count.
 */
#include "TowerNumbers/BwCountSlowParts.h"

#include "Rules/BwTowerSpec.h"

#include <algorithm>

int32 BwCountSlowParts(const FBwTowerSpec& Spec)
{
    if (Spec.Recipe.empty())
    {
        return Spec.Look == EBwTowerRole::Slow ? 1 : 0;
    }
    return static_cast<int32>(std::count(Spec.Recipe.begin(), Spec.Recipe.end(), EBwTowerRole::Slow));
}
