#pragma once

#include "Components/ActorComponent.h"
#include "Engine/NetSerialization.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "UObject/ObjectMacros.h"

#include "NetTestTypes.generated.h"

class APlayerController;

UENUM()
enum class ENetTestMood : uint8
{
    Calm,
    Cross,
};

USTRUCT()
struct FNetTestPoint
{
    GENERATED_BODY()

    UPROPERTY() FVector_NetQuantize Where;
    UPROPERTY() FString Label;
    UPROPERTY(NotReplicated) int32 HostOnly = 0;
};

// A structure that holds its own kind: values of it nest as deep as the data says.
USTRUCT()
struct FNetTestNode
{
    GENERATED_BODY()

    UPROPERTY() TArray<FNetTestNode> Children;
};

// One entry of the test fast array.
USTRUCT()
struct FNetTestEntry : public FFastArraySerializerItem
{
    GENERATED_BODY()

    UPROPERTY() int32 Value = 0;
    UPROPERTY() FString Name;
};

// A fast array that records what arrived, as the game's lists would react to it.
USTRUCT()
struct FNetTestList : public FFastArraySerializer
{
    GENERATED_BODY()

    UPROPERTY() TArray<FNetTestEntry> Items;

    void PostReplicatedAdd(const TArray<int32>& AddedIndices, int32 FinalSize) override;
    void PostReplicatedChange(const TArray<int32>& ChangedIndices, int32 FinalSize) override;
    void PreReplicatedRemove(const TArray<int32>& RemovedIndices, int32 FinalSize) override;

    BW_NOT_REFLECTED TArray<FString> Heard;
};

// A component that replicates a field of its own.
UCLASS()
class UNetTestComponent : public UActorComponent
{
    GENERATED_BODY()
public:
    UNetTestComponent();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    UFUNCTION(Server, Reliable) void ServerSetTheme(const FString& NewTheme);

    UPROPERTY(ReplicatedUsing = OnRep_Theme) FString Theme;
    UFUNCTION() void OnRep_Theme();
    int32 ThemeNotifies = 0;
};

// The replicated actor the tests play with: fields of each kind and condition, and calls of each kind.
UCLASS()
class ANetTestActor : public AActor
{
    GENERATED_BODY()
public:
    ANetTestActor();
    void BeginPlay() override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UFUNCTION(Server, Reliable) void ServerSetHealth(int32 NewHealth);
    UFUNCTION(Server, Reliable) void ServerAddPoints(const TArray<FVector_NetQuantize>& Points, AActor* About);
    UFUNCTION(Client, Reliable) void ClientTell(const FString& Text);
    UFUNCTION(NetMulticast, Reliable) void MulticastShout(const FString& Text, ENetTestMood InMood);
    UFUNCTION(NetMulticast, Unreliable) void MulticastPuff(FVector_NetQuantize Where);
    UFUNCTION(Server, Reliable) void ServerTakeNames(const TArray<FName>& InNames);
    // False while bRefuseCalls: a joiner's server calls are dropped before their parameters are read.
    bool AcceptsRemoteCall(const UFunction& Function) override;

    UPROPERTY(ReplicatedUsing = OnRep_Health) int32 Health = 100;
    UPROPERTY(Replicated) FString Label;
    UPROPERTY(Replicated) ENetTestMood Mood = ENetTestMood::Calm;
    UPROPERTY(Replicated) TArray<FNetTestPoint> Points;
    UPROPERTY(Replicated) TObjectPtr<AActor> Friend;
    UPROPERTY(Replicated) TObjectPtr<UObject> Asset;
    UPROPERTY(Replicated) FVector_NetQuantize10 Fine;
    UPROPERTY(Replicated) int64 Big = 0;
    UPROPERTY(Replicated) double Precise = 0.0;
    UPROPERTY(Replicated) TMap<FName, int32> Counts;
    UPROPERTY(Replicated) TOptional<int32> Maybe;
    UPROPERTY(Replicated) int32 InitialOnly = 0;
    UPROPERTY(Replicated) int32 OwnerOnly = 0;
    UPROPERTY(Replicated) int32 SkipOwner = 0;
    UPROPERTY(ReplicatedUsing = OnRep_List) FNetTestList List;
    UPROPERTY() int32 NotReplicated = 0;
    UPROPERTY() TObjectPtr<USceneComponent> Root;
    UPROPERTY() TObjectPtr<UNetTestComponent> Part;

    UFUNCTION() void OnRep_Health();
    UFUNCTION() void OnRep_List();

    // What happened on this machine, in order.
    TArray<FString> Heard;
    bool bRefuseCalls = false;
    int32 HealthNotifies = 0;
    int32 ListNotifies = 0;
    bool bBegunWithHealth = false;
    int32 HealthAtBeginPlay = 0;
};

// A game mode that refuses a joiner named "Refused" and notes who logs in and out.
UCLASS()
class ANetTestGameMode : public AGameModeBase
{
    GENERATED_BODY()
public:
    void PreLogin(const FString& Options, const FString& Address, FString& ErrorMessage) override;
    void PostLogin(APlayerController* NewPlayer) override;
    void Logout(AController* Exiting) override;

    TArray<FString> Logins;
    TArray<FString> Logouts;
};
