#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"

struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimSummon;
struct FBwSimTower;
struct FBwTowerStats;

// Summons in the field: summoning, their phase, the bite that carries their tower's traits, the martyr blast,
// and letting go of what a summon holds.

// The summon of that id, or null (also for id 0). The pointer lives until a summon is added or removed.
FBwSimSummon* BwFindSimSummon(FBwSimState& State, int32 SummonId);

// Ends a summon's hold: its enemy, when still held by the summon's tower, goes back into play.
void EndTowerHold(FBwSimState& State, FBwSimSummon& Summon);
// Summoning in a tower's attack turn.
void StepSummoning(FBwSimState& State, FBwSimTower& Tower, float StepSeconds);
// Phase 5: the summons of one tower, or of all with 0.
void StepSummons(FBwSimState& State, float StepSeconds, int32 OnlyTowerId = 0);
// A summon's clash whose damage carries its summoner's other traits: splash, chain, pierce, nova,
// firestorm and the eater's rope, each enemy taking its best hit once.
void SummonBite(FBwSimState& State, FBwSimTower& Tower, int32 FoeId, float Damage, const FVector& BiteLocation);
// An eating summon swallows its foe (with the tower's traits when its hits spread), then its nova and
// firestorm go off round the foe.
void SummonEats(FBwSimState& State, FBwSimTower& Tower, int32 SummonId, FBwSimEnemy& Foe, const FBwTowerStats& Stats);
// A martyr summon fallen in a clash blasts the enemies round its foe, sparing the foe itself.
void MartyrBlast(FBwSimState& State, FBwSimTower& Tower, int32 FoeId, const FVector& FoeLocation, float SummonHealth);
