/*
 * Writes numbers as short text. A value is split into a mantissa and a decimal exponent, the
 * mantissa is rounded, and the exponent picks a suffix or the "e" form; BwFixedString prints the
 * digits at the end of each of these paths. Damage numbers use fixed one-decimal forms up to 1e12
 * and join the short scale only from there.
 */
#include "TowerNumbers/BwShortScaleText.h"

#include "Rules/BwMoneyRounding.h"
#include "Text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace BwShortScaleTextPrivate
{
constexpr const char* Suffixes[] = {"", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc"};
// The largest decimal exponent that still has a suffix.
constexpr int64 LastSuffixedExponent = 35;
// Past this many decimals a double has nothing left to show.
constexpr int32 MaxDecimals = 340;

// v × 10^-e in two steps, so that neither factor overflows at the ends of the double range.
double ScaleByPowerOfTen(const double Value, const int64 Exponent)
{
    // For an exponent of -320 this multiplies by 1e160 twice, where a single 1e320 would be
    // infinite.
    const int64 Half = Exponent / 2;
    return Value * std::pow(10.0, static_cast<double>(-Half)) * std::pow(10.0, static_cast<double>(Half - Exponent));
}

} // namespace BwShortScaleTextPrivate

std::string BwShortScaleMantissa(double Mantissa, int64 Exponent, const int32 SignificantDigits)
{
    using namespace BwShortScaleTextPrivate;
    const int32 Digits = std::max(SignificantDigits, 1);
    // The cap keeps the power finite; an infinite step would turn the division below into NaN.
    const double Step = std::pow(10.0, static_cast<double>(std::min(Digits - 1, 300)));
    // Halves away from zero; the mantissa is positive here.
    Mantissa = std::floor(Mantissa * Step + 0.5) / Step;
    if (Mantissa >= 10.0)
    {
        // 999,999 with three digits reads 1M, not 1000K.
        Mantissa = 1.0;
        ++Exponent;
    }
    // Decided after the rounding, since a carry can push the exponent past the last suffix: 9.999
    // with exponent 35 and three digits reads "1e36".
    if (Exponent > LastSuffixedExponent || Exponent < 0)
    {
        return BwFixedString(Mantissa, Digits - 1) + "e" + std::to_string(Exponent);
    }
    // The digits before the point beyond the first. Mantissa 1.23 with exponent 4 shifts by 1 and
    // keeps one decimal of three digits: "12.3K". With fewer digits than the shift needs, the
    // decimals go negative and BwFixedString takes them as 0.
    const int32 Shift = static_cast<int32>(Exponent % 3);
    return BwFixedString(Mantissa * std::pow(10.0, Shift), Digits - Shift - 1) + Suffixes[Exponent / 3];
}

std::string BwFixedString(const double Value, const int32 Decimals)
{
    const int32 Count = std::clamp(Decimals, 0, BwShortScaleTextPrivate::MaxDecimals);
    // A first pass without a buffer only measures the text; the second writes it with its
    // terminator, which the resize then cuts off.
    const int32 Length = std::snprintf(nullptr, 0, "%.*f", Count, Value);
    if (Length <= 0)
    {
        return "0";
    }
    std::string Text(static_cast<size_t>(Length) + 1, '\0');
    std::snprintf(Text.data(), Text.size(), "%.*f", Count, Value);
    Text.resize(static_cast<size_t>(Length));
    // Without a point the zeros belong to the number: "100" must not become "1".
    if (Text.find('.') != std::string::npos)
    {
        while (!Text.empty() && Text.back() == '0')
        {
            Text.pop_back();
        }
        if (!Text.empty() && Text.back() == '.')
        {
            Text.pop_back();
        }
    }
    return Text;
}

std::string BwShortScaleString(double Value, const int32 SignificantDigits)
{
    using namespace BwShortScaleTextPrivate;
    // Settled first, because the logarithm below needs a value above 0.
    if (std::isnan(Value) || Value == 0.0)
    {
        return "0";
    }
    if (Value < 0.0)
    {
        return "-" + BwShortScaleString(-Value, SignificantDigits);
    }
    if (std::isinf(Value))
    {
        // Infinity has no usable exponent, so it reads as the largest double, "1.8e308" with three
        // digits.
        Value = std::numeric_limits<double>::max();
    }
    int64 Exponent = static_cast<int64>(std::floor(std::log10(Value)));
    double Mantissa = ScaleByPowerOfTen(Value, Exponent);
    // The logarithm may round across a power of ten.
    if (Mantissa >= 10.0)
    {
        ++Exponent;
        Mantissa /= 10.0;
    }
    else if (Mantissa < 1.0)
    {
        --Exponent;
        // Scaled again from the value itself rather than multiplied by 10, so the first scaling's
        // rounding isn't carried along.
        Mantissa = ScaleByPowerOfTen(Value, Exponent);
    }
    if (Exponent >= -4 && Exponent <= -1)
    {
        // Leading zeros cost decimals too: 0.0123 has exponent -2, so three digits need 3 + 2 - 1
        // = 4 decimals. Counted in 64 bits and capped before the cast, so a huge digit count can't
        // overflow.
        const int64 Decimals = int64(SignificantDigits) - Exponent - 1;
        return BwFixedString(Value, static_cast<int32>(std::min<int64>(Decimals, MaxDecimals)));
    }
    return BwShortScaleMantissa(Mantissa, Exponent, SignificantDigits);
}

FString BwShortScaleText(const double Value, const int32 SignificantDigits)
{
    return FString(BwShortScaleString(Value, SignificantDigits));
}

FString BwDamageAmountText(const float Damage)
{
    if (std::isnan(Damage))
    {
        return "0";
    }
    const double Value = Damage;
    // Thresholds run from the largest down, so the first match is the right unit. Unlike the short
    // scale, the forms below keep their decimal: 20,000 reads "20.0K".
    if (Value >= 1e12)
    {
        return BwShortScaleText(Value, 3);
    }
    if (Value >= 1e9)
    {
        return FString::Printf("%.1fB", Value * 1e-9);
    }
    if (Value >= 1e6)
    {
        return FString::Printf("%.1fM", Value * 1e-6);
    }
    if (Value >= 1e4)
    {
        return FString::Printf("%.1fK", Value * 0.001);
    }
    // The lower bound of 1 also covers zero and negative damage.
    return FString::Printf("%lld", static_cast<long long>(std::max<int64>(BwRoundToInt64(Value), 1)));
}
