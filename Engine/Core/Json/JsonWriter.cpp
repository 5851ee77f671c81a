/*
 * Builds JSON text in a buffer, call by call, and checks that the calls form one document. Scalars
 * and container starts pass through BeginValue, which checks that a value may stand there and
 * writes the comma, white space and name that precede it. OpenObjects, the stack of open
 * containers, settles which calls are allowed and how deep to indent; Previous, the last token
 * written, settles commas and line breaks. The first misuse sets a flag that stops further
 * writing, and Close reports it.
 */
#include "Json/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace BwJsonWriterPrivate
{
template <class T>
std::string FormatInteger(T Value)
{
    // The longest 64-bit integers take 20 characters, sign included, so to_chars can't run out of
    // room and its error code needs no check. It writes no terminator; the length comes from the
    // end pointer.
    char Digits[32];
    const std::to_chars_result Result = std::to_chars(Digits, Digits + sizeof(Digits), Value);
    return std::string(Digits, Result.ptr);
}

// The shortest text that reads back as the same double (0.03, not 0.029999999999999999), laid out as "%.17g" lays
// it out (fixed for exponents from -4 to 16, so whole numbers have no point), in the C locale's form whatever
// locale the process runs in.
std::string FormatDouble(double Value)
{
    if (!std::isfinite(Value))
    {
        return "null";
    }
    // A whole number of up to 15 digits is laid out fixed with no point, so it is its integer's digits (the sign
    // of zero kept); most numbers the game writes are such counts.
    constexpr double WholeDigitsLimit = 1e15;
    if (std::fabs(Value) < WholeDigitsLimit && std::trunc(Value) == Value)
    {
        // Below the limit the cast is exact. Negative zero needs its own text because an integer
        // can't carry its sign.
        return Value == 0.0 && std::signbit(Value) ? std::string("-0") : FormatInteger(static_cast<int64>(Value));
    }
    char Scientific[64];
    // With no precision given, to_chars picks the fewest digits that read back the same. 0.03
    // gives "3e-02", from which the exponent and the number of digits are taken below.
    const std::to_chars_result Shortest =
        std::to_chars(Scientific, Scientific + sizeof(Scientific), Value, std::chars_format::scientific);
    const std::string_view Text(Scientific, static_cast<size_t>(Shortest.ptr - Scientific));
    const size_t E = Text.find('e');
    int Exponent = 0;
    // from_chars accepts a minus but no plus, so "e+16" is read from the 1 and "e-02" from the
    // minus.
    std::from_chars(Text.data() + E + (Text[E + 1] == '+' ? 2 : 1), Text.data() + Text.size(), Exponent);
    // Very large and very small numbers keep the scientific text: 1e20 is written as 1e+20 and
    // 0.00001 as 1e-05.
    if (Exponent < -4 || Exponent >= 17)
    {
        return std::string(Text);
    }
    int SignificantDigits = 0;
    // Counts the digits before the 'e', passing over the sign and the point.
    for (size_t Index = 0; Index < E; ++Index)
    {
        SignificantDigits += Text[Index] >= '0' && Text[Index] <= '9' ? 1 : 0;
    }
    char Fixed[64];
    // The precision is the count of digits after the point. 0.03 has 1 digit and exponent -2, so 1
    // - 1 + 2 = 2 places; 1234.5 has 5 digits and exponent 3, so 1 place. For 1e15 the sum is -15,
    // which max raises to 0.
    const std::to_chars_result Written = std::to_chars(Fixed, Fixed + sizeof(Fixed), Value, std::chars_format::fixed,
                                                       std::max(0, SignificantDigits - 1 - Exponent));
    return std::string(Fixed, Written.ptr);
}
} // namespace BwJsonWriterPrivate

void FJsonWriterBase::WriteObjectStart()
{
    WriteContainerStart(nullptr, '{', EToken::CurlyOpen);
}

void FJsonWriterBase::WriteObjectStart(const FString& Identifier)
{
    WriteContainerStart(&Identifier, '{', EToken::CurlyOpen);
}

void FJsonWriterBase::WriteObjectEnd()
{
    if (bMisused || OpenObjects.empty() || !OpenObjects.back())
    {
        Misuse();
        return;
    }
    // Popped before the line break, since WriteNewLine indents by the stack's depth: the closing
    // brace then lines up with the opening one.
    OpenObjects.pop_back();
    WriteNewLine();
    Buffer += '}';
    Previous = EToken::CurlyClose;
}

void FJsonWriterBase::WriteArrayStart()
{
    WriteContainerStart(nullptr, '[', EToken::SquareOpen);
}

void FJsonWriterBase::WriteArrayStart(const FString& Identifier)
{
    WriteContainerStart(&Identifier, '[', EToken::SquareOpen);
}

void FJsonWriterBase::WriteArrayEnd()
{
    if (bMisused || OpenObjects.empty() || OpenObjects.back())
    {
        Misuse();
        return;
    }
    OpenObjects.pop_back();
    // The bracket follows the layout of the last item: numbers give "[ 1, 2 ]" on one line, a
    // string or container puts the bracket on a new line, and an empty array stays "[]".
    if (Previous == EToken::SquareClose || Previous == EToken::CurlyClose || Previous == EToken::String)
    {
        WriteNewLine();
    }
    else if (Previous != EToken::SquareOpen)
    {
        WriteSpace();
    }
    Buffer += ']';
    Previous = EToken::SquareClose;
}

void FJsonWriterBase::WriteValue(bool bValue)
{
    WriteScalar(nullptr, bValue ? "true" : "false", EToken::Boolean);
}

void FJsonWriterBase::WriteValue(double Value)
{
    WriteScalar(nullptr, BwJsonWriterPrivate::FormatDouble(Value), EToken::Number);
}

void FJsonWriterBase::WriteValue(const FString& Value)
{
    WriteScalar(nullptr, Value.ToStdString(), EToken::String);
}

void FJsonWriterBase::WriteNull()
{
    WriteScalar(nullptr, "null", EToken::Null);
}

void FJsonWriterBase::WriteValue(const FString& Identifier, bool bValue)
{
    WriteScalar(&Identifier, bValue ? "true" : "false", EToken::Boolean);
}

void FJsonWriterBase::WriteValue(const FString& Identifier, double Value)
{
    WriteScalar(&Identifier, BwJsonWriterPrivate::FormatDouble(Value), EToken::Number);
}

void FJsonWriterBase::WriteValue(const FString& Identifier, const FString& Value)
{
    WriteScalar(&Identifier, Value.ToStdString(), EToken::String);
}

void FJsonWriterBase::WriteNull(const FString& Identifier)
{
    WriteScalar(&Identifier, "null", EToken::Null);
}

bool FJsonWriterBase::Close()
{
    // The text is handed over even after misuse or with containers still open, so the result must
    // be checked before the string is used.
    if (OutString)
    {
        *OutString = FString(Buffer);
    }
    // Previous is None until something is written, so closing an untouched writer fails as well.
    return !bMisused && OpenObjects.empty() && Previous != EToken::None;
}

// Integers skip FormatDouble because a double can't hold them all: 9007199254740993 would come out
// as 9007199254740992.
void FJsonWriterBase::WriteSignedValue(const FString* Identifier, int64 Value)
{
    WriteScalar(Identifier, BwJsonWriterPrivate::FormatInteger(Value), EToken::Number);
}

void FJsonWriterBase::WriteUnsignedValue(const FString* Identifier, uint64 Value)
{
    WriteScalar(Identifier, BwJsonWriterPrivate::FormatInteger(Value), EToken::Number);
}

// Token decides quoting as well as layout. Text with any other token than String goes in as it
// stands, so it must already be valid JSON.
void FJsonWriterBase::WriteScalar(const FString* Identifier, const std::string& ValueText, EToken Token)
{
    if (!BeginValue(Identifier, Token))
    {
        return;
    }
    if (Token == EToken::String)
    {
        AppendQuoted(ValueText);
    }
    else
    {
        Buffer += ValueText;
    }
    // Set last, because BeginValue needs the token that came before this value.
    Previous = Token;
}

void FJsonWriterBase::WriteContainerStart(const FString* Identifier, char Open, EToken Token)
{
    if (!BeginValue(Identifier, Token))
    {
        return;
    }
    Buffer += Open;
    // Pushed after BeginValue, which has to check and indent against the parent container, not the
    // new one.
    OpenObjects.push_back(Open == '{');
    Previous = Token;
}

// The engine's layout: a named value follows its name after a space, except an object, whose brace takes a line
// of its own; in an array, numbers, booleans and null stay on the line of what came before them when that was
// the opening bracket or another such value, and everything else starts a new line.
bool FJsonWriterBase::BeginValue(const FString* Identifier, EToken Token)
{
    if (Identifier)
    {
        if (!BeginNamed(*Identifier))
        {
            return false;
        }
        Token == EToken::CurlyOpen ? WriteNewLine() : WriteSpace();
        return true;
    }
    if (!BeginUnnamed())
    {
        return false;
    }
    // The first value of the document has nothing before it to be set apart from, so the text
    // starts without a blank line.
    if (Previous == EToken::None)
    {
        return true;
    }
    WriteCommaIfNeeded();
    // For an array of 1, 2, "a", 3 the first two numbers stay on the bracket's line; "a" starts a
    // new line, and so does 3, because it follows a string.
    if (IsShortValue(Token) && (Previous == EToken::SquareOpen || IsShortValue(Previous)))
    {
        WriteSpace();
    }
    else
    {
        WriteNewLine();
    }
    return true;
}

bool FJsonWriterBase::BeginUnnamed()
{
    // With no container open, a value is allowed only while nothing has been written; this is what
    // refuses a second top-level value.
    const bool bAtRoot = OpenObjects.empty() && Previous == EToken::None;
    const bool bInArray = !OpenObjects.empty() && !OpenObjects.back();
    if (bMisused || !(bAtRoot || bInArray))
    {
        Misuse();
        return false;
    }
    return true;
}

bool FJsonWriterBase::BeginNamed(const FString& Identifier)
{
    if (bMisused || OpenObjects.empty() || !OpenObjects.back())
    {
        Misuse();
        return false;
    }
    // The comma goes before the line break, so it ends the previous field's line.
    WriteCommaIfNeeded();
    WriteNewLine();
    AppendQuoted(Identifier);
    Buffer += ':';
    Previous = EToken::Identifier;
    return true;
}

void FJsonWriterBase::WriteCommaIfNeeded()
{
    if (Previous != EToken::None && Previous != EToken::CurlyOpen && Previous != EToken::SquareOpen &&
        Previous != EToken::Identifier)
    {
        Buffer += ',';
    }
}

void FJsonWriterBase::WriteNewLine()
{
    if (bPretty)
    {
        Buffer += '\n';
        // One tab for each container open at this moment, so callers must push or pop on the right
        // side of this call.
        Buffer.append(OpenObjects.size(), '\t');
    }
}

void FJsonWriterBase::WriteSpace()
{
    if (bPretty)
    {
        Buffer += ' ';
    }
}

void FJsonWriterBase::AppendQuoted(std::string_view Text)
{
    static const char HexDigits[] = "0123456789abcdef";
    Buffer += '"';
    // Runs of characters that stand as themselves go in whole; only the ones between them are escaped.
    size_t RunStart = 0;
    for (size_t Index = 0; Index < Text.size(); ++Index)
    {
        const char Character = Text[Index];
        // The cast keeps UTF-8 text whole: its bytes from 0x80 up are negative where char is
        // signed, and would otherwise count as control characters.
        if (static_cast<unsigned char>(Character) >= 0x20 && Character != '"' && Character != '\\')
        {
            continue;
        }
        // In ab"c the quote at index 2 sends "ab" out, then its escape; RunStart becomes 3 and the
        // final append adds "c". Two escaped characters in a row make an empty run.
        Buffer.append(Text.substr(RunStart, Index - RunStart));
        RunStart = Index + 1;
        switch (Character)
        {
        case '"':
            Buffer += "\\\"";
            break;
        case '\\':
            Buffer += "\\\\";
            break;
        case '\b':
            Buffer += "\\b";
            break;
        case '\f':
            Buffer += "\\f";
            break;
        case '\n':
            Buffer += "\\n";
            break;
        case '\r':
            Buffer += "\\r";
            break;
        case '\t':
            Buffer += "\\t";
            break;
        default:
            // What remains is below 0x20, so the first two of the four hex digits are zero; byte
            // 0x1f supplies the last two, 1 and f.
            Buffer += "\\u00";
            Buffer += HexDigits[(Character >> 4) & 0xF];
            Buffer += HexDigits[Character & 0xF];
            break;
        }
    }
    // When the last character was escaped, RunStart equals the size, for which substr gives an
    // empty view rather than throwing.
    Buffer.append(Text.substr(RunStart));
    Buffer += '"';
}
