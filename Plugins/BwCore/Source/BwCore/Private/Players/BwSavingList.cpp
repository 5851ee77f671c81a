#include "Players/BwSavingList.h"

#include "Match/BwBuildCosts.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwSavingListPrivate
{
const UBwTowerDefinition* FindKind(const UBwGameRules* Rules, const int32 Index)
{
    if (!Rules || Index < 0 || Index >= static_cast<int32>(Rules->Towers.size()))
    {
        return nullptr;
    }
    return Rules->Towers[static_cast<size_t>(Index)].Get();
}
} // namespace BwSavingListPrivate

int64 FBwSavingFor::GetBuildPrice(const UBwGameRules* Rules) const
{
    if (bLevelUp)
    {
        // The only entry of its tower: the tower's next level on the entry's way.
        const ABwTowerBase* const Planned = Tower.Get();
        if (!IsValid(Planned) || !Planned->HasSpec())
        {
            return 0;
        }
        return std::max<int64>(Planned->GetNextLevelCost(Branch), 0);
    }
    const UBwTowerDefinition* const Kind = BwSavingListPrivate::FindKind(Rules, TowerIndex);
    if (!Kind)
    {
        return 0;
    }
    if (!ComboParts.empty())
    {
        return BwSumTowerCosts(ComboParts, Rules);
    }
    return Kind->Spec.AtTier(Level, Branch).GetCostToTier(Level, Rules);
}

FBwSavingFor BwMakeBuildSavingFor(const UBwGameRules* Rules, const int32 TowerIndex, const int32 Level,
                                  const int32 Branch, int32 LevelCap)
{
    FBwSavingFor Entry;
    const UBwTowerDefinition* const Kind = BwSavingListPrivate::FindKind(Rules, TowerIndex);
    if (!Kind)
    {
        return Entry;
    }
    Entry.TowerIndex = TowerIndex;
    const FBwTowerSpec& Spec = Kind->Spec;
    if (Branch >= 0 && Branch < static_cast<int32>(Spec.Branches.size()))
    {
        Entry.Level = std::max(std::min(Level, LevelCap), 1);
        Entry.Branch = Branch;
        return Entry;
    }
    if (Spec.ChosenBranch == -1 && Spec.BranchTier >= 2 && Spec.Branches.size() >= 2)
    {
        LevelCap = std::min(LevelCap, Spec.BranchTier - 1);
    }
    Entry.Level = std::max(std::min(Level, LevelCap), 1);
    return Entry;
}

FBwSavingFor BwMakeComboSavingFor(const TArray<int32>& Parts)
{
    FBwSavingFor Entry;
    if (Parts.size() >= 2)
    {
        Entry.TowerIndex = Parts.front();
        Entry.ComboParts = Parts;
    }
    return Entry;
}
