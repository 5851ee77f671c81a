#include "Text/NumberFormatting.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace BwNumberFormattingPrivate
{
// Bounds on the digits asked for, so that a wild option can't ask for a huge text.
constexpr int32 MaxIntegralDigitsBound = 400;
constexpr int32 MaxFractionalDigitsBound = 64;
// No double has more binary, hence decimal, fractional digits than this.
constexpr int32 MaxExactFractionalDigits = 1074;

int32 Clamp(int32 Value, int32 Low, int32 High)
{
    return Value < Low ? Low : (Value > High ? High : Value);
}

int32 MinFractional(const FNumberFormattingOptions& Options)
{
    return Clamp(Options.MinimumFractionalDigits, 0, MaxFractionalDigitsBound);
}

int32 MaxFractional(const FNumberFormattingOptions& Options)
{
    const int32 Max = Clamp(Options.MaximumFractionalDigits, 0, MaxFractionalDigitsBound);
    const int32 Min = MinFractional(Options);
    return Max < Min ? Min : Max;
}

std::string GroupThousands(const std::string& Digits)
{
    std::string Result;
    Result.reserve(Digits.size() + Digits.size() / 3);
    for (size_t I = 0; I < Digits.size(); ++I)
    {
        if (I > 0 && (Digits.size() - I) % 3 == 0)
        {
            Result += ',';
        }
        Result += Digits[I];
    }
    return Result;
}

// Writes a number from its sign, its integral digits and its (already rounded) fractional digits.
FString Compose(bool bNegative, std::string Integral, std::string Fraction, const FNumberFormattingOptions& Options)
{
    const size_t MinFraction = static_cast<size_t>(MinFractional(Options));
    while (Fraction.size() > MinFraction && Fraction.back() == '0')
    {
        Fraction.pop_back();
    }
    Fraction.resize(Fraction.size() < MinFraction ? MinFraction : Fraction.size(), '0');

    const size_t FirstSignificant = Integral.find_first_not_of('0');
    Integral.erase(0, FirstSignificant == std::string::npos ? Integral.size() : FirstSignificant);
    const int32 MinIntegral = Clamp(Options.MinimumIntegralDigits, 0, MaxIntegralDigitsBound);
    const int32 MaxIntegral = Clamp(Options.MaximumIntegralDigits, MinIntegral, MaxIntegralDigitsBound);
    if (Integral.size() < static_cast<size_t>(MinIntegral))
    {
        Integral.insert(0, static_cast<size_t>(MinIntegral) - Integral.size(), '0');
    }
    if (Integral.size() > static_cast<size_t>(MaxIntegral))
    {
        Integral.erase(0, Integral.size() - static_cast<size_t>(MaxIntegral));
    }
    if (Integral.empty() && Fraction.empty())
    {
        Integral = "0";
    }

    const bool bZero =
        Integral.find_first_not_of('0') == std::string::npos && Fraction.find_first_not_of('0') == std::string::npos;
    std::string Result = bNegative && !bZero ? "-" : "";
    Result += Options.UseGrouping ? GroupThousands(Integral) : Integral;
    if (!Fraction.empty())
    {
        Result += '.';
        Result += Fraction;
    }
    return FString(std::move(Result));
}

// Whether dropping Rest (the digits after the kept ones) rounds the kept digits up; LastKept is the last
// kept digit, which decides a tie when halves go to even.
bool RoundsUp(const std::string& Rest, char LastKept, ERoundingMode Mode)
{
    if (Rest.empty() || Rest[0] < '5')
    {
        return false;
    }
    if (Rest[0] > '5' || Rest.find_first_not_of('0', 1) != std::string::npos)
    {
        return true;
    }
    return Mode == ERoundingMode::HalfFromZero || ((LastKept - '0') % 2 == 1);
}

// Adds one to the last digit of a digit string, carrying as far as needed.
void Increment(std::string& Digits)
{
    for (size_t I = Digits.size(); I > 0; --I)
    {
        if (Digits[I - 1] != '9')
        {
            ++Digits[I - 1];
            return;
        }
        Digits[I - 1] = '0';
    }
    Digits.insert(Digits.begin(), '1');
}
} // namespace BwNumberFormattingPrivate

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
    static const FNumberFormattingOptions Options;
    return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
    static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
    return Options;
}

FString FastDecimalFormat::NumberToString(int64 Value, const FNumberFormattingOptions& Options)
{
    // The magnitude as unsigned, so that the lowest int64 has one too.
    const uint64 Magnitude = Value < 0 ? 0 - static_cast<uint64>(Value) : static_cast<uint64>(Value);
    return BwNumberFormattingPrivate::Compose(Value < 0, std::to_string(Magnitude), std::string(), Options);
}

FString FastDecimalFormat::NumberToString(uint64 Value, const FNumberFormattingOptions& Options)
{
    return BwNumberFormattingPrivate::Compose(false, std::to_string(Value), std::string(), Options);
}

FString FastDecimalFormat::NumberToString(double Value, const FNumberFormattingOptions& Options)
{
    using namespace BwNumberFormattingPrivate;
    if (std::isnan(Value))
    {
        return FString("NaN");
    }
    if (std::isinf(Value))
    {
        return FString(Value < 0 ? "-\xE2\x88\x9E" : "\xE2\x88\x9E");
    }
    const bool bNegative = std::signbit(Value);
    const double Magnitude = std::fabs(Value);
    const int32 Keep = MaxFractional(Options);

    // Print enough digits that the text is the double's exact value (a double's binary fraction always ends
    // within 1074 places), plus at least one past those kept; then round that text.
    int BinaryExponent = 0;
    std::frexp(Magnitude, &BinaryExponent);
    const int32 ExactDigits = Clamp(53 - BinaryExponent, 0, MaxExactFractionalDigits);
    const int32 Printed = ExactDigits > Keep + 1 ? ExactDigits : Keep + 1;
    const int Needed = std::snprintf(nullptr, 0, "%.*f", Printed, Magnitude);
    if (Needed <= 0)
    {
        return FString("NaN");
    }
    std::string Exact(static_cast<size_t>(Needed) + 1, '\0');
    std::snprintf(Exact.data(), Exact.size(), "%.*f", Printed, Magnitude);
    Exact.resize(static_cast<size_t>(Needed));

    // The separator is whatever the C locale prints; it is always there, as at least one decimal is printed.
    const size_t Dot = Exact.find_first_not_of("0123456789");
    if (Dot == std::string::npos)
    {
        return FString("NaN");
    }
    std::string Digits = Exact.substr(0, Dot) + Exact.substr(Dot + 1, static_cast<size_t>(Keep));
    const std::string Rest = Exact.substr(Dot + 1 + static_cast<size_t>(Keep));
    if (RoundsUp(Rest, Digits.back(), Options.RoundingMode))
    {
        Increment(Digits);
    }
    const size_t IntegralLength = Digits.size() - static_cast<size_t>(Keep);
    return Compose(bNegative, Digits.substr(0, IntegralLength), Digits.substr(IntegralLength), Options);
}
