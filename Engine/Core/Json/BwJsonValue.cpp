/*
 * Parses JSON bytes into a tree of FBwJsonValue and looks up members and whole numbers in it.
 * ParseDocument makes a parser and calls ParseValue, which picks a reader by the first byte;
 * arrays and objects call it again for their contents. The readers share Pos, which only moves
 * forward. A failure returns false straight up through the callers and can leave the output partly
 * filled. Values and bytes are charged along the way, so an oversized document stops early.
 */
#include "Json/BwJsonValue.h"

#include "Hash/Utf8Units.h"

#include <cmath>
#include <cstring>
#include <string_view>

const FBwJsonValue* FBwJsonValue::Find(const char* const Name) const
{
    if (Kind != EBwJsonKind::Object)
    {
        return nullptr;
    }
    // Measured once, so that most names are told apart by their length.
    const std::string_view Wanted(Name);
    // A parse that fails inside an object can leave a name without its value: {"a":1,"b"} ends
    // with two Keys and one entry in Items. Testing both sizes keeps Items[Index] in range.
    for (size_t Index = 0; Index < Keys.size() && Index < Items.size(); ++Index)
    {
        if (Keys[Index] == Wanted)
        {
            return &Items[Index];
        }
    }
    return nullptr;
}

bool FBwJsonValue::GetUInt32(uint64& OutValue) const
{
    // !(Number >= 0.0) also catches NaN, for which the comparison is false. 7.0 passes; 7.5
    // differs from its floor and fails. The range test must come before the cast, which is
    // undefined for a double that doesn't fit.
    if (Kind != EBwJsonKind::Number || !(Number >= 0.0) || Number > 4294967295.0 || std::floor(Number) != Number)
    {
        return false;
    }
    OutValue = static_cast<uint64>(Number);
    return true;
}

bool FBwJsonParser::ParseDocument(const uint8* const InText, uint64 InLength, FBwJsonValue& OutDocument,
                                  bool* const bOutTooManyValues)
{
    // Trimmed before the parser is made, so the zeros count neither as trailing text nor towards
    // the cost budget.
    while (InLength > 0 && InText[InLength - 1] == 0)
    {
        --InLength;
    }
    FBwJsonParser Parser(InText, InLength);
    Parser.SkipWhitespace();
    const bool bRead = Parser.ParseValue(OutDocument, 0);
    // Set on success and failure alike, so a caller can tell a document over the limits from a
    // malformed one.
    if (bOutTooManyValues)
    {
        *bOutTooManyValues = Parser.HadTooManyValues();
    }
    if (!bRead)
    {
        return false;
    }
    Parser.SkipWhitespace();
    // Text after the value fails the document, and so does a well-formed top level of another
    // kind, such as [1].
    return Parser.IsAtEnd() && OutDocument.Kind == EBwJsonKind::Object;
}

void FBwJsonParser::SkipWhitespace()
{
    while (Pos < Length && (Text[Pos] == ' ' || Text[Pos] == '\t' || Text[Pos] == '\n' || Text[Pos] == '\r'))
    {
        ++Pos;
    }
}

bool FBwJsonParser::CountValue()
{
    if (++Values > MaxValues)
    {
        bTooManyValues = true;
        return false;
    }
    return Charge(sizeof(FBwJsonValue));
}

bool FBwJsonParser::Charge(const uint64 Bytes)
{
    // The clamp to 2^40 keeps the cast and the sum within int64. Spending the budget exactly is
    // still allowed.
    Cost += static_cast<int64>(std::min<uint64>(Bytes, uint64(1) << 40));
    if (Cost > CostBudget)
    {
        bTooManyValues = true;
        return false;
    }
    return true;
}

// OutValue must be freshly made: arrays and objects append to Items and Keys without clearing
// them.
bool FBwJsonParser::ParseValue(FBwJsonValue& OutValue, const int32 Depth)
{
    // The document is at depth 0 and a value at depth 65 is refused, which bounds the recursion.
    // CountValue comes last, so that running out of text isn't charged as a value.
    if (Depth > MaxDepth || Pos >= Length || !CountValue())
    {
        return false;
    }
    const uint8 Byte = Text[Pos];
    const uint64 Left = Length - Pos;
    if (Byte == '"')
    {
        OutValue.Kind = EBwJsonKind::String;
        return ParseString(OutValue.String);
    }
    if (Byte == '{')
    {
        return ParseObject(OutValue, Depth);
    }
    if (Byte == '[')
    {
        return ParseArray(OutValue, Depth);
    }
    // The length test keeps memcmp inside the text. What follows the word isn't looked at here:
    // truex reads as true, then fails at the separator or at the end of the document.
    if (Left >= 4 && std::memcmp(Text + Pos, "true", 4) == 0)
    {
        OutValue.Kind = EBwJsonKind::Bool;
        OutValue.bBool = true;
        Pos += 4;
        return true;
    }
    if (Left >= 5 && std::memcmp(Text + Pos, "false", 5) == 0)
    {
        OutValue.Kind = EBwJsonKind::Bool;
        OutValue.bBool = false;
        Pos += 5;
        return true;
    }
    if (Left >= 4 && std::memcmp(Text + Pos, "null", 4) == 0)
    {
        OutValue.Kind = EBwJsonKind::Null;
        Pos += 4;
        return true;
    }
    return ParseNumber(OutValue);
}

// Expects Pos on the opening bracket and leaves it on the first byte of the contents, or past the
// closing bracket.
bool FBwJsonParser::ReadEmptyClose(const char Close, bool& bOutEmpty)
{
    ++Pos;
    SkipWhitespace();
    if (Pos >= Length)
    {
        return false;
    }
    bOutEmpty = Text[Pos] == Close;
    if (bOutEmpty)
    {
        ++Pos;
    }
    return true;
}

FBwJsonParser::ENext FBwJsonParser::ReadSeparator(const char Close)
{
    SkipWhitespace();
    if (Pos >= Length)
    {
        return ENext::Bad;
    }
    if (Text[Pos] == Close)
    {
        ++Pos;
        return ENext::Closed;
    }
    if (Text[Pos] != ',')
    {
        return ENext::Bad;
    }
    ++Pos;
    SkipWhitespace();
    // A trailing comma gets through here, as in [1,], and the caller then fails on the bracket
    // where it wants a value or a name.
    return Pos < Length ? ENext::More : ENext::Bad;
}

bool FBwJsonParser::ParseArray(FBwJsonValue& OutValue, const int32 Depth)
{
    OutValue.Kind = EBwJsonKind::Array;
    bool bEmpty = false;
    if (!ReadEmptyClose(']', bEmpty))
    {
        return false;
    }
    if (bEmpty)
    {
        return true;
    }
    while (true)
    {
        // The element is parsed in its place in the array. The reference stays good because deeper
        // calls grow only their own Items.
        OutValue.Items.emplace_back();
        if (!ParseValue(OutValue.Items.back(), Depth + 1))
        {
            return false;
        }
        const ENext Next = ReadSeparator(']');
        if (Next != ENext::More)
        {
            return Next == ENext::Closed;
        }
    }
}

bool FBwJsonParser::ParseObject(FBwJsonValue& OutValue, const int32 Depth)
{
    OutValue.Kind = EBwJsonKind::Object;
    bool bEmpty = false;
    if (!ReadEmptyClose('}', bEmpty))
    {
        return false;
    }
    if (bEmpty)
    {
        return true;
    }
    while (true)
    {
        if (Pos >= Length || Text[Pos] != '"')
        {
            return false;
        }
        OutValue.Keys.emplace_back();
        // The name's own size is charged before its characters, so that many empty names also use
        // up the budget.
        if (!Charge(sizeof(std::string)) || !ParseString(OutValue.Keys.back()))
        {
            return false;
        }
        SkipWhitespace();
        if (Pos >= Length || Text[Pos] != ':')
        {
            return false;
        }
        ++Pos;
        SkipWhitespace();
        OutValue.Items.emplace_back();
        if (!ParseValue(OutValue.Items.back(), Depth + 1))
        {
            return false;
        }
        const ENext Next = ReadSeparator('}');
        if (Next != ENext::More)
        {
            return Next == ENext::Closed;
        }
    }
}

void FBwJsonParser::AppendUtf8(std::string& Out, const uint32 Code) const
{
    BwUtf8::AppendCodePoint(Code, Out);
}

bool FBwJsonParser::ParseString(std::string& OutText)
{
    OutText.clear();
    ++Pos;
    while (Pos < Length)
    {
        const uint8 Byte = Text[Pos++];
        if (Byte == '"')
        {
            return Charge(OutText.size());
        }
        if (Byte < 0x20)
        {
            return false;
        }
        if (Byte != '\\')
        {
            // The plain bytes after it go in with it, as one run.
            const uint64 Start = Pos - 1;
            while (Pos < Length && Text[Pos] >= 0x20 && Text[Pos] != '"' && Text[Pos] != '\\')
            {
                ++Pos;
            }
            OutText.append(reinterpret_cast<const char*>(Text + Start), Pos - Start);
            continue;
        }
        if (Pos >= Length)
        {
            return false;
        }
        const uint8 Escape = Text[Pos++];
        switch (Escape)
        {
        case '"':
        case '/':
        case '\\':
            OutText += static_cast<char>(Escape);
            break;
        case 'b':
            OutText += '\b';
            break;
        case 'f':
            OutText += '\f';
            break;
        case 'n':
            OutText += '\n';
            break;
        case 'r':
            OutText += '\r';
            break;
        case 't':
            OutText += '\t';
            break;
        case 'u':
        {
            int32 Code = 0;
            if (!ParseHex4(Code))
            {
                return false;
            }
            if (Code >= 0xD800 && Code <= 0xDBFF && Length - Pos >= 6 && Text[Pos] == '\\' && Text[Pos + 1] == 'u')
            {
                Pos += 2;
                int32 Low = 0;
                if (!ParseHex4(Low) || Low < 0xDC00 || Low > 0xDFFF)
                {
                    return false;
                }
                Code = 0x10000 + (Code - 0xD800) * 0x400 + (Low - 0xDC00);
            }
            AppendUtf8(OutText, static_cast<uint32>(Code));
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

bool FBwJsonParser::ParseHex4(int32& OutCode)
{
    if (Length - Pos < 4)
    {
        return false;
    }
    int32 Code = 0;
    for (int32 Digit = 0; Digit < 4; ++Digit)
    {
        const uint8 Byte = Text[Pos++];
        int32 Value = 0;
        if (Byte >= '0' && Byte <= '9')
        {
            Value = Byte - '0';
        }
        else if (Byte >= 'a' && Byte <= 'f')
        {
            Value = Byte - 'a' + 10;
        }
        else if (Byte >= 'A' && Byte <= 'F')
        {
            Value = Byte - 'A' + 10;
        }
        else
        {
            return false;
        }
        // 00e9 goes 0, 0, 14, then 14 * 16 + 9 = 233.
        Code = Code * 16 + Value;
    }
    OutCode = Code;
    return true;
}

// Reads sign, whole digits, fraction and exponent in turn: -12.5e1 gives 12, then 12.5, then 125,
// and the sign, applied last, makes it -125. A point or an exponent mark needs a digit after it.
bool FBwJsonParser::ParseNumber(FBwJsonValue& OutValue)
{
    const auto IsDigit = [this] { return Pos < Length && Text[Pos] >= '0' && Text[Pos] <= '9'; };
    bool bNegative = false;
    if (Pos < Length && Text[Pos] == '-')
    {
        bNegative = true;
        ++Pos;
    }
    if (!IsDigit())
    {
        return false;
    }
    double Value = 0.0;
    while (IsDigit())
    {
        Value = Value * 10.0 + (Text[Pos++] - '0');
    }
    if (Pos < Length && Text[Pos] == '.')
    {
        ++Pos;
        if (!IsDigit())
        {
            return false;
        }
        double Scale = 0.1;
        while (IsDigit())
        {
            Value += (Text[Pos++] - '0') * Scale;
            Scale *= 0.1;
        }
    }
    if (Pos < Length && (Text[Pos] == 'e' || Text[Pos] == 'E'))
    {
        ++Pos;
        bool bNegativeExponent = false;
        if (Pos < Length && (Text[Pos] == '+' || Text[Pos] == '-'))
        {
            bNegativeExponent = Text[Pos] == '-';
            ++Pos;
        }
        if (!IsDigit())
        {
            return false;
        }
        int32 Exponent = 0;
        while (IsDigit())
        {
            const int32 Digit = Text[Pos++] - '0';
            // Digits are still read but dropped once the exponent reaches 10000, so it peaks at
            // 99999 and can't overflow int32.
            if (Exponent < 10000)
            {
                Exponent = Exponent * 10 + Digit;
            }
        }
        const int32 Signed = bNegativeExponent ? -Exponent : Exponent;
        Value *= Signed == 2 ? 100.0 : std::pow(10.0, static_cast<double>(Signed));
    }
    OutValue.Kind = EBwJsonKind::Number;
    OutValue.Number = bNegative ? -Value : Value;
    return true;
}
