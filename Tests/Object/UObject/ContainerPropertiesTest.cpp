/*
 * Checks that container properties read and change arrays, maps, sets and optionals correctly when
 * given nothing but an untyped address. Each test makes an FBwTestAllKinds, finds a property by
 * field name and turns the struct's address into the field's address with ContainerPtrToValuePtr.
 * Changes go through the property and are compared with the typed field, or the other way round,
 * so a wrong offset or element type shows as a difference. The expected start values are the
 * fixture's defaults.
 */
#include "UObject/ContainerProperties.h"
#include "Fixtures/BwTestTypes.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

namespace BwContainerPropertiesTest
{
// Callers use the result without a null test, so Name must be a reflected field of FBwTestAllKinds
// and T the property class of that field.
template <class T>
const T* ContainerField(const char* Name)
{
    return CastFieldChecked<T>(FBwTestAllKinds::StaticStruct()->FindPropertyByName(Name));
}
} // namespace BwContainerPropertiesTest

using BwContainerPropertiesTest::ContainerField;

TEST(ContainerPropertiesTest, ArraysGrowWithDefaultsAndShrinkFromTheEnd)
{
    FBwTestAllKinds Value;
    const FArrayProperty* Array = ContainerField<FArrayProperty>("StructArrayValue");
    void* Address = Array->ContainerPtrToValuePtr(&Value);
    EXPECT_EQ(Array->GetInner()->GetKind(), EPropertyKind::Struct);
    EXPECT_STREQ(*Array->GetInner()->GetCPPType(), "FBwTestInner");
    EXPECT_EQ(Array->Num(Address), 1);

    // A value that isn't the default, so the checks after growing can tell a kept entry (10) from
    // a new one (default Count 3).
    Value.StructArrayValue[0].Count = 10;
    Array->Resize(Address, 3);
    ASSERT_EQ(Value.StructArrayValue.size(), 3u);
    EXPECT_EQ(Value.StructArrayValue[0].Count, 10);
    EXPECT_EQ(Value.StructArrayValue[2].Count, 3);
    // Valid indexes run from 0 to Num - 1: with three entries, 2 gives the address inside the
    // array's own storage, while 3 and -1 give null.
    EXPECT_EQ(Array->GetElementPtr(Address, 2), &Value.StructArrayValue[2]);
    EXPECT_EQ(Array->GetElementPtr(Address, 3), nullptr);
    EXPECT_EQ(Array->GetElementPtr(Address, -1), nullptr);

    // The result is the index of the new entry, which is the count before the call.
    EXPECT_EQ(Array->AddValue(Address), 3);
    EXPECT_EQ(Value.StructArrayValue[3].Label, "inner");
    // Takes out entries 1 and 2 of four, so the first and the former last remain.
    Array->RemoveAt(Address, 1, 2);
    ASSERT_EQ(Array->Num(Address), 2);
    EXPECT_EQ(Value.StructArrayValue[0].Count, 10);
    // A count that runs past the end is cut to what is there, here one entry, and a start index
    // past the end removes nothing.
    Array->RemoveAt(Address, 1, 100);
    Array->RemoveAt(Address, 5);
    EXPECT_EQ(Array->Num(Address), 1);
    // A negative size counts as zero.
    Array->Resize(Address, -4);
    EXPECT_EQ(Array->Num(Address), 0);
    EXPECT_EQ(Array->GetData(Address), nullptr);
}

TEST(ContainerPropertiesTest, ArraysCompareEntryByEntry)
{
    FBwTestAllKinds A;
    FBwTestAllKinds B;
    const FArrayProperty* Array = ContainerField<FArrayProperty>("ArrayValue");
    EXPECT_TRUE(Array->Identical(Array->ContainerPtrToValuePtr(&A), Array->ContainerPtrToValuePtr(&B)));
    B.ArrayValue.push_back(4);
    EXPECT_FALSE(Array->Identical(Array->ContainerPtrToValuePtr(&A), Array->ContainerPtrToValuePtr(&B)));
    // The lengths match again, but the last entries are 5 and 4, so the comparison has to look at
    // the values.
    A.ArrayValue.push_back(5);
    EXPECT_FALSE(Array->Identical(Array->ContainerPtrToValuePtr(&A), Array->ContainerPtrToValuePtr(&B)));
}

TEST(ContainerPropertiesTest, FixedArraysHaveTheirCount)
{
    FBwTestAllKinds Value;
    const FFixedArrayProperty* Fixed = ContainerField<FFixedArrayProperty>("FixedValue");
    void* Address = Fixed->ContainerPtrToValuePtr(&Value);
    EXPECT_EQ(Fixed->GetCount(), 3);
    EXPECT_EQ(Fixed->GetInner()->GetKind(), EPropertyKind::Int32);
    EXPECT_EQ(*static_cast<int32*>(Fixed->GetElementPtr(Address, 1)), 8);
    EXPECT_EQ(Fixed->GetElementPtr(Address, 3), nullptr);
}

TEST(ContainerPropertiesTest, MapsVisitPairsInKeyOrderAndAddDefaults)
{
    FBwTestAllKinds Value;
    const FMapProperty* Map = ContainerField<FMapProperty>("MapValue");
    void* Address = Map->ContainerPtrToValuePtr(&Value);
    EXPECT_EQ(Map->GetKeyProperty()->GetKind(), EPropertyKind::Name);
    EXPECT_EQ(Map->GetValueProperty()->GetKind(), EPropertyKind::Int32);
    // Added after the fixture's "One" and "Two" but visited first below, since the order follows
    // the keys and not the time of insertion.
    Value.MapValue["Alpha"] = 9;

    TArray<FString> Seen;
    Map->ForEachPair(Address,
                     [&Seen](const void* Key, const void* Pair)
                     {
                         Seen.push_back(FString::Printf("%s=%d", *static_cast<const FName*>(Key)->ToString(),
                                                        *static_cast<const int32*>(Pair)));
                     });
    EXPECT_EQ(Seen, (TArray<FString>{"Alpha=9", "One=1", "Two=2"}));

    // Keys are passed by address and must be of the map's key type. FName ignores case, so "two"
    // finds "Two".
    const FName Two("two");
    EXPECT_EQ(*static_cast<int32*>(Map->FindValue(Address, &Two)), 2);
    const FName Three("Three");
    EXPECT_EQ(Map->FindValue(Address, &Three), nullptr);
    // The address points into the map itself: the new value starts at 0, and the 3 written through
    // it shows in MapValue.
    int32* Added = static_cast<int32*>(Map->FindOrAdd(Address, &Three));
    EXPECT_EQ(*Added, 0);
    *Added = 3;
    EXPECT_EQ(Value.MapValue.at("Three"), 3);
    // The key stays const even here, because changing it in place would break the map's order.
    Map->ForEachMutablePair(Address, [](const void*, void* Pair) { *static_cast<int32*>(Pair) += 10; });
    EXPECT_EQ(Value.MapValue.at("One"), 11);
    // The result tells whether an entry was there to remove, so the second call gives false.
    EXPECT_TRUE(Map->Remove(Address, &Three));
    EXPECT_FALSE(Map->Remove(Address, &Three));
    EXPECT_EQ(Map->Num(Address), 3);
    Map->Empty(Address);
    EXPECT_TRUE(Value.MapValue.empty());

    const FMapProperty* Nested = ContainerField<FMapProperty>("NestedMapValue");
    EXPECT_EQ(Nested->GetKeyProperty()->GetKind(), EPropertyKind::Enum);
    EXPECT_EQ(CastField<FArrayProperty>(Nested->GetValueProperty())->GetInner()->GetKind(), EPropertyKind::String);
}

TEST(ContainerPropertiesTest, SetsHoldEachEntryOnce)
{
    FBwTestAllKinds Value;
    const FSetProperty* Set = ContainerField<FSetProperty>("SetValue");
    void* Address = Set->ContainerPtrToValuePtr(&Value);
    const FString Z("z");
    const FString X("X");
    // Add returns whether the entry was new. The fixture already holds "x" and "y".
    EXPECT_TRUE(Set->Add(Address, &Z));
    EXPECT_FALSE(Set->Add(Address, &Z));
    // Strings key containers ignoring case, as the engine's do.
    EXPECT_TRUE(Set->Contains(Address, &X));
    TArray<FString> Seen;
    Set->ForEachElement(Address,
                        [&Seen](const void* Element) { Seen.push_back(*static_cast<const FString*>(Element)); });
    EXPECT_EQ(Seen, (TArray<FString>{"x", "y", "z"}));
    EXPECT_TRUE(Set->Remove(Address, &X));
    EXPECT_EQ(Set->Num(Address), 2);
}

TEST(ContainerPropertiesTest, OptionalsHoldAValueOrNone)
{
    FBwTestAllKinds Value;
    const FOptionalProperty* Optional = ContainerField<FOptionalProperty>("OptionalValue");
    void* Address = Optional->ContainerPtrToValuePtr(&Value);
    // Left at its defaults until the end, as the value to compare with.
    FBwTestAllKinds Other;
    ASSERT_TRUE(Optional->IsSet(Address));
    Value.OptionalValue->Count = 50;
    EXPECT_EQ(static_cast<FBwTestInner*>(Optional->GetValuePtr(Address))->Count, 50);
    EXPECT_FALSE(Optional->Identical(Address, Optional->ContainerPtrToValuePtr(&Other)));

    // Emplace replaces a value that is already set with a fresh default, so Count goes from 50
    // back to 3 and the two optionals match again.
    FBwTestInner* Fresh = static_cast<FBwTestInner*>(Optional->Emplace(Address));
    EXPECT_EQ(Fresh->Count, 3);
    EXPECT_TRUE(Optional->Identical(Address, Optional->ContainerPtrToValuePtr(&Other)));
    Optional->Reset(Address);
    EXPECT_FALSE(Optional->IsSet(Address));
    EXPECT_EQ(Optional->GetValuePtr(Address), nullptr);
    // An empty optional differs from a set one, while two empty ones are identical.
    EXPECT_FALSE(Optional->Identical(Address, Optional->ContainerPtrToValuePtr(&Other)));
    Optional->Reset(Optional->ContainerPtrToValuePtr(&Other));
    EXPECT_TRUE(Optional->Identical(Address, Optional->ContainerPtrToValuePtr(&Other)));
}
