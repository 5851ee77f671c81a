#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

struct FBwSimState;
struct FBwSimTower;
struct FBwThrowPath;

// What set a detonation off.
enum class EBwDetonateMode : uint8
{
    FromHit = 0,
    // A time fuse lit by an earlier hit going off.
    Fuse = 1,
    FusionEffect = 2,
};

// Effects beyond one hit: Beacon beams and sunder pulses, nova fusions, detonation and plaguefire, burning
// ground and confetti, a thrown weapon's loop and the strains of piercing shots.

// Beacon beams between linked towers, then in-range sunder pulses; both run at SimTime.
void StepTowerLinks(FBwSimState& State, float StepSeconds);
void StepSunderPulses(FBwSimState& State, float StepSeconds);
// After a frost nova struck the enemies: the shatter of a Splash tower and the arcs of a Chain tower.
void NovaFusion(FBwSimState& State, FBwSimTower& Tower, const TArray<int32>& EnemyIds, bool bCrit);
// The Chain Nova fusion: a freezing burst round each enemy the chain reached.
void ChainNova(FBwSimState& State, FBwSimTower& Tower, const TArray<int32>& EnemyIds, bool bCrit);
// Goo, then the burst of the enemy's remaining burn, poison and bleed (or, from a hit under TimeFuse, only
// the fuse).
void Detonate(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId, EBwDetonateMode Mode, float Share);
// A crit on a burning, poisoned enemy: the tower's burn spreads round it and its poison bursts.
void Plaguefire(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId);
void AddBurningGround(FBwSimState& State, FBwSimTower& Tower, const FVector& Location);
void AddConfettiPatch(FBwSimState& State, const FVector& Location);
// Burning ground (of one tower, or of all with 0), then confetti.
void StepBurningGround(FBwSimState& State, float StepSeconds, int32 OnlyTowerId = 0);
void StepConfetti(FBwSimState& State, float StepSeconds);
// The enemies a thrown weapon's loop strikes, in the order it reaches them (ties to the smaller id), at most
// Limit, written over OutIds.
void FindEnemiesOnThrowPath(FBwSimState& State, const FBwThrowPath& Path, const TArray<int32>* ExcludeIds, int32 Limit,
                            TArray<int32>& OutIds);
// A pierce's wound on an enemy in play, draining Amount within a second. An enemy carries at most two: a
// third replaces the one with the least left, however small the new one is.
void AddStrain(FBwSimState& State, int32 EnemyId, float Amount, int32 TowerId);
