/*
 * Checks that a levelled tower behaves as a plain value: its defaults, a copy that shares no
 * arrays with its source, and a move that carries the numbers over. One filled tower serves both
 * the copy and the move, so the copy has to come first, while Source still has its arrays.
 */
#include "TowerNumbers/BwLevelledTower.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using namespace BwTowerNumbersTest;

TEST(BwLevelledTower, StartsAsADefaultTowerAtLevelOneWithoutBranchStats)
{
    const FBwLevelledTower Tower;
    EXPECT_EQ(Tower.Spec.Cost, 100);
    EXPECT_TRUE(Tower.Spec.Traits.empty());
    EXPECT_EQ(Tower.Stats.Damage, 10.0f);
    EXPECT_EQ(Tower.Cost, 0);
    EXPECT_EQ(Tower.Level, 1);
    EXPECT_EQ(Tower.Weight, 0);
    EXPECT_EQ(Tower.BranchStats.Range, 800.0f);
    EXPECT_FALSE(Tower.bHasBranchStats);
}

TEST(BwLevelledTower, CopiesDeeplyAndMoveTakesTheSpecsArrays)
{
    FBwLevelledTower Source;
    Source.Spec = MakeSpec({{EBwTrait::Burn, Primary}, {EBwTrait::Slow, Secondary}});
    Source.Spec.Upgrades = {MakeUpgrade(50)};
    Source.Stats.Damage = 42.0f;
    // Larger than 32 bits can hold, so a cost narrowed on the way would fail the check after the
    // move.
    Source.Cost = 5'000'000'000;
    Source.Level = 7;
    Source.Weight = 2;
    Source.BranchStats.Range = 950.0f;
    Source.bHasBranchStats = true;

    FBwLevelledTower Copy = Source;
    Copy.Spec.Traits.clear();
    Copy.Spec.Upgrades[0].Cost = 1;
    EXPECT_EQ(Source.Spec.Traits.size(), 2u);
    EXPECT_EQ(Source.Spec.Upgrades[0].Cost, 50);

    const FBwLevelledTower Moved = std::move(Source);
    // Source is read after the move on purpose: a copy in place of the move would leave its arrays
    // filled.
    EXPECT_TRUE(Source.Spec.Traits.empty());
    EXPECT_TRUE(Source.Spec.Upgrades.empty());
    EXPECT_EQ(Moved.Spec.Traits.size(), 2u);
    EXPECT_EQ(Moved.Stats.Damage, 42.0f);
    EXPECT_EQ(Moved.Cost, 5'000'000'000);
    EXPECT_EQ(Moved.Level, 7);
    EXPECT_EQ(Moved.Weight, 2);
    EXPECT_EQ(Moved.BranchStats.Range, 950.0f);
    EXPECT_TRUE(Moved.bHasBranchStats);
}
