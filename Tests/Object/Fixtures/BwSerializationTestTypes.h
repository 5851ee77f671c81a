#pragma once

// Reflected types for the binary and tagged serialisation tests: a structure whose bytes the tests pin, two
// builds of one saved record, and holders of references.
#include "Containers/Containers.h"
#include "Fixtures/BwTestTypes.h"
#include "Math/Color.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SubclassOf.h"

#include "BwSerializationTestTypes.generated.h"

UENUM()
enum class EBwSerialMood : uint8
{
    Calm,
    Cross,
    Glad,
};

// The tests write its bytes out by hand.
USTRUCT()
struct FBwSerialPinned
{
    GENERATED_BODY()

    UPROPERTY() bool bOn = true;
    UPROPERTY() int32 Count = -2;
    UPROPERTY() EBwSerialMood Mood = EBwSerialMood::Glad;
    UPROPERTY() FString Label = "ab";
    UPROPERTY() FColor Tint = FColor(1, 2, 3, 4);
    UPROPERTY() TArray<uint16> Values = {5, 6};
    UPROPERTY() TOptional<int8> Maybe = int8(-1);
    // Names no engine key has: keys (A to Z among them) are named as the engine loads, and a name keeps the
    // spelling it was first made with.
    UPROPERTY() TMap<FName, uint8> Marks = {{"kx", 9}};
    UPROPERTY(Transient) int32 Scratch = 77;
    UPROPERTY(SkipSerialization) int32 Skipped = 88;
    UPROPERTY() double Ratio = 0.5;
};

USTRUCT()
struct FBwSerialPinnedChild : public FBwSerialPinned
{
    GENERATED_BODY()

    UPROPERTY() uint16 Tail = 0x0102;
};

// Two texts, stored as a holder of references would store its two paths.
USTRUCT()
struct FBwSerialTexts
{
    GENERATED_BODY()

    UPROPERTY() FString First;
    UPROPERTY() FString Second;
};

USTRUCT()
struct FBwSerialReferences
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<UBwTestDerivedObject> Object;
    UPROPERTY() TSubclassOf<UBwTestObject> Class;
};

// An entry of a saved record, and the same entry as an older build had it (without Weight).
USTRUCT()
struct FBwSerialItem
{
    GENERATED_BODY()

    UPROPERTY() int32 Count = 1;
    UPROPERTY() FString Tag = "item";
    UPROPERTY() float Weight = 2.0f;
};

USTRUCT()
struct FBwSerialItemOld
{
    GENERATED_BODY()

    UPROPERTY() int32 Count = 1;
    UPROPERTY() FString Tag = "item";
};

USTRUCT()
struct FBwSerialHolder
{
    GENERATED_BODY()

    UPROPERTY() FBwSerialItem Item;
    UPROPERTY() TArray<FBwSerialItem> Items;
};

// Two builds of one saved record: the newer one lost Dropped, gained Added, stores Level as text and has a
// shorter C array.
USTRUCT()
struct FBwSerialRecordOld
{
    GENERATED_BODY()

    UPROPERTY() int32 Version = 1;
    UPROPERTY() FString Name = "old";
    UPROPERTY() float Dropped = 0.5f;
    UPROPERTY() int32 Level = 3;
    UPROPERTY() int32 Slots[4] = {1, 2, 3, 4};
};

USTRUCT()
struct FBwSerialRecordNew
{
    GENERATED_BODY()

    UPROPERTY() int32 Version = 1;
    UPROPERTY() FString Name = "new";
    UPROPERTY() FString Level = "three";
    UPROPERTY() int32 Slots[3] = {0, 0, 0};
    UPROPERTY() int64 Added = 42;
};
