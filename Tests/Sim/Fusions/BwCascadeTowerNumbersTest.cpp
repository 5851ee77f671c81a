#include "Sim/Fusions/BwCascadeTowerNumbers.h"

#include "Rules/BwGameRules.h"
#include "Sim/Fusions/BwFindFusions.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Crit, Splash and Burn make Meteor; Poison and Aura stand past the third place, where the extra falloff halves
// each further trait.
FBwSimTower MakeFiveTraitTower()
{
    FBwSimTower Tower;
    Tower.Spec.Delivery = EBwDelivery::Projectile;
    const std::pair<EBwTrait, EBwTraitTier> Traits[] = {
        {EBwTrait::Crit, EBwTraitTier::Primary},  {EBwTrait::Splash, EBwTraitTier::Secondary},
        {EBwTrait::Burn, EBwTraitTier::Tertiary}, {EBwTrait::Poison, EBwTraitTier::Secondary},
        {EBwTrait::Aura, EBwTraitTier::Primary},
    };
    for (const auto& [Trait, Tier] : Traits)
    {
        FBwTowerTrait Entry;
        Entry.Trait = Trait;
        Entry.Tier = Tier;
        Tower.Spec.Traits.push_back(Entry);
    }
    return Tower;
}
} // namespace

// Asked in an interleaved order and twice each, so that a value kept under the wrong kind or trait shows.
TEST(BwCascadeTowerNumbers, StrengthsAreTheSpecsOwnAskedInAnyOrderAndAgain)
{
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    const FBwSimTower Tower = MakeFiveTraitTower();
    const FBwCascadeTowerNumbers Numbers(Tower, Rules.Get());
    struct FTraitCase
    {
        EBwTrait Trait;
        float Expected;
    };
    // Default merge rules: secondary 0.6, tertiary 0.3, each place past the third half the one before.
    const FTraitCase TraitCases[] = {
        {EBwTrait::Poison, 0.3f}, {EBwTrait::Crit, 1.0f},  {EBwTrait::Chain, 0.0f},
        {EBwTrait::Burn, 0.3f},   {EBwTrait::Aura, 0.25f}, {EBwTrait::Splash, 0.6f},
    };
    struct FKindCase
    {
        int32 Kind;
        float Expected;
    };
    // A trigger follows the place alone; a kind the tower lacks and a number past the kinds count fully.
    const FKindCase KindCases[] = {
        {BwFusionKind::Poison, 0.5f},
        {BwFusionKind::Crit, 1.0f},
        {BwFusionKind::Chain, 1.0f},
        {BwFusionKind::Count, 1.0f},
        {-1, 1.0f},
        {BwFusionKind::Splash, 1.0f},
    };
    for (int32 Round = 0; Round < 2; ++Round)
    {
        for (const FTraitCase& Case : TraitCases)
        {
            EXPECT_FLOAT_EQ(Numbers.GetTraitStrength(Case.Trait), Case.Expected)
                << "trait " << static_cast<int32>(Case.Trait) << ", round " << Round;
        }
        for (const FKindCase& Case : KindCases)
        {
            EXPECT_FLOAT_EQ(Numbers.GetTriggerStrength(Case.Kind), Case.Expected)
                << "kind " << Case.Kind << ", round " << Round;
        }
    }
}

TEST(BwCascadeTowerNumbers, EffectsAreTheTowersFusionRows)
{
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    const FBwSimTower Tower = MakeFiveTraitTower();
    const FBwCascadeTowerNumbers Numbers(Tower, Rules.Get());
    const std::array<uint16, 13> Rows = BwFindFusions(Tower.Spec, Rules.Get());
    for (int32 Kind = 0; Kind < BwFusionKind::Count; ++Kind)
    {
        EXPECT_EQ(Numbers.EffectsOf(Kind), Rows[static_cast<size_t>(Kind)]) << "kind " << Kind;
    }
    // Meteor: a Splash trigger sets off the Crit and Burn effects.
    EXPECT_EQ(Numbers.EffectsOf(BwFusionKind::Splash), (1u << BwFusionKind::Crit) | (1u << BwFusionKind::Burn));
}
