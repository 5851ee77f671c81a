#pragma once

#include "Text/String.h"

// How long the host has been quiet before a joiner is told: a hitch of a second or two isn't the host gone.
inline constexpr double BwHostQuietSeconds = 4.0;

// "No word from the host for %d s", the seconds rounded down to a whole number.
FString BwHostSilenceText(double Seconds);
// What a joiner whose host went quiet may do.
FString BwHostSilenceHint();
