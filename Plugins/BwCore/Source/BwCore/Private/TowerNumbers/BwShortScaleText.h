#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

#include <string>

// The value printed with that many decimals (a negative count counts as 0), then trailing zeros and a trailing
// point removed: 2.50 with two decimals reads "2.5", 3.00 reads "3".
std::string BwFixedString(double Value, int32 Decimals);

// A number with the significant digits asked for and a suffix by powers of 1000 ("12.3K", "1.5M", up to "Dc"),
// in mantissa-and-exponent form past the suffixes and below 0.0001 ("1e36", "1.23e-5"); "0" for 0 and NaN.
std::string BwShortScaleString(double Value, int32 SignificantDigits);

// A mantissa in [1, 10) with its decimal exponent, written as BwShortScaleString writes them: rounded to the
// digits (a rounded 10 carried into the exponent), with its suffix, or with "e" and the exponent past "Dc".
std::string BwShortScaleMantissa(double Mantissa, int64 Exponent, int32 SignificantDigits);

// BwShortScaleString as an engine string.
FString BwShortScaleText(double Value, int32 SignificantDigits);

// A hit's damage as its number shows it: "12.3K", "4.5M", "1.2B" below 1e12, the short scale from there on, whole
// numbers (at least 1) below 10,000; "0" for NaN.
FString BwDamageAmountText(float Damage);
