#pragma once

// Reflected types for the text and JSON serialisers' tests: nested lists of structures (the shape of a rules
// asset's waves), map keys that can't stand as JSON keys, core structures, and a type that holds itself, so
// that nesting limits can be reached.
#include "Containers/Containers.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwTextTestTypes.generated.h"

USTRUCT()
struct FBwTextTestGroup
{
    GENERATED_BODY()

    UPROPERTY() int32 Count = 1;
    UPROPERTY() FName Enemy = "Grunt";
};

USTRUCT()
struct FBwTextTestWave
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwTextTestGroup> Groups;
    UPROPERTY() float Delay = 2.0f;
};

USTRUCT()
struct FBwTextTestRules
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwTextTestWave> Waves;
    UPROPERTY() int64 StartingGold = 650;
    UPROPERTY() uint64 Seed = 0;
    UPROPERTY() double Scale = 1.0;
    UPROPERTY() TMap<float, int32> FloatKeys;
    UPROPERTY() TMap<FIntPoint, FString> PointKeys;
    UPROPERTY() TMap<int32, FString> IntKeys;
    UPROPERTY() TOptional<FString> MaybeName;
    UPROPERTY() TArray<TOptional<int32>> MaybeCounts;
    UPROPERTY() FLinearColor Tint = FLinearColor(1.0f, 0.5f, 0.25f, 1.0f);
    UPROPERTY() FColor Badge = FColor(10, 20, 30, 255);
    UPROPERTY() FRotator Facing = FRotator(10.0, 20.0, 30.0);
    UPROPERTY() FTransform Placement;
};

// Holds itself: only a file can make it deep.
USTRUCT()
struct FBwTextTestNode
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwTextTestNode> Children;
};

// A struct that is large for its JSON ("{}" makes one), to reach the memory a read may fill.
USTRUCT()
struct FBwTextTestBulk
{
    GENERATED_BODY()

    UPROPERTY() int64 Values[64] = {};
};

USTRUCT()
struct FBwTextTestBulkList
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwTextTestBulk> Entries;
};

UCLASS()
class UBwTextTestAsset : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY() FBwTextTestRules Rules;
    UPROPERTY() TObjectPtr<UBwTextTestAsset> Next;
    UPROPERTY() int32 Level = 1;
};

// Holds a tree that code may make as deep as it likes: the collector frees it.
UCLASS()
class UBwTextTestForest : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY() FBwTextTestNode Root;
};
