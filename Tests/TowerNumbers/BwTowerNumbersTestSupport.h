/*
 * Builds the inputs that several tower tests share: specs, upgrades, rule objects, tower
 * definitions and levelled towers. A test names just the values it cares about, and what it leaves
 * out keeps its default, such as projectile delivery or a primary tier. The object builders return
 * strong pointers, so a test has to hold the result for as long as it uses the raw pointer from
 * Get().
 */
#pragma once

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <initializer_list>
#include <utility>

// Small builders shared by the tower-number tests.
namespace BwTowerNumbersTest
{
constexpr EBwTraitTier Primary = EBwTraitTier::Primary;
constexpr EBwTraitTier Secondary = EBwTraitTier::Secondary;
constexpr EBwTraitTier Tertiary = EBwTraitTier::Tertiary;

inline FBwTowerTrait MakeTrait(const EBwTrait Trait, const EBwTraitTier Tier = Primary)
{
    FBwTowerTrait Entry;
    Entry.Trait = Trait;
    Entry.Tier = Tier;
    return Entry;
}

inline FBwTowerSpec MakeSpec(const std::initializer_list<std::pair<EBwTrait, EBwTraitTier>> Traits,
                             const EBwDelivery Delivery = EBwDelivery::Projectile)
{
    FBwTowerSpec Spec;
    Spec.Delivery = Delivery;
    for (const auto& [Trait, Tier] : Traits)
    {
        Spec.Traits.push_back(MakeTrait(Trait, Tier));
    }
    return Spec;
}

inline FBwTowerSpec MakeSpec(const EBwTrait Trait, const EBwDelivery Delivery = EBwDelivery::Projectile)
{
    // The single trait goes through the list overload as a primary one.
    return MakeSpec({{Trait, Primary}}, Delivery);
}

inline FBwTowerUpgrade MakeUpgrade(const int32 Cost, const FBwTowerStats& Stats = FBwTowerStats())
{
    FBwTowerUpgrade Upgrade;
    Upgrade.Cost = Cost;
    Upgrade.Stats = Stats;
    return Upgrade;
}

inline TStrongObjectPtr<UBwGameRules> MakeRules()
{
    return TStrongObjectPtr<UBwGameRules>(NewObject<UBwGameRules>());
}

inline TStrongObjectPtr<UBwTowerDefinition> MakeTowerDefinition(const FBwTowerSpec& Spec)
{
    TStrongObjectPtr<UBwTowerDefinition> Definition(NewObject<UBwTowerDefinition>());
    Definition->Spec = Spec;
    return Definition;
}

// A tower as merging sees it: the spec's own stats, its cost as the gold spent, at a level.
inline FBwLevelledTower MakeLevelledTower(const FBwTowerSpec& Spec, const int64 Cost = 100, const int32 Level = 1)
{
    FBwLevelledTower Tower;
    Tower.Spec = Spec;
    // Level doesn't raise these stats: a tower made at level 5 still carries the spec's base
    // stats.
    Tower.Stats = Spec.Stats;
    Tower.Cost = Cost;
    Tower.Level = Level;
    return Tower;
}

// The fusion table's row of that display name (the first row for a name it lacks).
inline const FBwFusionRow& FindFusionRow(const char* const Name)
{
    // The result refers to a row of the table itself, and the fallback needs the table to have at
    // least one row.
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (Row.DisplayName.ToString() == FString(Name))
        {
            return Row;
        }
    }
    return BwFusionTable()[0];
}

// Relative closeness for figures computed in single precision.
inline bool IsNear(const double Actual, const double Expected, const double Relative = 1e-5)
{
    // The scale doesn't drop below 1, so small figures get an absolute tolerance: with the
    // default, 12 allows 1.2e-4 and 0.9 allows 1e-5. A NaN in Actual fails the comparison.
    const double Scale = Expected < 0.0 ? -Expected : Expected;
    const double Difference = Actual - Expected;
    return (Difference < 0.0 ? -Difference : Difference) <= Relative * (Scale > 1.0 ? Scale : 1.0);
}
} // namespace BwTowerNumbersTest
