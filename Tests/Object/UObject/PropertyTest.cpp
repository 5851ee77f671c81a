/*
 * Checks that reflected properties describe, construct, copy, compare and convert values just as
 * the native C++ types do. A table of expected results covers the fields of FBwTestAllKinds in
 * order, and a second set of values, different in each field, drives the copy and compare tests.
 * Values are handled both as native structs and as heap values built through a property, so that
 * the two ways can be compared. A field added to FBwTestAllKinds needs a table row and a changed
 * value here, or the tests fail.
 */
#include "UObject/Property.h"
#include "Fixtures/BwTestTypes.h"
#include "UObject/ContainerProperties.h"
#include "UObject/CoreStructs.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ObjectProperties.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwPropertyTest
{
// One row holds the expected answers for one field. CppType must match the text from GetCPPType to
// the character, so a map has no space after its comma, and Size is in bytes for the whole field:
// int32[3] takes 3 * 4 = 12.
struct FKindCase
{
    const char* Field;
    EPropertyKind Kind;
    const char* CppType;
    int32 Size;
};

// Every field of FBwTestAllKinds, in declaration order.
const FKindCase KindCases[] = {
    {"bFlag", EPropertyKind::Bool, "bool", 1},
    {"Int8Value", EPropertyKind::Int8, "int8", 1},
    {"Int16Value", EPropertyKind::Int16, "int16", 2},
    {"Int32Value", EPropertyKind::Int32, "int32", 4},
    {"Int64Value", EPropertyKind::Int64, "int64", 8},
    {"UInt8Value", EPropertyKind::UInt8, "uint8", 1},
    {"UInt16Value", EPropertyKind::UInt16, "uint16", 2},
    {"UInt32Value", EPropertyKind::UInt32, "uint32", 4},
    {"UInt64Value", EPropertyKind::UInt64, "uint64", 8},
    {"FloatValue", EPropertyKind::Float, "float", 4},
    {"DoubleValue", EPropertyKind::Double, "double", 8},
    {"StringValue", EPropertyKind::String, "FString", sizeof(FString)},
    {"NameValue", EPropertyKind::Name, "FName", sizeof(FName)},
    {"TextValue", EPropertyKind::Text, "FText", sizeof(FText)},
    {"EnumValue", EPropertyKind::Enum, "EBwTestTrait", 1},
    {"StructValue", EPropertyKind::Struct, "FBwTestInner", sizeof(FBwTestInner)},
    {"VectorValue", EPropertyKind::Struct, "FVector", sizeof(FVector)},
    {"GuidValue", EPropertyKind::Struct, "FGuid", sizeof(FGuid)},
    {"ArrayValue", EPropertyKind::Array, "TArray<int32>", sizeof(TArray<int32>)},
    {"StructArrayValue", EPropertyKind::Array, "TArray<FBwTestInner>", sizeof(TArray<FBwTestInner>)},
    {"FixedValue", EPropertyKind::FixedArray, "int32[3]", 12},
    {"MapValue", EPropertyKind::Map, "TMap<FName,int32>", sizeof(TMap<FName, int32>)},
    {"NestedMapValue", EPropertyKind::Map, "TMap<EBwTestTrait,TArray<FString>>",
     sizeof(TMap<EBwTestTrait, TArray<FString>>)},
    {"SetValue", EPropertyKind::Set, "TSet<FString>", sizeof(TSet<FString>)},
    {"OptionalValue", EPropertyKind::Optional, "TOptional<FBwTestInner>", sizeof(TOptional<FBwTestInner>)},
    {"ObjectValue", EPropertyKind::Object, "TObjectPtr<UBwTestObject>", sizeof(void*)},
    {"RawObjectValue", EPropertyKind::Object, "UBwTestObject*", sizeof(void*)},
    {"WeakValue", EPropertyKind::WeakObject, "TWeakObjectPtr<UBwTestObject>", sizeof(FWeakObjectPtr)},
    {"SoftValue", EPropertyKind::SoftObject, "TSoftObjectPtr<UBwTestObject>", sizeof(TSoftObjectPtr<UBwTestObject>)},
    {"PathValue", EPropertyKind::SoftObject, "FSoftObjectPath", sizeof(FSoftObjectPath)},
    {"ClassValue", EPropertyKind::Class, "TSubclassOf<UObject>", sizeof(UClass*)},
    {"SoftClassValue", EPropertyKind::SoftClass, "TSoftClassPtr<UBwTestObject>", sizeof(FSoftClassPtr)},
};

// A value that differs from the defaults in every field.
FBwTestAllKinds MakeChanged(UBwTestObject* Object)
{
    // Starts from the defaults and then overrides them field by field. A field left at its default
    // would break the copy test, which expects a copied field to differ from a default value.
    FBwTestAllKinds Changed;
    Changed.bFlag = false;
    Changed.Int8Value = 100;
    Changed.Int16Value = 1000;
    Changed.Int32Value = 100000;
    // The low 32 bits of this number are all zero, so a copy cut to 32 bits would give 0 and be
    // noticed.
    Changed.Int64Value = int64(1) << 40;
    Changed.UInt8Value = 200;
    Changed.UInt16Value = 60000;
    Changed.UInt32Value = 4000000000u;
    // Only the top bit is set, which is one more than the largest int64, so the value must be
    // handled as unsigned throughout.
    Changed.UInt64Value = uint64(1) << 63;
    Changed.FloatValue = -2.5f;
    Changed.DoubleValue = 1e300;
    // Differs from the default "text" in case alone, so the string comparison has to respect case.
    Changed.StringValue = "TEXT";
    Changed.NameValue = "Other";
    Changed.TextValue = FText::AsLocalizable("Ns", "OtherKey", "Shown");
    Changed.EnumValue = EBwTestTrait::Splash;
    Changed.StructValue.Label = "changed";
    Changed.VectorValue.Z = -3.0;
    Changed.GuidValue.D = 5;
    Changed.ArrayValue = {1, 2, 4};
    // Calling front() needs an array that is not empty; the default one has one element.
    Changed.StructArrayValue.front().Count = 4;
    // Changes the last element, from 9 to 10, so copying and comparing must reach the end of the
    // fixed array and not stop at its first element.
    Changed.FixedValue[2] = 10;
    Changed.MapValue["Two"] = 3;
    Changed.NestedMapValue[EBwTestTrait::Splash].push_back("c");
    Changed.SetValue.insert("z");
    // The default holds a value, so the changed state is the empty one. Copying it must clear the
    // value in the target.
    Changed.OptionalValue.reset();
    // The strong, raw and weak references share the caller's object. The raw one would dangle if
    // the object were collected, so no garbage collection may run while the result is in use
    // unless something else keeps the object alive.
    Changed.ObjectValue = Object;
    Changed.RawObjectValue = Object;
    Changed.WeakValue = Object;
    Changed.SoftValue = FSoftObjectPath("/Game/Test/Else.Else");
    Changed.PathValue = "/Game/Test/Else.Else";
    Changed.ClassValue = UBwTestObject::StaticClass();
    Changed.SoftClassValue = FSoftObjectPath("/Script/BwTestObject.BwTestDerivedObject");
    return Changed;
}

// A FBwTestAllKinds on the heap, made and destroyed through the table (the structure property of a class).
class FAllKindsValue
{
public:
    // The property of the class is used here because its value is a whole FBwTestAllKinds, so the
    // scope builds all fields in one go.
    FAllKindsValue() : Scope(*UBwTestObject::StaticClass()->FindPropertyByName("Kinds")) {}
    // Hands out a mutable reference even from a const object, which is why the tests can declare
    // these values const and still copy or move into them. The reference is good only as long as
    // this object lives.
    FBwTestAllKinds& Get() const { return *static_cast<FBwTestAllKinds*>(Scope.Get()); }

private:
    FPropertyValueScope Scope;
};

class PropertyTest : public ::testing::Test
{
protected:
    // Collects the objects a test made once its body, and the local values pointing at them, are
    // gone.
    void TearDown() override { CollectGarbage(); }
};
} // namespace BwPropertyTest

using BwPropertyTest::FAllKindsValue;
using BwPropertyTest::KindCases;
using BwPropertyTest::MakeChanged;
using BwPropertyTest::PropertyTest;

TEST_F(PropertyTest, EveryKindHasItsPropertyTypeTextAndSize)
{
    const UScriptStruct* Struct = FBwTestAllKinds::StaticStruct();
    const auto Properties = Struct->GetProperties();
    // This has to stop the test on a mismatch, since the loop uses one index for both lists and
    // would read past the end of KindCases if there were more properties than rows.
    ASSERT_EQ(Properties.size(), std::size(KindCases));
    for (size_t Index = 0; Index < Properties.size(); ++Index)
    {
        const BwPropertyTest::FKindCase& Case = KindCases[Index];
        const FProperty* Property = Properties[Index];
        SCOPED_TRACE(Case.Field);
        EXPECT_STREQ(*Property->GetName(), Case.Field);
        EXPECT_EQ(Property->GetKind(), Case.Kind);
        EXPECT_STREQ(*Property->GetCPPType(), Case.CppType);
        EXPECT_EQ(Property->GetSize(), Case.Size);
        EXPECT_EQ(Property->GetOwnerStruct(), Struct);
        // Looking the field up by name must give the very same property object as walking the
        // list.
        EXPECT_EQ(Property, Struct->FindPropertyByName(Case.Field));
    }
}

TEST_F(PropertyTest, ConstructionThroughTheTableGivesTheDeclaredDefaults)
{
    const FAllKindsValue Value;
    const FBwTestAllKinds Native;
    EXPECT_TRUE(FBwTestAllKinds::StaticStruct()->CompareScriptStruct(&Value.Get(), &Native));
    // The comparison above would also pass if it overlooked a field or if both sides were wrong in
    // the same way, so some defaults are checked against written values too.
    const FBwTestAllKinds& Made = Value.Get();
    EXPECT_EQ(Made.Int32Value, -32);
    EXPECT_EQ(Made.UInt64Value, 64u);
    EXPECT_STREQ(*Made.StringValue, "text");
    EXPECT_EQ(Made.EnumValue, EBwTestTrait::Chain);
    EXPECT_EQ(Made.FixedValue[2], 9);
    EXPECT_EQ(Made.StructArrayValue.size(), 1u);
    EXPECT_TRUE(Made.OptionalValue.has_value());
    EXPECT_STREQ(*Made.SoftValue.ToString(), "/Game/Test/Thing.Thing");
}

TEST_F(PropertyTest, EachFieldCopiesAloneAndIsTheOnlyOneThatDiffers)
{
    UBwTestObject* Object = NewObject<UBwTestObject>();
    const FBwTestAllKinds Changed = MakeChanged(Object);
    const FBwTestAllKinds Defaults;
    const UScriptStruct* Struct = FBwTestAllKinds::StaticStruct();
    for (const FProperty* Copied : Struct->GetProperties())
    {
        SCOPED_TRACE(*Copied->GetName());
        // A fresh target on each turn keeps earlier copies from adding up, so exactly one field
        // may differ from the defaults.
        FBwTestAllKinds Target;
        Copied->CopyValue(Copied->ContainerPtrToValuePtr(&Target), Copied->ContainerPtrToValuePtr(&Changed));
        for (const FProperty* Property : Struct->GetProperties())
        {
            const bool bSame = Property->Identical(Property->ContainerPtrToValuePtr(&Target),
                                                   Property->ContainerPtrToValuePtr(&Defaults));
            // With Int8Value copied, for example, the target holds 100 there and only that field
            // may compare as different. A copy that wrote beyond its own field would show up as a
            // difference in a neighbour.
            EXPECT_EQ(bSame, Property != Copied) << *Property->GetName();
        }
        EXPECT_TRUE(
            Copied->Identical(Copied->ContainerPtrToValuePtr(&Target), Copied->ContainerPtrToValuePtr(&Changed)));
    }
}

TEST_F(PropertyTest, CopyAndMoveOfAWholeValueThroughTheTable)
{
    UBwTestObject* Object = NewObject<UBwTestObject>();
    const FBwTestAllKinds Changed = MakeChanged(Object);
    const UScriptStruct* Struct = FBwTestAllKinds::StaticStruct();

    const FAllKindsValue Copy;
    // The target already holds constructed defaults, so the copy assigns over live strings, arrays
    // and maps and does not fill raw memory.
    Struct->CopyScriptStruct(&Copy.Get(), &Changed);
    EXPECT_TRUE(Struct->CompareScriptStruct(&Copy.Get(), &Changed));
    EXPECT_EQ(Copy.Get().ObjectValue.Get(), Object);
    EXPECT_EQ(Copy.Get().MapValue.at("Two"), 3);

    const FAllKindsValue Moved;
    Struct->MoveScriptStruct(&Moved.Get(), &Copy.Get());
    // Compared with Changed and not with Copy, because the contents of Copy cannot be relied on
    // after the move. Copy is still destroyed normally by its scope.
    EXPECT_TRUE(Struct->CompareScriptStruct(&Moved.Get(), &Changed));
}

TEST_F(PropertyTest, PropertyValuesOnTheHeapStartWithTheTypesDefaults)
{
    const FProperty* Inner = FBwTestAllKinds::StaticStruct()->FindPropertyByName("StructValue");
    FPropertyValueScope Value(*Inner);
    // The 3 comes from FBwTestInner itself.
    EXPECT_EQ(static_cast<FBwTestInner*>(Value.Get())->Count, 3);
    const FProperty* Text = FBwTestAllKinds::StaticStruct()->FindPropertyByName("StringValue");
    FPropertyValueScope Empty(*Text);
    // The scope builds just an FString and knows nothing of the initializer "text" that
    // FBwTestAllKinds gives this field, so the string is empty.
    EXPECT_TRUE(static_cast<FString*>(Empty.Get())->IsEmpty());
}

TEST_F(PropertyTest, TextsCompareExactly)
{
    const UScriptStruct* Struct = FBwTestAllKinds::StaticStruct();
    FBwTestAllKinds A;
    FBwTestAllKinds B;
    B.StringValue = "TEXT";
    A.StringValue = "text";
    const FProperty* String = Struct->FindPropertyByName("StringValue");
    EXPECT_FALSE(String->Identical(String->ContainerPtrToValuePtr(&A), String->ContainerPtrToValuePtr(&B)));
    B.TextValue = FText::AsLocalizable("Other", "Key", "Shown");
    const FProperty* Text = Struct->FindPropertyByName("TextValue");
    EXPECT_FALSE(Text->Identical(Text->ContainerPtrToValuePtr(&A), Text->ContainerPtrToValuePtr(&B)));
    // Names ignore case, unlike the strings above, so this spelling still equals the default name
    // in A.
    B.NameValue = "NAME";
    const FProperty* Name = Struct->FindPropertyByName("NameValue");
    EXPECT_TRUE(Name->Identical(Name->ContainerPtrToValuePtr(&A), Name->ContainerPtrToValuePtr(&B)));
}

TEST_F(PropertyTest, TypedAccessOfLeafKinds)
{
    const UScriptStruct* Struct = FBwTestAllKinds::StaticStruct();
    FBwTestAllKinds Value;
    const FBoolProperty* Flag = CastFieldChecked<FBoolProperty>(Struct->FindPropertyByName("bFlag"));
    Flag->SetPropertyValue(Flag->ContainerPtrToValuePtr(&Value), false);
    EXPECT_FALSE(Value.bFlag);
    const FEnumProperty* Enum = CastFieldChecked<FEnumProperty>(Struct->FindPropertyByName("EnumValue"));
    EXPECT_EQ(Enum->GetEnum(), StaticEnum<EBwTestTrait>());
    EXPECT_EQ(Enum->GetUnderlyingProperty()->GetKind(), EPropertyKind::UInt8);
    // The enum is stored in one byte through its underlying uint8 property, but read and written
    // as a plain integer: Chain reads as 5, and writing 1 stores Splash.
    EXPECT_EQ(Enum->GetValue(Enum->ContainerPtrToValuePtr(&Value)), 5);
    Enum->SetValue(Enum->ContainerPtrToValuePtr(&Value), 1);
    EXPECT_EQ(Value.EnumValue, EBwTestTrait::Splash);
    const FStrProperty* String = CastFieldChecked<FStrProperty>(Struct->FindPropertyByName("StringValue"));
    String->SetPropertyValue(String->ContainerPtrToValuePtr(&Value), "set");
    EXPECT_STREQ(*Value.StringValue, "set");
    const FStructProperty* Inner = CastFieldChecked<FStructProperty>(Struct->FindPropertyByName("StructValue"));
    EXPECT_EQ(Inner->GetStruct(), FBwTestInner::StaticStruct());
    EXPECT_EQ(CastField<FNumericProperty>(Inner), nullptr);
    // FIntProperty stands for int32 alone, so an int8 field fails that cast yet passes the one to
    // the shared numeric base.
    EXPECT_EQ(CastField<FIntProperty>(Struct->FindPropertyByName("Int8Value")), nullptr);
    EXPECT_NE(CastField<FNumericProperty>(Struct->FindPropertyByName("Int8Value")), nullptr);
}

TEST_F(PropertyTest, NumbersThroughTheGenericInterface)
{
    const UScriptStruct* Struct = FBwTestAllKinds::StaticStruct();
    FBwTestAllKinds Value;
    const auto Numeric = [Struct](const char* Name)
    { return CastFieldChecked<FNumericProperty>(Struct->FindPropertyByName(Name)); };
    const auto Address = [&Value](const FProperty* Property) { return Property->ContainerPtrToValuePtr(&Value); };

    const FNumericProperty* Int8 = Numeric("Int8Value");
    EXPECT_TRUE(Int8->IsInteger());
    EXPECT_FALSE(Int8->IsUnsigned());
    EXPECT_TRUE(Int8->CanHoldValue(int64(127)));
    EXPECT_FALSE(Int8->CanHoldValue(int64(128)));
    // A double fits an integer property only if it is whole and in range: -128.0 passes, while 2.5
    // has a fraction and NaN is no number at all.
    EXPECT_FALSE(Int8->CanHoldValue(2.5));
    EXPECT_TRUE(Int8->CanHoldValue(-128.0));
    EXPECT_FALSE(Int8->CanHoldValue(std::numeric_limits<double>::quiet_NaN()));
    // The setter does not refuse what CanHoldValue rejects. It clamps 1000.0 to the int8 maximum
    // of 127 and turns NaN into 0, so a caller that must not lose a value has to ask CanHoldValue
    // first.
    Int8->SetFloatingPointPropertyValue(Address(Int8), 1000.0);
    EXPECT_EQ(Value.Int8Value, 127);
    Int8->SetFloatingPointPropertyValue(Address(Int8), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Value.Int8Value, 0);
    Int8->SetIntPropertyValue(Address(Int8), int64(-5));
    EXPECT_EQ(Int8->GetSignedIntPropertyValue(Address(Int8)), -5);

    const FNumericProperty* UInt8 = Numeric("UInt8Value");
    EXPECT_TRUE(UInt8->IsUnsigned());
    EXPECT_FALSE(UInt8->CanHoldValue(int64(-1)));
    EXPECT_TRUE(UInt8->CanHoldValue(uint64(255)));

    const FNumericProperty* UInt64 = Numeric("UInt64Value");
    EXPECT_TRUE(UInt64->CanHoldValue(uint64(-1)));
    // This literal is 2^64, one above the largest uint64. That maximum itself rounds up to 2^64 as
    // a double, so a range check that allowed equality with the rounded limit would wrongly accept
    // it.
    EXPECT_FALSE(UInt64->CanHoldValue(18446744073709551616.0));
    UInt64->SetIntPropertyValue(Address(UInt64), uint64(-1));
    EXPECT_EQ(UInt64->GetUnsignedIntPropertyValue(Address(UInt64)), uint64(-1));

    const FNumericProperty* Float = Numeric("FloatValue");
    EXPECT_TRUE(Float->IsFloatingPoint());
    // A power of two such as 2^62 is exact in a float, although it needs far more than the 24 bits
    // of a float's precision when written as an integer.
    EXPECT_TRUE(Float->CanHoldValue(int64(1) << 62));
    EXPECT_FALSE(Float->CanHoldValue(1e39));
    // Floats do not clamp as integers do: 1e39 is above the float maximum of about 3.4e38 and is
    // stored as infinity.
    Float->SetFloatingPointPropertyValue(Address(Float), 1e39);
    EXPECT_TRUE(std::isinf(Value.FloatValue));
    Float->SetIntPropertyValue(Address(Float), int64(3));
    EXPECT_EQ(Value.FloatValue, 3.0f);
    EXPECT_EQ(Float->GetSignedIntPropertyValue(Address(Float)), 3);
}

TEST_F(PropertyTest, FlagsAndMetadataFromTheSpecifiers)
{
    const UScriptStruct* Inner = FBwTestInner::StaticStruct();
    const FProperty* Count = Inner->FindPropertyByName("Count");
    const FProperty* Label = Inner->FindPropertyByName("Label");
    EXPECT_TRUE(Count->HasAnyPropertyFlags(CPF_SaveGame));
    EXPECT_FALSE(Label->HasAnyPropertyFlags(CPF_SaveGame));
    EXPECT_STREQ(*Label->GetMetaData("DisplayName"), "Display");
    EXPECT_STREQ(*Label->GetMetaData("clampmin"), "0");
    EXPECT_FALSE(Label->HasMetaData("ClampMax"));
    // A null result tells a missing key apart from one whose text is empty.
    EXPECT_EQ(Label->FindMetaData("ClampMax"), nullptr);

    const FProperty* Replicated = UBwTestObject::StaticClass()->FindPropertyByName("ReplicatedGold");
    // Both flags must be set; HasAnyPropertyFlags would already pass with one of them.
    EXPECT_TRUE(Replicated->HasAllPropertyFlags(CPF_Net | CPF_RepNotify));
    EXPECT_EQ(Replicated->GetRepNotifyFunc(), FName("OnRep_Gold"));
    const FProperty* Gold = UBwTestObject::StaticClass()->FindPropertyByName("Gold");
    // Equality also proves that no other flag is set on this property.
    EXPECT_EQ(Gold->GetPropertyFlags(), CPF_Config);
    EXPECT_TRUE(Gold->GetRepNotifyFunc().IsNone());
}
