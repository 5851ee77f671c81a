#pragma once

// Reflected types that the harnesses read into besides the game's own: one field of every kind the reflection
// supports, a structure that nests itself through a list (as skill trees will), a save game and an asset that
// hold them.
#include "Containers/Containers.h"
#include "Engine/DataAsset.h"
#include "Math/Color.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Misc/Guid.h"
#include "SaveGame/SaveGame.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "Time/DateTime.h"
#include "Time/Timespan.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftClassPtr.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

#include "BwFuzzTypes.generated.h"

UENUM()
enum class EBwFuzzMood : uint8
{
    Calm,
    Cross UMETA(DisplayName = "Quite cross"),
    Glad,
    Gone UMETA(Hidden),
};

USTRUCT()
struct FBwFuzzLeaf
{
    GENERATED_BODY()

    UPROPERTY() int32 Count = 3;
    UPROPERTY() FString Label = "leaf";
    UPROPERTY() EBwFuzzMood Mood = EBwFuzzMood::Cross;
};

USTRUCT()
struct FBwFuzzLeafChild : public FBwFuzzLeaf
{
    GENERATED_BODY()

    UPROPERTY() double Weight = 0.5;
};

// Every kind of field, so that each reader's every branch is one mutation away.
USTRUCT()
struct FBwFuzzEveryKind
{
    GENERATED_BODY()

    UPROPERTY() bool bFlag = true;
    UPROPERTY() int8 Small = -8;
    UPROPERTY() int16 Short = -16;
    UPROPERTY() int32 Whole = -32;
    UPROPERTY() int64 Long = -64;
    UPROPERTY() uint8 Byte = 8;
    UPROPERTY() uint16 UShort = 16;
    UPROPERTY() uint32 UWhole = 32;
    UPROPERTY() uint64 ULong = 64;
    UPROPERTY() float Single = 0.25f;
    UPROPERTY() double Double = -1.5;
    UPROPERTY() FString Text = "text";
    UPROPERTY() FName Name = "Name";
    UPROPERTY() FText Shown;
    UPROPERTY() EBwFuzzMood Mood = EBwFuzzMood::Glad;
    UPROPERTY() FBwFuzzLeaf Leaf;
    UPROPERTY() FBwFuzzLeafChild LeafChild;
    UPROPERTY() FVector Place = FVector(1.0, 2.0, 3.0);
    UPROPERTY() FRotator Turn;
    UPROPERTY() FTransform Transform;
    UPROPERTY() FLinearColor Tint = FLinearColor(0.5f, 0.25f, 1.0f, 1.0f);
    UPROPERTY() FColor Colour = FColor(1, 2, 3, 4);
    UPROPERTY() FGuid Id;
    UPROPERTY() FDateTime When;
    UPROPERTY() FTimespan HowLong;
    UPROPERTY() int32 Slots[3] = {1, 2, 3};
    UPROPERTY() TArray<int32> Numbers = {4, 5};
    UPROPERTY() TArray<FBwFuzzLeaf> Leaves;
    UPROPERTY() TArray<TArray<FString>> Table;
    UPROPERTY() TMap<FString, int32> Counts = {{"one", 1}};
    UPROPERTY() TMap<int32, FBwFuzzLeaf> LeavesByNumber;
    UPROPERTY() TMap<EBwFuzzMood, float> Moods;
    UPROPERTY() TSet<FName> Tags;
    UPROPERTY() TOptional<FString> Maybe;
    UPROPERTY() TOptional<FBwFuzzLeaf> MaybeLeaf;
    UPROPERTY() TObjectPtr<UObject> Object;
    UPROPERTY() TWeakObjectPtr<UObject> WeakObject;
    UPROPERTY() TSoftObjectPtr<UObject> SoftObject;
    UPROPERTY() FSoftObjectPath Path;
    UPROPERTY() TSubclassOf<UObject> Class;
    UPROPERTY() TSoftClassPtr<UObject> SoftClass;
    UPROPERTY(Transient) int32 Scratch = 7;
    UPROPERTY(SkipSerialization) int32 Skipped = 9;
};

// A structure that holds itself through a list: what the depth limits of the readers are for.
USTRUCT()
struct FBwFuzzTree
{
    GENERATED_BODY()

    UPROPERTY() int32 Value = 0;
    UPROPERTY() TArray<FBwFuzzTree> Children;
};

UCLASS()
class UBwFuzzSaveGame : public USaveGame
{
    GENERATED_BODY()
public:
    UPROPERTY() FBwFuzzEveryKind Every;
    UPROPERTY() FBwFuzzTree Tree;
    UPROPERTY() TArray<TObjectPtr<UObject>> Objects;
};

UCLASS()
class UBwFuzzAsset : public UPrimaryDataAsset
{
    GENERATED_BODY()
public:
    UPROPERTY() FBwFuzzEveryKind Every;
    UPROPERTY() FBwFuzzTree Tree;
    UPROPERTY() TObjectPtr<UBwFuzzAsset> Other;
};
