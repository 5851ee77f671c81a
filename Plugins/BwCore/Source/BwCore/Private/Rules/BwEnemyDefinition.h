#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/DataAsset.h"
#include "Rules/BwEnemyStats.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwEnemyDefinition.generated.h"

class UBwEnemyDefinition;

// A summoning at a health mark.
USTRUCT()
struct FBwEnemySummon
{
    GENERATED_BODY()

    // The share of its health at which the enemy calls the others in.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealthFraction = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> Enemy;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Count = 4;
};

// The body of a segmented enemy, trailed behind its head.
USTRUCT()
struct FBwEnemySegments
{
    GENERATED_BODY()

    // The segments that follow the head: BodyCount when a body kind is set, and the tail.
    int32 CountSegments() const;

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> Body;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BodyCount = 0;
    // The kind of the last segment.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> Tail;
    // Distance between segments (cm).
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Spacing = 90.0f;
};

// What an enemy kind becomes when a wave brings it as its boss.
USTRUCT()
struct FBwBossVersion
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealthMultiplier = 10.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SizeMultiplier = 2.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BountyMultiplier = 10.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ScoreMultiplier = 10.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SpeedMultiplier = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ArmorAdd = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SlowResistance = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FreezeResistance = 0.0f;
    // What the boss calls in at the start of the path: SummonCount every SummonEvery seconds.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> SummonEnemy;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SummonEvery = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SummonCount = 0;
    // Sprints of SprintSeconds every SprintEvery seconds, at speed × SprintSpeedMultiplier.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SprintEvery = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SprintSeconds = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SprintSpeedMultiplier = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SwallowCooldownMultiplier = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SwallowRadiusMultiplier = 1.0f;
};

// One enemy kind: its numbers, its abilities and its boss version. Other kinds it names (summoned, split
// into, body segments) are separate assets that the rules asset's loading keeps alive.
UCLASS()
class UBwEnemyDefinition : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    // The lives a leak of it costs, segments included: the boss cost when AsBoss is set or it is a boss of its
    // own, else the miniboss or the enemy cost; each body segment and the tail add their kind's cost (never a
    // boss's).
    int32 CountWithSegments(bool bAsBoss, const FBwLifeCosts& Costs) const;

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText DisplayName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText Description;
    // The id by which themes dress the kind and skill nodes name it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName VisualId;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MaxHealth = 50.0f;
    // Centimetres a second.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Speed = 300.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Bounty = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ScoreValue = 10;
    // Taken off each hit, down to MinDamageFraction of it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Armor = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MinDamageFraction = 0.2f;
    // The share of a slow it resists (slows work 1 - this as well), and of a deep chill.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SlowResistance = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FreezeResistance = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Size = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bMiniboss = false;
    // Summons can't push it back.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bPushImmune = false;
    // A boss of its own, whichever wave brings it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bIsBoss = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwEnemySummon> Summons;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwSwallow Swallow;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwGuard Guard;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThrow Throw;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwCure Cure;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwEnemySegments Segments;
    // What it bursts into when killed, and how many.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> SplitsInto;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SplitCount = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwBossVersion Boss;
};
