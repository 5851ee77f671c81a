/*
 * Keeps a merged tower's burn and poison stack caps from falling below what a pure tower would
 * reach for comparable gold. BwRaiseMergedStackFloors sums the gold the merged spec has cost up to
 * its tier, scales it by each trait's strength, and asks BwPureTowerStacksAt how many stacks a
 * pure tower bought with that sum would hold. The answer only ever raises the caps in the stats
 * passed in.
 */
#include "TowerNumbers/BwMergedStackFloors.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwLevelCurve.h"

#include <algorithm>

namespace BwMergedStackFloorsPrivate
{
// The pure tower is never raised past this tier, however much gold is weighed.
constexpr int32 MaxPureTowerTier = 500;

// The gold a spec costs up to a tier: its listed cost and the level costs past its upgrades.
double GetGoldToTier(const FBwTowerSpec& Spec, const int32 Tier, const UBwGameRules* const Rules)
{
    double Gold = static_cast<double>(Spec.GetTotalCost());
    // Level n's cost is the price of going from tier n to n + 1, so the loop stops at Tier - 1.
    // With two upgrades and Tier 5 it adds levels 3 and 4; at Tier 3 or below it adds nothing.
    const int64 FirstLevel = static_cast<int64>(Spec.Upgrades.size()) + 1;
    for (int64 Level = FirstLevel; Level <= int64(Tier) - 1; ++Level)
    {
        Gold += static_cast<double>(Spec.GetLevelCost(static_cast<int32>(Level), Rules));
    }
    return Gold;
}
} // namespace BwMergedStackFloorsPrivate

const UBwTowerDefinition* BwFindTowerByPrimaryTrait(const TArray<TObjectPtr<UBwTowerDefinition>>& Towers,
                                                    const EBwTrait Trait)
{
    for (const TObjectPtr<UBwTowerDefinition>& Tower : Towers)
    {
        if (Tower && Tower->Spec.GetPrimaryTrait() == Trait)
        {
            return Tower.Get();
        }
    }
    return nullptr;
}

int32 BwPureTowerStacksAt(const EBwTrait Trait, const double Worth, const UBwGameRules* const Rules)
{
    using namespace BwMergedStackFloorsPrivate;
    if (!Rules)
    {
        return 0;
    }
    const UBwTowerDefinition* const Pure = BwFindTowerByPrimaryTrait(Rules->Towers, Trait);
    if (!Pure)
    {
        return 0;
    }
    const FBwTowerSpec& Spec = Pure->Spec;
    int32 Tier = 1;
    double Spent = static_cast<double>(Spec.Cost);
    // The break comes before the increment, so Tier stays at the last one paid for. With a cost of
    // 100, level costs of 50 and 60 and a worth of 200, tier 2 is reached at 150 and tier 3 would
    // need 210, so Tier ends at 2. A worth below the tower's own cost still gives tier 1.
    for (; Tier < MaxPureTowerTier; ++Tier)
    {
        Spent += static_cast<double>(Spec.GetLevelCost(Tier, Rules));
        if (Spent > Worth)
        {
            break;
        }
    }
    const FBwTowerStats Levelled = BwApplyLevelCurve(Spec.GetStatsAtTier(Tier), Spec, Tier, Rules);
    return Trait == EBwTrait::Burn ? Levelled.BurnMaxStacks : Levelled.PoisonMaxStacks;
}

void BwRaiseMergedStackFloors(FBwTowerStats& Stats, const FBwTowerSpec& Spec, const int32 Tier,
                              const UBwGameRules* const Rules)
{
    if (!Rules)
    {
        return;
    }
    const bool bBurnFloor =
        Spec.HasTrait(EBwTrait::Burn) && BwFindTowerByPrimaryTrait(Rules->Towers, EBwTrait::Burn) != nullptr;
    const bool bPoisonFloor =
        Spec.HasTrait(EBwTrait::Poison) && BwFindTowerByPrimaryTrait(Rules->Towers, EBwTrait::Poison) != nullptr;
    if (!bBurnFloor && !bPoisonFloor)
    {
        // Without a pure tower to compare with there is no floor: the gold needn't be summed.
        return;
    }
    const double Gold = BwMergedStackFloorsPrivate::GetGoldToTier(Spec, Tier, Rules);
    if (bBurnFloor)
    {
        // At strength 0.5 and 1000 gold, the pure tower is raised with a worth of 500.
        const double Weighed = static_cast<double>(Spec.GetTraitStrength(EBwTrait::Burn, Rules)) * Gold;
        Stats.BurnMaxStacks = std::max(Stats.BurnMaxStacks, BwPureTowerStacksAt(EBwTrait::Burn, Weighed, Rules));
    }
    if (bPoisonFloor)
    {
        const double Weighed = static_cast<double>(Spec.GetTraitStrength(EBwTrait::Poison, Rules)) * Gold;
        Stats.PoisonMaxStacks = std::max(Stats.PoisonMaxStacks, BwPureTowerStacksAt(EBwTrait::Poison, Weighed, Rules));
    }
}
