/*
 * Checks which enemies a looping throw strikes and in what order, and how strains are kept on an
 * enemy. The search is given a path, an optional list of exclusions and a limit, and fills a list
 * supplied by the caller. Strains are added one after another to the same enemy, so each step in
 * that test depends on the slots left by the one before.
 */
#include "Sim/Effects/BwSimEffects.h"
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
    // Stands in the middle of the loop, away from its edge, and must not be struck.
    Spawn(500.0, 0.0);
    Board.State.RemoveEnemyById(Dead);
    const FBwThrowPath Path = MakeLoop();
    // Starts with a stray entry to show that the search replaces the list's contents instead of
    // adding to them.
    TArray<int32> Struck = {99};

    FindEnemiesOnThrowPath(Board.State, Path, nullptr, 10, Struck);
    EXPECT_EQ(Struck, (TArray<int32>{LeftA, LeftB, Far, Right}));

    const TArray<int32> Excluded = {LeftA, Far};
    // Excluded enemies do not use up the limit: with LeftA and Far left out, a limit of 2 still
    // yields two others.
    FindEnemiesOnThrowPath(Board.State, Path, &Excluded, 2, Struck);
    EXPECT_EQ(Struck, (TArray<int32>{LeftB, Right}));

    FindEnemiesOnThrowPath(Board.State, Path, nullptr, 0, Struck);
    EXPECT_TRUE(Struck.empty());
}

TEST_F(BwSimThrowsTest, AnEnemyCarriesAtMostTwoStrainsAndAThirdReplacesTheWeaker)
{
    const int32 EnemyId = Spawn(300.0);
    FBwSimState& State = Board.State;
    TArray<FBwStrain>& Strains = Board.GetEnemy(EnemyId).Strains;

    AddStrain(State, EnemyId, 10.0f, 1);
    AddStrain(State, EnemyId, 20.0f, 2);
    // A strain of zero is ignored, so it neither takes a slot nor pushes out the 10.
    AddStrain(State, EnemyId, 0.0f, 3);
    ASSERT_EQ(Strains.size(), 2u);
    // Weaker still, yet it takes the weaker one's place.
    AddStrain(State, EnemyId, 5.0f, 4);
    ASSERT_EQ(Strains.size(), 2u);
    EXPECT_FLOAT_EQ(Strains[0].Remaining, 5.0f);
    EXPECT_FLOAT_EQ(Strains[0].PerSecond, 5.0f);
    EXPECT_EQ(Strains[0].TowerId, 4);
    EXPECT_EQ(Strains[1].TowerId, 2);
    // Of equals, the first goes.
    Strains[1].Remaining = 5.0f;
    // Both slots hold 5 remaining here, so the tie falls to slot 0 and tower 2 keeps its place.
    AddStrain(State, EnemyId, 7.0f, 5);
    EXPECT_EQ(Strains[0].TowerId, 5);
    EXPECT_EQ(Strains[1].TowerId, 2);

    // Nothing for an enemy out of play.
    const int32 Held = Spawn(400.0);
    Board.GetEnemy(Held).bHeld = true;
    Board.GetEnemy(Held).HolderTowerId = 1;
    AddStrain(State, Held, 10.0f, 1);
    // An id that matches no enemy must be ignored too.
    AddStrain(State, 12345, 10.0f, 1);
    EXPECT_TRUE(Board.GetEnemy(Held).Strains.empty());
}
