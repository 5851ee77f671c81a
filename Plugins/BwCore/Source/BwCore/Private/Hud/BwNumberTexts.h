#pragma once

#include "CoreTypes.h"
#include "Text/String.h"
#include "TowerNumbers/BwNumberText.h"

#include <utility>

// The number forms of the HUD's windows (BwFormatNumber, BwSecondsText and BwMultiplierText stand with the tower
// texts, which write their numbers the same way).

// A stat figure: "%.0f" from 10 up, "%.1f" below.
FString BwStatNumberText(float Value);
// Gold, counts and damage totals: a grouped whole number below 10^12, the short scale from there.
inline FString BwCountText(const double Value)
{
    return BwWholeNumberString(Value);
}
// A short number over the map: "-" for negatives, the short scale from 10^9, "1.2k" and "15m" (cut) from 999.5,
// whole numbers from 9.95, one decimal below (and "0" without a sign for what rounds to nothing).
FString BwCompactNumber(float Value);
// A stack count on a status symbol: empty below 2, "999", then "1.5k", "10k", "1.2m" (cut, never rounded).
FString BwCompactCount(int32 Count);
// A budget of pips shared between two demands: each its demand when both fit, else in proportion (halves up),
// each at least 1 while both ask.
std::pair<int32, int32> BwSplitBudget(int32 FirstDemand, int32 SecondDemand, int32 Budget);
