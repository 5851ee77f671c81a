/*
 * Checks the JSON reader at two entry points. FBwJsonParser::ParseValue reads one value at a given
 * depth and leaves the rest of the text to its caller, so it can succeed with text left over.
 * FBwJsonParser::ParseDocument demands an object and refuses leftover text, save whitespace and
 * final NUL bytes. Both fill an FBwJsonValue, whose Kind says what was read and which is then
 * searched with Find, counted with Num or read as an index with GetUInt32. The tests reach both
 * through small wrappers that take a std::string.
 */
#include "Json/BwJsonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace BwJsonValueTestPrivate
{
using namespace std::string_literals;

// The outcome of one read. bRead and bAtEnd are separate because a value can be read well and
// still be followed by other text, as in "nullx".
struct FParsed
{
    bool bRead = false;
    // The whole text was used.
    bool bAtEnd = false;
    FBwJsonValue Value;
};

// One value read from the start of the text, as an array's item or a member's value is read.
FParsed ParseValue(const std::string& Text, const int32 Depth = 0)
{
    FParsed Parsed;
    FBwJsonParser Parser(reinterpret_cast<const uint8*>(Text.data()), Text.size());
    Parsed.bRead = Parser.ParseValue(Parsed.Value, Depth);
    Parsed.bAtEnd = Parser.IsAtEnd();
    return Parsed;
}

// Both outputs are optional. The document is handed over even after a failed read, so callers
// check the result first.
bool ParseDocument(const std::string& Text, FBwJsonValue* OutDocument = nullptr, bool* bOutTooMany = nullptr)
{
    FBwJsonValue Document;
    const bool bRead =
        FBwJsonParser::ParseDocument(reinterpret_cast<const uint8*>(Text.data()), Text.size(), Document, bOutTooMany);
    if (OutDocument)
    {
        *OutDocument = std::move(Document);
    }
    return bRead;
}

// Wraps Inside in Levels arrays: 2 and "1" give "[[1]]".
std::string Nested(const int32 Levels, const std::string& Inside)
{
    return std::string(static_cast<size_t>(Levels), '[') + Inside + std::string(static_cast<size_t>(Levels), ']');
}
} // namespace BwJsonValueTestPrivate

using namespace BwJsonValueTestPrivate;
using namespace std::string_literals;

TEST(BwJsonValue, ArraysAndObjectsTakeNoCommaBeforeTheirClose)
{
    const struct
    {
        const char* Text;
        bool bRead;
    } Cases[] = {
        {"[]", true},      {"[ \t\r\n]", true},   {"{}", true},       {"{ \n }", true},     {"[1,2]", true},
        {"[1,2,]", false}, {"{\"a\":1,}", false}, {"[1 2]", false},   {"{\"a\" 1}", false}, {"{a:1}", false},
        {"[", false},      {"[1,", false},        {"{\"a\":", false}, {"", false},
    };
    for (const auto& Case : Cases)
    {
        const FParsed Parsed = ParseValue(Case.Text);
        EXPECT_EQ(Parsed.bRead, Case.bRead) << Case.Text;
        if (Case.bRead)
        {
            // The position is checked only after a good read; where a failed one stops is left
            // open.
            EXPECT_TRUE(Parsed.bAtEnd) << Case.Text;
        }
    }
}

TEST(BwJsonValue, WordsAreReadByTheirLettersOnlyAndTheDocumentRejectsWhatIsLeft)
{
    EXPECT_FALSE(ParseValue("tru").bRead);
    const FParsed Null = ParseValue("nullx");
    ASSERT_TRUE(Null.bRead);
    EXPECT_EQ(Null.Value.Kind, EBwJsonKind::Null);
    EXPECT_FALSE(Null.bAtEnd);
    EXPECT_FALSE(ParseDocument("nullx"));
    // The same leftover x inside an object stands where a comma or a closing brace must come.
    EXPECT_FALSE(ParseDocument("{\"a\":nullx}"));

    const FParsed False = ParseValue("false");
    ASSERT_TRUE(False.bRead);
    EXPECT_EQ(False.Value.Kind, EBwJsonKind::Bool);
    EXPECT_FALSE(False.Value.bBool);
    EXPECT_TRUE(ParseValue("true").Value.bBool);
}

TEST(BwJsonValue, EscapesAndSurrogatesComeOutAsUtf8)
{
    // A lone surrogate is kept as three bytes of its own, but a high one followed by an escape
    // that isn't a low one is refused. A stray byte such as 0xFF passes through unchanged, while a
    // raw tab or newline must be escaped.
    const struct
    {
        const char* Text;
        bool bRead;
        std::string Bytes;
    } Cases[] = {
        {"\"\\u00e9\"", true, "\xC3\xA9"},
        {"\"\\ud83d\\ude00\"", true, "\xF0\x9F\x98\x80"},
        {"\"\\ud800\"", true, "\xED\xA0\x80"},
        {"\"\\udc00\"", true, "\xED\xB0\x80"},
        {"\"\\ud83d\\u0041\"", false, ""},
        {"\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"", true, "\"/\\\b\f\n\r\t"},
        {"\"\\u00E9\"", true, "\xC3\xA9"},
        {"\"\\u00g9\"", false, ""},
        {"\"\\u00e\"", false, ""},
        {"\"\\x\"", false, ""},
        {"\"a\tb\"", false, ""},
        {"\"a\nb\"", false, ""},
        {"\"\xC3\xA9\xFF\"", true, "\xC3\xA9\xFF"},
        {"\"open", false, ""},
        {"\"ends in a backslash\\", false, ""},
        {"\"plain run, then \\n and more\"", true, "plain run, then \n and more"},
        {"\"a run cut by a tab\tthere\"", false, ""},
        {"\"\\u0041BCDEFGHIJ\\\\\"", true, "ABCDEFGHIJ\\"},
    };
    for (const auto& Case : Cases)
    {
        const FParsed Parsed = ParseValue(Case.Text);
        EXPECT_EQ(Parsed.bRead, Case.bRead) << Case.Text;
        if (Case.bRead && Parsed.bRead)
        {
            EXPECT_EQ(Parsed.Value.Kind, EBwJsonKind::String) << Case.Text;
            EXPECT_EQ(Parsed.Value.String, Case.Bytes) << Case.Text;
        }
    }
}

TEST(BwJsonValue, NumbersAreReadDigitByDigit)
{
    // A number too large for a double reads as infinity and one too small as 0; neither is a
    // failed read.
    const double Infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* Text;
        bool bRead;
        double Value;
    } Cases[] = {
        {"1.5e2", true, 150.0}, {"1e400", true, Infinity}, {"-1e400", true, -Infinity}, {"007", true, 7.0},
        {"1e-400", true, 0.0},  {"12", true, 12.0},        {"2E+1", true, 20.0},        {"-3.25", true, -3.25},
        {"1.", false, 0.0},     {".5", false, 0.0},        {"+1", false, 0.0},          {"1e", false, 0.0},
        {"1e+", false, 0.0},    {"-", false, 0.0},         {"-x", false, 0.0},
    };
    for (const auto& Case : Cases)
    {
        const FParsed Parsed = ParseValue(Case.Text);
        EXPECT_EQ(Parsed.bRead, Case.bRead) << Case.Text;
        if (Case.bRead && Parsed.bRead)
        {
            EXPECT_EQ(Parsed.Value.Kind, EBwJsonKind::Number) << Case.Text;
            EXPECT_EQ(Parsed.Value.Number, Case.Value) << Case.Text;
            EXPECT_TRUE(Parsed.bAtEnd) << Case.Text;
        }
    }
    const FParsed NegativeZero = ParseValue("-0");
    ASSERT_TRUE(NegativeZero.bRead);
    EXPECT_EQ(NegativeZero.Value.Number, 0.0);
    // -0.0 equals 0.0, so the comparison above can't see the sign.
    EXPECT_TRUE(std::signbit(NegativeZero.Value.Number));
    // An exponent's digits past 10,000 are read but change nothing; leading zeros are digits like any other.
    const FParsed LongExponent = ParseValue("1e100000000000000000000000000x");
    ASSERT_TRUE(LongExponent.bRead);
    EXPECT_EQ(LongExponent.Value.Number, Infinity);
    // Just the x is left, but bAtEnd alone can't show how much remains; it only proves that
    // something does.
    EXPECT_FALSE(LongExponent.bAtEnd);
    EXPECT_EQ(ParseValue("-2e-100000000000000000000000000").Value.Number, 0.0);
    // The zeros don't use up the exponent: its value is 3, which gives 1000.
    EXPECT_EQ(ParseValue("1e0000000000000000000000000003").Value.Number, 1000.0);
}

TEST(BwJsonValue, NestingStopsAtSixtyFourLevels)
{
    // 64 brackets put the 1 at depth 64, the deepest at which a value is read; one more bracket
    // puts it at 65.
    EXPECT_TRUE(ParseValue(Nested(64, "1")).bRead);
    EXPECT_FALSE(ParseValue(Nested(65, "1")).bRead);
    // An empty array at the deepest level is closed without reading a value inside it.
    EXPECT_TRUE(ParseValue(Nested(65, "")).bRead);
    // Here the 65th array isn't empty: it holds the 66th, a value at depth 65.
    EXPECT_FALSE(ParseValue(Nested(66, "")).bRead);
    // The object counts as a level too, so 1 + 63 reaches the limit and 1 + 64 passes it.
    EXPECT_TRUE(ParseDocument("{\"a\":" + Nested(63, "1") + "}"));
    EXPECT_FALSE(ParseDocument("{\"a\":" + Nested(64, "1") + "}"));
}

TEST(BwJsonValue, MembersKeepTheirOrderAndRepeatsAndAreFoundByExactName)
{
    FBwJsonValue Document;
    // The s suffix keeps the two NUL bytes, at which a plain C string would end.
    ASSERT_TRUE(ParseDocument(" {\"a\":1,\"b\":[true],\"a\":2}\n\0\0"s, &Document));
    ASSERT_EQ(Document.Keys.size(), 3u);
    // Keys and Items run side by side, so the repeated "a" has an entry of its own in both.
    ASSERT_EQ(Document.Items.size(), 3u);
    EXPECT_EQ(Document.Keys[2], "a");
    ASSERT_NE(Document.Find("a"), nullptr);
    // Of repeated names, Find gives the first, so the later 2 is reached only through Items.
    EXPECT_EQ(Document.Find("a")->Number, 1.0);
    EXPECT_EQ(Document.Find("A"), nullptr);
    EXPECT_EQ(Document.Find("b")->Num(), 1);
    // Num on a number is 0 and Find on an array is null, so callers may ask without checking Kind.
    EXPECT_EQ(Document.Find("a")->Num(), 0);
    EXPECT_EQ(Document.Find("b")->Find("a"), nullptr);
    // A document is an object; NUL bytes only at the end are dropped.
    EXPECT_FALSE(ParseDocument("[1]"));
    EXPECT_FALSE(ParseDocument("\"text\""));
    // The space after the NUL means that the NUL isn't at the end, and the text is refused.
    EXPECT_FALSE(ParseDocument("{}\0 "s));
    EXPECT_TRUE(ParseDocument("{}"));
}

TEST(BwJsonValue, IndexesAreWholeNumbersThatFitInThirtyTwoBits)
{
    const struct
    {
        const char* Text;
        bool bIndex;
        uint64 Value;
    } Cases[] = {
        {"0", true, 0},           {"4294967295", true, 4294967295u},
        {"3.0", true, 3},         {"-1", false, 0},
        {"4294967296", false, 0}, {"2.5", false, 0},
        {"\"7\"", false, 0},      {"true", false, 0},
        {"1e400", false, 0},
    };
    for (const auto& Case : Cases)
    {
        const FParsed Parsed = ParseValue(Case.Text);
        ASSERT_TRUE(Parsed.bRead) << Case.Text;
        // 99 is a marker: a refused value must leave the output untouched. 3.0 is accepted because
        // it is whole, and 4294967296 is refused as one more than 32 bits hold.
        uint64 Value = 99;
        EXPECT_EQ(Parsed.Value.GetUInt32(Value), Case.bIndex) << Case.Text;
        EXPECT_EQ(Value, Case.bIndex ? Case.Value : 99u) << Case.Text;
    }
}

TEST(BwJsonValue, AFloodOfTinyValuesFailsCleanly)
{
    // 64 MiB of "0," in an array: refused once the values would cost far more than the text.
    std::string Flood = "{\"a\":[";
    // Reserved at once, so that the two-byte appends don't keep regrowing the string. It ends up
    // with 33,554,430 zeros.
    Flood.reserve(64u << 20);
    while (Flood.size() < (64u << 20))
    {
        Flood += "0,";
    }
    Flood += "0]}";
    bool bTooMany = false;
    EXPECT_FALSE(ParseDocument(Flood, nullptr, &bTooMany));
    // The flag tells this refusal from a syntax error, which the return value alone can't.
    EXPECT_TRUE(bTooMany);

    // A small one is read whole.
    std::string Small = "{\"a\":[";
    for (int32 Index = 0; Index < 10000; ++Index)
    {
        Small += "0,";
    }
    Small += "0]}";
    FBwJsonValue Document;
    // bTooMany is still true from the flood, so this read has to clear it itself.
    ASSERT_TRUE(ParseDocument(Small, &Document, &bTooMany));
    EXPECT_FALSE(bTooMany);
    // 10,000 from the loop and the one before the closing bracket.
    EXPECT_EQ(Document.Find("a")->Num(), 10001);
}
