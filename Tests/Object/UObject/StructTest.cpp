/*
 * Checks what the reflection data says about structs and classes: field order and names, lookup by
 * name or path, value comparison, the kinds of reference a type may hold and whether it can nest
 * without a bound. The tests fetch a description through StaticStruct or StaticClass and question
 * it, and the field lists are compared as names through one shared helper. The last two tests turn
 * to the core math, colour and time structs, first against a table of paths, names and types, then
 * by reading real members through their properties. The expected lists mirror the fixture types in
 * the included headers, so a field added, renamed or moved there must be changed here too.
 */
#include "Fixtures/BwTestTypes.h"
#include "Fixtures/BwTextTestTypes.h"
#include "Math/Color.h"
#include "Time/DateTime.h"
#include "UObject/Class.h"
#include "UObject/CoreStructs.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

namespace BwStructTest
{
// Keeps the order of the span, so comparing the result with a list checks the order of the fields
// as well as their names.
TArray<FString> FieldNames(std::span<FProperty* const> Properties)
{
    TArray<FString> Names;
    for (const FProperty* Property : Properties)
    {
        Names.push_back(Property->GetName());
    }
    return Names;
}
} // namespace BwStructTest

using BwStructTest::FieldNames;

TEST(StructTest, InheritedFieldsComeFirst)
{
    const UScriptStruct* Derived = FBwTestDerived::StaticStruct();
    EXPECT_EQ(Derived->GetSuperStruct(), FBwTestInner::StaticStruct());
    // Count and Label come from FBwTestInner and Extra is the struct's own; GetOwnProperties below
    // leaves the first two out.
    EXPECT_EQ(FieldNames(Derived->GetProperties()), (TArray<FString>{"Count", "Label", "Extra"}));
    EXPECT_EQ(FieldNames(Derived->GetOwnProperties()), (TArray<FString>{"Extra"}));
    // The pointers must match, so an inherited field is the parent's own property object and not a
    // copy. The lower-case "count" shows that the lookup ignores case.
    EXPECT_EQ(Derived->FindPropertyByName("count"), FBwTestInner::StaticStruct()->FindPropertyByName("Count"));
    EXPECT_TRUE(Derived->IsChildOf(FBwTestInner::StaticStruct()));
    EXPECT_FALSE(FBwTestInner::StaticStruct()->IsChildOf(Derived));

    FBwTestDerived Value;
    Value.Count = 11;
    // The property belongs to the parent but is applied to the address of a derived value, so its
    // offset has to hold there too: the 11 written through the member must come back through the
    // property.
    const FProperty* Count = Derived->FindPropertyByName("Count");
    EXPECT_EQ(*Count->ContainerPtrToValuePtr<int32>(&Value), 11);

    const UClass* Class = UBwTestDerivedObject::StaticClass();
    const TArray<FString> Names = FieldNames(Class->GetProperties());
    const TArray<FString> ParentNames = FieldNames(UBwTestObject::StaticClass()->GetProperties());
    // This has to stop the test on failure, because std::equal below reads as many names from
    // Names as ParentNames holds, and back() needs at least one.
    ASSERT_EQ(Names.size(), ParentNames.size() + 1);
    EXPECT_TRUE(std::equal(ParentNames.begin(), ParentNames.end(), Names.begin()));
    EXPECT_EQ(Names.back(), "Derived");
    EXPECT_EQ(FieldNames(Class->GetOwnProperties()), (TArray<FString>{"Derived"}));
}

TEST(StructTest, NamesPathsAndLookUp)
{
    const UScriptStruct* Inner = FBwTestInner::StaticStruct();
    EXPECT_STREQ(*Inner->GetName(), "BwTestInner");
    EXPECT_STREQ(Inner->GetPrefixCPP(), "F");
    EXPECT_STREQ(*Inner->GetPathName(), "/Script/BwTestObject.BwTestInner");
    EXPECT_EQ(Inner->GetStructureSize(), static_cast<int32>(sizeof(FBwTestInner)));
    // One struct answers to its C++ name with the prefix, its bare name, that name in lower case
    // and its full path.
    for (const char* Name : {"FBwTestInner", "BwTestInner", "bwtestinner", "/Script/BwTestObject.BwTestInner"})
    {
        EXPECT_EQ(UScriptStruct::FindStruct(Name), Inner) << Name;
    }
    // The name belongs to a class, UBwTestObject, and to the package in the path above. A struct
    // lookup must find neither.
    EXPECT_EQ(UScriptStruct::FindStruct("BwTestObject"), nullptr);
    EXPECT_EQ(StaticStruct<FBwTestInner>(), Inner);
}

TEST(StructTest, FieldsLeftOutOfReflectionDoNotCompare)
{
    FBwTestAllKinds A;
    FBwTestAllKinds B;
    // B has a callback and A has none, yet the two still compare equal, since the comparison walks
    // reflected fields and this one is not among them.
    B.Callback = [](int32) {};
    EXPECT_TRUE(FBwTestAllKinds::StaticStruct()->CompareScriptStruct(&A, &B));
    // The counterpart to the check above: a change to one element of a reflected array is seen. It
    // relies on the fixture's default for that element not being 0.
    B.FixedValue[0] = 0;
    EXPECT_FALSE(FBwTestAllKinds::StaticStruct()->CompareScriptStruct(&A, &B));
}

TEST(StructTest, ReferenceKindsSayWhatAValueMayHold)
{
    EXPECT_EQ(FBwTestInner::StaticStruct()->GetReferenceKinds(), BwReflection::REF_None);
    EXPECT_EQ(FBwTestAllKinds::StaticStruct()->GetReferenceKinds(), BwReflection::REF_All);
    EXPECT_EQ(UBwTestDerivedObject::StaticClass()->GetReferenceKinds(), BwReflection::REF_All);
    TArray<FString> Strong;
    // The struct can hold all kinds of reference, but the mask narrows the list to the fields that
    // match REF_Object, in their order of declaration.
    for (const FProperty* Property : FBwTestAllKinds::StaticStruct()->GetReferenceProperties(BwReflection::REF_Object))
    {
        Strong.push_back(Property->GetName());
    }
    EXPECT_EQ(Strong, (TArray<FString>{"ObjectValue", "RawObjectValue"}));

    // Holding themselves adds nothing: a tree of plain values holds no references, and a ring of two types
    // holds what either holds, whichever is asked first.
    EXPECT_EQ(FBwTextTestNode::StaticStruct()->GetReferenceKinds(), BwReflection::REF_None);
    EXPECT_TRUE(FBwTextTestNode::StaticStruct()->GetReferenceProperties(BwReflection::REF_All).empty());
    EXPECT_EQ(FBwTestRingSecond::StaticStruct()->GetReferenceKinds(), BwReflection::REF_Strong);
    EXPECT_EQ(FBwTestRingFirst::StaticStruct()->GetReferenceKinds(), BwReflection::REF_Strong);
    EXPECT_EQ(FBwTestRingSecond::StaticStruct()->GetReferenceProperties(BwReflection::REF_Object).size(), 1u);
    // Asked first, the type that holds the object lists the list it is reached through as well.
    TArray<FString> Outer;
    for (const FProperty* Property : FBwTestLoopOuter::StaticStruct()->GetReferenceProperties(BwReflection::REF_Object))
    {
        Outer.push_back(Property->GetName());
    }
    EXPECT_EQ(Outer, (TArray<FString>{"Inners", "Thing"}));
    EXPECT_EQ(FBwTestLoopInner::StaticStruct()->GetReferenceProperties(BwReflection::REF_Object).size(), 1u);
}

TEST(StructTest, TypesThatHoldThemselvesNestWithoutABound)
{
    // Three ways to nest without a bound: a node type, a ring of two structs, and a class, which
    // answers the same question as a struct does.
    EXPECT_TRUE(FBwTextTestNode::StaticStruct()->HasUnboundedNesting());
    EXPECT_TRUE(FBwTestRingSecond::StaticStruct()->HasUnboundedNesting());
    EXPECT_TRUE(UBwTextTestForest::StaticClass()->HasUnboundedNesting());
    // Lists of lists of their own kinds of value go only as deep as the types do.
    EXPECT_FALSE(FBwTextTestRules::StaticStruct()->HasUnboundedNesting());
    EXPECT_FALSE(FBwTestAllKinds::StaticStruct()->HasUnboundedNesting());
}

namespace BwStructTest
{
// One row of the table below. FieldType is the C++ type shared by all the fields, or null where
// that check is skipped, as for FTransform and the boxes.
struct FCoreCase
{
    UScriptStruct* Struct;
    const char* Path;
    TArray<FString> Fields;
    const char* FieldType;
};
} // namespace BwStructTest

TEST(StructTest, CoreStructuresHaveTheEngineFieldNames)
{
    // The order inside the braces counts as much as the names: FColor, for one, lists B before G
    // and R, unlike the order its constructor takes.
    const BwStructTest::FCoreCase Cases[] = {
        {StaticStruct<FVector>(), "/Script/CoreUObject.Vector", {"X", "Y", "Z"}, "double"},
        {StaticStruct<FVector2D>(), "/Script/CoreUObject.Vector2D", {"X", "Y"}, "double"},
        {StaticStruct<FRotator>(), "/Script/CoreUObject.Rotator", {"Pitch", "Yaw", "Roll"}, "double"},
        {StaticStruct<FQuat>(), "/Script/CoreUObject.Quat", {"X", "Y", "Z", "W"}, "double"},
        {StaticStruct<FTransform>(), "/Script/CoreUObject.Transform", {"Rotation", "Translation", "Scale3D"}, nullptr},
        {StaticStruct<FLinearColor>(), "/Script/CoreUObject.LinearColor", {"R", "G", "B", "A"}, "float"},
        {StaticStruct<FColor>(), "/Script/CoreUObject.Color", {"B", "G", "R", "A"}, "uint8"},
        {StaticStruct<FIntPoint>(), "/Script/CoreUObject.IntPoint", {"X", "Y"}, "int32"},
        {StaticStruct<FBox>(), "/Script/CoreUObject.Box", {"Min", "Max", "IsValid"}, nullptr},
        {StaticStruct<FBox2D>(), "/Script/CoreUObject.Box2D", {"Min", "Max", "bIsValid"}, nullptr},
        {StaticStruct<FGuid>(), "/Script/CoreUObject.Guid", {"A", "B", "C", "D"}, "uint32"},
        {StaticStruct<FDateTime>(), "/Script/CoreUObject.DateTime", {"Ticks"}, "int64"},
        {StaticStruct<FTimespan>(), "/Script/CoreUObject.Timespan", {"Ticks"}, "int64"},
    };
    for (const BwStructTest::FCoreCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Path);
        EXPECT_STREQ(*Case.Struct->GetPathName(), Case.Path);
        // Closes the circle: the path just read from the struct must lead back to the same object.
        EXPECT_EQ(UScriptStruct::FindStruct(Case.Path), Case.Struct);
        EXPECT_EQ(FieldNames(Case.Struct->GetProperties()), Case.Fields);
        for (const FProperty* Property : Case.Struct->GetProperties())
        {
            // Both flags must be set on the field; one of the two is not enough.
            EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit | CPF_SaveGame));
            if (Case.FieldType)
            {
                EXPECT_STREQ(*Property->GetCPPType(), Case.FieldType);
            }
        }
    }
}

TEST(StructTest, CoreStructureFieldsReadTheirMembers)
{
    const FColor Color(10, 20, 30, 40);
    const UScriptStruct* ColorStruct = StaticStruct<FColor>();
    // The constructor takes red first, while B is the first reflected field. Reading 10 for R and
    // 30 for B shows that the properties point at the right bytes; with offsets in constructor
    // order the two would be swapped.
    EXPECT_EQ(*ColorStruct->FindPropertyByName("R")->ContainerPtrToValuePtr<uint8>(&Color), 10);
    EXPECT_EQ(*ColorStruct->FindPropertyByName("B")->ContainerPtrToValuePtr<uint8>(&Color), 30);

    const FDateTime Date(2024, 2, 29, 12, 30, 15);
    const FProperty* Ticks = StaticStruct<FDateTime>()->FindPropertyByName("Ticks");
    // Reads the stored tick count through the property and holds it to the accessor, so no tick
    // value needs to be written out here.
    EXPECT_EQ(*Ticks->ContainerPtrToValuePtr<int64>(&Date), Date.GetTicks());

    const FVector A(1.0, 2.0, 3.0);
    FVector B = A;
    EXPECT_TRUE(StaticStruct<FVector>()->CompareScriptStruct(&A, &B));
    // One field moved from 2.0 to 2.5 is enough to make the copy unequal.
    B.Y = 2.5;
    EXPECT_FALSE(StaticStruct<FVector>()->CompareScriptStruct(&A, &B));
}
