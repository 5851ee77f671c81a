/*
 * Checks which share of a status stack's worth BwCardStackPayShare credits for each way of paying
 * it. MakeSpec builds a tower with or without the Detonate trait, because a detonated stack uses
 * the tower's own DetonateBonus only if the tower has that trait.
 */
#include "TowerNumbers/BwTowerDps.h"

#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"

#include <gtest/gtest.h>

namespace BwTowerDpsTest
{
FBwTowerSpec MakeSpec(const bool bDetonator)
{
    FBwTowerSpec Spec;
    if (bDetonator)
    {
        FBwTowerTrait& Trait = Spec.Traits.emplace_back();
        Trait.Trait = EBwTrait::Detonate;
        Trait.Tier = EBwTraitTier::Primary;
    }
    return Spec;
}

// Worked by hand: the default DetonateBonus 0.2 softens to itself, 0.25 + 0.75 x 1.2 = 1.15; a bonus of 2 softens
// to 1.5 + 0.5 x 0.5 = 1.75, and at full strength 0.25 + 0.75 x 2.75 = 2.3125.
TEST(BwTowerDpsTest, TheCardPaysAStackWholeHalfOrDetonated)
{
    struct FCase
    {
        const char* Name;
        EBwStackPay Pay;
        bool bDetonator;
        float Bonus;
        float Share;
    };
    // Each case sets a bonus of 2, so the whole and half payments and the tower without Detonate
    // also prove that they ignore it.
    const FCase Cases[] = {
        {"whole", EBwStackPay::Whole, true, 2.0f, 1.0f},
        {"half", EBwStackPay::Half, true, 2.0f, 0.5f},
        {"detonated by a Detonator", EBwStackPay::Detonated, true, 2.0f, 2.3125f},
        {"detonated without one, at the default burst whatever its own", EBwStackPay::Detonated, false, 2.0f, 1.15f},
        {"an unknown kind pays whole", static_cast<EBwStackPay>(7), true, 2.0f, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        FBwTowerStats Stats;
        Stats.DetonateBonus = Case.Bonus;
        EXPECT_NEAR(BwCardStackPayShare(Case.Pay, MakeSpec(Case.bDetonator), Stats, nullptr), Case.Share, 1e-6f)
            << Case.Name;
    }
}
} // namespace BwTowerDpsTest
