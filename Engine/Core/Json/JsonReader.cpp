#include "Json/JsonReader.h"

#include "Hash/Utf8Units.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace BwJsonReaderPrivate
{
// A recursive-descent parser over the bytes of one document. Depth is counted so that recursion stays bounded.
class FJsonParser
{
public:
    FJsonParser(const std::string& InText, size_t InStart) : Text(InText), Pos(InStart) {}

    bool ParseDocument(TSharedPtr<FJsonValue>& OutValue)
    {
        SkipWhiteSpace();
        if (!ParseValue(0, OutValue))
        {
            return false;
        }
        SkipWhiteSpace();
        if (Pos < Text.size())
        {
            return Fail("Unexpected text after the end of the JSON value");
        }
        return true;
    }

    const FString& GetError() const { return Error; }

private:
    bool ParseValue(int32 Depth, TSharedPtr<FJsonValue>& OutValue)
    {
        if (++ValueCount > FJsonTextReader::MaxValues)
        {
            return Fail(*FString::Printf("More than %lld values", static_cast<long long>(FJsonTextReader::MaxValues)));
        }
        if (Pos >= Text.size())
        {
            return Fail("Expected a value but the text ended");
        }
        switch (Text[Pos])
        {
        case '{':
            return ParseObject(Depth + 1, OutValue);
        case '[':
            return ParseArray(Depth + 1, OutValue);
        case '"':
        {
            FString Value;
            if (!ParseString(Value.GetStdString()))
            {
                return false;
            }
            OutValue = MakeShared<FJsonValueString>(std::move(Value));
            return true;
        }
        case 't':
            return ParseLiteral("true", MakeShared<FJsonValueBoolean>(true), OutValue);
        case 'f':
            return ParseLiteral("false", MakeShared<FJsonValueBoolean>(false), OutValue);
        case 'n':
            return ParseLiteral("null", MakeShared<FJsonValueNull>(), OutValue);
        default:
            break;
        }
        if (Text[Pos] == '-' || IsDigit(Text[Pos]))
        {
            return ParseNumber(OutValue);
        }
        return FailUnexpected("a value");
    }

    bool ParseObject(int32 Depth, TSharedPtr<FJsonValue>& OutValue)
    {
        bool bClosed = false;
        if (!EnterContainer(Depth, '}', bClosed))
        {
            return false;
        }
        TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        while (!bClosed)
        {
            SkipWhiteSpace();
            if (!AtChar('"'))
            {
                return FailUnexpected("a field name in quotes");
            }
            FString Key;
            if (!ParseString(Key.GetStdString()))
            {
                return false;
            }
            SkipWhiteSpace();
            if (!AtChar(':'))
            {
                return FailUnexpected("':' after the field name");
            }
            ++Pos;
            SkipWhiteSpace();
            TSharedPtr<FJsonValue> Value;
            if (!ParseValue(Depth, Value))
            {
                return false;
            }
            // A repeated name keeps its first place and takes the later value, as setting a field does.
            Object->Values.Add(std::move(Key), std::move(Value));
            if (!ReadSeparator('}', "',' or '}'", bClosed))
            {
                return false;
            }
        }
        OutValue = MakeShared<FJsonValueObject>(std::move(Object));
        return true;
    }

    bool ParseArray(int32 Depth, TSharedPtr<FJsonValue>& OutValue)
    {
        bool bClosed = false;
        if (!EnterContainer(Depth, ']', bClosed))
        {
            return false;
        }
        // The list is found by its depth each time: a nested array may add lists and so move them all.
        const size_t Level = static_cast<size_t>(Depth);
        if (ElementsByDepth.size() <= Level)
        {
            ElementsByDepth.resize(Level + 1);
        }
        while (!bClosed)
        {
            SkipWhiteSpace();
            TSharedPtr<FJsonValue> Element;
            if (!ParseValue(Depth, Element))
            {
                return false;
            }
            ElementsByDepth[Level].push_back(std::move(Element));
            if (!ReadSeparator(']', "',' or ']'", bClosed))
            {
                return false;
            }
        }
        TArray<TSharedPtr<FJsonValue>>& Gathered = ElementsByDepth[Level];
        TArray<TSharedPtr<FJsonValue>> Elements(std::make_move_iterator(Gathered.begin()),
                                                std::make_move_iterator(Gathered.end()));
        Gathered.clear();
        OutValue = MakeShared<FJsonValueArray>(std::move(Elements));
        return true;
    }

    // At a container's opening character: refuses one nested too deep, and tells whether it closes at once.
    bool EnterContainer(int32 Depth, char Close, bool& bOutClosed)
    {
        if (Depth > FJsonTextReader::MaxDepth)
        {
            return Fail(*FString::Printf("Nesting deeper than %d levels", FJsonTextReader::MaxDepth));
        }
        ++Pos;
        SkipWhiteSpace();
        bOutClosed = AtChar(Close);
        if (bOutClosed)
        {
            ++Pos;
        }
        return true;
    }

    // After an element: a comma goes on to the next one, the closing character ends the container.
    bool ReadSeparator(char Close, const char* Expected, bool& bOutClosed)
    {
        SkipWhiteSpace();
        if (AtChar(',') || AtChar(Close))
        {
            bOutClosed = Text[Pos] == Close;
            ++Pos;
            return true;
        }
        return FailUnexpected(Expected);
    }

    bool AtChar(char Character) const { return Pos < Text.size() && Text[Pos] == Character; }

    bool ParseLiteral(std::string_view Literal, TSharedPtr<FJsonValue> Value, TSharedPtr<FJsonValue>& OutValue)
    {
        if (Text.compare(Pos, Literal.size(), Literal) != 0)
        {
            return Fail("Expected true, false or null");
        }
        Pos += Literal.size();
        OutValue = std::move(Value);
        return true;
    }

    bool ParseNumber(TSharedPtr<FJsonValue>& OutValue)
    {
        const size_t Start = Pos;
        if (Text[Pos] == '-')
        {
            ++Pos;
        }
        if (Pos < Text.size() && Text[Pos] == '0')
        {
            ++Pos;
        }
        else if (!SkipDigits())
        {
            return FailUnexpected("a digit");
        }
        if (Pos < Text.size() && Text[Pos] == '.')
        {
            ++Pos;
            if (!SkipDigits())
            {
                return FailUnexpected("a digit after the decimal point");
            }
        }
        bool bNegativeExponent = false;
        if (Pos < Text.size() && (Text[Pos] == 'e' || Text[Pos] == 'E'))
        {
            ++Pos;
            if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-'))
            {
                bNegativeExponent = Text[Pos] == '-';
                ++Pos;
            }
            if (!SkipDigits())
            {
                return FailUnexpected("a digit in the exponent");
            }
        }
        double Number = 0.0;
        if (ReadShortDecimal(Start, Pos, Number))
        {
            OutValue = MakeShared<FJsonValueNumber>(Number);
            return true;
        }
        const std::from_chars_result Result = std::from_chars(Text.data() + Start, Text.data() + Pos, Number);
        if (Result.ec == std::errc::result_out_of_range && bNegativeExponent)
        {
            // Too small for a double: it is as near zero as a double gets.
            Number = Text[Start] == '-' ? -0.0 : 0.0;
        }
        else if (Result.ec != std::errc())
        {
            Pos = Start;
            return Fail("A number too large for a double");
        }
        OutValue = MakeShared<FJsonValueNumber>(Number);
        return true;
    }

    // A number already checked, without an exponent and of at most 15 digits ("12", "-0.25"): its digits and the
    // power of ten that scales them are exact doubles, so one division rounds correctly and gives the very double
    // from_chars would, without its general path. False for any other number.
    bool ReadShortDecimal(const size_t Start, const size_t End, double& OutNumber) const
    {
        static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        constexpr int32 MaxDigits = 15;
        const bool bNegative = Text[Start] == '-';
        uint64 Digits = 0;
        int32 DigitCount = 0;
        int32 FractionDigits = 0;
        bool bInFraction = false;
        for (size_t At = bNegative ? Start + 1 : Start; At < End; ++At)
        {
            const char Character = Text[At];
            if (Character == '.')
            {
                bInFraction = true;
                continue;
            }
            if (!IsDigit(Character) || ++DigitCount > MaxDigits)
            {
                return false;
            }
            Digits = Digits * 10 + static_cast<uint64>(Character - '0');
            FractionDigits += bInFraction ? 1 : 0;
        }
        const double Number = static_cast<double>(Digits) / PowersOfTen[FractionDigits];
        OutNumber = bNegative ? -Number : Number;
        return true;
    }

    // A character a string holds as itself, with nothing to check or decode.
    static bool IsPlainStringCharacter(const unsigned char Character)
    {
        return Character >= 0x20 && Character < 0x80 && Character != '"' && Character != '\\';
    }

    // From the opening quote; the text goes into Value, which starts empty.
    bool ParseString(std::string& Value)
    {
        ++Pos;
        for (;;)
        {
            if (Pos >= Text.size())
            {
                return Fail("The text ended inside a string");
            }
            const unsigned char Character = static_cast<unsigned char>(Text[Pos]);
            if (Character == '"')
            {
                ++Pos;
                return true;
            }
            if (Character < 0x20)
            {
                return Fail("A control character inside a string (write it as an escape)");
            }
            if (Character >= 0x80)
            {
                // Texts reach file names, logs and the network: only well-formed UTF-8 gets in.
                uint32 CodePoint = 0;
                size_t Length = 0;
                if (!BwUtf8::DecodeCodePoint(Text, Pos, CodePoint, Length))
                {
                    return Fail("A string holds bytes that are no UTF-8");
                }
                Value.append(Text, Pos, Length);
                Pos += Length;
                continue;
            }
            if (Character != '\\')
            {
                // A run of plain characters goes in at once: most strings are nothing else.
                const size_t Start = Pos;
                Pos = SkipPlainStringCharacters(Pos + 1);
                Value.append(Text, Start, Pos - Start);
                continue;
            }
            if (!ParseEscape(Value))
            {
                return false;
            }
        }
    }

    // Where the run of plain characters from At ends. The scan keeps its place in a local: a member written
    // at every byte would be stored and read back each time, since the bytes read could alias it. Eight bytes
    // are looked at together while the text has them, since strings are mostly long runs of plain characters.
    size_t SkipPlainStringCharacters(size_t At) const
    {
        const char* const Bytes = Text.data();
        const size_t End = Text.size();
        while (End - At >= sizeof(uint64))
        {
            uint64 Word = 0;
            std::memcpy(&Word, Bytes + At, sizeof(Word));
            if (HasNonPlainByte(Word))
            {
                break;
            }
            At += sizeof(uint64);
        }
        while (At < End && IsPlainStringCharacter(static_cast<unsigned char>(Bytes[At])))
        {
            ++At;
        }
        return At;
    }

    // Whether any of the eight bytes is not a plain string character: a byte with its high bit set, a byte
    // below 0x20, a quote or a backslash. Each test marks the high bit of a byte it finds; a borrow can only
    // mark a byte above one already found, so "none found" is exact.
    static bool HasNonPlainByte(const uint64 Word)
    {
        constexpr uint64 Ones = 0x0101010101010101ull;
        constexpr uint64 HighBits = 0x8080808080808080ull;
        const auto HasZeroByte = [](const uint64 Value) { return (Value - Ones) & ~Value & HighBits; };
        const uint64 BelowSpace = (Word - Ones * 0x20) & ~Word & HighBits;
        return ((Word & HighBits) | BelowSpace | HasZeroByte(Word ^ (Ones * '"')) |
                HasZeroByte(Word ^ (Ones * '\\'))) != 0;
    }

    bool ParseEscape(std::string& Value)
    {
        ++Pos;
        if (Pos >= Text.size())
        {
            return Fail("The text ended inside a string");
        }
        const char Escaped = Text[Pos];
        switch (Escaped)
        {
        case '"':
            Value += '"';
            break;
        case '\\':
            Value += '\\';
            break;
        case '/':
            Value += '/';
            break;
        case 'b':
            Value += '\b';
            break;
        case 'f':
            Value += '\f';
            break;
        case 'n':
            Value += '\n';
            break;
        case 'r':
            Value += '\r';
            break;
        case 't':
            Value += '\t';
            break;
        case 'u':
            return ParseUnicodeEscape(Value);
        default:
            return Fail("An unknown escape sequence in a string");
        }
        ++Pos;
        return true;
    }

    // At the 'u' of "\uXXXX"; a UTF-16 surrogate pair becomes one code point.
    bool ParseUnicodeEscape(std::string& Value)
    {
        uint32 CodePoint = 0;
        if (!ReadHex4(Pos + 1, CodePoint))
        {
            return Fail("A \\u escape needs four hexadecimal digits");
        }
        Pos += 5;
        if (CodePoint >= 0xDC00 && CodePoint <= 0xDFFF)
        {
            return Fail("A \\u escape holds half of a surrogate pair");
        }
        if (CodePoint >= 0xD800 && CodePoint <= 0xDBFF)
        {
            uint32 Low = 0;
            if (Text.compare(Pos, 2, "\\u") != 0 || !ReadHex4(Pos + 2, Low) || Low < 0xDC00 || Low > 0xDFFF)
            {
                return Fail("A \\u escape holds half of a surrogate pair");
            }
            Pos += 6;
            CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (Low - 0xDC00);
        }
        AppendUtf8(CodePoint, Value);
        return true;
    }

    bool ReadHex4(size_t At, uint32& OutValue) const
    {
        if (At + 4 > Text.size())
        {
            return false;
        }
        uint32 Result = 0;
        for (size_t Index = At; Index < At + 4; ++Index)
        {
            const char Digit = Text[Index];
            uint32 Nibble = 0;
            if (Digit >= '0' && Digit <= '9')
            {
                Nibble = static_cast<uint32>(Digit - '0');
            }
            else if (Digit >= 'a' && Digit <= 'f')
            {
                Nibble = static_cast<uint32>(Digit - 'a' + 10);
            }
            else if (Digit >= 'A' && Digit <= 'F')
            {
                Nibble = static_cast<uint32>(Digit - 'A' + 10);
            }
            else
            {
                return false;
            }
            Result = (Result << 4) | Nibble;
        }
        OutValue = Result;
        return true;
    }

    static void AppendUtf8(uint32 CodePoint, std::string& Out) { BwUtf8::AppendCodePoint(CodePoint, Out); }

    static bool IsDigit(char Character) { return Character >= '0' && Character <= '9'; }

    bool SkipDigits()
    {
        const size_t Start = Pos;
        size_t At = Pos;
        while (At < Text.size() && IsDigit(Text[At]))
        {
            ++At;
        }
        Pos = At;
        return Pos > Start;
    }

    void SkipWhiteSpace()
    {
        size_t At = Pos;
        while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\n' || Text[At] == '\r'))
        {
            ++At;
        }
        Pos = At;
    }

    bool FailUnexpected(const char* Expected)
    {
        if (Pos >= Text.size())
        {
            return Fail(*FString::Printf("Expected %s but the text ended", Expected));
        }
        const unsigned char Found = static_cast<unsigned char>(Text[Pos]);
        if (Found >= 0x20 && Found < 0x7F)
        {
            return Fail(*FString::Printf("Expected %s, found '%c'", Expected, Found));
        }
        return Fail(*FString::Printf("Expected %s, found byte 0x%02X", Expected, Found));
    }

    bool Fail(const char* What)
    {
        int32 Line = 1;
        int32 Column = 1;
        for (size_t Index = 0; Index < Pos && Index < Text.size(); ++Index)
        {
            if (Text[Index] == '\n')
            {
                ++Line;
                Column = 1;
            }
            else
            {
                ++Column;
            }
        }
        Error = FString::Printf("%s at line %d, column %d.", What, Line, Column);
        return false;
    }

    const std::string& Text;
    size_t Pos = 0;
    int64 ValueCount = 0;
    FString Error;
    // The elements of the arrays open at each nesting depth, kept from one array to the next so that each
    // array is allocated once, at its size.
    TArray<TArray<TSharedPtr<FJsonValue>>> ElementsByDepth;
};
} // namespace BwJsonReaderPrivate

bool FJsonTextReader::ReadDocument(TSharedPtr<FJsonValue>& OutValue)
{
    ErrorMessage.Empty();
    const std::string& Bytes = Text.ToStdString();
    if (static_cast<int64>(Bytes.size()) > MaxTextBytes)
    {
        ErrorMessage = FString::Printf("The JSON text is %lld bytes long; at most %lld are read.",
                                       static_cast<long long>(Bytes.size()), static_cast<long long>(MaxTextBytes));
        return false;
    }
    const size_t Start = Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    BwJsonReaderPrivate::FJsonParser Parser(Bytes, Start);
    TSharedPtr<FJsonValue> Value;
    if (!Parser.ParseDocument(Value))
    {
        ErrorMessage = Parser.GetError();
        return false;
    }
    OutValue = std::move(Value);
    return true;
}
