/*
 * Holds the mutators' switches and tuning numbers side by side in one reflected structure without
 * methods. The switches are state of the running match, while the numbers are editable settings
 * that exist whether or not a mutator is on. A number alone therefore doesn't show that its
 * mutator is active.
 */
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwMutatorRules.generated.h"

// The numbers of the mutators. The switches are set by the match when a mutator is on: never saved with the
// asset, shown but not edited.
USTRUCT()
struct FBwMutatorRules
{
    GENERATED_BODY()

    UPROPERTY(Transient, VisibleAnywhere, BlueprintReadOnly) bool bFatigue = false;
    UPROPERTY(Transient, VisibleAnywhere, BlueprintReadOnly) bool bStampede = false;
    UPROPERTY(Transient, VisibleAnywhere, BlueprintReadOnly) bool bConfetti = false;
    UPROPERTY(Transient, VisibleAnywhere, BlueprintReadOnly) bool bArmsRace = false;
    UPROPERTY(Transient, VisibleAnywhere, BlueprintReadOnly) bool bFieldMedics = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SecondWindHealth = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FatiguePerMinute = 0.01f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StampedePerTower = 0.01f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StampedeMax = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ShieldShare = 0.1f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ShieldRefillSeconds = 3.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GoldDustKillGold = 0.75f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GoldDustWaveBonus = 2.0f;
    // A very small fraction: 0.0001 is a hundredth of a percent, and over 100 metres it adds up to
    // 0.01, or one percent.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ConfettiBleedPerMetre = 0.0001f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ConfettiBleedSeconds = 4.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ConfettiRadius = 150.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ConfettiSeconds = 8.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ConfettiMaxPatches = 300;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ArmsRaceKnee = 50.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MedicsShare = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MedicsLookSeconds = 2.0f;
    // The lower end of a pair with RandomTreeMaxFocus; the structure doesn't compare the two, so
    // whoever edits one has to keep this one no larger than the other.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 RandomTreeMinFocus = 2;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 RandomTreeMaxFocus = 4;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 RandomTreePointsPerFocus = 12;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RandomTreeMainBoost = 1.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RandomTreeHubShare = 0.08f;
    // Another pair to keep in order. The defaults 0.4 and 1.6 lie equally far from 1, so an even
    // draw between them averages 1; moving only one end shifts that average.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RandomTreeLeanMin = 0.4f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RandomTreeLeanMax = 1.6f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RandomTreeMomentum = 0.15f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 RandomTreeMomentumRanks = 8;
};
