/*
 * Does the arithmetic on a mantissa and a separate exponent, so sizes far outside a double can be
 * multiplied, subtracted and compared. Results are built through the constructor, which brings the
 * mantissa back to [0.5, 1) and bounds the exponent; the comparison and the shifts rely on that
 * form. Exponents are checked against a double's range before they are narrowed to int for ldexp.
 */
#include "Checks/BwBig.h"

#include "TowerNumbers/BwShortScaleText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwBigPrivate
{
constexpr double Log10Of2 = 0.3010299956639812;
constexpr double LargestDouble = std::numeric_limits<double>::max();
// Exponent differences a double can scale by without becoming 0 or infinity.
constexpr int64 LowestScale = -1074;
// 1024 is usable because a mantissa is below 1: 0.5 x 2^1024 is 2^1023, which a double holds.
constexpr int64 HighestScale = 1024;
// Past this many powers of two apart, the smaller value no longer shows in the larger's mantissa.
constexpr int64 VanishingGap = 60;
} // namespace BwBigPrivate

FBwBig::FBwBig(const double InMantissa, const int64 InExponent)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is turned away
    // too. Returning here leaves the default members, which mean zero.
    if (!(InMantissa > 0.0) || !std::isfinite(InMantissa))
    {
        return;
    }
    int Power = 0;
    // Splits off the power of two: 3 x 2^4 has 3 = 0.75 x 2^2, so it is stored as 0.75 x 2^6,
    // which is 48.
    const double Fraction = std::frexp(InMantissa, &Power);
    // Both parts are within 2^62, so the sum can't overflow before it is bounded.
    const int64 Sum = std::clamp(InExponent, -2 * ExponentLimit, 2 * ExponentLimit) + Power;
    if (Sum < -ExponentLimit)
    {
        return;
    }
    Mantissa = Sum > ExponentLimit ? 0.5 : Fraction;
    Exponent = std::min(Sum, ExponentLimit);
}

FBwBig FBwBig::Pow2(const double X)
{
    if (std::isnan(X) || X < -static_cast<double>(ExponentLimit))
    {
        return FBwBig();
    }
    // Bounded before the cast below, because converting a double outside int64's range is
    // undefined.
    const double Y = std::min(X, static_cast<double>(ExponentLimit));
    const double Whole = std::floor(Y);
    // The fractional part gives a factor in [1, 2), halved to fit the mantissa's range, and the
    // added 1 makes up for it. For X = 3.5 that is 0.707 x 2^4, about 11.31.
    return FBwBig(std::exp2(Y - Whole) * 0.5, static_cast<int64>(Whole) + 1);
}

double FBwBig::ToDouble() const
{
    using namespace BwBigPrivate;
    if (IsZero() || Exponent < LowestScale)
    {
        return 0.0;
    }
    const double Value = Exponent <= HighestScale ? std::ldexp(Mantissa, static_cast<int>(Exponent)) : LargestDouble;
    return std::isfinite(Value) ? Value : LargestDouble;
}

// Zero gives minus infinity, so ToText deals with zero before it calls this.
double FBwBig::Log10() const
{
    return (std::log2(Mantissa) + static_cast<double>(Exponent)) * BwBigPrivate::Log10Of2;
}

FString FBwBig::ToText(const int32 Digits) const
{
    if (IsZero())
    {
        return "0";
    }
    if (Exponent >= -1000 && Exponent <= 1000)
    {
        return BwShortScaleText(ToDouble(), Digits);
    }
    // Splits the logarithm into a power of ten and leading digits. For 2^2000 it is about 602.06,
    // so the text is made from 10^0.06, about 1.148, and the exponent 602.
    const double Decimal = Log10();
    const double Whole = std::floor(Decimal);
    return FString(BwShortScaleMantissa(std::pow(10.0, Decimal - Whole), static_cast<int64>(Whole), Digits));
}

FBwBig FBwBig::Twice() const
{
    return IsZero() ? FBwBig() : FBwBig(2.0 * Mantissa, Exponent);
}

FBwBig FBwBig::operator*(const FBwBig& Other) const
{
    // Each exponent is within 2^61, so their sum fits in an int64 before the constructor bounds
    // it.
    return IsZero() || Other.IsZero() ? FBwBig() : FBwBig(Mantissa * Other.Mantissa, Exponent + Other.Exponent);
}

FBwBig FBwBig::operator-(const FBwBig& Other) const
{
    if (Other.IsZero())
    {
        return *this;
    }
    if (!(*this > Other))
    {
        return FBwBig();
    }
    if (Exponent - Other.Exponent > BwBigPrivate::VanishingGap)
    {
        return *this;
    }
    // Brings Other to this exponent before subtracting. For 8 - 3, 0.5 x 2^4 less 0.75 x 2^2
    // becomes 0.5 - 0.1875 = 0.3125 at 2^4, which is 5. The comparison above ensures a positive
    // result.
    return FBwBig(Mantissa - std::ldexp(Other.Mantissa, static_cast<int>(Other.Exponent - Exponent)), Exponent);
}

bool FBwBig::operator>(const FBwBig& Other) const
{
    if (IsZero())
    {
        return false;
    }
    // Comparing exponents first is right only because both mantissas are in [0.5, 1).
    return Other.IsZero() || Exponent > Other.Exponent || (Exponent == Other.Exponent && Mantissa > Other.Mantissa);
}

double FBwBig::Ratio(const FBwBig& Other) const
{
    using namespace BwBigPrivate;
    // Tested before a zero Other, so zero over zero is 0.
    if (IsZero())
    {
        return 0.0;
    }
    if (Other.IsZero())
    {
        return LargestDouble;
    }
    const int64 Difference = Exponent - Other.Exponent;
    if (Difference > HighestScale)
    {
        return LargestDouble;
    }
    if (Difference < LowestScale)
    {
        return 0.0;
    }
    return std::ldexp(Mantissa / Other.Mantissa, static_cast<int>(Difference));
}
