/*
 * Drives FJsonObjectConverter in both directions, mostly from tables that pair a field with JSON
 * text and the expected outcome. The helpers find a field by name, convert it and give condensed
 * text, so a case passes through the JSON parser or writer as well as the converter. Later tests
 * convert whole structures and objects, and check that a refused read reports the path to the bad
 * value and leaves the target unchanged. References are resolved by path through objects in memory
 * or a global loader, which the fixture's teardown resets.
 */
#include "Serialization/JsonObjectConverter.h"
#include "Fixtures/BwTestTypes.h"
#include "Fixtures/BwTextTestTypes.h"
#include "Fixtures/BwTextTestValues.h"
#include "Serialization/PropertyReadLimits.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwJsonObjectConverterTest
{
// A field and the exact text it must be written as. The comparison is on strings, so spacing, key
// order and the form of numbers all count.
struct FJsonCase
{
    const char* Field;
    const char* Json;
};

// Every field of FBwTestAllKinds with its defaults, as condensed JSON.
const FJsonCase DefaultJson[] = {
    {"bFlag", "true"},
    {"Int8Value", "-8"},
    {"Int16Value", "-16"},
    {"Int32Value", "-32"},
    {"Int64Value", "-64"},
    {"UInt8Value", "8"},
    {"UInt16Value", "16"},
    {"UInt32Value", "32"},
    {"UInt64Value", "64"},
    {"FloatValue", "0.25"},
    {"DoubleValue", "0.125"},
    {"StringValue", "\"text\""},
    {"NameValue", "\"Name\""},
    {"TextValue", "{\"Namespace\":\"Ns\",\"Key\":\"Key\",\"Source\":\"Shown\"}"},
    {"EnumValue", "\"Chain\""},
    {"StructValue", "{\"Count\":3,\"Label\":\"inner\"}"},
    {"VectorValue", "{\"X\":1,\"Y\":2,\"Z\":3}"},
    {"GuidValue", "{\"A\":1,\"B\":2,\"C\":3,\"D\":4}"},
    {"ArrayValue", "[1,2,3]"},
    {"StructArrayValue", "[{\"Count\":3,\"Label\":\"inner\"}]"},
    {"FixedValue", "[7,8,9]"},
    {"MapValue", "{\"One\":1,\"Two\":2}"},
    {"NestedMapValue", "{\"Splash\":[\"a\",\"b\"]}"},
    {"SetValue", "[\"x\",\"y\"]"},
    {"OptionalValue", "{\"Count\":3,\"Label\":\"inner\"}"},
    {"ObjectValue", "null"},
    {"RawObjectValue", "null"},
    {"WeakValue", "null"},
    {"SoftValue", "\"/Game/Test/Thing.Thing\""},
    {"PathValue", "\"/Game/Test/Other.Other\""},
    {"ClassValue", "null"},
    {"SoftClassValue", "\"/Script/BwTestObject.BwTestObject\""},
};

// The changed values where their JSON shows a rule.
const FJsonCase ChangedJson[] = {
    {"Int64Value", "\"-9007199254740993\""},
    {"UInt32Value", "4000000000"},
    {"UInt64Value", "\"18446744073709551615\""},
    {"FloatValue", "-1.5"},
    {"TextValue", "\"Plain, \\\"quoted\\\"\""},
    {"MapValue", "{\"a,b\":3}"},
    {"NestedMapValue", "{\"None\":[],\"Chain\":[\"q\",\"\"]}"},
    {"OptionalValue", "null"},
    {"PathValue", "null"},
    {"ClassValue", "\"/Script/BwTestObject.BwTestObject\""},
};

// Written may differ from Json, because a read accepts several spellings where the write gives
// one: "chain" comes back as "Chain", and " 12 " in quotes as the plain number 12.
struct FReadCase
{
    const char* Field;
    const char* Json;
    // The field as JSON after the read.
    const char* Written;
};

// Each case reads over the defaults, so what the JSON leaves out stays: [1] over the fixed array
// [7,8,9] gives [1,8,9], and {"count":4} keeps the label inner. An empty list does empty
// ArrayValue, which has no fixed size. Keys of structures and names of enum entries match in any
// case. The number 5 is written back as Chain, while 3 is accepted too but comes back as a number.
const FReadCase AcceptedForms[] = {
    {"EnumValue", "\"EBwTestTrait::Splash\"", "\"Splash\""},
    {"EnumValue", "\"chain\"", "\"Chain\""},
    {"EnumValue", "5", "\"Chain\""},
    {"EnumValue", "3", "3"},
    {"Int32Value", "\" 12 \"", "12"},
    {"Int32Value", "1e3", "1000"},
    {"UInt64Value", "\"18446744073709551615\"", "\"18446744073709551615\""},
    {"FloatValue", "\"inf\"", "\"inf\""},
    {"StringValue", "5", "\"5\""},
    {"StringValue", "true", "\"true\""},
    {"TextValue", "\"words\"", "\"words\""},
    {"TextValue", "{\"source\":\"only\"}", "\"only\""},
    {"TextValue", "{\"namespace\":\"N\",\"KEY\":\"K\",\"Source\":\"S\"}",
     "{\"Namespace\":\"N\",\"Key\":\"K\",\"Source\":\"S\"}"},
    {"StructValue", "{\"count\":4}", "{\"Count\":4,\"Label\":\"inner\"}"},
    {"FixedValue", "[1]", "[1,8,9]"},
    {"ArrayValue", "[]", "[]"},
    {"MapValue", "[[\"Paired\",1]]", "{\"Paired\":1}"},
    {"NestedMapValue", "{\"EBwTestTrait::Chain\":[\"z\"]}", "{\"Chain\":[\"z\"]}"},
    {"OptionalValue", "null", "null"},
    {"SoftValue", "\"None\"", "null"},
    {"SoftValue", "\"\"", "null"},
    {"ClassValue", "\"BwTestDerivedObject\"", "\"/Script/BwTestObject.BwTestDerivedObject\""},
    {"SoftClassValue", "null", "null"},
};

struct FRefusalCase
{
    const char* Field;
    const char* Json;
    // The whole message, compared exactly. When the bad value lies deeper inside the field, the
    // message starts with the path to it, such as [1].Count.
    const char* Error;
};

// Several values sit beyond the edge of a type: 256 and -1 are just outside the 0 to 255 of uint8,
// 1e19 is above the int64 maximum of about 9.22e18, and 1e39 is above the float maximum of about
// 3.4e38. "a" and "A" count as the same entry or key, so the second is refused as a repeat. In a
// path, [1] is a position in a list and [One] is a key of a map.
const FRefusalCase Refusals[] = {
    {"bFlag", "1", "true or false was expected, not a number"},
    {"bFlag", "\"true\"", "true or false was expected, not text"},
    {"Int32Value", "2.5", "the value 2.5 is no whole number"},
    {"Int32Value", "null", "a number was expected, not null"},
    {"Int32Value", "[1]", "a number was expected, not a list"},
    {"Int32Value", "\"x\"", "\"x\" is no number"},
    {"UInt8Value", "256", "the value 256 is out of range for uint8"},
    {"UInt8Value", "-1", "the value -1 is out of range for uint8"},
    {"Int64Value", "1e19", "the value 1e+19 is out of range for int64"},
    {"FloatValue", "1e39", "the value 1e+39 is out of range for float"},
    {"EnumValue", "\"Nope\"", "EBwTestTrait has no entry called \"Nope\""},
    {"EnumValue", "true", "a name of EBwTestTrait or a number was expected, not true or false"},
    {"EnumValue", "2.5", "the value 2.5 is no whole number"},
    {"StringValue", "{}", "text was expected, not an object"},
    {"NameValue", "null", "a name was expected, not null"},
    {"TextValue", "{\"Key\":\"K\"}", "a text's object needs its Source"},
    {"TextValue", "{\"Source\":1}", "Source: text was expected, not a number"},
    {"TextValue", "{\"Source\":\"a\",\"Extra\":1}", "unknown field Extra in a text"},
    {"StructValue", "[]", "an object was expected, not a list"},
    {"StructValue", "{\"Nope\":1}", "unknown field Nope in BwTestInner"},
    {"StructValue", "{\"Count\":\"x\"}", "Count: \"x\" is no number"},
    {"StructArrayValue", "[{\"Count\":1},{\"Count\":2.5}]", "[1].Count: the value 2.5 is no whole number"},
    {"FixedValue", "[1,2,3,4]", "the list has 4 entries, and this field holds 3"},
    {"SetValue", "[\"a\",\"A\"]", "[1]: the entry is given twice"},
    {"MapValue", "{\"One\":\"x\"}", "[One]: \"x\" is no number"},
    {"MapValue", "[[\"a\",1],[\"A\",2]]", "[1]: the key is given twice"},
    {"MapValue", "[[\"a\"]]", "[0]: a pair [key, value] was expected"},
    {"MapValue", "3", "an object, or a list of [key, value] pairs was expected, not a number"},
    {"NestedMapValue", "{\"Nope\":[]}", "[Nope]: EBwTestTrait has no entry called \"Nope\""},
    {"OptionalValue", "{\"Count\":0.5}", "Count: the value 0.5 is no whole number"},
    {"ObjectValue", "5", "an object's path was expected, not a number"},
    {"ObjectValue", "\"/Game/JsonTest/Missing.Missing\"", "no BwTestObject called \"/Game/JsonTest/Missing.Missing\""},
    {"ClassValue", "1", "a class's name or path was expected, not a number"},
    {"SoftClassValue", "\"Object\"", "the class Object is no BwTestObject"},
};

// A parse failure is recorded but doesn't stop the test, so the result may be null and callers
// have to allow for that.
TSharedPtr<FJsonValue> ParseJson(const FString& Text)
{
    TSharedPtr<FJsonValue> Value;
    const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
    EXPECT_TRUE(FJsonSerializer::Deserialize(Reader, Value)) << *Text << ": " << *Reader->GetErrorMessage();
    return Value;
}

// Falls back to an empty object when the text doesn't parse or holds something else, so callers
// can dereference the result at once.
TSharedPtr<FJsonObject> ParseJsonObject(const FString& Text)
{
    const TSharedPtr<FJsonValue> Value = ParseJson(Text);
    return Value && Value->Type == EJson::Object ? Value->AsObject() : MakeShared<FJsonObject>();
}

FString WriteJson(const TSharedPtr<FJsonValue>& Value)
{
    FString Text;
    EXPECT_TRUE(FJsonSerializer::Serialize(Value, FString(), FCondensedJsonStringWriterFactory::Create(&Text)));
    return Text;
}

// Wraps the object in a JSON value so that the overload above can write it.
FString WriteJson(const TSharedRef<FJsonObject>& Object)
{
    return WriteJson(MakeShared<FJsonValueObject>(Object));
}

class JsonObjectConverterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The loader is global, and the one installed by the object test captures a local variable
        // of that test by reference. The local is already gone here, so the loader must not be
        // called again. The collection afterwards is for objects the test made and no longer
        // holds.
        SetObjectLoader(nullptr);
        CollectGarbage();
    }

    static const FProperty& Field(const char* Name)
    {
        return BwTextTestValues::FindTestField(*FBwTestAllKinds::StaticStruct(), Name);
    }
    // The property knows only where it lies within its container, so the address of the member is
    // worked out from Value before the converter is called.
    static FString FieldJson(const FBwTestAllKinds& Value, const char* Name)
    {
        const FProperty& Property = Field(Name);
        return WriteJson(FJsonObjectConverter::PropertyToJsonValue(Property, Property.ContainerPtrToValuePtr(&Value)));
    }
    // Reads over whatever Value already holds in the field. The caller decides what was there
    // before, which matters for JSON that gives only a part of it.
    static bool ReadField(FBwTestAllKinds& Value, const char* Name, const char* Json, FString& OutError)
    {
        const FProperty& Property = Field(Name);
        return FJsonObjectConverter::JsonValueToProperty(ParseJson(Json), Property,
                                                         Property.ContainerPtrToValuePtr(&Value), OutError);
    }
};
} // namespace BwJsonObjectConverterTest

using BwJsonObjectConverterTest::JsonObjectConverterTest;
using BwJsonObjectConverterTest::ParseJsonObject;
using BwJsonObjectConverterTest::WriteJson;

TEST_F(JsonObjectConverterTest, WritesEveryFieldKind)
{
    const FBwTestAllKinds Defaults;
    for (const BwJsonObjectConverterTest::FJsonCase& Case : BwJsonObjectConverterTest::DefaultJson)
    {
        SCOPED_TRACE(Case.Field);
        EXPECT_STREQ(*FieldJson(Defaults, Case.Field), Case.Json);
    }
    const FBwTestAllKinds Changed = BwTextTestValues::MakeChangedAllKinds();
    for (const BwJsonObjectConverterTest::FJsonCase& Case : BwJsonObjectConverterTest::ChangedJson)
    {
        SCOPED_TRACE(Case.Field);
        EXPECT_STREQ(*FieldJson(Changed, Case.Field), Case.Json);
    }
    // Keys in field order under their declared names.
    const FString Whole = WriteJson(FJsonObjectConverter::UStructToJsonObject(Defaults));
    // Position 0 means that the text begins with these two fields in this order. A later match, or
    // none, fails.
    EXPECT_EQ(Whole.Find("{\"bFlag\":true,\"Int8Value\":-8,", ESearchCase::CaseSensitive), 0) << *Whole;
}

TEST_F(JsonObjectConverterTest, StructuresReadBackWhatTheyWroteThroughJsonText)
{
    const FBwTestAllKinds Defaults;
    const FBwTestAllKinds Changed = BwTextTestValues::MakeChangedAllKinds();
    // Each direction starts from the other set of values, so a field that the read passed over
    // would keep the wrong value and be found below. OptionalValue, for one, has to go from a set
    // structure to null and back again.
    for (const bool bToChanged : {true, false})
    {
        SCOPED_TRACE(bToChanged ? "to changed" : "to defaults");
        const FBwTestAllKinds& Source = bToChanged ? Changed : Defaults;
        FBwTestAllKinds Target = bToChanged ? Defaults : Changed;
        const FString Text = WriteJson(FJsonObjectConverter::UStructToJsonObject(Source));
        FString Error;
        ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(*ParseJsonObject(Text), Target, Error)) << *Error;
        // Compared one property at a time so that a failure can name the field.
        for (const FProperty* Property : FBwTestAllKinds::StaticStruct()->GetProperties())
        {
            EXPECT_TRUE(Property->Identical(Property->ContainerPtrToValuePtr(&Source),
                                            Property->ContainerPtrToValuePtr(&Target)))
                << *Property->GetName() << " in " << *Text;
        }
    }
}

TEST_F(JsonObjectConverterTest, MapsWhoseKeysCantBeJsonKeysAreWrittenAsPairs)
{
    FBwTextTestRules Rules;
    // Float and point keys are written as [key, value] pairs, while the integer keys -1 and 10
    // turn into strings and stay the keys of an object. The pairs are expected in ascending key
    // order, so -2 comes before 0.5 although it is given second.
    Rules.FloatKeys = {{0.5f, 1}, {-2.0f, 2}};
    Rules.PointKeys = {{FIntPoint(1, 2), "a"}};
    Rules.IntKeys = {{-1, "m"}, {10, "t"}};
    // An unset entry and a zero side by side: they are written as null and 0 and must still be
    // distinct after the read.
    Rules.MaybeCounts = {std::nullopt, 0};
    // The largest uint64, 18446744073709551615, has no exact double and would round up to 2 to the
    // power of 64. It has to be carried as a string to come back unchanged, which the comparison
    // of the whole structures checks.
    Rules.Seed = std::numeric_limits<uint64>::max();
    Rules.Scale = std::numeric_limits<double>::infinity();
    const TSharedRef<FJsonObject> Json = FJsonObjectConverter::UStructToJsonObject(Rules);
    EXPECT_STREQ(*WriteJson(Json->TryGetField("FloatKeys")), "[[-2,2],[0.5,1]]");
    EXPECT_STREQ(*WriteJson(Json->TryGetField("PointKeys")), "[[{\"X\":1,\"Y\":2},\"a\"]]");
    EXPECT_STREQ(*WriteJson(Json->TryGetField("IntKeys")), "{\"-1\":\"m\",\"10\":\"t\"}");
    EXPECT_STREQ(*WriteJson(Json->TryGetField("MaybeCounts")), "[null,0]");
    EXPECT_STREQ(*WriteJson(Json->TryGetField("Scale")), "\"inf\"");

    FBwTextTestRules Read;
    FString Error;
    ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(*ParseJsonObject(WriteJson(Json)), Read, Error)) << *Error;
    EXPECT_TRUE(FBwTextTestRules::StaticStruct()->CompareScriptStruct(&Read, &Rules));

    // NaN is unequal to itself under ==, so it gets a check of its own with isnan. Read.Scale
    // still holds infinity from the read above, so a field that was passed over would not pass for
    // a NaN.
    Rules.Scale = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(
        *ParseJsonObject(WriteJson(FJsonObjectConverter::UStructToJsonObject(Rules))), Read, Error))
        << *Error;
    EXPECT_TRUE(std::isnan(Read.Scale));
}

TEST_F(JsonObjectConverterTest, ReadsTheOtherFormsTheEngineAccepts)
{
    for (const BwJsonObjectConverterTest::FReadCase& Case : BwJsonObjectConverterTest::AcceptedForms)
    {
        SCOPED_TRACE(*(FString(Case.Field) + " <- " + Case.Json));
        // Made anew for each case, so that the result depends on the defaults and this case's JSON
        // alone.
        FBwTestAllKinds Value;
        FString Error;
        ASSERT_TRUE(ReadField(Value, Case.Field, Case.Json, Error)) << *Error;
        EXPECT_STREQ(*FieldJson(Value, Case.Field), Case.Written);
    }
}

TEST_F(JsonObjectConverterTest, RefusesBadValuesWithWhereAndWhyAndKeepsTheValue)
{
    const FBwTestAllKinds Defaults;
    for (const BwJsonObjectConverterTest::FRefusalCase& Case : BwJsonObjectConverterTest::Refusals)
    {
        SCOPED_TRACE(*(FString(Case.Field) + " <- " + Case.Json));
        FBwTestAllKinds Value;
        FString Error;
        EXPECT_FALSE(ReadField(Value, Case.Field, Case.Json, Error));
        EXPECT_STREQ(*Error, Case.Error);
        // Compares the whole structure and not just the field of the case, so a change to a
        // neighbouring field would show as well. It also covers lists whose first entries were
        // good, such as [{"Count":1},{"Count":2.5}], where the good part must not be kept.
        EXPECT_TRUE(FBwTestAllKinds::StaticStruct()->CompareScriptStruct(&Value, &Defaults));
    }
    int32 Number = 4;
    FString Error;
    // A null value is refused with a message, unlike a JSON null, which has its own wording in the
    // table. Number is a plain local: the property supplies the type and the address is passed
    // separately, so no surrounding structure is needed.
    EXPECT_FALSE(FJsonObjectConverter::JsonValueToProperty(nullptr, Field("Int32Value"), &Number, Error));
    EXPECT_STREQ(*Error, "no value");
    EXPECT_EQ(Number, 4);
}

TEST_F(JsonObjectConverterTest, ARefusalNamesThePathInsideTheStructureAndChangesNothing)
{
    FBwTextTestRules Rules;
    FString Error;
    // Three empty waves put the bad count at index 3. StartingGold is valid and comes before it,
    // yet has to keep its 650, so a read takes effect as a whole or not at all.
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUStruct(
        *ParseJsonObject("{\"StartingGold\":5,\"Waves\":[{},{},{},{\"Groups\":[{\"Count\":2.5}]}]}"), Rules, Error));
    EXPECT_STREQ(*Error, "Waves[3].Groups[0].Count: the value 2.5 is no whole number");
    EXPECT_EQ(Rules.StartingGold, 650);
    EXPECT_TRUE(Rules.Waves.empty());

    EXPECT_FALSE(
        FJsonObjectConverter::JsonObjectToUStruct(*ParseJsonObject("{\"Waves\":[{\"Foo\":1}]}"), Rules, Error));
    EXPECT_STREQ(*Error, "Waves[0]: unknown field Foo in BwTextTestWave");
    // The order is reversed here: the unknown field comes first and the valid Seed after it, and
    // Seed must stay 0.
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUStruct(*ParseJsonObject("{\"foo\":1,\"Seed\":2}"), Rules, Error));
    EXPECT_STREQ(*Error, "unknown field foo in BwTextTestRules");
    EXPECT_EQ(Rules.Seed, 0u);

    // The option reaches nested structures too: Foo inside the wave is passed over and its
    // neighbour Delay is still read. The key seed fills Seed, since case doesn't matter for field
    // names.
    FJsonObjectConverterOptions Skip;
    Skip.UnknownFields = EJsonUnknownFields::Skip;
    ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(
        *ParseJsonObject("{\"foo\":1,\"seed\":2,\"Waves\":[{\"Foo\":1,\"Delay\":3}]}"), Rules, Error, Skip))
        << *Error;
    EXPECT_EQ(Rules.Seed, 2u);
    ASSERT_EQ(Rules.Waves.size(), 1u);
    EXPECT_EQ(Rules.Waves[0].Delay, 3.0f);
}

TEST_F(JsonObjectConverterTest, ObjectsAreWrittenAndReadByTheirReflectedFields)
{
    // Each asset gets a package of its own, which gives it a path such as
    // /Game/JsonTest/Second.Second. References are written as that path and looked up by it.
    UBwTextTestAsset* const First = NewObject<UBwTextTestAsset>(CreatePackage("/Game/JsonTest/First"), FName("First"));
    UBwTextTestAsset* const Second =
        NewObject<UBwTextTestAsset>(CreatePackage("/Game/JsonTest/Second"), FName("Second"));
    // Not kept in a variable, because it is only found by its path further down, where its class
    // makes it unfit for Next.
    NewObject<UBwTestObject>(CreatePackage("/Game/JsonTest/Other"), FName("Other"));
    First->Next = Second;
    First->Level = 3;
    const TSharedRef<FJsonObject> Json = FJsonObjectConverter::UObjectToJsonObject(*First);
    EXPECT_STREQ(*WriteJson(Json->TryGetField("Next")), "\"/Game/JsonTest/Second.Second\"");
    EXPECT_STREQ(*WriteJson(Json->TryGetField("Level")), "3");

    FString Error;
    // The JSON comes from First, whose Next is Second, so after the read Second refers to itself.
    ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUObject(*Json, *Second, Error)) << *Error;
    EXPECT_EQ(Second->Next, Second);
    EXPECT_EQ(Second->Level, 3);

    int32 LoaderCalls = 0;
    // Makes an object for one path and gives null for others, so the same loader serves the
    // successful load and the failed lookup below.
    SetObjectLoader(
        [&LoaderCalls](const FString& Path) -> UObject*
        {
            ++LoaderCalls;
            return Path.Equals("/Game/JsonTest/Lazy.Lazy", ESearchCase::IgnoreCase)
                       ? NewObject<UBwTextTestAsset>(CreatePackage("/Game/JsonTest/Lazy"), FName("Lazy"))
                       : nullptr;
        });
    ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUObject(*ParseJsonObject("{\"Next\":\"/Game/JsonTest/Lazy.Lazy\"}"),
                                                          *First, Error))
        << *Error;
    // The object did not exist before this read, so the loader had to be asked, and once is
    // enough.
    EXPECT_EQ(LoaderCalls, 1);
    ASSERT_NE(First->Next, nullptr);
    EXPECT_STREQ(*First->Next->GetPathName(), "/Game/JsonTest/Lazy.Lazy");

    // Level is valid and comes before the reference of the wrong class, yet must stay 3: the
    // refusal drops the 9 along with it.
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUObject(
        *ParseJsonObject("{\"Level\":9,\"Next\":\"/Game/JsonTest/Other.Other\"}"), *First, Error));
    EXPECT_STREQ(*Error, "Next: \"/Game/JsonTest/Other.Other\" is a BwTestObject, not a BwTextTestAsset");
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUObject(
        *ParseJsonObject("{\"Next\":\"/Game/JsonTest/Nowhere.Nowhere\"}"), *First, Error));
    EXPECT_STREQ(*Error, "Next: no BwTextTestAsset called \"/Game/JsonTest/Nowhere.Nowhere\"");
    EXPECT_EQ(First->Level, 3);

    // The two refused reads left Next on the lazily made object, so there is a reference here for
    // null to clear.
    ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUObject(*ParseJsonObject("{\"next\":null}"), *First, Error));
    EXPECT_EQ(First->Next, nullptr);
}

TEST_F(JsonObjectConverterTest, NestingEntriesAndMemoryAreBounded)
{
    FString Deep = "{}";
    // Each turn puts the previous text into the Children list of a new node, so the nesting grows
    // with MaxDepth and the test follows the constant if it changes.
    for (int32 Level = 0; Level < BwPropertyReadLimits::MaxDepth; ++Level)
    {
        Deep = "{\"Children\":[" + Deep + "]}";
    }
    FBwTextTestNode Node;
    FString Error;
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUStruct(*ParseJsonObject(Deep), Node, Error));
    // Searches for the end of the message only, because the path in front of it grows with the
    // depth.
    EXPECT_NE(Error.Find(FString::Printf(": the value is nested more than %d deep", BwPropertyReadLimits::MaxDepth)),
              INDEX_NONE)
        << *Error;

    FString Nulls = "{\"MaybeCounts\":[null";
    // One null is in the text before the loop adds MaxEntries more, so the list is exactly one
    // entry past the limit.
    for (int32 Index = 0; Index < BwPropertyReadLimits::MaxEntries; ++Index)
    {
        Nulls += ",null";
    }
    FBwTextTestRules Rules;
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUStruct(*ParseJsonObject(Nulls + "]}"), Rules, Error));
    EXPECT_STREQ(*Error,
                 *FString::Printf("MaybeCounts: the list has more than %d entries", BwPropertyReadLimits::MaxEntries));

    // Empty objects that each make an entry of half a kilobyte.
    const int64 Count = BwPropertyReadLimits::MaxEntryBytes / static_cast<int64>(sizeof(FBwTextTestBulk)) + 1;
    // Makes sure that the list hits the limit on bytes and not the one on entries, which has
    // another message. With entries of exactly 512 bytes, 256 MiB holds 524288 of them and Count
    // is 524289. The 1 added above takes the total past the limit even when the division leaves
    // nothing over.
    ASSERT_LE(Count, BwPropertyReadLimits::MaxEntries);
    FString Bulk = "{\"Entries\":[{}";
    // Starts at 1 because the text already has its first entry.
    for (int64 Index = 1; Index < Count; ++Index)
    {
        Bulk += ",{}";
    }
    FBwTextTestBulkList List;
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectToUStruct(*ParseJsonObject(Bulk + "]}"), List, Error));
    EXPECT_STREQ(*Error, "Entries: the value's entries would take more than 256 MiB");
    EXPECT_TRUE(List.Entries.empty());
}
