#include "Match/BwDailyRuns.h"

// Filled by the daily runs: the date of a day number.
FString BwFormatDailyDate(const int32 Day)
{
    return FString::Printf("%d", Day);
}

// Filled by the daily runs: the check against the day's run.
bool BwWhyNotTodaysDaily(int32, int32, FName, int32, bool, const FString&, FString& OutReason)
{
    OutReason = "the daily runs aren't in this build yet";
    return false;
}
