/*
 * Checks how the simulation state levels up a tower, starts a wave and sets the pack. Each test
 * builds its own board, calls Board.State directly and reads the result back from the state or
 * from the tower record found by id. The level test runs its calls in sequence on one tower, so
 * its later totals build on the earlier ones.
 */
#include "BwSimTestBoard.h"
#include "Rules/BwTowerSpec.h"
#include "Sim/State/BwSimState.h"

#include <gtest/gtest.h>

namespace BwSimMatchTestPrivate
{
// A shooting tower that chooses one of two ways on its way to level 3.
FBwTowerSpec MakeBranchingSpec()
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
    // With BranchTier 3, the step from level 2 to 3 reads the branch index and the step from 1 to
    // 2 does not.
    Spec.Upgrades.resize(4);
    Spec.BranchTier = 3;
    Spec.Branches.resize(2);
    Spec.Branches[0].Name = FText::FromString("Left");
    Spec.Branches[1].Name = FText::FromString("Right");
    return Spec;
}
} // namespace BwSimMatchTestPrivate

TEST(BwSimMatch, ATowerLevelsUpAndChoosesItsWayAtTheBranchPoint)
{
    FBwSimTestBoard Board;
    const int32 Id = Board.AddTower(BwSimMatchTestPrivate::MakeBranchingSpec(), FVector::ZeroVector);
    // The rank asked for is 4, yet the first level leaves MasteryRank at 1; the 4 arrives only
    // with the chosen way.
    const auto Rank = [](const FBwTowerSpec&) { return 4; };
    // At a level that is no branch point the index is ignored.
    ASSERT_TRUE(Board.State.LevelUpTower(Id, 50, 7, Rank));
    FBwSimTower& Tower = BwGetTestTower(Board, Id);
    EXPECT_EQ(Tower.Tier, 2);
    EXPECT_EQ(Tower.Branch, -1);
    EXPECT_EQ(Tower.TotalSpent, 50);
    EXPECT_EQ(Tower.MasteryRank, 1);
    EXPECT_EQ(Board.State.ArmsRaceCount, 1) << "a level bought is an improvement";

    // At the branch point a way outside the list refuses the level and changes nothing.
    const int32 Revision = Tower.SpecRevision;
    EXPECT_FALSE(Board.State.LevelUpTower(Id, 50, 2, Rank));
    EXPECT_EQ(Tower.Tier, 2);
    EXPECT_EQ(Tower.SpecRevision, Revision);
    EXPECT_EQ(Board.State.ArmsRaceCount, 1);

    ASSERT_TRUE(Board.State.LevelUpTower(Id, 60, 1, Rank));
    EXPECT_EQ(Tower.Tier, 3);
    EXPECT_EQ(Tower.Branch, 1);
    EXPECT_EQ(Tower.Spec.ChosenBranch, 1);
    EXPECT_EQ(Tower.MasteryRank, 4);
    // 50 for the first level plus 60 for the second; the refused attempt in between cost nothing.
    EXPECT_EQ(Tower.TotalSpent, 110);
    EXPECT_EQ(Board.State.ArmsRaceCount, 2);
    EXPECT_GT(Tower.SpecRevision, Revision);

    EXPECT_FALSE(Board.State.LevelUpTower(999, 0, -1, nullptr)) << "no such tower";
}

TEST(BwSimMatch, AWaveStartMarksOnlyTowersThatNeverDeliverAsHavingActed)
{
    FBwSimTestBoard Board;
    const int32 Shooter = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector(0.0));
    const int32 Aura = Board.AddTower(BwMakeTestAuraSpec(0.2f, 500.0f), FVector(500.0, 0.0, 0.0));
    const int32 Summoner =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Summon}), FVector(900.0, 0.0, 0.0));
    // Set above zero so that the reset by OnWaveStart can be seen.
    Board.State.LivesEarnedByEating = 3;
    Board.State.OnWaveStart();
    EXPECT_EQ(Board.State.LivesEarnedByEating, 0);
    EXPECT_FALSE(BwGetTestTower(Board, Shooter).bActed);
    EXPECT_TRUE(BwGetTestTower(Board, Aura).bActed);
    EXPECT_FALSE(BwGetTestTower(Board, Summoner).bActed);
}

TEST(BwSimMatch, APackNeverHasANegativeSpeed)
{
    FBwSimTestBoard Board;
    Board.State.SetPack(7, -3.0f);
    // The leader is taken even when the speed given with it is raised to zero.
    EXPECT_EQ(Board.State.PackLeaderId, 7);
    EXPECT_EQ(Board.State.PackSpeed, 0.0f);
    Board.State.SetPack(0, 250.0f);
    EXPECT_EQ(Board.State.PackSpeed, 250.0f);
}
