#pragma once

#include "CoreTypes.h"
#include "Rules/BwTowerStats.h"

struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimTower;

// What statuses do once they are on an enemy: the combined tower sunder, bleeding as it walks, thermal shock,
// poison spreading and a cascade's sharing. Putting them on is the state's (FBwSimState::ApplyBurn and the
// others).

// A burn dose made ready to stack into many enemies of one tower (a shell's victims): the tamed stack cap and the
// rules' answer on combustion are read once (BwMakeBurnDose, Sim/Statuses/BwBurnDose.h). FBwSimState::ApplyBurn
// makes one for each call.
struct FBwBurnDose
{
    // After the tamed cap, which may raise the rate as it lowers the stacks.
    float DamagePerSecond = 0.0f;
    float Seconds = 0.0f;
    int32 MaxStacks = 0;
    float AmpPerStack = 0.0f;
    int32 SourceTowerId = 0;
    int32 StacksPerHit = 0;
    // False when the rate is not above 0: no enemy takes the dose.
    bool bDoses = false;
    // Stacks past the cap burst (the dose may combust and the rules say they do).
    bool bMayCombust = false;
    // Not amplified by the enemy's poison.
    bool bRaw = false;
};
// FBwSimState::ApplyBurn's dose on the record of EnemyId, which the caller holds. False when the dose went on to
// raise the tower's Burn trigger or a combustion burst, which may change more than this record.
bool ApplyBurnToHeld(FBwSimState& State, FBwSimEnemy& Enemy, int32 EnemyId, const FBwBurnDose& Dose);
// The same for one dose, made on the way.
bool ApplyBurnToHeld(FBwSimState& State, FBwSimEnemy& Enemy, int32 EnemyId, float DamagePerSecond, float Seconds,
                     int32 MaxStacks, float AmpPerStack, int32 SourceTowerId, int32 StacksPerHit,
                     bool bOverflowMayCombust, bool bRaw);
// What follows a dose that did not stop at the record (BwStackBurnDose, Sim/Statuses/BwBurnDose.h): the tower's
// Burn trigger, and the burst when it is above 0.
void BwBurnTakesHold(FBwSimState& State, int32 EnemyId, int32 SourceTowerId, float Burst);

// TowerSunder = the entries' amounts stacked with the aura falloff.
void RecomputeTowerSunder(FBwSimState& State, FBwSimEnemy& Enemy);
void ExpireTowerSunders(FBwSimState& State, FBwSimEnemy& Enemy, double Now);
// The bleeding of a walk of that many world units; the walking calls it.
void BleedOnWalk(FBwSimState& State, FBwSimEnemy& Enemy, float Walked);
// The burst when a burning enemy's chill ends, for the tower that chilled it.
void ThermalShock(FBwSimState& State, FBwSimEnemy& Enemy);
// Whether a tower of these stats passes its poison on at all: nearly none does.
inline bool BwSpreadsContagion(const FBwTowerStats& Stats)
{
    return Stats.PoisonContagion > 0.0f && Stats.PoisonSpreadRadius > 0.0f;
}
// A poisoned enemy passing stacks to its least poisoned neighbours, once a second.
void SpreadContagion(FBwSimState& State, FBwSimEnemy& Enemy, double Now);
// The same for the poison's tower as the caller found it (null when it is gone), which is looked up again if the
// poison changed hands since: the poison's tick asks every step.
void SpreadContagion(FBwSimState& State, FBwSimEnemy& Enemy, const FBwSimTower* PoisonTower, double Now);
// The tower's poison spreading from a freshly poisoned enemy to the others within its spread radius.
void SpreadPoison(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId);
// The second enemy, when alive, takes over what the first carries of the tower's statuses.
void ShareStatuses(FBwSimState& State, FBwSimTower& Tower, int32 FromEnemyId, int32 ToEnemyId);
// How much the Festering modifier of the enemy's poison tower has grown its poison: 1 to the maximum.
float GetFesterMultiplier(const FBwSimState& State, const FBwSimEnemy& Enemy);
// The same for the poison's tower, already found (null when it is gone).
float GetFesterMultiplier(const FBwSimState& State, const FBwSimEnemy& Enemy, const FBwSimTower* Tower);
