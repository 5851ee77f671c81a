#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwWaveTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwEndlessRules.generated.h"

class UBwEnemyDefinition;

// An enemy kind in the endless mix.
USTRUCT()
struct FBwEndlessEnemy
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> Enemy;
    // Its weight in the mix.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Weight = 1.0f;
    // The first wave it can come in.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 FirstWave = 1;
    // Seconds between two of its kind.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SpawnInterval = 0.8f;
    // Most of it in one group.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 MaxInGroup = 0;
};

// An enemy kind that may escort a wave.
USTRUCT()
struct FBwEndlessEscort
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TObjectPtr<UBwEnemyDefinition> Enemy;
    // The chance that it comes.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Chance = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 FirstWave = 1;
    // Seconds after the wave's start.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Delay = 1.0f;
};

// The six built-in pacts, in the order they are offered from.
TArray<FBwWaveTwist> BwDefaultPacts();

// How endless waves are made: the mix, bosses, counts, clumps, health and gold growth, twists and pacts.
USTRUCT()
struct FBwEndlessRules
{
    GENERATED_BODY()

    // The first twist or pact of that id; null when there is none (a none id is never found).
    const FBwWaveTwist* FindTwist(FName Id) const;
    const FBwWaveTwist* FindPact(FName Id) const;
    // The first kind of that VisualId among Enemies, then Escorts, then Bosses; null for a none id.
    UBwEnemyDefinition* FindEnemyByVisualId(FName VisualId) const;
    // Which boss an endless wave brings: wave / BossEvery (taken as at least 1), at least 1.
    int32 BossNumber(int32 Wave) const;
    // The clumps a wave's groups come in at the clump slider: growing with the log of the wave, no more than
    // 100000, and clumps of one below two.
    FBwClumpShape BwClumpSize(int32 Wave, float Slider) const;
    // Whether the break before the wave offers pacts: from PactFirstWave + 1 on, every PactEvery waves.
    bool IsPactWave(int32 Wave) const;
    // The pacts the break before a wave offers: up to PactChoices distinct pacts with an id, drawn from the seed
    // and the wave; empty when the wave offers none.
    TArray<FName> RollPactOffer(int32 Seed, int32 Wave) const;
    // What the pacts of those ids do together (unknown ids skipped), the count and speed kept within the
    // rules' bounds.
    FBwPactScales CombinePacts(const TArray<FName>& PactIds) const;

    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwEndlessEnemy> Enemies;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwEndlessEscort> Escorts;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<TObjectPtr<UBwEnemyDefinition>> Bosses;
    // A boss wave every this many waves.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BossEvery = 10;
    // The wave from which bosses rush.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BossRushWave = 100;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BossStartHealthMultiplier = 2.8f;
    // Growth of boss health from boss to boss.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BossHealthGrowth = 0.06f;
    // The least share of its wave's strength a boss has.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BossLeastShareOfWave = 0.5f;
    // Enemies in the first wave.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 BaseCount = 30;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CountPerWave = 3.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 GroupsPerWave = 3;
    // Seconds between the groups' starts.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float GroupStagger = 4.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ClumpSizeStart = 2.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ClumpSizeGrowth = 0.8f;
    // Gap between clumps, as a share.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ClumpGapFraction = 0.3f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ClumpMinGap = 0.15f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float StartHealthMultiplier = 4.5f;
    // Growth of enemy health from wave to wave.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HealthGrowth = 0.12f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WaveHealthStart = 0.3f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WaveHealthGrowth = 0.025f;
    // Growth of enemy gold from wave to wave.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BountyGrowth = 0.08f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ClearBonusBase = 20;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 ClearBonusPerWave = 5;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwWaveTwist> Twists;
    // A twist every this many waves.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 TwistEvery = 5;
    // The pacts offered to the players.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwWaveTwist> Pacts = BwDefaultPacts();
    // The first wave at which pacts are offered.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 PactFirstWave = 100;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 PactEvery = 10;
    // Pacts to choose from.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 PactChoices = 3;
    // The least share of the enemy count a pact may leave.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PactMinCountShare = 0.25f;
    // The greatest speed multiplier pacts may reach.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PactMaxSpeed = 2.0f;
    // Seconds to choose a pact.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PactSeconds = 30.0f;
    // Growth of the score multiplier for each wave.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ScoreMultiplierPerWave = 0.1f;
};
