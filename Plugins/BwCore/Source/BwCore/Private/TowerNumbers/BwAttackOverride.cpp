/*
 * Finds the change in a branch's list that replaces how a tower attacks, as opposed to one that
 * merely adjusts it.
 */
#include "TowerNumbers/BwAttackOverride.h"

#include "Rules/BwTowerSpec.h"

#include <algorithm>

namespace BwAttackOverridePrivate
{
bool DefinesAttack(const EBwStat Stat)
{
    switch (Stat)
    {
    case EBwStat::ChainJumps:
    case EBwStat::SummonMaxCount:
    case EBwStat::PierceCount:
    case EBwStat::ThrowHits:
    case EBwStat::ShotCount:
    case EBwStat::BrittleHit:
    case EBwStat::SunderInRange:
        return true;
    default:
        return false;
    }
}
} // namespace BwAttackOverridePrivate

// Only the Set operation counts, so another operation on ShotCount is passed over. The result
// points into Changes and is valid only while that array is left unaltered.
const FBwWayChange* BwFindAttackOverride(const TArray<FBwWayChange>& Changes)
{
    const auto Found =
        std::find_if(Changes.begin(), Changes.end(),
                     [](const FBwWayChange& Change)
                     { return Change.Op == EBwWayOp::Set && BwAttackOverridePrivate::DefinesAttack(Change.Stat); });
    return Found == Changes.end() ? nullptr : &*Found;
}
