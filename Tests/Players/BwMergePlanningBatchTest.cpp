/*
 * Feeds a merge request to BwPlanMergeBatch piece by piece and checks when it is complete, refused
 * or dropped. The pending batch carries the leader and the feeders so far from one call to the
 * next, so pieces must come in order and with the same leader. The last piece hands over the whole
 * list and empties the batch; a refusal empties it too.
 */
#include "Players/BwMergePlanningBatch.h"

#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

#include <gtest/gtest.h>

// The tests share the namespace with their helpers, so that a unity build sees no loose helper names.
namespace BwMergePlanningBatchTestPrivate
{
class BwPlanMergeBatchTest : public ::testing::Test
{
protected:
    // World is declared before Towers, so it is ready when the actors are spawned here. Plain
    // actors will do, as the planner takes AActor pointers.
    BwPlanMergeBatchTest()
    {
        for (int32 Index = 0; Index < 32; ++Index)
        {
            Towers.push_back(World->SpawnActor<AActor>());
        }
    }
    // The towers from First, Count of them.
    TArray<AActor*> Slice(const int32 First, const int32 Count) const
    {
        // First + Count must not exceed 32, as nothing checks it. Slice(11, 10) gives towers 11 to
        // 20.
        return TArray<AActor*>(Towers.begin() + First, Towers.begin() + First + Count);
    }
    FString Plan(AActor* const Leader, const TArray<AActor*>& Piece, const int32 Start, const int32 Total,
                 const int32 Limit = 32)
    {
        return BwPlanMergeBatch(Pending, Leader, Piece, Start, Total, Limit, Feeders, bComplete);
    }

    FTestWorld World;
    TArray<AActor*> Towers;
    FBwPendingMergeBatch Pending;
    TArray<AActor*> Feeders;
    bool bComplete = false;
};

TEST_F(BwPlanMergeBatchTest, ThreePiecesMakeOneRequest)
{
    AActor* const Leader = Towers[0];
    EXPECT_EQ(Plan(Leader, Slice(1, 10), 0, 30), FString());
    EXPECT_FALSE(bComplete);
    EXPECT_EQ(Plan(Leader, Slice(11, 10), 10, 30), FString());
    EXPECT_FALSE(bComplete);
    EXPECT_TRUE(Feeders.empty());
    EXPECT_EQ(Plan(Leader, Slice(21, 10), 20, 30), FString());
    EXPECT_TRUE(bComplete);
    EXPECT_EQ(Feeders, Slice(1, 30));
    EXPECT_FALSE(Pending.Leader.IsValid());
    EXPECT_TRUE(Pending.Feeders.empty());
}

TEST_F(BwPlanMergeBatchTest, PiecesThatDoNotFitClearThePendingRequest)
{
    AActor* const Leader = Towers[0];
    const FString Lost = "Part of that merge request was lost on the way: try again.";
    // A piece that starts at 10 has nothing to continue, as no first piece came.
    EXPECT_EQ(Plan(Leader, Slice(11, 10), 10, 30), Lost);

    ASSERT_EQ(Plan(Leader, Slice(1, 10), 0, 30), FString());
    // The start fits the ten feeders held, but the leader is another tower.
    EXPECT_EQ(Plan(Towers[1], Slice(11, 10), 10, 30), Lost);
    EXPECT_TRUE(Pending.Feeders.empty());
    // Once cleared, the next piece no longer continues anything.
    EXPECT_EQ(Plan(Leader, Slice(11, 10), 10, 30), Lost);

    ASSERT_EQ(Plan(Leader, Slice(1, 10), 0, 30), FString());
    // Ten feeders are held and this piece starts at 20, so the middle one is missing.
    EXPECT_EQ(Plan(Leader, Slice(21, 10), 20, 30), Lost);
    EXPECT_FALSE(bComplete);
}

TEST_F(BwPlanMergeBatchTest, PiecesThatDoNotAddUpAreRefused)
{
    const FString Refusal = "That merge request doesn't add up: try again.";
    struct FCase
    {
        const char* Name;
        bool bLeader;
        int32 PieceCount;
        int32 Start;
        int32 Total;
        int32 Limit;
    };
    // Each row breaks one rule. In the last, the start plus two feeders would pass INT32_MAX, so
    // the check has to hold without that sum wrapping round.
    const FCase Cases[] = {
        {"no leader", false, 2, 0, 2, 32},
        {"total 0", true, 2, 0, 0, 32},
        {"negative start", true, 2, -1, 2, 32},
        {"empty piece", true, 0, 0, 2, 32},
        {"past the total", true, 3, 0, 2, 32},
        {"more than live towers", true, 2, 0, 33, 32},
        {"start near the limit", true, 2, INT32_MAX - 1, INT32_MAX, INT32_MAX},
    };
    for (const FCase& Case : Cases)
    {
        // Half a valid request is pending before each bad piece, so the empty batch afterwards
        // shows that the refusal cleared it.
        ASSERT_EQ(Plan(Towers[0], Slice(1, 5), 0, 10), FString());
        EXPECT_EQ(
            Plan(Case.bLeader ? Towers[0] : nullptr, Slice(1, Case.PieceCount), Case.Start, Case.Total, Case.Limit),
            Refusal)
            << Case.Name;
        EXPECT_TRUE(Pending.Feeders.empty()) << Case.Name;
    }
}

TEST_F(BwPlanMergeBatchTest, AFeederGoneBeforeTheLastPieceEndsTheRequest)
{
    ASSERT_EQ(Plan(Towers[0], Slice(1, 2), 0, 4), FString());
    // Tower 2 came with the first piece. It is missed only when the last piece completes the list.
    Towers[2]->Destroy();
    EXPECT_EQ(Plan(Towers[0], Slice(3, 2), 2, 4), FString("A tower is gone."));
    EXPECT_FALSE(bComplete);
    EXPECT_TRUE(Feeders.empty());
    EXPECT_TRUE(Pending.Feeders.empty());

    // A piece that starts at 0 and holds the whole total completes at once, and the failed request
    // before it leaves no trace.
    ASSERT_EQ(Plan(Towers[0], Slice(3, 2), 0, 2), FString());
    EXPECT_TRUE(bComplete);
    BwResetPendingMergeBatch(Pending);
    EXPECT_FALSE(Pending.Leader.IsValid());
}
} // namespace BwMergePlanningBatchTestPrivate
