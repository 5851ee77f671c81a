/*
 * Puts ranked enemies into one reproducible order, in place, with tie-breaks that end at the enemy
 * id, so two entries compare equal only when they share that id.
 */
#include "Sim/Towers/BwRankedEnemySort.h"

#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>

void BwSortByRank(TArray<FBwRankedEnemy>& Ranked)
{
    std::sort(Ranked.begin(), Ranked.end(),
              [](const FBwRankedEnemy& A, const FBwRankedEnemy& B)
              { return A.Rank != B.Rank ? A.Rank < B.Rank : A.EnemyId < B.EnemyId; });
}

void BwSortNearestFirst(const FBwSimState& State, TArray<FBwRankedEnemy>& Ranked)
{
    std::sort(Ranked.begin(), Ranked.end(),
              [&State](const FBwRankedEnemy& A, const FBwRankedEnemy& B)
              {
                  if (A.Rank != B.Rank)
                  {
                      return A.Rank < B.Rank;
                  }
                  // Only tied ranks pay for the two lookups. Ranks 4 and 4 with spawn numbers 7
                  // and 3 put the second enemy first.
                  const int32 SpawnA = State.FindEnemy(A.EnemyId)->SpawnNumber;
                  const int32 SpawnB = State.FindEnemy(B.EnemyId)->SpawnNumber;
                  return SpawnA != SpawnB ? SpawnA < SpawnB : A.EnemyId < B.EnemyId;
              });
}
