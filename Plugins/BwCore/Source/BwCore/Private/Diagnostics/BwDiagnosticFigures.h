#pragma once

#include "CoreTypes.h"

// The one rounding of the figures that diagnostic files write: floor(x * 10^k + 0.5) * 10^-k for k decimals. The
// last step divides by 10^k: multiplying by an inexact 0.1 lands beside the decimal (33.300000000000004, not 33.3),
// and the file then carries every one of those digits.
double BwRoundDecimals(double Value, int32 Decimals);
// Seconds as milliseconds with one decimal: floor(s * 10000 + 0.5) * 0.1.
double BwSecondsToMs(double Seconds);
// A float as the double nearest its own shortest decimal (0.3f as 0.3, not 0.30000001192092896): what reads back
// as the same float, written short.
double BwFloatFigure(float Value);
// Bytes as whole MiB, to the nearest.
double BwWholeMiB(double Bytes);
// The lost share of what was sent, in per cent to a tenth: floor(Lost * 100 / Sent * 10 + 0.5) * 0.1; 0 when less
// than one was sent.
double BwLostPercent(double Lost, double Sent);
