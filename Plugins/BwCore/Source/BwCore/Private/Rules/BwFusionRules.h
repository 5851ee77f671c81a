/*
 * Holds the tunable numbers for critical hits, frost-nova fusions and signature fusions as plain
 * structs that UBwGameRules embeds by value. The initialisers are its class defaults, so they are
 * also what the two getters yield when handed no rules. Both getters return references into a
 * rules object, so a reference is good only as long as that object lives.
 */
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwFusionRules.generated.h"

// A forward declaration is needed here: Rules/BwGameRules.h includes this header to embed the
// structs, so including it back would make a cycle.
class UBwGameRules;

// What a critical hit does, by the tower's leading trait.
USTRUCT()
struct FBwCritVariants
{
    GENERATED_BODY()

    // Every n-th burn or poison tick is critical.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BurnTickEvery = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 PoisonTickEvery = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ChainExtraJumps = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ChainJumpEvery = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SplashShells = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SplashScatter = 0.6f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SlowStrength = 1.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FreezeShare = 0.3f;
    // A factor, not a share: 1 keeps a radius, and 1.25 turns 400 into 500.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float NovaRadiusScale = 1.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 RampExtraSteps = 2;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float AuraPulseSeconds = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bShotPulsesAura = true;
    // A probability from 0 to 1; 0.25 is one in four on average.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float IncomeChance = 0.25f;
};

// Frost-nova fusions.
USTRUCT()
struct FBwNovaFusions
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ShatterRadiusShare = 0.6f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ShatterDamageShare = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bArc = true;
};

// The signature fusions' numbers. A fusion whose switch or numbers are zero is off.
USTRUCT()
struct FBwSignatureFusions
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ChainNovaRadius = 400.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ChainNovaDamageShare = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ThermalShockSeconds = 2.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FirestormRadiusShare = 0.7f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FirestormSeconds = 3.0f;
    // With the defaults, 3 seconds at 0.5 seconds a tick span six tick intervals; changing either
    // value alone changes that number.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FirestormTickSeconds = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 FirestormMaxPatches = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bArcStrike = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PlaguefireSeconds = 2.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PlaguefireRadius = 300.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bCascades = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MarkedShotStrength = 0.3f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ShellStrength = 0.3f;
    // The only number in this struct that starts at zero.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ShellHitsAnEnemy = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ArcStrength = 0.3f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float LanceStrength = 0.3f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SpiritStrength = 0.3f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DetonationStrength = 0.3f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CutStrength = 0.3f;
};

// The rules' signature fusion numbers, or the built-in defaults when there are no rules.
const FBwSignatureFusions& BwGetSignatureFusions(const UBwGameRules* Rules);

// The rules' crit variants, or the built-in defaults without rules.
const FBwCritVariants& BwGetCritVariants(const UBwGameRules* Rules);
