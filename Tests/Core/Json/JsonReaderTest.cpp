/*
 * Feeds texts to the JSON reader through FJsonSerializer::Deserialize and checks what it accepts,
 * what it refuses and which message it gives. Most tests are tables: a text goes in, and the
 * condensed rewrite, the error or the bits of a double are compared. ReadAndCondense joins the
 * reader to the writer, so a mismatch in a rewritten text can stem from either side. Other tests
 * cover the bounds on nesting, size and value count, repeated names, and asking for a kind the
 * document doesn't hold.
 */
#include "Json/JsonReader.h"

#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <bit>

namespace JsonReaderTestPrivate
{
// Reads any document and writes it back condensed, so a case can state what was read as text.
bool ReadAndCondense(const FString& Text, FString& OutCondensed, FString& OutError)
{
    // The reader needs a name of its own because the error message is fetched from it after
    // Deserialize has failed.
    const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
    TSharedPtr<FJsonValue> Value;
    if (!FJsonSerializer::Deserialize(Reader, Value))
    {
        // OutError is set only when reading fails; if writing back fails, the result is false and
        // OutError stays as it was.
        OutError = Reader->GetErrorMessage();
        return false;
    }
    return FJsonSerializer::Serialize(Value, FString(), FCondensedJsonStringWriterFactory::Create(&OutCondensed));
}

// Appends Piece Count times; a Count of zero gives an empty text.
FString Repeat(const char* Piece, int32 Count)
{
    FString Text;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Text += Piece;
    }
    return Text;
}
} // namespace JsonReaderTestPrivate

TEST(JsonReaderTest, ReadsValidDocuments)
{
    struct FCase
    {
        const char* Text;
        const char* Condensed;
    };
    // The expected text differs from the input where writing normalises it: -0.5e1 comes back as
    // -5, 1e-400 is too small for a double and becomes 0, an escaped slash loses its backslash,
    // and a leading byte order mark is dropped. The pair d83d, de00 stands for 0x10000 + 0x3D *
    // 0x400 + 0x200 = 0x1F600, which takes four bytes in UTF-8.
    const FCase Cases[] = {
        {" {\"a\" : 1 ,\r\n\t\"b\":[true,false,null]} ", "{\"a\":1,\"b\":[true,false,null]}"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"\"top\"", "\"top\""},
        {"-0.5e1", "-5"},
        {"1E+2", "100"},
        {"0.1", "0.1"},
        {"1e-400", "0"},
        {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "[\"\\\"\\\\/\\b\\f\\n\\r\\t\"]"},
        // \u escapes become UTF-8, a surrogate pair one code point; other bytes pass through as they are.
        {"\"\\u00e9\\u20AC\\ud83d\\ude00\"", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        {"\"caf\xC3\xA9\"", "\"caf\xC3\xA9\""},
        {"\xEF\xBB\xBF{\"bom\":1}", "{\"bom\":1}"},
    };
    for (const FCase& Case : Cases)
    {
        FString Condensed;
        FString Error;
        EXPECT_TRUE(JsonReaderTestPrivate::ReadAndCondense(Case.Text, Condensed, Error)) << Case.Text << ": " << *Error;
        EXPECT_STREQ(*Condensed, Case.Condensed) << Case.Text;
    }
}

TEST(JsonReaderTest, RefusesBadDocumentsSayingWhereAndWhy)
{
    struct FCase
    {
        const char* Text;
        const char* Error;
    };
    // Columns count from 1. A bad literal or an oversized number is reported at its first
    // character, a bad UTF-8 sequence at its first byte, an unknown escape at the letter after the
    // backslash, and half a surrogate pair just after its escape. Text that ends too soon gives
    // the column one past its last character: "abc with its opening quote is four characters long,
    // so column 5. In 01 the zero is a whole number by itself, which leaves the 1 as unexpected
    // text.
    const FCase Cases[] = {
        {"", "Expected a value but the text ended at line 1, column 1."},
        {"{\"a\":1,}", "Expected a field name in quotes, found '}' at line 1, column 8."},
        {"[1,]", "Expected a value, found ']' at line 1, column 4."},
        {"[1 2]", "Expected ',' or ']', found '2' at line 1, column 4."},
        {"{\"a\" 1}", "Expected ':' after the field name, found '1' at line 1, column 6."},
        {"{\n  \"a\": tru\n}", "Expected true, false or null at line 2, column 8."},
        {"01", "Unexpected text after the end of the JSON value at line 1, column 2."},
        {"1.", "Expected a digit after the decimal point but the text ended at line 1, column 3."},
        {"-", "Expected a digit but the text ended at line 1, column 2."},
        {"1e", "Expected a digit in the exponent but the text ended at line 1, column 3."},
        {"1e400", "A number too large for a double at line 1, column 1."},
        {"\"abc", "The text ended inside a string at line 1, column 5."},
        {"\"a\tb\"", "A control character inside a string (write it as an escape) at line 1, column 3."},
        {"\"\\x\"", "An unknown escape sequence in a string at line 1, column 3."},
        {"\"\\u12\"", "A \\u escape needs four hexadecimal digits at line 1, column 3."},
        {"\"\\ud83d\"", "A \\u escape holds half of a surrogate pair at line 1, column 8."},
        {"\"\\ude00\"", "A \\u escape holds half of a surrogate pair at line 1, column 8."},
        {"{} {}", "Unexpected text after the end of the JSON value at line 1, column 4."},
        {"\"\xC0\xAF\"", "A string holds bytes that are no UTF-8 at line 1, column 2."},         // overlong "/"
        {"\"a\xED\xA0\x80\"", "A string holds bytes that are no UTF-8 at line 1, column 3."},    // U+D800
        {"\"ab\x80\"", "A string holds bytes that are no UTF-8 at line 1, column 4."},           // stray
        {"\"\xF4\x90\x80\x80\"", "A string holds bytes that are no UTF-8 at line 1, column 2."}, // past U+10FFFF
        {"\"\xE2\x82\"", "A string holds bytes that are no UTF-8 at line 1, column 2."},         // cut short
        {"{\"k\xFF\":1}", "A string holds bytes that are no UTF-8 at line 1, column 4."},        // in a name
        {"[NaN]", "Expected a value, found 'N' at line 1, column 2."},
        {"[\x01]", "Expected a value, found byte 0x01 at line 1, column 2."},
        {"// no comments\n{}", "Expected a value, found '/' at line 1, column 1."},
    };
    for (const FCase& Case : Cases)
    {
        FString Condensed;
        FString Error;
        EXPECT_FALSE(JsonReaderTestPrivate::ReadAndCondense(Case.Text, Condensed, Error)) << Case.Text;
        // The whole message is compared, so any change to the reader's wording or column counting
        // has to be made in this table too.
        EXPECT_STREQ(*Error, Case.Error) << Case.Text;
    }
}

TEST(JsonReaderTest, NestingIsBoundedWithoutExhaustingTheStack)
{
    // The depth is taken from the reader, but an expected message below spells out 512, so a new
    // limit has to be changed there as well.
    const int32 MaxDepth = FJsonTextReader::MaxDepth;
    FString Condensed;
    FString Error;
    const FString Deepest = JsonReaderTestPrivate::Repeat("[", MaxDepth) + JsonReaderTestPrivate::Repeat("]", MaxDepth);
    EXPECT_TRUE(JsonReaderTestPrivate::ReadAndCondense(Deepest, Condensed, Error)) << *Error;
    // The nested empty arrays condense to themselves, two brackets for each of the 512 levels, so
    // 1024 characters.
    EXPECT_EQ(Condensed.Len(), 2 * MaxDepth);

    // 512 objects open around an innermost {}, which makes level 513, one more than allowed.
    const FString TooDeep =
        JsonReaderTestPrivate::Repeat("{\"a\":", MaxDepth) + "{}" + JsonReaderTestPrivate::Repeat("}", MaxDepth);
    EXPECT_FALSE(JsonReaderTestPrivate::ReadAndCondense(TooDeep, Condensed, Error));
    EXPECT_TRUE(Error.StartsWith("Nesting deeper than 512 levels at line 1, column ")) << *Error;

    // Hostile input: a million openings is refused at the limit, not followed down.
    EXPECT_FALSE(JsonReaderTestPrivate::ReadAndCondense(JsonReaderTestPrivate::Repeat("[", 1000000), Condensed, Error));
    EXPECT_TRUE(Error.StartsWith("Nesting deeper than")) << *Error;
}

TEST(JsonReaderTest, SizeAndValueCountAreBounded)
{
    FString Condensed;
    FString Error;
    // One byte over the limit. Spaces alone would also be refused for holding no value, so getting
    // the size message shows that the length is checked first.
    FString Huge = FString::ChrN(static_cast<int32>(FJsonTextReader::MaxTextBytes) + 1, ' ');
    EXPECT_FALSE(JsonReaderTestPrivate::ReadAndCondense(Huge, Condensed, Error));
    EXPECT_STREQ(*Error, "The JSON text is 67108865 bytes long; at most 67108864 are read.");

    // 4194304 zeros with commas and one last zero exceed the value limit, while the text is only
    // 8388611 bytes long and stays well under the size limit.
    const FString ManyValues =
        "[" + JsonReaderTestPrivate::Repeat("0,", static_cast<int32>(FJsonTextReader::MaxValues)) + "0]";
    EXPECT_FALSE(JsonReaderTestPrivate::ReadAndCondense(ManyValues, Condensed, Error));
    EXPECT_TRUE(Error.StartsWith("More than 4194304 values at line 1, column ")) << *Error;
}

TEST(JsonReaderTest, DeserializeChecksTheDocumentKind)
{
    TSharedPtr<FJsonObject> Object;
    const TSharedRef<TJsonReader<>> ArrayReader = TJsonReaderFactory<>::Create("[1]");
    // The text is valid JSON, so the refusal is only about the kind, and Object stays empty.
    EXPECT_FALSE(FJsonSerializer::Deserialize(ArrayReader, Object));
    EXPECT_STREQ(*ArrayReader->GetErrorMessage(), "Expected an object, but the JSON text holds a value of type Array.");
    EXPECT_FALSE(Object);

    TArray<TSharedPtr<FJsonValue>> Array;
    const TSharedRef<TJsonReader<>> ObjectReader = TJsonReaderFactory<>::Create("{\"a\":1}");
    EXPECT_FALSE(FJsonSerializer::Deserialize(ObjectReader, Array));
    // The same reader is used again after the failed array read: that attempt doesn't use up the
    // text, and success leaves no old message behind.
    EXPECT_TRUE(FJsonSerializer::Deserialize(ObjectReader, Object));
    EXPECT_TRUE(ObjectReader->GetErrorMessage().IsEmpty());
    ASSERT_TRUE(Object);
    EXPECT_EQ(Object->GetIntegerField("a"), 1);

    EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(" [1, \"x\"] "), Array));
    ASSERT_EQ(Array.size(), 2u);
    EXPECT_STREQ(*Array[1]->AsString(), "x");
}

TEST(JsonReaderTest, RepeatedNamesKeepTheFirstPlaceAndTheLastValue)
{
    TSharedPtr<FJsonObject> Object;
    ASSERT_TRUE(
        FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create("{\"Grass\":1,\"b\":2,\"grass\":3}"), Object));
    // Grass and grass are one key, so three written fields give two. The third replaces the first
    // where it stands, with value 3 and the later spelling, ahead of b.
    ASSERT_EQ(Object->Values.Num(), 2);
    FString Condensed;
    FJsonSerializer::Serialize(Object, FCondensedJsonStringWriterFactory::Create(&Condensed));
    EXPECT_STREQ(*Condensed, "{\"grass\":3,\"b\":2}");
}

TEST(JsonReaderTest, StringsReadTheSameWhereverTheirSpecialBytesFall)
{
    // Runs of plain characters are scanned several bytes at a time, so each byte that ends a run, and each plain
    // byte next to one in value, is tried at every place in and across those blocks.
    struct FCase
    {
        // Written is the piece as it stands in the JSON text and Read what it should decode to.
        // Error is null for a piece that is accepted; Read is null when the piece itself is
        // refused.
        const char* Written;
        const char* Read;
        const char* Error;
    };
    // The plain bytes are neighbours of the special ones: space is the first after the control
    // characters, ! and # lie either side of the quote, [ and ] either side of the backslash, and
    // 0x7F is the last byte below the UTF-8 sequences.
    const FCase Cases[] = {
        {"\\n", "\n", nullptr},
        {"\\\"", "\"", nullptr},
        {"\\\\", "\\", nullptr},
        {"\\u0041", "A", nullptr},
        {"\xC3\xA9", "\xC3\xA9", nullptr},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", nullptr},
        {" ", " ", nullptr},
        {"!", "!", nullptr},
        {"#", "#", nullptr},
        {"[", "[", nullptr},
        {"]", "]", nullptr},
        {"\x7F", "\x7F", nullptr},
        {"\"", "", "Unexpected text after the end of the JSON value"},
        {"\x1F", nullptr, "A control character inside a string (write it as an escape)"},
        {"\x01", nullptr, "A control character inside a string (write it as an escape)"},
        {"\x80", nullptr, "A string holds bytes that are no UTF-8"},
        {"\xFF", nullptr, "A string holds bytes that are no UTF-8"},
    };
    // Plain text after the piece makes scanning carry on beyond it, and in the quote case it is
    // the leftover that gets refused.
    const FString After = "bcdefghij";
    for (const FCase& Case : Cases)
    {
        // Lengths 0 to 17 shift the piece one byte at a time, so it starts at 18 different offsets
        // in the string.
        for (int32 Before = 0; Before < 18; ++Before)
        {
            const FString Plain = FString::ChrN(Before, 'a');
            const FString Text = "\"" + Plain + Case.Written + After + "\"";
            const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
            TSharedPtr<FJsonValue> Value;
            const bool bRead = FJsonSerializer::Deserialize(Reader, Value);
            if (!Case.Error)
            {
                // Must stop here on failure, because Value is dereferenced on the next line.
                ASSERT_TRUE(bRead) << *Text << ": " << *Reader->GetErrorMessage();
                EXPECT_STREQ(*Value->AsString(), *(Plain + Case.Read + After)) << *Text;
                continue;
            }
            // A quote ends the string early: what follows it is refused after the string.
            const int32 Column = Case.Read ? Before + 3 : Before + 2;
            // With Before at 0 the opening quote is column 1, so a bad byte is column 2. An early
            // quote fills column 2 itself, and the b after it, in column 3, is the first character
            // refused.
            EXPECT_FALSE(bRead) << *Text;
            EXPECT_STREQ(*Reader->GetErrorMessage(), *FString::Printf("%s at line 1, column %d.", Case.Error, Column))
                << *Text;
        }
    }
}

TEST(JsonReaderTest, NumbersReadToTheNearestDouble)
{
    // Short decimals take a quicker road than long ones or those with an exponent: both must land on the
    // double nearest the text, to the bit (the sign of zero too).
    struct FCase
    {
        const char* Text;
        double Number;
    };
    // Cases sit on both sides of 15 digits and at the ends of the double range. 9007199254740993
    // is 2^53 + 1, halfway between two doubles, and goes to the one with the even last bit,
    // 9007199254740992.
    const FCase Cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"-0.0", -0.0},
        {"7", 7.0},
        {"0.1", 0.1},
        {"-0.25", -0.25},
        {"0.3", 0.3},
        {"2.675", 2.675},
        {"3.14159", 3.14159},
        {"0.000000000000001", 1e-15},
        {"0.0000000000000001", 1e-16},
        {"123456789012345", 123456789012345.0},
        {"99999999999999.9", 99999999999999.9},
        {"1234567890123456", 1234567890123456.0},
        {"9007199254740993", 9007199254740992.0},
        {"0.30000000000000004", 0.30000000000000004},
        {"18446744073709551616", 18446744073709551616.0},
        {"-2.5e3", -2500.0},
        {"1E2", 100.0},
        {"5e-324", 5e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const FCase& Case : Cases)
    {
        TArray<TSharedPtr<FJsonValue>> Array;
        // Inside brackets the number is followed by another character, so its end isn't simply the
        // end of the text.
        ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString("[") + Case.Text + "]"), Array))
            << Case.Text;
        ASSERT_EQ(Array.size(), 1u) << Case.Text;
        // Compares bits because -0.0 == 0.0 holds for doubles, and a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<uint64>(Array[0]->AsNumber()), std::bit_cast<uint64>(Case.Number)) << Case.Text;
    }
}
