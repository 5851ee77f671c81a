/*
 * Turns tower actors into the levelled specs that the merge calculations take, and adds the active
 * theme's naming rules. One function merges a pair, one merges a list into its first tower, and
 * one describes a finished result to the owner of a tower. The merges return a new value and leave
 * the actors as they are.
 */
#include "Players/BwMergeTowerList.h"

#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeIntoLevelled.h"
#include "TowerNumbers/BwMergeReasons.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"

// Gives null without a theme subsystem or an active theme, and the merges below pass that null on.
const FBwNamingRules* BwGetActiveThemeNamingRules(const UObject* WorldContext)
{
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(WorldContext);
    UBwThemeDataAsset* const Theme = Themes ? Themes->ActiveTheme.Get() : nullptr;
    return Theme ? &Theme->GetNamingRules() : nullptr;
}

FBwLevelledTower BwMergeTowers(const ABwTowerBase* Leader, const ABwTowerBase* Feeder, const FBwMergeRules& Merge,
                               const FBwLevelRules& Levels)
{
    // A missing feeder gives the leader's own spec back; a missing leader gives an empty tower.
    if (!Leader || !Feeder)
    {
        return Leader ? Leader->GetEffectiveSpec() : FBwLevelledTower();
    }
    FBwLevelledTower Result = Leader->GetEffectiveSpec();
    Result.Spec =
        BwMergeTowerSpecs(Result, Feeder->GetEffectiveSpec(), Merge, BwGetActiveThemeNamingRules(Leader), &Levels);
    return Result;
}

FBwLevelledTower BwMergeTowerList(const ABwTowerBase* First, const TArray<ABwTowerBase*>& Towers,
                                  const UBwGameRules* Rules, const ABwPlayerState* Player,
                                  TArray<FBwLevelledTower>* Steps)
{
    if (!First)
    {
        return FBwLevelledTower();
    }
    TArray<FBwLevelledTower> Feeders;
    for (const ABwTowerBase* const Tower : Towers)
    {
        // Null towers and towers without a spec are skipped, so fewer feeders may go in than the
        // caller listed.
        if (Tower && Tower->HasSpec())
        {
            Feeders.push_back(Tower->GetEffectiveSpec());
        }
    }
    // Without rules nothing can be merged: the first tower comes back as it is and Steps isn't
    // touched.
    if (!Rules)
    {
        return First->GetEffectiveSpec();
    }
    // Without a player every skill node counts as rank 1, not 0.
    const auto RankOf = [Player](const FName Node) { return Player ? Player->GetSkillRank(Node) : 1; };
    return BwMergeIntoLevelled(First->GetEffectiveSpec(), Feeders, *Rules, BwGetActiveThemeNamingRules(First), RankOf,
                               Steps);
}

void BwDescribeMergeForOwner(ABwTowerBase& OwnersTower, const FBwLevelledTower& Result,
                             const TArray<ABwTowerBase*>& Towers, const ABwPlayerState* const Asker,
                             const FString& AskerName, const UBwGameRules* const Rules, TArray<FString>& OutAdds,
                             TArray<FBwMergeReasonLine>& OutLosses)
{
    FString Better;
    // The gain is worked out first because the description below takes it as an input.
    const float Gain = BwGetBetterTrainerGain(Result.Spec, Towers, Asker, Rules, Better);
    // The owner's tower as it stands is the before, the merge result the after; OutAdds and
    // OutLosses take the lines.
    BwDescribeMergeReasons(OwnersTower.Spec, OwnersTower.GetStats(), Result.Spec, Result.Stats, Rules, Gain, AskerName,
                           OutAdds, OutLosses);
}
