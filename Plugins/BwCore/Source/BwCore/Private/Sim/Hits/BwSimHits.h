#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"

class FBwTraitDamages;
struct FBwClusterShare;
struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimTower;

// A tower's hit on one enemy: the statuses of its traits and the attribution of its damage, which then goes
// through the state's damage entry (FBwSimState::ApplyDamage).

// Stats.Armor - LostSegmentArmor - TowerSunder + ArmsRaceBonus; negative armour adds damage.
float GetArmorInForce(const FBwSimState& State, const FBwSimEnemy& Enemy);
// FBwSimState::ApplyDamage on the record of EnemyId, which the caller holds: the same count, refusals, timing and
// damage, without looking the enemy up again.
float ApplyDamageToHeld(FBwSimState& State, FBwSimEnemy& Enemy, float Amount, EBwDamageKind Kind, int32 SourceTowerId,
                        bool bCrit);
// The one hit through which every attack, pulse, nova, bite and fusion of a tower reaches an enemy: the
// statuses of its traits, the crit share and the attribution of the damage to traits (Shares may be null).
void HitEnemy(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId, float Damage, bool bFreeze, bool bCrit,
              EBwTrait SourceTrait, EBwDamageKind Kind, const FBwTraitDamages* Shares);
// Damage booked wholly to one trait: no status, no crit.
void DamageAsTrait(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId, float Damage, EBwTrait Trait);
// The slow strength a hit with the ColdStacks modifier applies.
float ApplyColdStacks(FBwSimState& State, FBwSimTower& Tower, int32 EnemyId, float Strength);
// The blasts of a cluster shell at the impact: the enemies reached and, for each, the share of the blasts.
void ClusterShell(FBwSimState& State, FBwSimTower& Tower, const FVector& Impact, float SplashRadius,
                  TArray<FBwClusterShare>& Out);
