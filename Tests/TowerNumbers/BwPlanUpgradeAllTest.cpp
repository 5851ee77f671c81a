#include "TowerNumbers/BwPlanUpgradeAll.h"

#include "BwSimTestBoard.h"
#include "Rules/BwTowerSpec.h"

#include <gtest/gtest.h>

TEST(BwPlanUpgradeAll, LowestTowersFirstThenTheCheapest)
{
    const FBwTowerSpec Cheap = BwMakePricedTestTowerSpec({10, 20, 40});
    const FBwTowerSpec Dear = BwMakePricedTestTowerSpec({15, 30, 60});
    const TArray<FBwTowerAtLevel> Towers = {{&Dear, 1}, {&Cheap, 2}, {&Cheap, 1}, {nullptr, 1}};
    int64 Spent = 0;
    // Exactly the first eight levels: the ninth, past the listed upgrades, can't be paid and ends the plan.
    EXPECT_EQ(BwPlanUpgradeAll(Towers, 235, true, nullptr, Spent), (TArray<int32>{2, 0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(Spent, 10 + 15 + 20 + 20 + 30 + 40 + 40 + 60);
}

TEST(BwPlanUpgradeAll, UnaffordableOffersAreSkippedOrEndThePlan)
{
    const FBwTowerSpec Spec = BwMakePricedTestTowerSpec({10, 20, 40, 100});
    // The level-1 tower's upgrade (100) is out of reach; the level-3 one (40) is not.
    const FBwTowerSpec Dear = BwMakePricedTestTowerSpec({100});
    const TArray<FBwTowerAtLevel> Towers = {{&Dear, 1}, {&Spec, 3}};
    int64 Spent = 0;
    EXPECT_EQ(BwPlanUpgradeAll(Towers, 60, false, nullptr, Spent), (TArray<int32>{1}));
    EXPECT_EQ(Spent, 40);
    EXPECT_TRUE(BwPlanUpgradeAll(Towers, 60, true, nullptr, Spent).empty());
    EXPECT_EQ(Spent, 0);
}

TEST(BwPlanUpgradeAll, WaysPlanOnlyTowersAtAWayPoint)
{
    const FBwTowerSpec Spec = BwMakePricedTestTowerSpec({10, 20, 40, 80}, 3, 2);
    FBwTowerSpec Chosen = Spec;
    Chosen.ChosenBranch = 0;
    const TArray<FBwTowerAtLevel> Towers = {{&Spec, 1}, {&Spec, 2}, {&Chosen, 2}};
    int64 Spent = 0;
    // Without a way the tower at the way point is left alone; the one below stops there.
    EXPECT_EQ(BwPlanUpgradeAll(Towers, 150, true, nullptr, Spent), (TArray<int32>{0, 2, 2, 2}));
    EXPECT_EQ(Spent, 10 + 20 + 40 + 80);
    // With a way only the tower at the way point takes part, and keeps its way for the levels after.
    EXPECT_EQ(BwPlanUpgradeAll(Towers, 150, true, nullptr, Spent, 1), (TArray<int32>{1, 1, 1}));
    EXPECT_EQ(Spent, 20 + 40 + 80);
    EXPECT_TRUE(BwPlanUpgradeAll(Towers, 1000, true, nullptr, Spent, 2).empty());
}
