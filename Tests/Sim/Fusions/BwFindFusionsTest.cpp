/*
 * Checks the thirteen rows that BwFindFusions makes from a tower's traits, first with null rules
 * and then with a rules object before and after its cascades are switched off.
 */
#include "Sim/Fusions/BwFindFusions.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwFindFusions, EachCascadingFusionLinksItsThreeTraitsBothWays)
{
    using FLinks = std::array<uint16, 13>;
    struct FCase
    {
        const char* Name;
        FBwTowerSpec Spec;
        // Row K has bit E set where K and E belong to one fusion. Plaguefire joins 0, 4 and 5, so
        // row 0 is 0x10 | 0x20 = 0x30, row 4 is 0x01 | 0x20 = 0x21 and row 5 is 0x01 | 0x10 =
        // 0x11. Meteor joins 0, 1 and 4; on a tower with both, row 0 becomes 0x30 | 0x12 = 0x32.
        FLinks Expected;
    };
    // Cascade places: Crit 0, Splash 1, FrostNova 2, Chain 3, Burn 4, Poison 5.
    const FCase Cases[] = {
        {"no traits", FBwTowerSpec(), FLinks{}},
        // Chain Nova and Arc Strike are named fusions without cascades.
        {"two-trait fusions only",
         BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Chain, EBwTrait::FrostNova}),
         FLinks{}},
        {"Plaguefire", BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison}),
         FLinks{0x30, 0, 0, 0, 0x21, 0x11, 0, 0, 0, 0, 0, 0, 0}},
        // Plaguefire and Meteor (Crit, Splash, Burn) overlap; the Aura trait has no place.
        {"Plaguefire and Meteor",
         BwMakeTestTowerSpec(EBwDelivery::Projectile,
                             {EBwTrait::Aura, EBwTrait::Poison, EBwTrait::Splash, EBwTrait::Burn, EBwTrait::Crit}),
         FLinks{0x32, 0x11, 0, 0, 0x23, 0x11, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwFindFusions(Case.Spec, nullptr), Case.Expected) << Case.Name;
    }
}

TEST(BwFindFusions, RulesThatSwitchCascadesOffGiveNoLinks)
{
    const FBwTowerSpec Spec =
        BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison});
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    // Equal rows here show that passing a rules object changes nothing by itself, so the empty
    // rows below come from the switch.
    EXPECT_EQ(BwFindFusions(Spec, Rules.Get()), BwFindFusions(Spec, nullptr));
    Rules->SignatureFusions.bCascades = false;
    EXPECT_EQ(BwFindFusions(Spec, Rules.Get()), (std::array<uint16, 13>{}));
}
