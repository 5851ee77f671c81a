#pragma once

#include "Text/String.h"

// How a number is rounded to the digits it keeps.
enum class ERoundingMode : uint8
{
    // The engine's default: a value exactly halfway goes to the even digit (0.125 to two digits is 0.12).
    HalfToEven,
    // A value exactly halfway goes away from zero (0.125 to two digits is 0.13, -2.5 to none is -3).
    HalfFromZero,
};

// How FText::AsNumber and the text formatter write a number, in the game's one culture (English: "," groups
// thousands, "." starts the fraction). The defaults are the engine's: grouped, at most three fractional
// digits, halves to even.
struct FNumberFormattingOptions
{
    bool UseGrouping = true;
    ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
    // Padded with zeros on the left to the minimum; past the maximum only the lowest digits are kept.
    int32 MinimumIntegralDigits = 1;
    int32 MaximumIntegralDigits = 324;
    // Rounded to the maximum, then trailing zeros dropped down to the minimum.
    int32 MinimumFractionalDigits = 0;
    int32 MaximumFractionalDigits = 3;

    FNumberFormattingOptions& SetUseGrouping(bool bValue)
    {
        UseGrouping = bValue;
        return *this;
    }
    FNumberFormattingOptions& SetRoundingMode(ERoundingMode Value)
    {
        RoundingMode = Value;
        return *this;
    }
    FNumberFormattingOptions& SetMinimumIntegralDigits(int32 Value)
    {
        MinimumIntegralDigits = Value;
        return *this;
    }
    FNumberFormattingOptions& SetMaximumIntegralDigits(int32 Value)
    {
        MaximumIntegralDigits = Value;
        return *this;
    }
    FNumberFormattingOptions& SetMinimumFractionalDigits(int32 Value)
    {
        MinimumFractionalDigits = Value;
        return *this;
    }
    FNumberFormattingOptions& SetMaximumFractionalDigits(int32 Value)
    {
        MaximumFractionalDigits = Value;
        return *this;
    }

    static const FNumberFormattingOptions& DefaultWithGrouping();
    static const FNumberFormattingOptions& DefaultNoGrouping();
};

// The number writers behind FText::AsNumber. Doubles are rounded on their exact binary value, so a double
// that only looks like a half (1.005 is really 1.00499...) rounds as its true value does. NaN reads "NaN"
// and infinities "∞" and "-∞"; a value that rounds to zero has no minus sign.
namespace FastDecimalFormat
{
FString NumberToString(int64 Value, const FNumberFormattingOptions& Options);
FString NumberToString(uint64 Value, const FNumberFormattingOptions& Options);
FString NumberToString(double Value, const FNumberFormattingOptions& Options);
} // namespace FastDecimalFormat
