#pragma once

#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

// The day's date as "%04d-%02d-%02d".
FString BwFormatDailyDate(int32 Day);
// True when a game with these settings is the daily run of the day (today's or yesterday's); else false with
// the reason filled in.
bool BwWhyNotTodaysDaily(int32 Day, int32 Today, FName MapKey, int32 Seed, bool bEndless, const FString& Values,
                         FString& OutReason);
