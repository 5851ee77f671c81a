#pragma once

#include "Text/String.h"

// "No word from the host for %d s", the seconds rounded down to a whole number.
FString BwHostSilenceText(double Seconds);
// What a joiner whose host went quiet may do.
FString BwHostQuietText();
