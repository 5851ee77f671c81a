/*
 * Tells whether Spec branches at the current Tier, and is false without a spec.
 */
#include "WorldActors/BwTowerBase.h"

bool ABwTowerBase::IsChoosingBranch() const
{
    return HasSpec() && Spec.IsBranchPointAt(Tier);
}
