/*
 * Converts numeric and enumeration fields to text and back, and stores a number only after asking
 * the property whether it can hold it. Text made of digits goes to an integer field through 64-bit
 * parsing, without passing through a double; other number text is parsed as a double and handed to
 * SetNumericValueFromDouble, which checks wholeness and range. Enumerations try their entry names
 * first and then fall back on the same path with their underlying property. The setters return
 * false with the error filled in, and write to the field as their last step.
 */
#include "Serialization/PropertyNumberValue.h"

#include "Serialization/PropertyValueError.h"
#include "UObject/Enum.h"
#include "UObject/Property.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace BwPropertyNumberValuePrivate
{
bool IsDigit(char Character)
{
    return Character >= '0' && Character <= '9';
}

// An optional sign, then one or more decimal digits and nothing else.
bool IsWholeNumberText(std::string_view Text)
{
    // Start skips the sign, so a lone "-" or an empty text leaves no digits and is refused.
    const size_t Start = !Text.empty() && (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
    if (Start == Text.size())
    {
        return false;
    }
    for (size_t Index = Start; Index < Text.size(); ++Index)
    {
        if (!IsDigit(Text[Index]))
        {
            return false;
        }
    }
    return true;
}

bool FailOutOfRange(const FNumericProperty& Property, const FString& Text, FPropertyValueError& Error)
{
    return Error.Failf("the value %s is out of range for %s", *Text, *Property.GetCPPType());
}

// Whole numbers are read exactly, so that 64-bit values beyond a double's 53 bits keep every digit.
bool SetWholeNumberFromText(const FNumericProperty& Property, void* Value, std::string_view Text,
                            FPropertyValueError& Error)
{
    // The text must have passed IsWholeNumberText, so it has a first character. std::from_chars
    // reads a minus sign but no plus sign, which is why only the plus is cut off.
    const bool bNegative = Text[0] == '-';
    const std::string_view Digits = Text[0] == '+' ? Text.substr(1) : Text;
    std::from_chars_result Result{};
    if (bNegative)
    {
        // Negative text is read as int64 and the rest as uint64, so both -9223372036854775808 and
        // 18446744073709551615 can be read. Text too long for 64 bits and a number the field can't
        // hold both end in the one failure at the bottom.
        int64 Number = 0;
        Result = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
        if (Result.ec == std::errc() && Property.CanHoldValue(Number))
        {
            Property.SetIntPropertyValue(Value, Number);
            return true;
        }
    }
    else
    {
        uint64 Number = 0;
        Result = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
        if (Result.ec == std::errc() && Property.CanHoldValue(Number))
        {
            Property.SetIntPropertyValue(Value, Number);
            return true;
        }
    }
    return FailOutOfRange(Property, FString(Text), Error);
}

// A decimal number as C and C++ write it: "2.5", "-1e3", "1.5f", "inf", "nan". False for anything else.
bool ParseDecimalNumber(std::string_view Text, double& OutNumber, bool& bOutOfRange)
{
    bOutOfRange = false;
    if (!Text.empty() && Text[0] == '+')
    {
        Text.remove_prefix(1);
    }
    // A float literal's suffix, after at least one digit or point.
    if (Text.size() >= 2 && (Text.back() == 'f' || Text.back() == 'F') &&
        (IsDigit(Text[Text.size() - 2]) || Text[Text.size() - 2] == '.'))
    {
        // "1.5f" becomes "1.5" and "2.f" becomes "2."; "inf" also ends in f, but the n before it
        // keeps it whole.
        Text.remove_suffix(1);
    }
    if (Text.empty() || Text[0] == '+')
    {
        return false;
    }
    const std::from_chars_result Result = std::from_chars(Text.data(), Text.data() + Text.size(), OutNumber);
    // Parsing stops at the first character that doesn't fit, so "2.5x" ends before the x and is
    // refused. A number such as 1e999 is still consumed to its end, which lets it be reported as
    // out of range instead of as no number.
    if (Result.ptr != Text.data() + Text.size())
    {
        return false;
    }
    // When this is set, OutNumber has not been written, so the caller must look at the flag before
    // using the number.
    bOutOfRange = Result.ec == std::errc::result_out_of_range;
    return Result.ec == std::errc() || bOutOfRange;
}
} // namespace BwPropertyNumberValuePrivate

FString ExportNumericText(const FNumericProperty& Property, const void* Value)
{
    if (Property.IsFloatingPoint())
    {
        const double Number = Property.GetFloatingPointPropertyValue(Value);
        // printf may write "-nan"; one spelling reads back the same everywhere.
        return std::isnan(Number) ? FString("nan") : FString::Printf("%f", Number);
    }
    // The two signs need their own format: the largest uint64 printed as signed would read -1.
    if (Property.IsUnsigned())
    {
        return FString::Printf("%llu", static_cast<unsigned long long>(Property.GetUnsignedIntPropertyValue(Value)));
    }
    return FString::Printf("%lld", static_cast<long long>(Property.GetSignedIntPropertyValue(Value)));
}

bool SetNumericValueFromText(const FNumericProperty& Property, void* Value, const FString& Text,
                             FPropertyValueError& Error)
{
    using namespace BwPropertyNumberValuePrivate;
    const FString Trimmed = Text.TrimStartAndEnd();
    const std::string_view Number = Trimmed;
    // For an integer field "12" goes this way, while "1e3" and "2.0" are parsed as doubles below.
    // Digits that are out of range fail here and aren't tried again as a double, which would round
    // them.
    if (Property.IsInteger() && IsWholeNumberText(Number))
    {
        return SetWholeNumberFromText(Property, Value, Number, Error);
    }
    double Parsed = 0.0;
    bool bOutOfRange = false;
    if (!ParseDecimalNumber(Number, Parsed, bOutOfRange))
    {
        return Error.Failf("\"%s\" is no number", *Trimmed);
    }
    if (bOutOfRange)
    {
        return FailOutOfRange(Property, Trimmed, Error);
    }
    return SetNumericValueFromDouble(Property, Value, Parsed, Error);
}

bool SetNumericValueFromDouble(const FNumericProperty& Property, void* Value, double Number, FPropertyValueError& Error)
{
    // 2.5 truncates to 2 and is refused. NaN is unequal even to itself and is refused here too,
    // while an infinity passes this test and fails the range test of an integer field.
    if (Property.IsInteger() && std::trunc(Number) != Number)
    {
        return Error.Failf("the value %s is no whole number", *DescribeNumberForError(Number));
    }
    // Infinities and NaN are values a float or double holds as they are.
    const bool bHeld = std::isfinite(Number) ? Property.CanHoldValue(Number) : Property.IsFloatingPoint();
    if (!bHeld)
    {
        return BwPropertyNumberValuePrivate::FailOutOfRange(Property, DescribeNumberForError(Number), Error);
    }
    // Integer fields get here as well, with a number already known to be whole and within their
    // range.
    Property.SetFloatingPointPropertyValue(Value, Number);
    return true;
}

FString GetEnumEntryName(const FEnumProperty& Property, const void* Value)
{
    const UEnum* const Enum = Property.GetEnum();
    const int32 Index = Enum->GetIndexByValue(Property.GetValue(Value));
    return Index == INDEX_NONE ? FString() : Enum->GetNameStringByIndex(Index);
}

bool SetEnumValueFromText(const FEnumProperty& Property, void* Value, const FString& Text, FPropertyValueError& Error)
{
    const FString Trimmed = Text.TrimStartAndEnd();
    const UEnum* const Enum = Property.GetEnum();
    // Names come before numbers. Only plain digits with an optional sign count as a number here,
    // so "1.0" is refused although an integer field would take it.
    const int32 Index = Enum->GetIndexByNameString(Trimmed);
    if (Index != INDEX_NONE)
    {
        Property.SetValue(Value, Enum->GetValueByIndex(Index));
        return true;
    }
    if (BwPropertyNumberValuePrivate::IsWholeNumberText(Trimmed))
    {
        return SetNumericValueFromText(*Property.GetUnderlyingProperty(), Value, Trimmed, Error);
    }
    return Error.Failf("%s has no entry called \"%s\"", *Enum->GetName(), *Trimmed);
}
