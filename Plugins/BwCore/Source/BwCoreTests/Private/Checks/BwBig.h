#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// A positive number that never overflows: Mantissa x 2^Exponent, the mantissa in [0.5, 1) (0 for zero) and the
// exponent within +-2^61. A value past the largest stays the largest; one below the smallest is zero; there
// are no negative numbers. The scaling checks carry enemy health past every cap with it.
struct FBwBig
{
    static constexpr int64 ExponentLimit = int64{1} << 61;

    FBwBig() = default;
    // Mantissa x 2^Exponent, normalised; zero for a mantissa that isn't above 0 or isn't finite.
    FBwBig(double Mantissa, int64 Exponent);
    // 2 to the power X; zero for NaN.
    static FBwBig Pow2(double X);

    bool IsZero() const { return !(Mantissa > 0.0); }
    // The largest double past the double range, never infinity.
    double ToDouble() const;
    // The decimal logarithm.
    double Log10() const;
    // The short-scale text with that many significant digits, in scientific form past the doubles.
    FString ToText(int32 Digits) const;

    // The value plus itself.
    FBwBig Twice() const;
    FBwBig operator*(const FBwBig& Other) const;
    // Never below zero.
    FBwBig operator-(const FBwBig& Other) const;
    bool operator>(const FBwBig& Other) const;
    // This over Other as a double: the largest double for a zero Other.
    double Ratio(const FBwBig& Other) const;

    double Mantissa = 0.0;
    int64 Exponent = 0;
};
