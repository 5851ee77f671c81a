#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// The texts of spoken lines and of the ask prompt.

// What an answerable ask adds to its line: "  (click to answer)", or "  (you agreed: click to withdraw)" for a
// plan the player already agreed to.
const char* BwAskSuffix(bool bAgreedPlan);
// A merge offer's body: From's owner word and name, Into's owner word and name, the result with its article and
// whose it will be. The player owning Into reads the asker's tower as theirs ("Bo's") and the result as "yours";
// otherwise the player's tower is "your" and the result the asker's.
FString BwMergeOfferBody(const FString& Asker, bool bPlayerOwnsInto, const FString& FromName, const FString& IntoName,
                         const FString& ResultWithArticle);
// The seconds an ask prompt still shows, rounded up, never below 0.
int32 BwAskSecondsLeft(double CloseAt, double Now);
