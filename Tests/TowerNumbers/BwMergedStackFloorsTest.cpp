#include "TowerNumbers/BwMergedStackFloors.h"

#include "BwTowerNumbersTestSupport.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwMergedStackFloorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rules = MakeRules();
        // A plain crit tower first, so that finding the burn tower passes over it.
        Crit = MakeTowerDefinition(MakeSpec(EBwTrait::Crit));
        Burn = MakeTowerDefinition(MakeSpec(EBwTrait::Burn));
        Rules->Towers = {nullptr, Crit.Get(), Burn.Get()};
    }

    TStrongObjectPtr<UBwGameRules> Rules;
    TStrongObjectPtr<UBwTowerDefinition> Crit;
    TStrongObjectPtr<UBwTowerDefinition> Burn;
};

TEST_F(BwMergedStackFloorsTest, FindsTheFirstTowerLedByTheTrait)
{
    EXPECT_EQ(BwFindTowerByPrimaryTrait(Rules->Towers, EBwTrait::Burn), Burn.Get());
    EXPECT_EQ(BwFindTowerByPrimaryTrait(Rules->Towers, EBwTrait::Poison), nullptr);
}

TEST_F(BwMergedStackFloorsTest, ThePureTowerIsRaisedAsFarAsTheGoldGoes)
{
    // Below its cost plus its first level (100 + 50) the pure tower stands at tier 1.
    EXPECT_EQ(BwPureTowerStacksAt(EBwTrait::Burn, 120.0, Rules.Get()), 3);
    // 100 + 50 + 75 + 112.5 + 168.75: tier 5, four levels, floor(4 × 0.34) more stacks.
    EXPECT_EQ(BwPureTowerStacksAt(EBwTrait::Burn, 520.0, Rules.Get()), 4);
    // Without a tower led by the trait, or without rules: none.
    EXPECT_EQ(BwPureTowerStacksAt(EBwTrait::Poison, 1e9, Rules.Get()), 0);
    EXPECT_EQ(BwPureTowerStacksAt(EBwTrait::Burn, 1e9, nullptr), 0);
    // However much gold, never past tier 500.
    EXPECT_EQ(BwPureTowerStacksAt(EBwTrait::Burn, 1e300, Rules.Get()), 3 + 169);
}

TEST_F(BwMergedStackFloorsTest, AMergedBurnTowerHoldsAtLeastThePureTowersStacks)
{
    FBwTowerSpec Merged = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Burn, Secondary}});
    Merged.Generation = 1;
    Merged.Cost = 1000;
    Merged.Stats.BurnMaxStacks = 1;
    // Its gold 1000 weighed by the burn's strength 0.6 buys the pure tower 600 gold: tier 5.
    FBwTowerStats Stats = Merged.Stats;
    BwRaiseMergedStackFloors(Stats, Merged, 1, Rules.Get());
    EXPECT_EQ(Stats.BurnMaxStacks, 4);
    EXPECT_EQ(BwGetTowerStats(Merged, 1, 1, Rules.Get()).BurnMaxStacks, 4);
    // An unmerged tower gets no floor.
    Merged.Generation = 0;
    EXPECT_EQ(BwGetTowerStats(Merged, 1, 1, Rules.Get()).BurnMaxStacks, 1);
}
