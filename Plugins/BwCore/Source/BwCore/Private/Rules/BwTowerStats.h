#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwTowerStats.generated.h"

// A tower's numbers: what it attacks and supports with. Distances are in centimetres, times in seconds,
// shares are fractions (0.2 = 20 %). Skills, masteries and branch changes reach a field through its EBwStat.
USTRUCT()
struct FBwTowerStats
{
    GENERATED_BODY()

    // The field that a stat names, as a float: integers converted, flags as 1 or 0; 0 for an unknown stat.
    float GetStat(EBwStat Stat) const;
    // Writes the field from a float with the stat's own rounding and limits; an unknown stat changes nothing.
    void SetStat(EBwStat Stat, float Value);

    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Range = 800.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Damage = 10.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FireInterval = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SplashRadius = 250.0f;
    // The share of its speed a slowed enemy keeps.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SlowMultiplier = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SlowDuration = 1.5f;
    // An aura's fire-rate bonus to other towers.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FireRateBonus = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bAuraGlobal = false;
    // A reach tower's range bonus to other towers.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RangeBonus = 0.2f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SunderArmor = 3.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SunderDuration = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ChainJumps = 4;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ChainRange = 450.0f;
    // The share of damage a chain keeps from jump to jump.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ChainDamageFalloff = 0.8f;
    // Per stack.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BurnDamagePerSecond = 8.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BurnDuration = 3.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BurnMaxStacks = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BurnStacksPerHit = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BurnDamageAmpPerStack = 0.0f;
    // Per stack.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PoisonDamagePerSecond = 5.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PoisonDuration = 4.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 PoisonMaxStacks = 4;
    // How much stronger the other effects on an enemy get for each poison stack.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PoisonEffectAmpPerStack = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PoisonSpreadRadius = 0.0f;
    // Chance a second that a poisoned enemy passes a stack on.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PoisonContagion = 0.0f;
    // Darts a shot.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ShotCount = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SummonHealth = 60.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SummonMaxCount = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SummonInterval = 2.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SummonSpeed = 400.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 PierceCount = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PierceWidth = 90.0f;
    // The health bite: a hit's damage counted as a share of the enemy's maximum health.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MaxHealthDamage = 0.0f;
    // Enemies held in the mouth at a time.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 EatCount = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EatSeconds = 4.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EatDamagePerSecond = 30.0f;
    // Enemies eaten for a life back.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 EatsPerLife = 12;
    // A detonation's extra over what the burn and poison would have dealt.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DetonateBonus = 0.2f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GooSeconds = 4.0f;
    // Share of its health a bleeding enemy loses for every metre walked.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BleedPerMetre = 0.005f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BleedSeconds = 4.0f;
    // Enemies a boomerang throw hits.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ThrowHits = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ThrowWidth = 500.0f;
    // Attacks from one critical hit to the next.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 CritInterval = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CritMultiplier = 2.5f;
    // A multiplier on how often critical hits come; shown only, not edited.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CritRate = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float NovaSeconds = 12.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float NovaRadius = 1400.0f;
    // Seconds of a nova's deep chill.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float NovaFreezeDuration = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float NovaDamage = 20.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RampPerShot = 0.08f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RampMaxBonus = 1.0f;
    // Seconds without firing before the ramp is lost.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RampResetDelay = 2.0f;
    // Armour a hit ignores.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ArmorPierce = 10.0f;
    // Gold every cleared wave.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int64 IncomePerWave = 25;
    // Waves a tower must stand before it first pays.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 IncomeDelayWaves = 10;
    // Share of an enemy's gold its hits earn.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float IncomeLeech = 0.0f;
    // Share of the gold the owner holds that it pays, from wave IncomeShareFromWave on.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float IncomeGoldShare = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 IncomeShareFromWave = 15;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BrittleHit = 0.0f;
    // The sunder reaches every enemy in range.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bSunderInRange = false;
    // Poison stacks a dart adds.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 PoisonStacksPerHit = 1;
};
