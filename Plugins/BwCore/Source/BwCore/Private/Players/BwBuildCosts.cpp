/*
 * Looks tower kinds up by index in the rules to total their costs or find one that needs an
 * endless game. Both go through FindKind, which turns a bad index or an empty entry into null for
 * them to skip; null rules give 0 and false.
 */
#include "Players/BwBuildCosts.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"

namespace BwBuildCostsPrivate
{
const UBwTowerDefinition* FindKind(const UBwGameRules& Rules, const int32 Index)
{
    if (Index < 0 || Index >= static_cast<int32>(Rules.Towers.size()))
    {
        return nullptr;
    }
    return Rules.Towers[static_cast<size_t>(Index)].Get();
}
} // namespace BwBuildCostsPrivate

int64 BwSumTowerCosts(const TArray<int32>& TowerIndices, const UBwGameRules* Rules)
{
    int64 Total = 0;
    if (!Rules)
    {
        return Total;
    }
    for (const int32 Index : TowerIndices)
    {
        if (const UBwTowerDefinition* const Kind = BwBuildCostsPrivate::FindKind(*Rules, Index))
        {
            // A plain signed addition would be undefined on overflow; this one stops at the limit.
            Total = BwSaturatingAdd(Total, Kind->Spec.Cost);
        }
    }
    return Total;
}

bool BwHasEndlessOnlyTower(const TArray<int32>& TowerIndices, const UBwGameRules* Rules)
{
    if (!Rules)
    {
        return false;
    }
    for (const int32 Index : TowerIndices)
    {
        const UBwTowerDefinition* const Kind = BwBuildCostsPrivate::FindKind(*Rules, Index);
        if (Kind && Kind->bEndlessOnly)
        {
            return true;
        }
    }
    return false;
}
