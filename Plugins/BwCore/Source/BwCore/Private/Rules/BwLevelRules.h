#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwLevelRules.generated.h"

// The highest level a tower may stand at: what a build may ask for, and the bound of a saved tower's level.
inline constexpr int32 BwMostTowerLevel = 1000;

// Levelling a tower past its listed tiers, and what each level adds; the tower numbers use them.
USTRUCT()
struct FBwLevelRules
{
    GENERATED_BODY()

    // The first level costs this share of the tower's base.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FirstLevelCostFraction = 0.5f;
    // Each further level costs this much more than the one before.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CostGrowth = 1.5f;
    // Boosts a level gives, by trait tier.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PrimaryBoost = 0.15f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CritBoostShare = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CritBoostKnee = 8.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SecondaryBoost = 0.08f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float TertiaryBoost = 0.05f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BoostExponent = 0.9f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DamageGrowth = 0.2f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float IncomePaybackWaves = 12.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SunderSecondsPerLevel = 0.05f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GooSecondsPerLevel = 0.2f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ThrowHitsPerLevel = 0.34f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SunderArmorPerLevel = 0.75f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SlowStrengthPerLevel = 0.02f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SlowSecondsPerLevel = 0.05f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SlowGrowthTierPower = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BurnStacksPerLevel = 0.34f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PoisonStacksPerLevel = 0.34f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SummonsPerLevel = 0.34f;
};

// The tamed scaling, which keeps levelled towers within bounds.
USTRUCT()
struct FBwTamedScalingRules
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bOn = true;
    // The shortest fire interval.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FireFloorSeconds = 0.1f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CountPerLevel = 0.34f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SplashRadiusPerLevel = 12.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StatusAmpBoostShare = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 StatusStackCap = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StatusCurveKnee = 0.75f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StatusCurveBend = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AuraCap = 1.0f;
};
