#pragma once

#include "Text/String.h"

// An amount (gold, damage, score, health) as the game shows a whole number: the grouped number ("1,234,567")
// below a trillion in magnitude, the short-scale text with three significant digits ("1.5T") from there on.
FString BwWholeNumberString(double Value);
