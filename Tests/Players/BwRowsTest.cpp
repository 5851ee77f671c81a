/*
 * Checks the helpers for building a row of towers by dragging. A drag is cut into evenly spaced
 * spots, BwPlanAffordableRow decides from each spot's placement check and the gold which are
 * built, and the resulting looks are packed two bits each. Counts and indexes outside the allowed
 * range must give a harmless result.
 */
#include "Players/BwRows.h"
#include "Players/BwPlacementSubsystem.h"

#include <gtest/gtest.h>

namespace BwRowsTest
{
FBwPlacementCheck Check(const EBwPlacement Result, const bool bReaches = true)
{
    FBwPlacementCheck Made;
    Made.Result = Result;
    Made.bReachesPath = bReaches;
    return Made;
}
} // namespace BwRowsTest

TEST(BwRowsTest, ADragIsCutIntoSpotsWithAHairOfSlack)
{
    const FVector Start(0.0, 0.0, 7.0);
    // Three steps of 100 and the start itself make 4 spots. At 299.995 the slack still grants the
    // third step, at 299.9 it doesn't.
    EXPECT_EQ(BwRowSpots(Start, FVector(300.0, 0.0, 0.0), 100.0, 100).size(), 4u);
    EXPECT_EQ(BwRowSpots(Start, FVector(299.995, 0.0, 0.0), 100.0, 100).size(), 4u);
    EXPECT_EQ(BwRowSpots(Start, FVector(299.9, 0.0, 0.0), 100.0, 100).size(), 3u);
    EXPECT_EQ(BwRowSpots(Start, FVector(5000.0, 0.0, 0.0), 100.0, 10).size(), 10u);
    const TArray<FVector> Spots = BwRowSpots(Start, FVector(0.0, 250.0, 0.0), 100.0, 100);
    ASSERT_EQ(Spots.size(), 3u);
    EXPECT_DOUBLE_EQ(Spots[2].Y, 200.0);
    // The spots keep the height of the start, not that of the end.
    EXPECT_DOUBLE_EQ(Spots[2].Z, 7.0);
    EXPECT_EQ(BwRowSpots(Start, Start, 100.0, 100).size(), 1u);
    // Point 2 of 5 is 2/4 of the way. Index 9 stops at the end, and a row of one point is just its
    // start.
    EXPECT_DOUBLE_EQ(BwRowPoint(FVector(0.0), FVector(100.0, 0.0, 10.0), 5, 2).X, 50.0);
    EXPECT_DOUBLE_EQ(BwRowPoint(FVector(0.0), FVector(100.0, 0.0, 10.0), 5, 9).X, 100.0);
    EXPECT_DOUBLE_EQ(BwRowPoint(FVector(1.0), FVector(100.0), 1, 0).X, 1.0);
}

TEST(BwRowsTest, TheGoldBuildsTheAllowedSpotsNearestTheStart)
{
    using BwRowsTest::Check;
    const FBwRowPlan Plan =
        BwPlanAffordableRow({Check(EBwPlacement::OnPath), Check(EBwPlacement::Ok), Check(EBwPlacement::Overlaps),
                             Check(EBwPlacement::Ok, false), Check(EBwPlacement::Ok)},
                            100, 250);
    ASSERT_EQ(Plan.Spots.size(), 5u);
    // 1 is refused, 0 is built and 2 is past the gold: 250 gold pays for two towers at 100, so the
    // last allowed spot goes without.
    const uint8 States[] = {1, 0, 1, 0, 2};
    for (size_t Index = 0; Index < 5; ++Index)
    {
        EXPECT_EQ(Plan.Spots[Index].State, States[Index]) << Index;
    }
    EXPECT_EQ(Plan.FirstRefusal, EBwPlacement::OnPath);
    EXPECT_EQ(Plan.Affordable, 2);
    EXPECT_EQ(Plan.Refused, 2);
    EXPECT_EQ(Plan.PastGold, 1);
    EXPECT_EQ(Plan.NotReaching, 1);
    EXPECT_EQ(Plan.TotalCost, 200);
    // Only a spot that is built and also reaches the path looks like 2. The fourth is paid for but
    // doesn't reach, so it gets 1.
    EXPECT_EQ(BwRowSpotLooks(Plan), (TArray<uint8>{1, 2, 1, 1, 1}));
    // A free tower is built at every allowed spot.
    EXPECT_EQ(BwPlanAffordableRow({Check(EBwPlacement::Ok), Check(EBwPlacement::Ok)}, 0, 0).Affordable, 2);
}

TEST(BwRowsTest, LooksArePackedFourToAByteAndMustFitTheirCount)
{
    const TArray<uint8> Packed = BwPackRowLooks({2, 1, 0, 3, 2});
    ASSERT_EQ(Packed.size(), 2u);
    EXPECT_EQ(BwGetTwoBitCell(Packed, 5, 0), 2);
    EXPECT_EQ(BwGetTwoBitCell(Packed, 5, 1), 1);
    EXPECT_EQ(BwGetTwoBitCell(Packed, 5, 2), 0);
    // The unused value 3 draws no ghost.
    EXPECT_EQ(BwGetTwoBitCell(Packed, 5, 3), 0);
    EXPECT_EQ(BwGetTwoBitCell(Packed, 5, 4), 2);
    EXPECT_EQ(BwGetTwoBitCell(Packed, 5, 5), 0);
    // Cell 8 would be in a third byte that isn't there, so it reads as 0.
    EXPECT_EQ(BwGetTwoBitCell(Packed, 9, 8), 0);
    EXPECT_EQ(BwGetTwoBitCell(Packed, 5, -1), 0);
    EXPECT_TRUE(BwRowLooksMatchCount(Packed, 5));
    EXPECT_FALSE(BwRowLooksMatchCount(Packed, 4));
    // 101 looks do fit in 26 bytes, so it is the count itself that is refused.
    EXPECT_FALSE(BwRowLooksMatchCount(TArray<uint8>(26, 0), 101));
    EXPECT_TRUE(BwRowLooksMatchCount({}, 0));
}
