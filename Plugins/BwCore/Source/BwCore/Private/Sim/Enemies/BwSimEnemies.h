#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class IBwSimEvents;
struct FBwCostSample;
struct FBwSimEnemy;
struct FBwSimState;

// The per-enemy step, enemy abilities (guarding, throwing, curing, swallowing) and an enemy's death.

// Statuses, abilities, then walking, for one enemy that is alive and has a route.
void StepEnemy(FBwSimState& State, FBwSimEnemy& Enemy, float StepSeconds, double Now);
// The enemy phase: StepEnemy for each listed enemy whose record is still there, in the list's order, its time a
// cost sample of its kind on sampled steps, run one after the other by the caller's Sample (which is left running
// for the caller to finish). The records a few places ahead are asked for first. The list is read before the first
// turn and not again, so that the turns may change it (the phase walks the state's WalkingIds). Returns how many
// records there were.
int64 StepEnemies(FBwSimState& State, const TArray<int32>& EnemyIds, FBwCostSample& Sample, bool bSampled,
                  float StepSeconds, double Now);
// A death with a bounty, splits and the swallowed enemy's fate; ends in KillEnemy.
void HandleEnemyDeath(FBwSimState& State, FBwSimEnemy& Enemy);
// Ends an enemy that was held out of play: killed (with the killer) or gone without bounty.
void FinishHeldEnemy(FBwSimState& State, FBwSimEnemy& Enemy, bool bKilled, bool bReachedEnd, int32 KillerTowerId);
// Releases the definition's summons whose health marks the enemy's health has fallen to.
void SpawnThresholdSummons(IBwSimEvents* Sink, FBwSimEnemy& Enemy);
// Digestion, swallow readiness, guard, throw and cure, in that order.
void StepEnemyAbilities(FBwSimState& State, FBwSimEnemy& Enemy, double Now);
// The live enemies within the radius of the centre (heights ignored) that pass the filter, nearest first by
// 3D distance, ties to the smaller SpawnNumber, at most MaxCount of them, written over OutIds. The centre
// is not left out: the filter decides.
void FindAllies(FBwSimState& State, const FBwSimEnemy& Centre, float Radius, int32 MaxCount,
                const TFunction<bool(const FBwSimEnemy&)>& Filter, TArray<int32>& OutIds);
// A guardian lets go of the wards it lost and takes on the nearest unguarded allies up to its maximum.
void StepGuard(FBwSimState& State, FBwSimEnemy& Guardian);
// Sends the nearest allies flying up their route; whether anyone was thrown.
bool ThrowAllies(FBwSimState& State, FBwSimEnemy& Thrower, double Now);
// Clears the statuses of the nearest afflicted allies, or heals those without any; whether anyone was cured.
bool CureAllies(FBwSimState& State, FBwSimEnemy& Curer);
// A dying enemy taken in by the nearest ready swallower instead of dying: then it survives, held, and this
// returns true.
bool TrySwallowDying(FBwSimState& State, FBwSimEnemy& Enemy, double Now);
