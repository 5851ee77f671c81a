#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

struct FBwMouthSlot;
struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimSummon;
struct FBwSimTower;
struct FBwTowerStats;

// How chewing one mouth slot ended this step.
enum class EBwChewOutcome : uint8
{
    // Still chewing.
    Going = 0,
    Eaten = 1,
    SpatOut = 2,
    // The slot's enemy is no longer there, dead, or held by another tower.
    Gone = 3,
};

// Eating towers: their turn, which enemies can be eaten, swallowing (with the eater ropes), chewing and the
// lives eating earns.

// Whether the eater's next bite or swallow is a crit: it carries Crit and the crit rhythm holds for its
// EatHitCount + 1. Does not count the bite.
bool BwIsEaterCrit(const FBwSimTower& Tower, const FBwTowerStats& Stats);

// Starts one take (a swallow action, which may hold several enemies): counts it and steps the eater's crit
// rhythm. Whether the take is a crit.
bool BwStartTake(FBwSimTower& Tower, const FBwTowerStats& Stats);
// The eater's part of its attack turn: it chews what its mouth holds, then swallows what fits.
void StepEater(FBwSimState& State, FBwSimTower& Tower, float StepSeconds);
// An eater swallowing the enemies its nova froze, nearest first, while its plain EatCount has room.
void SwallowFrozen(FBwSimState& State, FBwSimTower& Tower, const TArray<int32>& EnemyIds);
// Whether the enemy can be swallowed by an eater of these stats.
bool CanEat(const FBwSimState& State, const FBwSimEnemy& Enemy, const FBwTowerStats& Stats);
// One swallow into the tower's mouth, or into the summon's hold (SummonId 0: the tower itself). The bite
// comes first; an enemy it kills is not swallowed.
void Swallow(FBwSimState& State, FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats, bool bCrit,
             int32 SummonId);
// The eater's crit rhythm, one swallow, then the eater ramp.
void EatOne(FBwSimState& State, FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats, int32 SummonId);
// The eater ropes: one swallow that its Pierce, Splash and Chain carry on to further enemies, which go into
// the tower's own mouth while it has room. Visited (in and out) lists the enemies already taken or tried.
void SwallowWithTraits(FBwSimState& State, FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats,
                       TArray<int32>& Visited, int32 SummonId);
// With eater ropes and Ramp, a swallow ramps the eater up as a shot ramps a shooter.
void AddEaterRamp(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats, bool bCrit);
// The damage of a swallow's bite: a share of the enemy's health for a roped Pierce eater, else 0.
float GetEaterPierceBite(const FBwSimState& State, const FBwSimTower& Tower, const FBwSimEnemy& Enemy,
                         const FBwTowerStats& Stats);
// With rules and eater ropes, whether the tower's hits spread (Pierce, Chain or Splash that reach further).
bool HitsSpread(const FBwSimState& State, const FBwSimTower& Tower, const FBwTowerStats& Stats);
// Chews one slot by ChewSeconds of chewing within a step of StepSeconds; Summon is the eating summon whose
// Hold the slot is, or null.
EBwChewOutcome ChewMouthSlot(FBwSimState& State, FBwSimTower& Tower, FBwMouthSlot& Slot, float ChewSeconds,
                             float StepSeconds, const FBwTowerStats& Stats, FBwSimSummon* Summon);
// The factor on chewing damage that the enemy's armour leaves.
float GetEatArmourFactor(const FBwSimState& State, const FBwSimEnemy& Enemy, float ArmourPierce, bool bCritPierce);
// Books one eaten enemy toward the lives eating earns.
void NoteEaten(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats);
