#pragma once

#include "Engine/NetSerialization.h"
#include "GameFramework/Actor.h"
#include "UObject/ObjectMacros.h"

#include "BwNetBandwidthBenchmarkTypes.generated.h"

// What a tower is built from: sent once, with its first replication.
USTRUCT()
struct FBwBenchSpec
{
    GENERATED_BODY()

    UPROPERTY() FName Kind;
    UPROPERTY() TArray<float> Stats;
    UPROPERTY() TArray<FName> Traits;
    UPROPERTY() int32 BranchTier = 0;
};

// A tower's replicated figures, as a busy board changes them.
UCLASS()
class ABwBenchTower : public AActor
{
    GENERATED_BODY()
public:
    ABwBenchTower();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastFireCosmetics(FVector_NetQuantize TargetLocation, uint8 AttackFlags);

    UPROPERTY(Replicated) FBwBenchSpec Spec;
    UPROPERTY(Replicated) FString OwnerName;
    UPROPERTY(Replicated) int32 Tier = 1;
    UPROPERTY(Replicated) int32 Kills = 0;
    UPROPERTY(Replicated) double DamageDealt = 0.0;
    UPROPERTY(Replicated) int64 GoldEarned = 0;
    UPROPERTY(Replicated) uint8 TargetingMode = 0;
    UPROPERTY(Replicated) float Tired = 0.0f;
    UPROPERTY(Replicated) int32 WavesStood = 0;
    UPROPERTY(Replicated) bool bActed = false;
};

// Where an enemy is along its lane: the joiner moves it from this, so its movement isn't sent.
USTRUCT()
struct FBwBenchProgress
{
    GENERATED_BODY()

    UPROPERTY() float Distance = 0.0f;
    UPROPERTY() float Speed = 0.0f;
    UPROPERTY() uint8 Sequence = 0;
    UPROPERTY() uint8 Lane = 0;
};

// An enemy's replicated state, updated 30 times a second at most.
UCLASS()
class ABwBenchEnemy : public AActor
{
    GENERATED_BODY()
public:
    ABwBenchEnemy();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UPROPERTY(Replicated) FName Kind;
    UPROPERTY(Replicated) float Health = 0.0f;
    UPROPERTY(Replicated) uint8 ShieldLeft = 0;
    UPROPERTY(Replicated) bool bSlowed = false;
    UPROPERTY(Replicated) bool bFrozen = false;
    UPROPERTY(Replicated) int32 BurnStacks = 0;
    UPROPERTY(Replicated) bool bDied = false;
    UPROPERTY(Replicated) FBwBenchProgress Progress;
};
