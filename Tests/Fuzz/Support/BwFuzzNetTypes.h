#pragma once

// What the packet harness replicates: an actor with fields of the kinds the game sends (lists of structures, a
// map, references, a fast array, a structure that nests itself) and a call of each kind, so that every reader of
// a packet is one mutation away.
#include "Containers/Containers.h"
#include "Engine/NetSerialization.h"
#include "GameFramework/Actor.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwFuzzTypes.h"

#include "BwFuzzNetTypes.generated.h"

USTRUCT()
struct FBwFuzzNetPoint
{
    GENERATED_BODY()

    UPROPERTY() FVector_NetQuantize Where;
    UPROPERTY() FString Label;
};

USTRUCT()
struct FBwFuzzNetEntry : public FFastArraySerializerItem
{
    GENERATED_BODY()

    UPROPERTY() int32 Value = 0;
    UPROPERTY() FString Name;
};

USTRUCT()
struct FBwFuzzNetList : public FFastArraySerializer
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwFuzzNetEntry> Items;
};

UCLASS()
class ABwFuzzNetActor : public AActor
{
    GENERATED_BODY()
public:
    ABwFuzzNetActor();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UFUNCTION(Server, Reliable) void ServerTakePoints(const TArray<FVector_NetQuantize>& InPoints, AActor* About);
    UFUNCTION(Server, Reliable) void ServerTakeTree(const FBwFuzzTree& InTree, const FString& Text);
    UFUNCTION(Server, Unreliable) void ServerTakeMood(EBwFuzzMood InMood, float Amount);
    UFUNCTION(Client, Reliable) void ClientTell(const FString& Text, const TArray<FBwFuzzNetPoint>& InPoints);
    UFUNCTION(NetMulticast, Unreliable) void MulticastPuff(FVector_NetQuantize10 Where, FName What);

    UPROPERTY(ReplicatedUsing = OnRep_Health) int32 Health = 100;
    UPROPERTY(Replicated) FString Label;
    UPROPERTY(Replicated) EBwFuzzMood Mood = EBwFuzzMood::Calm;
    UPROPERTY(Replicated) TArray<FBwFuzzNetPoint> Points;
    UPROPERTY(Replicated) TObjectPtr<AActor> Friend;
    UPROPERTY(Replicated) TMap<FName, int32> Counts;
    UPROPERTY(Replicated) FBwFuzzTree Tree;
    UPROPERTY(Replicated) double Precise = 0.0;
    UPROPERTY(ReplicatedUsing = OnRep_List) FBwFuzzNetList List;

    UFUNCTION() void OnRep_Health();
    UFUNCTION() void OnRep_List();

    // What arrived, so that the calls' bodies read their parameters.
    int64 Heard = 0;
};
