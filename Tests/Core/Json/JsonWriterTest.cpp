/*
 * Checks the text that the JSON writers produce and the cases in which they report failure. Text
 * arises in two ways: FJsonSerializer::Serialize walks a finished tree, or a test calls the Write
 * methods itself in document order and then Close. Each start needs its matching end before Close,
 * and the output string is compared only after Close or Serialize has returned. Some tests also
 * read the text back, to tie the writer to what the reader accepts.
 */
#include "Json/JsonWriter.h"

#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace JsonWriterTestPrivate
{
TSharedPtr<FJsonObject> MakeSample()
{
    TSharedPtr<FJsonObject> Object;
    // The result isn't checked here: a failed parse would leave Object empty, and Serialize
    // refuses an empty pointer, so the callers' ASSERT would catch it.
    FJsonSerializer::Deserialize(
        TJsonReaderFactory<>::Create("{\"name\":\"x\",\"n\":1.5,\"obj\":{\"a\":true},\"arr\":[1,2],"
                                     "\"strs\":[\"a\",\"b\"],\"empty\":[],\"eo\":{},\"objs\":[{\"k\":null}],"
                                     "\"mixed\":[1,\"s\",[2]]}"),
        Object);
    return Object;
}
} // namespace JsonWriterTestPrivate

TEST(JsonWriterTest, CondensedHasNoWhiteSpace)
{
    FString Text;
    ASSERT_TRUE(FJsonSerializer::Serialize(JsonWriterTestPrivate::MakeSample(),
                                           TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text)));
    // Equal to the text that MakeSample parses, so order, names and number forms survive the round
    // trip.
    EXPECT_STREQ(*Text, "{\"name\":\"x\",\"n\":1.5,\"obj\":{\"a\":true},\"arr\":[1,2],\"strs\":[\"a\",\"b\"],"
                        "\"empty\":[],\"eo\":{},\"objs\":[{\"k\":null}],\"mixed\":[1,\"s\",[2]]}");
}

TEST(JsonWriterTest, PrettyFollowsTheEngineLayout)
{
    FString Text;
    ASSERT_TRUE(FJsonSerializer::Serialize(JsonWriterTestPrivate::MakeSample(), TJsonWriterFactory<>::Create(&Text)));
    // An object starts on a new line after its name, and even an empty one takes two lines, while
    // an empty array stays []. Numbers in an array share a line, but strings and objects each
    // start their own. In mixed, 1 follows the bracket directly, then the string and the inner
    // array break the line and push the closing bracket onto its own.
    EXPECT_STREQ(*Text, "{\n"
                        "\t\"name\": \"x\",\n"
                        "\t\"n\": 1.5,\n"
                        "\t\"obj\":\n"
                        "\t{\n"
                        "\t\t\"a\": true\n"
                        "\t},\n"
                        "\t\"arr\": [ 1, 2 ],\n"
                        "\t\"strs\": [\n"
                        "\t\t\"a\",\n"
                        "\t\t\"b\"\n"
                        "\t],\n"
                        "\t\"empty\": [],\n"
                        "\t\"eo\":\n"
                        "\t{\n"
                        "\t},\n"
                        "\t\"objs\": [\n"
                        "\t\t{\n"
                        "\t\t\t\"k\": null\n"
                        "\t\t}\n"
                        "\t],\n"
                        "\t\"mixed\": [ 1,\n"
                        "\t\t\"s\",\n"
                        "\t\t[ 2 ]\n"
                        "\t]\n"
                        "}");

    FString Empty;
    ASSERT_TRUE(FJsonSerializer::Serialize(MakeShared<FJsonObject>(), TJsonWriterFactory<>::Create(&Empty)));
    EXPECT_STREQ(*Empty, "{\n}");
}

TEST(JsonWriterTest, NumbersAreTheShortestTextThatReadsBackLaidOutAsPercentG)
{
    struct FCase
    {
        double Number;
        const char* Text;
    };
    // Whole numbers are written out up to 17 digits, so 1e16 is spelled in full and 1e17 turns to
    // an exponent. Small ones switch below 0.0001, with at least two exponent digits, as in 1e-05.
    // The widened 0.3f needs 17 digits because it is a different double from 0.3. NaN and infinity
    // have no JSON form and become null.
    const FCase Cases[] = {
        {3.0, "3"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {0.03, "0.03"},
        {0.5, "0.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 * 333.0, "33.300000000000004"},
        {100000.0, "100000"},
        {123456789012.0, "123456789012"},
        {-7.0, "-7"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {-4503599627370497.0, "-4503599627370497"},
        {2.5, "2.5"},
        {-1e-300, "-1e-300"},
        {1e16, "10000000000000000"},
        {0.0, "0"},
        {-12345.0, "-12345"},
        {9007199254740994.0, "9007199254740994"},
        {99999999999999984.0, "99999999999999984"},
        {-99999999999999984.0, "-99999999999999984"},
        {1e17, "1e+17"},
        {-1e17, "-1e+17"},
        {1e20, "1e+20"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {-2.5e-7, "-2.5e-07"},
        {static_cast<double>(0.3f), "0.30000001192092896"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const FCase& Case : Cases)
    {
        FString Text;
        // Each case needs a fresh writer, because one writer takes a single top-level value.
        const TSharedRef<FCondensedJsonStringWriter> Writer = FCondensedJsonStringWriterFactory::Create(&Text);
        Writer->WriteValue(Case.Number);
        EXPECT_TRUE(Writer->Close());
        EXPECT_STREQ(*Text, Case.Text) << Case.Number;
        // The null written for NaN and infinity can't be read back as a number, so those two are
        // left out.
        if (std::isfinite(Case.Number))
        {
            EXPECT_EQ(std::strtod(*Text, nullptr), Case.Number) << Case.Text;
        }
    }
}

TEST(JsonWriterTest, StringsAndNamesAreEscaped)
{
    FString Text;
    const TSharedRef<FCondensedJsonStringWriter> Writer = FCondensedJsonStringWriterFactory::Create(&Text);
    Writer->WriteObjectStart();
    Writer->WriteValue("say \"hi\"", "a\\b/c\n\r\t\b\f\x01\x1f caf\xC3\xA9");
    Writer->WriteValue("\tplain", "\x7F\"\"");
    Writer->WriteObjectEnd();
    ASSERT_TRUE(Writer->Close());
    EXPECT_STREQ(*Text, "{\"say \\\"hi\\\"\":\"a\\\\b/c\\n\\r\\t\\b\\f\\u0001\\u001f caf\xC3\xA9\","
                        "\"\\tplain\":\"\x7F\\\"\\\"\"}");

    // What was written reads back to the same text.
    TSharedPtr<FJsonObject> Object;
    ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object));
    EXPECT_STREQ(*Object->GetStringField("say \"hi\""), "a\\b/c\n\r\t\b\f\x01\x1f caf\xC3\xA9");
}

TEST(JsonWriterTest, StreamingWritesEachValueKind)
{
    FString Text;
    const TSharedRef<FPrettyJsonStringWriter> Writer = FPrettyJsonStringWriterFactory::Create(&Text);
    Writer->WriteObjectStart();
    Writer->WriteValue("i", -3);
    Writer->WriteValue("u", 4294967295u);
    // This is 2^53 + 1, which no double can hold, so the exact digits show that an int64 isn't
    // written by way of a double.
    Writer->WriteValue("big", int64(9007199254740993));
    Writer->WriteValue("f", 0.25f);
    Writer->WriteValue("b", false);
    Writer->WriteNull("z");
    Writer->WriteArrayStart("list");
    Writer->WriteValue(true);
    Writer->WriteNull();
    // The lone text must be taken as a string. A character pointer also converts to bool, and that
    // overload would write true.
    Writer->WriteValue("t");
    Writer->WriteObjectStart();
    Writer->WriteObjectEnd();
    Writer->WriteArrayEnd();
    Writer->WriteObjectEnd();
    ASSERT_TRUE(Writer->Close());
    EXPECT_STREQ(*Text, "{\n\t\"i\": -3,\n\t\"u\": 4294967295,\n\t\"big\": 9007199254740993,\n\t\"f\": 0.25,\n"
                        "\t\"b\": false,\n\t\"z\": null,\n\t\"list\": [ true, null,\n\t\t\"t\",\n\t\t{\n\t\t}\n\t]\n}");
}

TEST(JsonWriterTest, MisuseMakesCloseFail)
{
    struct FCase
    {
        // What names the case in a failure message. Write is a plain function pointer, so the
        // lambdas below can't capture anything.
        const char* What;
        void (*Write)(FJsonWriterBase& Writer);
    };
    const FCase Cases[] = {
        {"nothing written", [](FJsonWriterBase&) {}},
        {"object left open", [](FJsonWriterBase& Writer) { Writer.WriteObjectStart(); }},
        {"unnamed value in an object",
         [](FJsonWriterBase& Writer)
         {
             // Inside an object a value needs a name; the form without one belongs in arrays and
             // at the top level.
             Writer.WriteObjectStart();
             Writer.WriteValue(1);
             Writer.WriteObjectEnd();
         }},
        {"named value in an array",
         [](FJsonWriterBase& Writer)
         {
             Writer.WriteArrayStart();
             Writer.WriteValue("k", 1);
             Writer.WriteArrayEnd();
         }},
        {"array closed as an object",
         [](FJsonWriterBase& Writer)
         {
             // An end must match the kind of the innermost start, not merely close something.
             Writer.WriteArrayStart();
             Writer.WriteObjectEnd();
         }},
        {"second top-level value",
         [](FJsonWriterBase& Writer)
         {
             // Either value would be a valid document alone, but a document holds just one.
             Writer.WriteValue(1);
             Writer.WriteValue(2);
         }},
        {"end without a start", [](FJsonWriterBase& Writer) { Writer.WriteArrayEnd(); }},
    };
    for (const FCase& Case : Cases)
    {
        FString Text;
        const TSharedRef<FCondensedJsonStringWriter> Writer = FCondensedJsonStringWriterFactory::Create(&Text);
        // Cases work on the base class, so they don't depend on the print policy. The misuse
        // itself isn't checked at the call; it has to show in what Close returns.
        Case.Write(*Writer);
        EXPECT_FALSE(Writer->Close()) << Case.What;
    }
}

TEST(JsonWriterTest, SerializeRefusesTreesTooDeepToReadBack)
{
    // An object that holds itself would otherwise be followed forever.
    const TSharedPtr<FJsonObject> Loop = MakeShared<FJsonObject>();
    Loop->SetObjectField("self", Loop);
    FString Text = "untouched";
    EXPECT_FALSE(FJsonSerializer::Serialize(Loop, FCondensedJsonStringWriterFactory::Create(&Text)));
    // The earlier text is still there, so a refused tree leaves the output string unchanged.
    EXPECT_STREQ(*Text, "untouched");
    // The object holds a shared pointer to itself, so without this its count would never reach
    // zero and it would not be freed.
    Loop->RemoveField("self");

    EXPECT_FALSE(
        FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(), FCondensedJsonStringWriterFactory::Create(&Text)));

    // Exactly as deep as the reader takes is fine.
    TSharedPtr<FJsonValue> Value = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>());
    // The innermost empty array is level 1 and the loop wraps it 511 times, giving exactly 512
    // levels.
    for (int32 Depth = 1; Depth < FJsonTextReader::MaxDepth; ++Depth)
    {
        Value = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{Value});
    }
    EXPECT_TRUE(FJsonSerializer::Serialize(Value, FString(), FCondensedJsonStringWriterFactory::Create(&Text)));
    // Two brackets for each level make 1024 characters. The length also shows that the old
    // "untouched" was replaced, not added to.
    EXPECT_EQ(Text.Len(), 2 * FJsonTextReader::MaxDepth);
    // One more wrapping makes 513 levels, which must be refused.
    Value = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{Value});
    EXPECT_FALSE(FJsonSerializer::Serialize(Value, FString(), FCondensedJsonStringWriterFactory::Create(&Text)));
}
