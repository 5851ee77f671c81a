#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwWaveTypes.generated.h"

class UBwEnemyDefinition;

// One group of enemies in a wave.
USTRUCT()
struct FBwWaveGroup
{
    GENERATED_BODY()

    // Marked as the wave's boss, or sending a boss kind.
    bool IsBossGroup() const;

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> Enemy;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Count = 5;
    // Seconds between two of them.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SpawnInterval = 1.0f;
    // Seconds into the wave before the first.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartDelay = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealthScale = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bBoss = false;
    // Filled when waves are made, never authored.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FName> Affixes;
    // Filled when waves are made, never authored.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<EBwDamageType> Resists;
};

// One wave.
USTRUCT()
struct FBwWave
{
    GENERATED_BODY()

    // Any of its groups is a boss group.
    bool HasBoss() const;
    // Appends a group with the defaults and gives it back to be filled in.
    FBwWaveGroup& AddGroup();

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwWaveGroup> Groups;
    // Gold for clearing it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ClearBonus = 25;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealthMultiplier = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BountyMultiplier = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float KillScoreMultiplier = 1.0f;
    // The id of the twist or pact it carries.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName Twist;
};

// A twist that changes a wave; pacts are the same structure.
USTRUCT()
struct FBwWaveTwist
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName Id;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText DisplayName;
    // What it does, in the players' words.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CountMultiplier = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealthMultiplier = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SpeedMultiplier = 1.0f;
    // Armour added to every enemy.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ArmorAdd = 0.0f;
    // Armour added for each wave.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ArmorPerWave = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SpawnIntervalMultiplier = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BountyMultiplier = 1.0f;
};

// A coming wave as the players are shown it; made by the forecast, never authored.
USTRUCT()
struct FBwForecastWave
{
    GENERATED_BODY()

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) int32 WaveNumber = 0;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) FBwWave Wave;
};
