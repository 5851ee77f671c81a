#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "TowerNumbers/BwDpsTarget.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// A tower's effective damage figures, each a damage per second.
struct FBwTowerDps
{
    // Against one enemy.
    float Single = 0.0f;
    // Summed over every enemy in reach; never below Single.
    float Group = 0.0f;
    // Single before a ramp has built up.
    float Start = 0.0f;
    // Group against the crowd one attack can reach.
    float Crowd = 0.0f;
    // Enemies in the crowd, at least 5.
    int32 CrowdSize = 0;
    // The signature cascades' share of Single and Group (BwTowerDps).
    float CascadeSingle = 0.0f;
    float CascadeGroup = 0.0f;
};

// One closed-form evaluation of how the simulation resolves a tower's attacks against TargetCount enemies in
// reach: Single and Group, the other figures 0. RateScale multiplies the attack, summon and eating rates;
// bWarm puts a ramping tower at its full ramp. Pure; allocates nothing.
FBwTowerDps BwEvaluateTowerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, FBwDpsTarget Target,
                               float RateScale, const UBwGameRules* Rules, int32 TargetCount, bool bWarm);

// The standard evaluations: one enemy and a group of five (warm), from the start (cold) and the crowd.
FBwTowerDps BwEstimateTowerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, FBwDpsTarget Target,
                               float RateScale, const UBwGameRules* Rules);

// A summoner whose summons carry its other traits: what its summons deal, hit by hit, to TargetCount enemies.
FBwTowerDps BwEvaluateSummonerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, FBwDpsTarget Target,
                                  float RateScale, const UBwGameRules* Rules, int32 TargetCount, bool bWarm);

// Whether attack i (from 1) of a tower that crits every Period attacks is critical; a fractional period spreads
// the crits evenly. False for a period or an attack of 0 or less.
bool BwIsCritAttack(int32 AttackIndex, float Period);

// The damage share of each enemy one attack hits: TargetCount times 1 for a pulse or splash tower; for a chain
// the first enemy and each jump kept by ChainDamageFalloff (not at all with Arc Strike); else one enemy.
TArray<float> BwTargetDamageShares(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, int32 TargetCount,
                                   int32 ExtraJumps, bool bArcStrike);
