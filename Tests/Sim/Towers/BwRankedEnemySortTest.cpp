/*
 * Checks the two orders for lists of ranked enemies, each with a chain of tie-breaks that leaves
 * no pair undecided. Sorting by rank needs only the list, while sorting nearest first also takes
 * the state, where the spawn numbers are kept.
 */
#include "Sim/Towers/BwRankedEnemySort.h"

#include "BwSimTestBoard.h"
#include "Sim/State/BwCombatScratch.h"

#include <gtest/gtest.h>

namespace BwRankedEnemySortTestPrivate
{
TArray<int32> IdsOf(const TArray<FBwRankedEnemy>& Ranked)
{
    TArray<int32> Ids;
    for (const FBwRankedEnemy& Entry : Ranked)
    {
        Ids.push_back(Entry.EnemyId);
    }
    return Ids;
}
} // namespace BwRankedEnemySortTestPrivate

using namespace BwRankedEnemySortTestPrivate;

TEST(BwRankedEnemySort, ByRankTheSmallerRankComesFirstAndTiesGoToTheSmallerId)
{
    // Rank -1 puts 5 first, the two ranks of 1 follow as 4, 9 and the two of 2 as 3, 7.
    TArray<FBwRankedEnemy> Ranked{{7, 2.0}, {9, 1.0}, {3, 2.0}, {5, -1.0}, {4, 1.0}};
    BwSortByRank(Ranked);
    EXPECT_EQ(IdsOf(Ranked), (TArray<int32>{5, 4, 9, 3, 7}));
}

TEST(BwRankedEnemySort, NearestFirstBreaksTiesByTheEarlierSpawnThenTheSmallerId)
{
    FBwSimTestBoard Board;
    const int32 A = Board.SpawnEnemy();
    const int32 B = Board.SpawnEnemy();
    const int32 C = Board.SpawnEnemy();
    const int32 D = Board.SpawnEnemy();
    // Spawn numbers are set against the order of spawning: A has the smallest id but loses its tie
    // to B and C. D spawned earliest and still comes last, as its rank of 9 counts first.
    Board.GetEnemy(A).SpawnNumber = 30;
    Board.GetEnemy(B).SpawnNumber = 20;
    Board.GetEnemy(C).SpawnNumber = 20;
    Board.GetEnemy(D).SpawnNumber = 10;
    TArray<FBwRankedEnemy> Ranked{{A, 4.0}, {C, 4.0}, {B, 4.0}, {D, 9.0}};
    BwSortNearestFirst(Board.State, Ranked);
    EXPECT_EQ(IdsOf(Ranked), (TArray<int32>{B, C, A, D}));
}
