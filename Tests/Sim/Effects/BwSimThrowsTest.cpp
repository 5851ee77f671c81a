#include "Sim/State/BwSimState.h"

#include "BwSimThrowFixture.h"

#include <gtest/gtest.h>

using namespace BwSimThrowFixturePrivate;
using BwSimThrowsTest = BwSimThrowFixture;

TEST_F(BwSimThrowsTest, TheLoopStrikesInTheOrderItReachesEnemiesAndEqualOnesByTheirIds)
{
    const int32 Far = Spawn(1000.0);
    const int32 LeftA = Spawn(500.0, 250.0);
    const int32 LeftB = Spawn(500.0, 250.0);
    const int32 Right = Spawn(500.0, -250.0);
    const int32 Dead = Spawn(500.0, 250.0);
    Spawn(500.0, 0.0);
    Board.State.RemoveEnemyById(Dead);
    const FBwThrowPath Path = MakeLoop();
    TArray<int32> Struck = {99};

    Board.State.FindEnemiesOnThrowPath(Path, nullptr, 10, Struck);
    EXPECT_EQ(Struck, (TArray<int32>{LeftA, LeftB, Far, Right}));

    const TArray<int32> Excluded = {LeftA, Far};
    Board.State.FindEnemiesOnThrowPath(Path, &Excluded, 2, Struck);
    EXPECT_EQ(Struck, (TArray<int32>{LeftB, Right}));

    Board.State.FindEnemiesOnThrowPath(Path, nullptr, 0, Struck);
    EXPECT_TRUE(Struck.empty());
}

TEST_F(BwSimThrowsTest, AnEnemyCarriesAtMostTwoStrainsAndAThirdReplacesTheWeaker)
{
    const int32 EnemyId = Spawn(300.0);
    FBwSimState& State = Board.State;
    TArray<FBwStrain>& Strains = Board.GetEnemy(EnemyId).Strains;

    State.AddStrain(EnemyId, 10.0f, 1);
    State.AddStrain(EnemyId, 20.0f, 2);
    State.AddStrain(EnemyId, 0.0f, 3);
    ASSERT_EQ(Strains.size(), 2u);
    // Weaker still, yet it takes the weaker one's place.
    State.AddStrain(EnemyId, 5.0f, 4);
    ASSERT_EQ(Strains.size(), 2u);
    EXPECT_FLOAT_EQ(Strains[0].Remaining, 5.0f);
    EXPECT_FLOAT_EQ(Strains[0].PerSecond, 5.0f);
    EXPECT_EQ(Strains[0].TowerId, 4);
    EXPECT_EQ(Strains[1].TowerId, 2);
    // Of equals, the first goes.
    Strains[1].Remaining = 5.0f;
    State.AddStrain(EnemyId, 7.0f, 5);
    EXPECT_EQ(Strains[0].TowerId, 5);
    EXPECT_EQ(Strains[1].TowerId, 2);

    // Nothing for an enemy out of play.
    const int32 Held = Spawn(400.0);
    Board.GetEnemy(Held).bHeld = true;
    Board.GetEnemy(Held).HolderTowerId = 1;
    State.AddStrain(Held, 10.0f, 1);
    State.AddStrain(12345, 10.0f, 1);
    EXPECT_TRUE(Board.GetEnemy(Held).Strains.empty());
}
