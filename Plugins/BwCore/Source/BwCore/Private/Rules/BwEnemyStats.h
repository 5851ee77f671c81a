#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwEnemyStats.generated.h"

struct FBwEndlessRules;
class UBwEnemyDefinition;

// The abilities below are shared by an enemy kind's definition and the numbers one enemy has in a match.
// Distances are in centimetres, times in seconds, shares are fractions.

// Swallowing a dying ally and spitting out copies of it.
USTRUCT()
struct FBwSwallow
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bSwallows = false;
    // How far it reaches for a dying ally.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Radius = 400.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Cooldown = 5.0f;
    // From a swallow to spitting out.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DigestSeconds = 1.5f;
    // Copies spat out, at full health.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Copies = 2;
    // The share of the gold a copy is worth.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CopyBountyFraction = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SpitSpacing = 120.0f;
    // Swallows before it is full and just walks.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 MaxSwallows = 4;
};

// Guarding the nearest allies by taking a share of their hits against its own armour.
USTRUCT()
struct FBwGuard
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bGuards = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Radius = 450.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 MaxGuarded = 3;
    // The share of a hit on a guarded ally that it takes.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Share = 1.0f;
    // The share of the path from which it takes full damage; before that it takes DamageTakenAtStart at the
    // spawn, rising to full.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FullDamageAtProgress = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DamageTakenAtStart = 0.1f;

    // The share of a hit that an enemy with this progress guard takes at a share of its way along its route (0
    // at the spawn, 1 at the end): DamageTakenAtStart at the spawn, rising with the square of the progress to
    // full at FullDamageAtProgress, and full from there on or when FullDamageAtProgress is 0 or less. The ratio
    // and DamageTakenAtStart are each clamped to 0..1; single precision throughout.
    float GetDamageTakenShare(float Progress) const;
};

// Throwing the nearest allies forward along the path.
USTRUCT()
struct FBwThrow
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bThrows = false;
    // How far it reaches for allies.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Radius = 300.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Cooldown = 6.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 MaxThrown = 2;
    // How far up the path they land.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Distance = 900.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FlightSeconds = 0.7f;
    // How long the thrown are stunned.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StunSeconds = 0.6f;
};

// Curing allies of their statuses.
USTRUCT()
struct FBwCure
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bCures = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Radius = 450.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Cooldown = 5.0f;
    // Allies cured at once, itself included.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 MaxCured = 3;
    // The share of its health each cured one heals.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealFraction = 0.0f;
};

// Lives an enemy costs when it gets through, by rank.
USTRUCT()
struct FBwLifeCosts
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Enemy = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Miniboss = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Boss = 10;
};

// The damage type a hit of that kind carries, which an enemy's resists are compared with: a plain hit is typed
// by the shape of the tower's attack (none: Physical); chewing and confetti carry none.
TOptional<EBwDamageType> BwDamageTypeOfHit(EBwDamageKind Kind, const TOptional<EBwTrait>& Shape);

// The numbers one enemy has in a match, once its kind, the wave, the difficulty, the boss version, affixes,
// mutators and the enemies' skill tree are applied. The simulation works from it; the enemy actor shows it.
USTRUCT()
struct FBwEnemyStats
{
    GENERATED_BODY()

    // The damage multiplier for hits of a type: less for a type it resists (never below 0.01), else 1.
    float GetResistFactor(EBwDamageType Type) const;
    // The same for a hit of that kind and attack shape; 1 for a hit without a damage type (eating, confetti).
    float GetResistFactor(EBwDamageKind Kind, const TOptional<EBwTrait>& Shape) const;

    UPROPERTY(BlueprintReadOnly) float MaxHealth = 0.0f;
    UPROPERTY(BlueprintReadOnly) float Speed = 0.0f;
    // Taken off each hit, down to MinDamageFraction of it.
    UPROPERTY(BlueprintReadOnly) float Armor = 0.0f;
    UPROPERTY(BlueprintReadOnly) float MinDamageFraction = 0.2f;
    UPROPERTY(BlueprintReadOnly) float SlowResistance = 0.0f;
    UPROPERTY(BlueprintReadOnly) float FreezeResistance = 0.0f;
    UPROPERTY(BlueprintReadOnly) int64 Bounty = 0;
    // Lives lost when it gets through.
    UPROPERTY(BlueprintReadOnly) int32 LivesCost = 0;
    UPROPERTY(BlueprintReadOnly) int32 ScoreValue = 0;
    UPROPERTY(BlueprintReadOnly) float Size = 1.0f;
    // It is the wave's boss.
    UPROPERTY(BlueprintReadOnly) bool bBoss = false;
    UPROPERTY(BlueprintReadOnly) bool bMiniboss = false;
    UPROPERTY(BlueprintReadOnly) bool bPushImmune = false;
    // A copy spat out by a swallower: never swallowed again.
    UPROPERTY(BlueprintReadOnly) bool bSpatOut = false;
    // What it calls in at the start of the path, every SummonEvery seconds.
    UPROPERTY(BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> SummonEnemy;
    UPROPERTY(BlueprintReadOnly) float SummonEvery = 0.0f;
    UPROPERTY(BlueprintReadOnly) int32 SummonCount = 0;
    // What the enemies' skill tree adds to its splitting and its body.
    UPROPERTY(BlueprintReadOnly) int32 ExtraSplits = 0;
    UPROPERTY(BlueprintReadOnly) int32 ExtraSegments = 0;
    UPROPERTY(BlueprintReadOnly) float SprintEvery = 0.0f;
    UPROPERTY(BlueprintReadOnly) float SprintSeconds = 0.0f;
    UPROPERTY(BlueprintReadOnly) float SprintSpeedMultiplier = 1.0f;
    UPROPERTY(BlueprintReadOnly) FBwSwallow Swallow;
    UPROPERTY(BlueprintReadOnly) FBwGuard Guard;
    UPROPERTY(BlueprintReadOnly) FBwThrow Throw;
    UPROPERTY(BlueprintReadOnly) FBwCure Cure;
    // Its boss affixes.
    UPROPERTY(BlueprintReadOnly) TArray<FName> Affixes;
    // The share of its health it heals a second.
    UPROPERTY(BlueprintReadOnly) float RegenPerSecond = 0.0f;
    // What it bursts into when killed, and how many.
    UPROPERTY(BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> SplitEnemy;
    UPROPERTY(BlueprintReadOnly) int32 SplitCount = 0;
    UPROPERTY(BlueprintReadOnly) TArray<EBwDamageType> Resists;
    // The share of a resisted type's damage it shrugs off.
    UPROPERTY(BlueprintReadOnly) float ResistAmount = 0.0f;
    // A killing blow brings it back at this share of its health, once.
    UPROPERTY(BlueprintReadOnly) float SecondWindShare = 0.0f;
    // A shield that takes hits before its health, whole again after ShieldRefillSeconds without a hit.
    UPROPERTY(BlueprintReadOnly) float ShieldMax = 0.0f;
    UPROPERTY(BlueprintReadOnly) float ShieldRefillSeconds = 0.0f;
};
