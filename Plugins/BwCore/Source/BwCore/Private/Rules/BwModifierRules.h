/*
 * Gathers the tuning numbers of the attack modifiers in one reflected structure that has no
 * methods and checks nothing itself. The initialisers are the values a newly made structure starts
 * with; EditAnywhere opens a field to the editor, while BlueprintReadOnly lets Blueprints read it
 * but not write it. Fields named as shares are fractions of one, so 0.6 stands for 60 percent, not
 * 0.6 percent.
 */
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwModifierRules.generated.h"

// The numbers of the attack modifiers, grouped by modifier.
USTRUCT()
struct FBwModifierRules
{
    GENERATED_BODY()

    // FocusFire: extra damage for each shot in a row on one enemy.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FocusStep = 0.1f;
    // A whole number, like the other int32 fields here: when BwSetFieldFromJson writes such a
    // field it refuses 2.5, a number that would pass its check for a float.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 FocusMaxStacks = 8;
    // ClusterShell: the smaller blasts a blast splits into.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ClusterBlasts = 4;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ClusterRadiusShare = 0.6f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ClusterSpread = 0.9f;
    // ColdStacks.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ColdMaxStacks = 4;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ColdStackSeconds = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ColdDepthStep = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ColdMaxSlow = 0.75f;
    // Overcharge.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 OverchargeTowers = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float OverchargeMultiplier = 2.0f;
    // Wildfire.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WildfireRadius = 350.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WildfireStackShare = 0.5f;
    // Festering.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FesterMaxMultiplier = 2.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FesterSeconds = 8.0f;
    // Martyrs.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MartyrHealthShare = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MartyrRadius = 300.0f;
    // Held as a float although it limits a count, so a value such as 2.5 can be stored; code that
    // needs a whole number has to convert it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MartyrMaxSummons = 3.0f;
    // Ricochet.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RicochetShare = 0.5f;
    // ProtectionRacket.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float RacketKillMultiplier = 2.0f;
    // Feast.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FeastRopeMultiplier = 2.0f;
    // TimeFuse.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FuseSeconds = 3.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FuseBurstBonus = 0.25f;
    // Orbit.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float OrbitSeconds = 3.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float OrbitHitSeconds = 1.0f;
};
