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

// The combined effect of a list of pacts (FBwEndlessRules::CombinePacts). Plain value.
struct FBwPactScales
{
    float CountMultiplier = 1.0f;
    float HealthMultiplier = 1.0f;
    float SpeedMultiplier = 1.0f;
    float ArmorAdd = 0.0f;
};

// How a wave's groups bunch into clumps: so many enemies close together, a tight gap of a fraction of the
// interval (at least the minimum) between them, the clumps spread over the time the group would take evenly.
struct FBwClumpShape
{
    // Enemies per clump; 1 sends them one at a time.
    int32 Size = 1;
    float GapFraction = 0.3f;
    float MinGap = 0.15f;
};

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
    // Scales the counts of the groups that are not boss groups and the health; the bounty and kill score per
    // enemy rise as the count falls, so the wave's totals stay. Speed and armour apply at spawn.
    void ApplyPactScales(const FBwPactScales& Scales);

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

    // Scales the wave's counts, spawn intervals, health and bounty; returns the new health multiplier. Speed
    // and armour apply when the enemies spawn.
    float ApplyToWave(FBwWave& Wave) const;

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

// A group's count scaled by a multiplier (difficulty, twist, pact): rounded half up, never below one enemy.
int32 BwScaleGroupCount(int32 Count, double Multiplier);

// How many damage types a group of that wave resists under the Advanced Invaders mutator: one up to wave 24, two
// up to wave 59, then three.
int32 BwWaveResistCount(int32 Wave);

// The damage types a group resists under the Advanced Invaders mutator (BwWaveResistCount of them), drawn without
// repeats from the seed, the wave and the group's place in its wave.
TArray<EBwDamageType> BwRollGroupResists(int32 Seed, int32 Wave, int32 GroupIndex);

// Gives every group its rolled resists (BwRollGroupResists by its index).
void BwRollWaveResists(TArray<FBwWaveGroup>& Groups, int32 Wave, int32 Seed);

// A coming wave as the players are shown it; made by the forecast, never authored.
USTRUCT()
struct FBwForecastWave
{
    GENERATED_BODY()

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) int32 WaveNumber = 0;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) FBwWave Wave;
};
