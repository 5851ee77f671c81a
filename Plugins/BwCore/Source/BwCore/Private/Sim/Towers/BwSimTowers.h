#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "UObject/FunctionRef.h"

#include <span>

class UBwGameRules;
struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimTower;
struct FBwTowerSpec;
struct FBwTowerStats;

// A tower's turn: its speed and fatigue, its attack by delivery, the crit and nova rhythm, and the target
// picking its attacks, chains and eaters search with. The tower's stats, range and auras are the state's look-ups
// (State/BwSimState.h).

// FusionWorks of the tower's spec, turned down at once when its trait mask lacks one of the fusion's traits, as
// it does for most towers and fusions: the hits ask for every crit.
bool TowerFusionWorks(const FBwSimTower& Tower, int32 FusionId, const UBwGameRules* Rules);
// TowerFusionWorks for several fusions of one tower under the same rules, its trait mask and the table looked up
// once: bit N of the answer is FusionIds[N]'s (the first 32 ids).
uint32 TowerFusionsWork(const FBwSimTower& Tower, std::span<const int32> FusionIds, const UBwGameRules* Rules);
// The stats' EatCount, raised (never lowered) by the Feast modifier.
int32 ApplyFeast(const FBwSimState& State, const FBwSimTower& Tower, const FBwTowerStats& Stats);
// One attack by the tower's delivery; whether the tower acted. A tower without a
// delivery acts when its aura or reach touches another tower; an eater may set off its frost nova first.
bool RunTowerAttack(FBwSimState& State, FBwSimTower& Tower);
// An eater's frost nova, when ready and an enemy stands within its radius; whether it went off.
bool TryEaterNova(FBwSimState& State, FBwSimTower& Tower);
// Target picking. Enemies held by a tower are candidates where they are held.
// The sim id of the enemy to attack within the range by the mode, or 0; a marked enemy beats unmarked ones
// while a Focus Mark runs. The tower spec tells which statuses the tower applies (Unafflicted); a tower
// spec without traits stands for none.
int32 PickTarget(const FBwSimState& State, const FVector& Point, float Range, EBwTargetingMode Mode,
                 const TArray<int32>* ExcludeIds, const FBwTowerSpec& Spec);
// The nearest alive enemy that passes the filter, searching outward from 1000 units; null when none, and
// the float maximum as its squared distance. The filter is asked only of an enemy that would be the nearest so far;
// it may pick targets, but not call this again.
FBwSimEnemy* FindNearestTarget(FBwSimState& State, const FVector& Point,
                               const TFunction<bool(const FBwSimEnemy&)>& Filter, float* OutDistanceSquared = nullptr);
// Whether an alive enemy of the grid stands nearer the point than the square root of BelowSquared, and then the
// squared distance of the nearest as FindNearestTarget gives it (at the float's rounding, which may reach
// BelowSquared).
bool FindTargetNearerThan(const FBwSimState& State, const FVector& Point, float BelowSquared,
                          float& OutDistanceSquared);
// The nearest enemy within the radius, or 0; of equally near ones the last found.
int32 FindNearestEnemy(const FBwSimState& State, const FVector& Point, float Radius, const TArray<int32>* ExcludeIds);
// The same, leaving out the enemies the test excludes: for long exclusion lists kept in a set of their own.
int32 FindNearestEnemy(const FBwSimState& State, const FVector& Point, float Radius,
                       BwReflection::TFunctionRef<bool(int32 EnemyId)> IsExcluded);
// One tower's attack turn (BwStepTowerTurn, for callers outside the step's loop).
void StepTowerAttack(FBwSimState& State, FBwSimTower& Tower, float StepSeconds, double Time);
// The attack of a pulse tower: every enemy around it. True when someone was in reach.
bool FirePulse(FBwSimState& State, FBwSimTower& Tower);
// The attack of a projectile tower: its shots. True when a target was found.
bool FireProjectile(FBwSimState& State, FBwSimTower& Tower);
// The frost nova burst around the tower.
void FireNova(FBwSimState& State, FBwSimTower& Tower, bool bCrit);
// A critical support tower's aura counts CritMultiplier times for a while.
void PulseAura(FBwSimState& State, FBwSimTower& Tower);
// One tick of a thrown boomerang's orbit.
void StepOrbit(FBwSimState& State, FBwSimTower& Tower);
// The tower's crit rhythm holds for its next attack.
bool IsCritAttack(const FBwSimState& State, const FBwSimTower& Tower);
// The tower has a frost nova ready.
bool IsNovaReady(const FBwSimState& State, const FBwSimTower& Tower);
