#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwDpsTarget.h"
#include "TowerNumbers/BwEffectiveDamage.h"

class FCriticalSection;
class UBwGameRules;

// One tower handed to the tower trial.
struct FBwTrialTower
{
    FBwTowerSpec Spec;
    FBwTowerStats Stats;
    // Where it stands, from the trial's spot.
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    float RateScale = 1.0f;
};

// The tower trial: a stand-alone simulation run of the towers against that many enemies, with or without
// signature cascades, giving the damage per second it measured. The world's actors run it, from above the tower
// numbers, so they hand it in at start-up; without one every cascade measures 0.
using FBwTowerTrialRunner = TFunction<double(const TArray<FBwTrialTower>& Towers, float Armor, float MinDamageShare,
                                             const UBwGameRules* Rules, int32 EnemyCount, bool bCascades)>;
void BwSetTowerTrialRunner(FBwTowerTrialRunner Runner);
// A trial is handed in.
bool BwHasTowerTrialRunner();

// The process-wide lock around the cascade cache and the trials' counters; never held during a trial.
FCriticalSection& BwTrialLock();

// The cascade damage of a signature tower, measured by trials and cached (at most 4096 entries): Single against
// one enemy, Group against five, Crowd against the crowd (CrowdSize at least 5), Start = Single. All zeros
// without rules, with cascades off, for a tower that neither attacks, summons nor eats, or without a signature
// fusion.
FBwTowerDps BwEstimateCascadeDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, FBwDpsTarget Target,
                                 float RateScale, const UBwGameRules* Rules, int32 CrowdCount);

// The 64-bit key of everything that decides a cascade estimate, including the rules object's address.
uint64 BwCascadeKey(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, FBwDpsTarget Target, float RateScale,
                    const UBwGameRules* Rules, int32 CrowdCount);

// The gain of one pair of trials, cascades off then on: (on - off) when positive, else 0.
float BwCascadeTrialGain(const FBwTrialTower& Tower, FBwDpsTarget Target, const UBwGameRules* Rules, int32 EnemyCount);
