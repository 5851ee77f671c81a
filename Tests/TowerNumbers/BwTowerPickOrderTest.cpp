#include "TowerNumbers/BwTowerPickOrder.h"

#include <gtest/gtest.h>

TEST(BwTowerPickOrder, CurrentComesFirstAndRepeatsCountOnce)
{
    const TArray<FBwPickEntry> Entries = {{7, 2.0f, 0.0f}, {3, 1.0f, 0.0f}, {7, 0.5f, 0.0f}};
    EXPECT_EQ(BwTowerPickOrder(Entries, 7), (TArray<int32>{7, 3}));
    // The second 7 is dropped, so 7 keeps the key of its first entry.
    EXPECT_EQ(BwTowerPickOrder(Entries, -1), (TArray<int32>{3, 7}));
    EXPECT_EQ(BwTowerPickOrder(Entries, 12), (TArray<int32>{3, 7}));
    EXPECT_TRUE(BwTowerPickOrder({}, 4).empty());
}

TEST(BwTowerPickOrder, NearlyEqualKeysFallToTheNextKeyThenTheId)
{
    // 5e-9 is within the tolerance of 0; -1 is not.
    const TArray<FBwPickEntry> Entries = {{5, 0.0f, 2.0f}, {4, 5e-9f, 1.0f}, {9, 0.0f, 1.0f}, {2, -1.0f, 9.0f}};
    EXPECT_EQ(BwTowerPickOrder(Entries, -1), (TArray<int32>{2, 4, 9, 5}));
}

TEST(BwTowerPickOrder, NextIdCyclesThroughTheList)
{
    const TArray<int32> Ids = {4, 9, 2};
    EXPECT_EQ(BwNextTowerId(Ids, 2), 4);
    EXPECT_EQ(BwNextTowerId(Ids, 4), 9);
    EXPECT_EQ(BwNextTowerId(Ids, 5), 4);
    EXPECT_EQ(BwNextTowerId({}, 4), -1);
}
