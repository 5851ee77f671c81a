/*
 * Pins what passes from the enemy a shot hit to the one it moves on to. The fixture places a chain
 * tower and two enemies of speed 0, and each test writes the giver's status fields by hand, calls
 * Carry() and reads the receiver's. End times are points on the sim clock, not durations, so the
 * tests build them from Now(). Carry() leaves the clock alone, so several carries in one test
 * happen at the same moment.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"

#include <gtest/gtest.h>

namespace BwSimCarryStatusesTestPrivate
{
// A tower and two enemies that stand still: the one a shot hit, and the one it moves on to.
class BwSimCarryStatusesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Board.Step();
        TowerId = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}), FVector::ZeroVector);
        GiverId = BwSpawnTestEnemyAt(Board, FVector(500.0, 0.0, 0.0), BwMakeTestEnemyStats(1000.0f, 0.0f));
        ReceiverId = BwSpawnTestEnemyAt(Board, FVector(600.0, 0.0, 0.0), BwMakeTestEnemyStats(1000.0f, 0.0f));
    }
    FBwSimEnemy& Giver() { return Board.GetEnemy(GiverId); }
    FBwSimEnemy& Receiver() { return Board.GetEnemy(ReceiverId); }
    void Carry() { Board.State.CarryStatuses(BwGetTestTower(Board, TowerId), GiverId, ReceiverId); }
    double Now() const { return Board.State.SimTime; }

    FBwSimTestBoard Board;
    int32 TowerId = 0;
    int32 GiverId = 0;
    int32 ReceiverId = 0;
};
} // namespace BwSimCarryStatusesTestPrivate

using BwSimCarryStatusesTestPrivate::BwSimCarryStatusesTest;

TEST_F(BwSimCarryStatusesTest, TheNextEnemyTakesOnWhatTheHitOneSuffers)
{
    Giver().Burn.Stacks = 3;
    Giver().Burn.DamagePerSecond = 2.0f;
    Giver().Burn.EndTime = Now() + 4.0;
    Giver().BleedPerMetre = 0.01f;
    Giver().BleedEndTime = Now() + 2.0;
    Giver().bSlowed = true;
    Giver().SlowMultiplier = 0.6f;
    Giver().SlowEndTime = Now() + 3.0;
    Carry();
    EXPECT_EQ(Receiver().Burn.Stacks, 3);
    EXPECT_NEAR(Receiver().Burn.EndTime, Now() + 4.0, 1e-4);
    // The giver's burn and bleed were written without a tower, so the id found here can only come
    // from the tower handed to the carry.
    EXPECT_EQ(Receiver().Burn.TowerId, TowerId);
    EXPECT_FLOAT_EQ(Receiver().BleedPerMetre, 0.01f);
    EXPECT_EQ(Receiver().BleedTowerId, TowerId);
    EXPECT_TRUE(Receiver().bSlowed);
    EXPECT_NEAR(Receiver().SlowMultiplier, 0.6f, 1e-5f);
    EXPECT_NEAR(Receiver().SlowEndTime, Now() + 3.0, 1e-4);
}

TEST_F(BwSimCarryStatusesTest, PoisonStacksTheReceiverLacksAreAddedOneByOne)
{
    Giver().Poison.Stacks = 5;
    Giver().Poison.DamagePerSecond = 1.0f;
    Giver().Poison.EndTime = Now() + 5.0;
    // The receiver starts with 2 stacks of its own, so 5 − 2 = 3 must arrive; passing on all 5
    // would give 7.
    Board.State.ApplyPoison(ReceiverId, 1.0f, 5.0f, 10, 0.0f, TowerId, 2);
    ASSERT_EQ(Receiver().Poison.Stacks, 2);
    Carry();
    EXPECT_EQ(Receiver().Poison.Stacks, 5);
    // Now the giver has one stack fewer than the receiver, and the difference of −1 must not take
    // a stack away.
    Giver().Poison.Stacks = 4;
    Carry();
    EXPECT_EQ(Receiver().Poison.Stacks, 5) << "a receiver with as many stacks or more gets none";
}

TEST_F(BwSimCarryStatusesTest, TimedSlowsArriveAsOneCappedSlow)
{
    // The amounts add up to 1.1, which the cap cuts to 0.9, and the single slow that arrives runs
    // to the later of the two ends.
    Giver().TimedSlows = {{0.5f, Now() + 1.0}, {0.6f, Now() + 3.0}};
    Carry();
    ASSERT_EQ(Receiver().TimedSlows.size(), 1u);
    EXPECT_NEAR(Receiver().TimedSlows[0].Amount, 0.9f, 1e-5f);
    EXPECT_NEAR(Receiver().TimedSlows[0].EndTime, Now() + 3.0, 1e-4);
}

TEST_F(BwSimCarryStatusesTest, NothingPassesFromWhatEndedOrToWhatIsOutOfPlay)
{
    Giver().Burn.Stacks = 3;
    Giver().Burn.DamagePerSecond = 2.0f;
    // The end itself is already outside the burn: an end equal to the current time counts as over.
    Giver().Burn.EndTime = Now();
    Carry();
    EXPECT_EQ(Receiver().Burn.Stacks, 0) << "a burn that ended exactly now";

    Giver().Burn.EndTime = Now() + 4.0;
    Board.State.CarryStatuses(BwGetTestTower(Board, TowerId), 999, ReceiverId);
    EXPECT_EQ(Receiver().Burn.Stacks, 0) << "a giver that no longer exists";
    Receiver().bDead = true;
    Carry();
    EXPECT_EQ(Receiver().Burn.Stacks, 0) << "a receiver that has died";
    Receiver().bDead = false;
    // The burn's end still lies 4 seconds ahead from above, so only the giver's death could stop
    // this carry, and it must not.
    Giver().bDead = true;
    Carry();
    EXPECT_EQ(Receiver().Burn.Stacks, 3) << "a giver that has died still passes what it carried";
}
