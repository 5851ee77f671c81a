/*
 * Checks how an eater with a splash, chain or pierce trait takes several enemies in one swallow.
 * The splash case runs a whole eater's turn, while the chain and pierce cases call
 * SwallowWithTraits with a chosen first enemy and read back the visited list. Each layout leaves
 * free slots or reachable enemies over, so that only the limit under test can stop the rope.
 */
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/State/BwSimState.h"

#include "Eaters/BwSimEaterFixture.h"

#include <gtest/gtest.h>

using namespace BwSimEaterFixturePrivate;
using BwSimEaterRopesTest = BwSimEaterFixture;

TEST_F(BwSimEaterRopesTest, ASplashRopeFillsTheMouthWithTheEnemiesNearestTheFirst)
{
    const int32 Eater = AddEater({EBwTrait::Eat, EBwTrait::Splash}, 3);
    // Ends the test if the hits do not spread, since the mouth order below would then say nothing
    // about the splash.
    ASSERT_TRUE(HitsSpread(Board.State, Tower(Eater), Stats(Eater)));
    // The furthest along is the target; the others lie within the splash around it.
    const int32 First = SpawnAt(400.0);
    // Spawn order differs from distance order on purpose. From First at (400, 0), Next is 30 away,
    // Third about 63, Fourth 100 and Fifth 200, so three slots take First, Next and Third.
    const int32 Fifth = SpawnAt(200.0);
    const int32 Fourth = SpawnAt(400.0, 100.0);
    const int32 Next = SpawnAt(370.0);
    const int32 Third = SpawnAt(380.0, 60.0);

    StepEater(Eater);

    EXPECT_EQ(MouthIds(Eater), (TArray<int32>{First, Next, Third}));
    EXPECT_FALSE(Enemy(Fourth).bHeld) << "the splash stops once the mouth is full";
    EXPECT_FALSE(Enemy(Fifth).bHeld);
    EXPECT_EQ(Tower(Eater).EatHitCount, 1) << "one rhythm count for the whole rope";
}

TEST_F(BwSimEaterRopesTest, AChainRopeGivesUpAfterSixteenInedibleCandidates)
{
    struct FCase
    {
        int32 Inedible;
        bool bReachesTheMeal;
    };
    // With 15 inedible enemies in between, the meal is the sixteenth candidate and is still looked
    // at. With 16 it would be the seventeenth.
    const FCase Cases[] = {{15, true}, {16, false}};
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        Fresh.Rules->EatHitSeconds = 0.0f;
        FBwTowerSpec Spec = MakeEaterSpec({EBwTrait::Eat, EBwTrait::Chain}, 4);
        // One jump allows one more enemy after the first, and the long range rules out distance as
        // the reason for missing the meal.
        Spec.Stats.ChainJumps = 1;
        Spec.Stats.ChainRange = 2000.0f;
        const int32 Eater = Fresh.AddTower(Spec, FVector::ZeroVector);
        const int32 First = BwSpawnTestEnemyAt(Fresh, FVector(100.0, 0.0, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f));
        for (int32 Index = 0; Index < Case.Inedible; ++Index)
        {
            // These stand at 110, 120 and so on, up to 260 at most, all nearer to the first enemy
            // than the meal at 1000, so the chain meets them before it.
            const int32 Spat =
                BwSpawnTestEnemyAt(Fresh, FVector(110.0 + 10.0 * Index, 0.0, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f));
            Fresh.GetEnemy(Spat).EatImmuneUntil = 100.0;
        }
        const int32 Meal = BwSpawnTestEnemyAt(Fresh, FVector(1000.0, 0.0, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f));

        TArray<int32> Visited;
        FBwSimTower& Record = BwGetTestTower(Fresh, Eater);
        SwallowWithTraits(Fresh.State, Record, Fresh.GetEnemy(First), Record.GetStats(Fresh.Rules.Get()), Visited, 0);

        EXPECT_TRUE(Fresh.GetEnemy(First).bHeld) << Case.Inedible;
        EXPECT_EQ(Fresh.GetEnemy(Meal).bHeld, Case.bReachesTheMeal) << Case.Inedible;
        // Visited holds the swallowed enemies only; inedible candidates that were passed over are
        // not in it.
        EXPECT_EQ(Visited.size(), Case.bReachesTheMeal ? 2u : 1u) << Case.Inedible;
    }
}

TEST_F(BwSimEaterRopesTest, APierceRopeSwallowsAlongTheLineFromTheTowerThroughTheFirst)
{
    FBwTowerSpec Spec = MakeEaterSpec({EBwTrait::Eat, EBwTrait::Pierce}, 6);
    // Six slots leave room to spare, so only this count of three keeps out Fourth, which stands on
    // the line and within reach.
    Spec.Stats.PierceCount = 3;
    Spec.Stats.PierceWidth = 90.0f;
    const int32 Eater = Board.AddTower(Spec, FVector::ZeroVector);
    const int32 First = SpawnAt(200.0);
    const int32 Fourth = SpawnAt(500.0);
    // Standing 60 to the side still counts as on the line at this width; 200 to the side does not.
    const int32 Second = SpawnAt(300.0, 60.0);
    const int32 Third = SpawnAt(400.0);
    const int32 OffTheLine = SpawnAt(300.0, 200.0);
    // Within the reach of 600, but on the far side of the tower from the first enemy.
    const int32 Behind = SpawnAt(-150.0, 0.0);

    TArray<int32> Visited;
    SwallowWithTraits(Board.State, Tower(Eater), Enemy(First), Stats(Eater), Visited, 0);

    EXPECT_EQ(MouthIds(Eater), (TArray<int32>{First, Second, Third}));
    EXPECT_EQ(Visited, (TArray<int32>{First, Second, Third}));
    for (const int32 Left : {Fourth, OffTheLine, Behind})
    {
        EXPECT_FALSE(Enemy(Left).bHeld) << Left;
    }
}
