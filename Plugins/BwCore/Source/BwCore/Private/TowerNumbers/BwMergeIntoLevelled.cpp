/*
 * Works out the stats a tower brings into a merge and builds merged towers in levelled form. Both
 * builders get the new spec from BwMergeTowerSpecs, add the costs and only then read level 1 stats
 * from that spec. BwMergeIntoLevelled uses each result as the leader of the next merge, so the
 * order of the feeders matters.
 */
#include "TowerNumbers/BwMergeIntoLevelled.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "TowerNumbers/BwCountSlowParts.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <algorithm>
#include <cmath>

FBwTowerStats BwMergeInputStats(const FBwLevelledTower& Tower)
{
    FBwTowerStats Stats = Tower.Stats;
    // Only these three figures come from the branch; the rest stay the tower's own.
    if (Tower.bHasBranchStats)
    {
        Stats.Range = Tower.BranchStats.Range;
        Stats.Damage = Tower.BranchStats.Damage;
        Stats.FireInterval = Tower.BranchStats.FireInterval;
    }
    if (Tower.Spec.HasTrait(EBwTrait::FrostNova) && Stats.NovaSeconds > 0.0f)
    {
        const int32 SlowParts = BwCountSlowParts(Tower.Spec);
        Stats.NovaSeconds *= std::sqrt(static_cast<float>(std::max(0, SlowParts - 1)) * 0.5f + 1.0f);
    }
    return Stats;
}

FBwLevelledTower BwMakeMergedLevelledTower(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder,
                                           const UBwGameRules& Rules)
{
    FBwLevelledTower Merged;
    Merged.Spec = BwMergeTowerSpecs(Leader, Feeder, Rules.Merge, nullptr, &Rules.Levels);
    Merged.Cost = BwSaturatingAdd(Leader.Cost, Feeder.Cost);
    Merged.Stats = BwGetTowerStats(Merged.Spec, 1, 1, &Rules);
    return Merged;
}

FBwLevelledTower BwMergeIntoLevelled(FBwLevelledTower Leader, const TArray<FBwLevelledTower>& Feeders,
                                     const UBwGameRules& Rules, const FBwNamingRules* const ThemeNaming,
                                     const TFunction<int32(FName)>& SkillRankOf, TArray<FBwLevelledTower>* const Steps)
{
    FBwLevelledTower Result = std::move(Leader);
    for (const FBwLevelledTower& Feeder : Feeders)
    {
        FBwLevelledTower Step;
        Step.Spec = BwMergeTowerSpecs(Result, Feeder, Rules.Merge, ThemeNaming, &Rules.Levels);
        Step.Cost = BwSaturatingAdd(Feeder.Cost, Result.Cost);
        // Step is a new tower, so the leader's weight has to be carried over for the next merge to
        // weigh it.
        Step.Weight = Result.Weight;
        // Needs the merged spec, because the mastery may differ from the leader's.
        const int32 Rank = SkillRankOf ? SkillRankOf(Step.Spec.Mastery.SkillNode) : 1;
        Step.Stats = BwGetTowerStats(Step.Spec, 1, Rank, &Rules);
        Result = std::move(Step);
        if (Steps)
        {
            // A copy, since Result is still needed as the next leader.
            Steps->push_back(Result);
        }
    }
    return Result;
}
