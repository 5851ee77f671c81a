#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// The number forms of the enemy texts; the HUD's enemy windows write their numbers the same way.

// The value with that many decimals (0 to 9), halves rounded away from zero, then trailing zeros and a trailing
// point dropped ("2.5", "3", "0.04"); a text without a point keeps its zeros ("100"). From 1e12 on the
// short-scale form with three significant digits.
FString BwFormatNumber(float Value, int32 Precision);

// Seconds with one decimal: "2.5 s", "3 s".
FString BwSecondsText(float Value);

// A multiplier with two decimals after an "x": "x1.5", "x2".
FString BwMultiplierText(float Value);
