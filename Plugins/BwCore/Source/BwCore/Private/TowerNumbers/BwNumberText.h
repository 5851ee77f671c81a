#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// The number forms of every text that describes towers and enemies (the HUD's windows write their numbers the
// same way): a fixed number of decimals, then trailing zeros and a trailing point dropped, and the short scale
// from 1e12 on. Numbers are rounded as printf rounds, which takes an exact half to even ("1.25 s" reads "1.2 s").

// The value with that many decimals (0 to 9), rounded as printf rounds, then trailing zeros and a trailing point
// dropped ("2.5", "3", "0.04"); a text without a point keeps its zeros ("100"). From 1e12 on the short-scale form
// with three significant digits.
FString BwFormatNumber(float Value, int32 Precision);

// Seconds with one decimal: "2.5 s", "3 s".
FString BwSecondsText(float Value);

// A multiplier with two decimals after an "x": "x1.5", "x2".
FString BwMultiplierText(float Value);

// The seconds and multipliers of an enemy's ability lines, whose halves round away from zero (a sprint of 1.25 s
// reads "1.3 s"), as those lines have always read.
FString BwAbilitySecondsText(float Value);
FString BwAbilityMultiplierText(float Value);

// The short number text of every tower text: two decimals below 10, one below 100, whole from 100 on, rounded
// as printf rounds ("2.5", "2", "0.04", "12", "1235"; 0.125 reads "0.12").
FString BwNumberText(float Value);

// A whole number as the engine groups it ("1,500"), rounded half up (NaN 0, saturating); from 1e12 on the
// short-scale form with three significant digits. Gold in every tower text.
FString BwWholeNumberString(double Value);

// A figure with five significant digits ("%.5g": "1234.6", "1.2346e+06", "0.5"), and "0" for infinities and NaN,
// which no report or check line can read back.
FString BwFormatNumber5(double Value);
