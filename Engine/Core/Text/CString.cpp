#include "Text/CString.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace BwCStringPrivate
{
bool IsSpace(char C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f';
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

size_t SkipSpaces(std::string_view Text)
{
    size_t I = 0;
    while (I < Text.size() && IsSpace(Text[I]))
    {
        ++I;
    }
    return I;
}

// The leading whole number, saturated at the given limits.
int64 ReadWhole(std::string_view Text, int64 Lowest, int64 Highest)
{
    size_t I = SkipSpaces(Text);
    bool bNegative = false;
    if (I < Text.size() && (Text[I] == '-' || Text[I] == '+'))
    {
        bNegative = Text[I] == '-';
        ++I;
    }
    // Accumulate towards the limit on the value's own side, so that the lowest value needs no special case.
    int64 Value = 0;
    for (; I < Text.size() && IsDigit(Text[I]); ++I)
    {
        const int64 Digit = Text[I] - '0';
        if (bNegative)
        {
            Value = Value < (Lowest + Digit) / 10 ? Lowest : Value * 10 - Digit;
        }
        else
        {
            Value = Value > (Highest - Digit) / 10 ? Highest : Value * 10 + Digit;
        }
    }
    return Value;
}

// The leading decimal: [sign] digits [. digits] [e [sign] digits], at least one digit before the exponent.
double ReadDecimal(std::string_view Text)
{
    size_t I = SkipSpaces(Text);
    bool bNegative = false;
    if (I < Text.size() && (Text[I] == '-' || Text[I] == '+'))
    {
        bNegative = Text[I] == '-';
        ++I;
    }
    const size_t NumberStart = I;
    size_t Digits = 0;
    while (I < Text.size() && IsDigit(Text[I]))
    {
        ++I;
        ++Digits;
    }
    if (I < Text.size() && Text[I] == '.')
    {
        ++I;
        while (I < Text.size() && IsDigit(Text[I]))
        {
            ++I;
            ++Digits;
        }
    }
    if (Digits == 0)
    {
        return 0.0;
    }
    // An exponent counts only when digits follow it ("2e" reads 2).
    if (I < Text.size() && (Text[I] == 'e' || Text[I] == 'E'))
    {
        size_t J = I + 1;
        if (J < Text.size() && (Text[J] == '-' || Text[J] == '+'))
        {
            ++J;
        }
        if (J < Text.size() && IsDigit(Text[J]))
        {
            while (J < Text.size() && IsDigit(Text[J]))
            {
                ++J;
            }
            I = J;
        }
    }
    const char* const First = Text.data() + NumberStart;
    const char* const Last = Text.data() + I;
    double Value = 0.0;
    const std::from_chars_result Result = std::from_chars(First, Last, Value, std::chars_format::general);
    if (Result.ec == std::errc::result_out_of_range)
    {
        // Too large or too small for a double: tell which by the exponent's sign.
        const std::string Number(First, Last);
        const size_t E = Number.find_first_of("eE");
        const bool bTiny = E != std::string::npos && E + 1 < Number.size() && Number[E + 1] == '-';
        Value = bTiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return bNegative ? -Value : Value;
}

bool EqualsIgnoringCase(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
    {
        return false;
    }
    for (size_t I = 0; I < A.size(); ++I)
    {
        const char X = (A[I] >= 'A' && A[I] <= 'Z') ? static_cast<char>(A[I] - 'A' + 'a') : A[I];
        const char Y = (B[I] >= 'A' && B[I] <= 'Z') ? static_cast<char>(B[I] - 'A' + 'a') : B[I];
        if (X != Y)
        {
            return false;
        }
    }
    return true;
}
} // namespace BwCStringPrivate

int32 FCString::Atoi(std::string_view Text)
{
    return static_cast<int32>(
        BwCStringPrivate::ReadWhole(Text, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

int64 FCString::Atoi64(std::string_view Text)
{
    return BwCStringPrivate::ReadWhole(Text, std::numeric_limits<int64>::min(), std::numeric_limits<int64>::max());
}

float FCString::Atof(std::string_view Text)
{
    const double Value = BwCStringPrivate::ReadDecimal(Text);
    // From half a step past the largest float on, rounding gives infinity; the conversion itself would be
    // undefined there, so say so directly.
    if (std::fabs(Value) >= 0x1.ffffffp127)
    {
        return Value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(Value);
}

double FCString::Atod(std::string_view Text)
{
    return BwCStringPrivate::ReadDecimal(Text);
}

bool FCString::ToBool(std::string_view Text)
{
    for (const char* Word : {"true", "yes", "on"})
    {
        if (BwCStringPrivate::EqualsIgnoringCase(Text, Word))
        {
            return true;
        }
    }
    for (const char* Word : {"false", "no", "off"})
    {
        if (BwCStringPrivate::EqualsIgnoringCase(Text, Word))
        {
            return false;
        }
    }
    return Atoi64(Text) != 0;
}
