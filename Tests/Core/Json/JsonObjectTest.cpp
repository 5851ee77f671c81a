/*
 * Checks that a JSON object keeps its fields in insertion order, matches names without regard to
 * letter case and reads them back through typed getters. The tests build objects with the Set
 * forms or parse them from text, then compare single reads or the whole object written condensed,
 * which shows order, spelling and values at once. FJsonFieldMap is also driven on its own, at
 * sizes from one field to a hundred. Each test makes its own objects, so they share no state and
 * may run in any order.
 */
#include "Json/JsonObject.h"

#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

namespace JsonObjectTestPrivate
{
FString Condensed(const TSharedPtr<FJsonObject>& Object)
{
    FString Text;
    // The result of Serialize is dropped: callers compare the returned text, so a failed write
    // shows up there as a mismatch.
    FJsonSerializer::Serialize(Object, FCondensedJsonStringWriterFactory::Create(&Text));
    return Text;
}
} // namespace JsonObjectTestPrivate

TEST(JsonObjectTest, FieldsKeepTheOrderTheyWereFirstSet)
{
    const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetStringField("t", "2024");
    Object->SetStringField("build", "0.1.0");
    Object->SetNumberField("step", 1);
    Object->SetBoolField("ok", true);
    // Setting an existing field (in any letter case) keeps its place.
    Object->SetNumberField("STEP", 2);
    // "STEP" took over the third place from "step", with its own spelling and value, so 2 stands
    // between build and ok.
    EXPECT_STREQ(*JsonObjectTestPrivate::Condensed(Object),
                 "{\"t\":\"2024\",\"build\":\"0.1.0\",\"STEP\":2,\"ok\":true}");

    // The gap left by build closes, and outcome goes to the end instead of taking the freed place.
    Object->RemoveField("build");
    Object->SetStringField("outcome", "done");
    EXPECT_STREQ(*JsonObjectTestPrivate::Condensed(Object),
                 "{\"t\":\"2024\",\"STEP\":2,\"ok\":true,\"outcome\":\"done\"}");
    // The index follows a removal: later fields are still found.
    EXPECT_EQ(Object->GetIntegerField("step"), 2);
    EXPECT_STREQ(*Object->GetStringField("OUTCOME"), "done");
    EXPECT_EQ(Object->Values.Num(), 4);
    // Remove returns how many fields it took out, so a name that isn't there gives 0 and is no
    // error.
    EXPECT_EQ(Object->Values.Remove("missing"), 0);
}

// Small objects are searched field by field and big ones through an index: both must find, replace and remove
// alike, across the size where one turns into the other.
TEST(JsonObjectTest, FieldsAreFoundReplacedAndRemovedAtEverySize)
{
    // The neighbours 16 and 17, and 64 and 65, catch behaviour that changes just past a power of
    // two.
    for (const int32 Count : {1, 3, 16, 17, 40, 64, 65, 100})
    {
        // Adds Count to each failure message, since the same checks run once per size.
        SCOPED_TRACE(Count);
        FJsonFieldMap Fields;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Fields.Add(FString::Printf("Field%d", Index), MakeShared<FJsonValueNumber>(Index));
        }
        ASSERT_EQ(Fields.Num(), Count);
        const FString Last = FString::Printf("FIELD%d", Count - 1);
        // This has to be an ASSERT, because the next line dereferences what Find returns.
        ASSERT_NE(Fields.Find(Last), nullptr);
        EXPECT_EQ((*Fields.Find(Last))->AsNumber(), Count - 1);
        // "Field" is the start of each key but no key itself, so a match on a prefix would fail
        // here.
        EXPECT_FALSE(Fields.Contains("Field"));

        // A key given again in other letters keeps its place and takes the new spelling and value.
        Fields.Add("fIELD0", MakeShared<FJsonValueString>("again"));
        EXPECT_EQ(Fields.Num(), Count);
        EXPECT_STREQ(*Fields.begin()->Key, "fIELD0");
        EXPECT_STREQ(*(*Fields.Find("field0"))->AsString(), "again");

        // Removing the first field moves every other one up; each is still found by its key.
        EXPECT_EQ(Fields.Remove("Field0"), 1);
        // The second removal finds nothing, which shows that no stale entry for the key is left
        // behind.
        EXPECT_EQ(Fields.Remove("Field0"), 0);
        EXPECT_EQ(Fields.Num(), Count - 1);
        // Each value equals the number in its key, so a lookup that landed on a shifted neighbour
        // would read the wrong number. With Count 1 the map is now empty and the loop doesn't run.
        for (int32 Index = 1; Index < Count; ++Index)
        {
            const TSharedPtr<FJsonValue>* const Found = Fields.Find(FString::Printf("field%d", Index));
            ASSERT_NE(Found, nullptr) << Index;
            EXPECT_EQ((*Found)->AsNumber(), Index);
        }
        // With Count 1 this adds to an emptied map, where Later is both first and last.
        Fields.Add("Later", MakeShared<FJsonValueNull>());
        EXPECT_STREQ(*(Fields.end() - 1)->Key, "Later");
        EXPECT_TRUE(Fields.Contains("LATER"));
    }
}

TEST(JsonObjectTest, LookUpIgnoresCase)
{
    TSharedPtr<FJsonObject> Object;
    ASSERT_TRUE(FJsonSerializer::Deserialize(
        TJsonReaderFactory<>::Create(
            "{\"Format\":1,\"Voice\":\"Barnacle\",\"Lines\":{\"Idle\":[\"a\",\"b\"]},\"On\":false,\"N\":null}"),
        Object));
    EXPECT_TRUE(Object->HasField("format"));
    EXPECT_TRUE(Object->HasTypedField<EJson::Number>("FORMAT"));
    // The typed form checks the kind as well as the name: format exists but holds a number.
    EXPECT_FALSE(Object->HasTypedField<EJson::String>("format"));
    EXPECT_TRUE(Object->HasTypedField<EJson::Null>("n"));
    EXPECT_FALSE(Object->HasField("missing"));

    FString Voice;
    EXPECT_TRUE(Object->TryGetStringField("voice", Voice));
    EXPECT_STREQ(*Voice, "Barnacle");
    // The out value is a pointer to a shared pointer, hence the double dereference below.
    const TSharedPtr<FJsonObject>* Lines = nullptr;
    ASSERT_TRUE(Object->TryGetObjectField("lines", Lines));
    TArray<FString> Idle;
    EXPECT_TRUE((*Lines)->TryGetStringArrayField("idle", Idle));
    EXPECT_EQ(Idle, (TArray<FString>{"a", "b"}));
    // Starts as true so that the false expected below can only come from the read.
    bool bOn = true;
    EXPECT_TRUE(Object->TryGetBoolField("on", bOn));
    EXPECT_FALSE(bOn);
    EXPECT_EQ(Object->TryGetField("N")->Type, EJson::Null);
    EXPECT_EQ(Object->GetField<EJson::Number>("format")->AsNumber(), 1.0);
}

TEST(JsonObjectTest, TryGetLeavesTheOutValueAloneOnFailure)
{
    TSharedPtr<FJsonObject> Object;
    ASSERT_TRUE(FJsonSerializer::Deserialize(
        TJsonReaderFactory<>::Create("{\"neg\":-1,\"frac\":2.5,\"text\":\"x\",\"list\":[1,\"two\"],\"obj\":{}}"),
        Object));
    uint32 Unsigned = 7;
    // -1 has no unsigned form, so the read fails and the 7 put there beforehand must survive.
    EXPECT_FALSE(Object->TryGetNumberField("neg", Unsigned));
    EXPECT_EQ(Unsigned, 7u);
    int64 Whole = 0;
    // Integer reads round, halves away from zero, so 2.5 becomes 3, while the float read below
    // keeps 2.5.
    EXPECT_TRUE(Object->TryGetNumberField("frac", Whole));
    EXPECT_EQ(Whole, 3);
    float Single = 0.0f;
    EXPECT_TRUE(Object->TryGetNumberField("frac", Single));
    EXPECT_EQ(Single, 2.5f);
    double Number = 9.0;
    EXPECT_FALSE(Object->TryGetNumberField("text", Number));
    EXPECT_FALSE(Object->TryGetNumberField("missing", Number));
    EXPECT_EQ(Number, 9.0);
    // An array with a non-text element isn't a list of texts (numbers read as text, so 1 would do).
    TArray<FString> Texts = {"kept"};
    EXPECT_FALSE(Object->TryGetStringArrayField("obj", Texts));
    EXPECT_TRUE(Object->TryGetStringArrayField("list", Texts));
    // "kept" is gone: a successful read replaces the array's contents and doesn't append to them.
    EXPECT_EQ(Texts, (TArray<FString>{"1", "two"}));
    const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
    EXPECT_FALSE(Object->TryGetArrayField("obj", Array));
    EXPECT_EQ(Array, nullptr);
}

TEST(JsonObjectTest, GetFormsGiveEmptyValuesForMissingFields)
{
    // The object is const, so a getter can't add the missing field while reading it.
    const FJsonObject Object;
    EXPECT_EQ(Object.GetNumberField("a"), 0.0);
    EXPECT_EQ(Object.GetIntegerField("a"), 0);
    EXPECT_TRUE(Object.GetStringField("a").IsEmpty());
    EXPECT_FALSE(Object.GetBoolField("a"));
    EXPECT_TRUE(Object.GetArrayField("a").empty());
    // The object form gives an empty pointer for a missing field, so callers must test it before
    // use. GetField below gives a value that can be dereferenced at once.
    EXPECT_FALSE(Object.GetObjectField("a"));
    EXPECT_TRUE(Object.GetField<EJson::None>("a")->IsNull());
}

TEST(JsonObjectTest, SetFormsStoreEachKind)
{
    const TSharedPtr<FJsonObject> Inner = MakeShared<FJsonObject>();
    Inner->SetNumberField("deep", 0.5);
    const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetObjectField("inner", Inner);
    Object->SetArrayField("list", {MakeShared<FJsonValueNumber>(1), MakeShared<FJsonValueString>("b")});
    Object->SetField("none", nullptr);
    // This compares pointers: the very same inner object comes back, not a copy with equal fields.
    EXPECT_EQ(Object->GetObjectField("inner"), Inner);
    EXPECT_EQ(Object->GetArrayField("list").size(), 2u);
    // A field set to no value at all counts as missing and is written as null.
    EXPECT_FALSE(Object->HasField("none"));
    EXPECT_STREQ(*JsonObjectTestPrivate::Condensed(Object),
                 "{\"inner\":{\"deep\":0.5},\"list\":[1,\"b\"],\"none\":null}");
}
