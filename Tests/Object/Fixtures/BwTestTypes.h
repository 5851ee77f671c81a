#pragma once

// Reflected types for the object system's tests: one of every field kind, inheritance, and classes with
// references, functions and flags.
#include "Containers/Containers.h"
#include "Math/Vector.h"
#include "Misc/Guid.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftClassPtr.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

#include "BwTestTypes.generated.h"

struct FLifetimeProperty;

class UBwTestObject;

UENUM(BlueprintType)
enum class EBwTestTrait : uint8
{
    None,
    Splash UMETA(DisplayName = "Big Splash"),
    Chain = 5,
    Secret UMETA(Hidden),
};

UENUM()
enum EBwTestPlain : int32
{
    PlainFirst = -2,
    PlainSecond,
};

USTRUCT()
struct FBwTestInner
{
    GENERATED_BODY()

    UPROPERTY(SaveGame)
    int32 Count = 3;
    UPROPERTY(meta = (DisplayName = "Display", ClampMin = "0"))
    FString Label = "inner";
};

// Derives from FBwTestInner: its fields come after the parent's.
USTRUCT()
struct FBwTestDerived : public FBwTestInner
{
    GENERATED_BODY()

    UPROPERTY()
    float Extra = 1.5f;
};

// One field of every kind, with a default that differs from the type's zero.
USTRUCT()
struct FBwTestAllKinds
{
    GENERATED_BODY()

    UPROPERTY() bool bFlag = true;
    UPROPERTY() int8 Int8Value = -8;
    UPROPERTY() int16 Int16Value = -16;
    UPROPERTY() int32 Int32Value = -32;
    UPROPERTY() int64 Int64Value = -64;
    UPROPERTY() uint8 UInt8Value = 8;
    UPROPERTY() uint16 UInt16Value = 16;
    UPROPERTY() uint32 UInt32Value = 32;
    UPROPERTY() uint64 UInt64Value = 64;
    UPROPERTY() float FloatValue = 0.25f;
    UPROPERTY() double DoubleValue = 0.125;
    UPROPERTY() FString StringValue = "text";
    UPROPERTY() FName NameValue = "Name";
    UPROPERTY() FText TextValue = FText::AsLocalizable("Ns", "Key", "Shown");
    UPROPERTY() EBwTestTrait EnumValue = EBwTestTrait::Chain;
    UPROPERTY() FBwTestInner StructValue;
    UPROPERTY() FVector VectorValue = FVector(1.0, 2.0, 3.0);
    UPROPERTY() FGuid GuidValue = FGuid(1, 2, 3, 4);
    UPROPERTY() TArray<int32> ArrayValue = {1, 2, 3};
    UPROPERTY() TArray<FBwTestInner> StructArrayValue = {FBwTestInner()};
    UPROPERTY() int32 FixedValue[3] = {7, 8, 9};
    UPROPERTY() TMap<FName, int32> MapValue = {{"One", 1}, {"Two", 2}};
    UPROPERTY() TMap<EBwTestTrait, TArray<FString>> NestedMapValue = {{EBwTestTrait::Splash, {"a", "b"}}};
    UPROPERTY() TSet<FString> SetValue = {"x", "y"};
    UPROPERTY() TOptional<FBwTestInner> OptionalValue = FBwTestInner();
    UPROPERTY() TObjectPtr<UBwTestObject> ObjectValue;
    UPROPERTY() UBwTestObject* RawObjectValue = nullptr;
    UPROPERTY() TWeakObjectPtr<UBwTestObject> WeakValue;
    UPROPERTY() TSoftObjectPtr<UBwTestObject> SoftValue = FSoftObjectPath("/Game/Test/Thing.Thing");
    UPROPERTY() FSoftObjectPath PathValue = "/Game/Test/Other.Other";
    UPROPERTY() TSubclassOf<UObject> ClassValue;
    UPROPERTY() TSoftClassPtr<UBwTestObject> SoftClassValue = FSoftObjectPath("/Script/BwTestObject.BwTestObject");

    // Not a field: left out of saves, copies by field and comparisons.
    BW_NOT_REFLECTED TFunction<void(int32)> Callback;
};

struct FBwTestRingSecond;

// Two structures that hold each other through lists, and only the first an object: both may hold one.
USTRUCT()
struct FBwTestRingFirst
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwTestRingSecond> Seconds;
    UPROPERTY() TObjectPtr<UObject> Thing;
};

USTRUCT()
struct FBwTestRingSecond
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwTestRingFirst> Firsts;
};

struct FBwTestLoopInner;

// A ring as the one above, for the one test that asks the type holding the object first.
USTRUCT()
struct FBwTestLoopOuter
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwTestLoopInner> Inners;
    UPROPERTY() TObjectPtr<UObject> Thing;
};

USTRUCT()
struct FBwTestLoopInner
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwTestLoopOuter> Outers;
};

UCLASS(Config = Game)
class UBwTestObject : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(Config) int32 Gold = 650;
    UPROPERTY(ReplicatedUsing = OnRep_Gold) int32 ReplicatedGold = 0;
    // Lists ReplicatedGold, as every class that marks a field Replicated must.
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
    UPROPERTY() TObjectPtr<UBwTestObject> Strong;
    UPROPERTY() UBwTestObject* Plain = nullptr;
    UPROPERTY() TWeakObjectPtr<UBwTestObject> Weak;
    UPROPERTY() TArray<TObjectPtr<UBwTestObject>> StrongList;
    UPROPERTY() TSet<TObjectPtr<UBwTestObject>> StrongSet;
    UPROPERTY() TMap<TObjectPtr<UBwTestObject>, int32> StrongKeys;
    UPROPERTY() FBwTestAllKinds Kinds;
    UPROPERTY() TSubclassOf<UBwTestObject> TestClass;
    UPROPERTY(DuplicateTransient) int32 NotDuplicated = 5;

    // Plain C++ members of a class are allowed; they are not reflected.
    int32 CallCount = 0;
    int32 LastArgument = 0;
    TObjectPtr<UBwTestObject> HiddenStrong;
    bool* DestroyedFlag = nullptr;

    void BeginDestroy() override
    {
        if (DestroyedFlag)
        {
            *DestroyedFlag = true;
        }
        UObject::BeginDestroy();
    }

    UFUNCTION()
    void OnRep_Gold() { ++CallCount; }
    // A remote call: its body is generated, its work is its _Implementation.
    UFUNCTION(Server, Reliable)
    void ServerAdd(int32 Amount, const FString& Why);
    void ServerAdd_Implementation(int32 Amount, const FString& Why) { LastArgument = Amount + Why.Len(); }
    UFUNCTION(BlueprintPure)
    int32 GetDoubled(int32 Value) const { return Value * 2; }
    UFUNCTION()
    void Split(int32 Value, int32& OutHalf) const { OutHalf = Value / 2; }
    UFUNCTION()
    static int32 Triple(int32 Value) { return Value * 3; }
};

UCLASS()
class UBwTestDerivedObject : public UBwTestObject
{
    GENERATED_BODY()
public:
    UPROPERTY() FBwTestDerived Derived;
};

UCLASS(Abstract)
class UBwTestAbstractObject : public UObject
{
    GENERATED_BODY()
};

// An interface a class implements beside its class tree, as the game's actors implement the views lower layers
// read them through.
class IBwTestSpeaker
{
public:
    virtual ~IBwTestSpeaker() = default;
    virtual int32 GetWord() const = 0;
};

UCLASS()
class UBwTestSpeakingObject : public UObject, public IBwTestSpeaker
{
    GENERATED_BODY()
public:
    int32 GetWord() const override { return 7; }
};

// Holds objects only inside lists of structures: structures with a field of every kind, and structures that
// nest each other through lists.
UCLASS()
class UBwTestListHolder : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY() TArray<FBwTestAllKinds> Entries;
    UPROPERTY() TArray<FBwTestRingFirst> Rings;
};

// Makes an inner object in its constructor, as actors make their components.
UCLASS(Transient)
class UBwTestOwner : public UObject
{
    GENERATED_BODY()
public:
    UBwTestOwner();

    UPROPERTY() TObjectPtr<UBwTestObject> Part;
    UPROPERTY() TObjectPtr<UBwTestObject> Other;
};
