/*
 * Folds the listed towers from left to right: the first is taken as it is, and each later one is
 * merged in through the MergeTowerSpecs hook. The hook receives the whole result so far, so spec,
 * stats and cost are brought up to date after every step.
 */
#include "Profile/BwComboSpec.h"

#include "Profile/BwRecordHooks.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwTowerStatLayers.h"

namespace BwComboSpecPrivate
{
FBwLevelledTower KindAtTierOne(const FBwTowerSpec& Spec, const UBwGameRules& Rules)
{
    FBwLevelledTower Kind;
    Kind.Spec = Spec;
    Kind.Stats = BwGetTowerStats(Spec, 1, 1, &Rules);
    Kind.Cost = Spec.Cost;
    return Kind;
}
} // namespace BwComboSpecPrivate

FBwLevelledTower BwComboSpec(const TArray<int32>& TowerIndices, const UBwGameRules& Rules,
                             const FBwNamingRules* ThemeNaming)
{
    using namespace BwComboSpecPrivate;
    const auto& Merge = BwRecordHooks().MergeTowerSpecs;
    FBwLevelledTower Result;
    for (size_t Place = 0; Place < TowerIndices.size(); ++Place)
    {
        const int32 Index = TowerIndices[Place];
        const UBwTowerDefinition* const Tower = Index >= 0 && Index < static_cast<int32>(Rules.Towers.size())
                                                    ? Rules.Towers[static_cast<size_t>(Index)].Get()
                                                    : nullptr;
        // The hook is needed only from the second tower on, so a list of one works without it. A
        // failure midway returns a fresh empty tower, not the partial merge.
        if (!Tower || (Place > 0 && !Merge))
        {
            return FBwLevelledTower();
        }
        const FBwLevelledTower Kind = KindAtTierOne(Tower->Spec, Rules);
        if (Place == 0)
        {
            Result = Kind;
            continue;
        }
        Result.Spec = Merge(Result, Kind, Rules.Merge, ThemeNaming, &Rules.Levels);
        // The old stats belong to the spec before this merge, and the next round passes Result to
        // the hook again.
        Result.Stats = BwGetTowerStats(Result.Spec, 1, 1, &Rules);
        Result.Cost = BwSaturatingAdd(Result.Cost, Kind.Cost);
    }
    return Result;
}
