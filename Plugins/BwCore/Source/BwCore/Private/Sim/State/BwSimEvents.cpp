/*
 * Gives each listener slot an empty body, so the slots are plain virtuals and not pure ones, and a
 * listener compiles with just the overrides it needs. The simulation state calls them through its
 * Events pointer in the middle of a step, after checking it for null, so an event no listener
 * overrides costs one virtual call and changes nothing.
 */
#include "Sim/State/BwSimEvents.h"

// A listener overrides only the slots it hears; the rest do nothing.
void IBwSimEvents::OnEnemyKilled(const FBwSimEnemy&) {}
void IBwSimEvents::OnEnemyReachedEnd(const FBwSimEnemy&) {}
// KillEnemy sends this for a living segment before killing it, so the segment is not yet marked
// dead here.
void IBwSimEvents::OnEnemyVanished(const FBwSimEnemy&) {}
// Sent at the end of KillEnemy: the enemy is marked dead and off the grid, but its record lasts
// until PurgeRemovedEnemies. A head's segments are reported before the head.
void IBwSimEvents::OnEnemyRemoved(const FBwSimEnemy&) {}
void IBwSimEvents::OnEnemySpawnsEnemies(const FBwSimEnemy&, UBwEnemyDefinition*, int32, bool) {}
void IBwSimEvents::OnEnemyDigested(const FBwSimEnemy&, const FBwSimEnemy*, int32) {}
void IBwSimEvents::OnEnemyDamaged(const FBwSimEnemy&, int32, float, uint8) {}
void IBwSimEvents::OnEnemySwallowed(const FBwSimEnemy&, const FBwSimEnemy&) {}
void IBwSimEvents::OnEnemyThrew(const FBwSimEnemy&, const TArray<FVector>&) {}
void IBwSimEvents::OnEnemyCured(const FBwSimEnemy&, const TArray<FVector>&) {}
void IBwSimEvents::OnEnemyBrokeThrough(const FBwSimEnemy&, uint64) {}
// A shot that both crits and carries a nova arrives with flags 1 | 2 = 3.
void IBwSimEvents::OnTowerFired(const FBwSimTower&, const TArray<FVector>&, uint8) {}
void IBwSimEvents::OnTowerPierce(const FBwSimTower&, const FVector&, const TArray<FVector>&, uint8) {}
void IBwSimEvents::OnTowerBoomerang(const FBwSimTower&, const FBwThrowPath&, const TArray<FVector>&, uint8) {}
void IBwSimEvents::OnTowerIncome(const FBwSimTower&, int64, bool) {}
void IBwSimEvents::OnTowerSummoned(const FBwSimTower&, const FVector&) {}
void IBwSimEvents::OnTowerEat(const FBwSimTower&, int32, const FVector&, uint8) {}
void IBwSimEvents::OnTowerEarnedLives(const FBwSimTower&, int32) {}
void IBwSimEvents::OnSummonEat(const FBwSimTower&, const FVector&, int32, const FVector&, uint8) {}
void IBwSimEvents::OnSummonClash(const FBwSimTower&, const FVector&, uint8) {}
void IBwSimEvents::OnSummonBump(const FBwSimTower&, const FVector&) {}
void IBwSimEvents::OnNovaFusion(const FBwSimTower&, const TArray<FVector>&, const TArray<FVector>&) {}
void IBwSimEvents::OnFusion(const FBwSimTower&, int32, const TArray<FVector>&, float) {}
void IBwSimEvents::OnCascadeLink(const FBwSimTower&, int32, const FVector&, const TArray<FVector>&,
                                 const TArray<FVector>&, const TArray<FVector>&)
{
}
void IBwSimEvents::OnEnemyExtraBounty(const FBwSimTower&, const FBwSimEnemy&, float) {}
