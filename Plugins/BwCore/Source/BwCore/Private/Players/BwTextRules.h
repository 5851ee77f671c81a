#pragma once

#include "Text/String.h"

struct FDateTime;

// The file of a photo-mode shot or its share card taken at that local time:
// "Brambleward-2027-03-03-14-05-09-042.png", with "-card" before ".png" for the card.
FString BwScreenshotFileName(const FDateTime& Time, bool bCard);

// A name in lower case with an underscore before every capital but the first: "SaysYesOverPlan" is
// "says_yes_over_plan", the key a persona pack names the moment's lines under.
FString BwSnakeCaseKey(const FString& Name);
