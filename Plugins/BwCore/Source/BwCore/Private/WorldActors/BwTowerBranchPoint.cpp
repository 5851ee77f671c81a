#include "WorldActors/BwTowerBase.h"

bool ABwTowerBase::IsChoosingBranch() const
{
    return HasSpec() && Spec.ChosenBranch == -1 && Spec.Branches.size() > 1 && Spec.BranchTier > 1 &&
           Spec.BranchTier == Tier + 1;
}
