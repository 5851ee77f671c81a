#pragma once

#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

#include <span>

struct FDateTime;

// One of the eight twists a day can have: its name, its difficulty values and a description.
struct FBwDailyTwist
{
    const char* Name;
    const char* Values;
    const char* Text;
};

// The twists in their fixed order, which the day's hash indexes.
std::span<const FBwDailyTwist> BwDailyTwists();

// The day of a moment taken as UTC: whole days since 1 January 2026, rounded down (negative before it).
int32 BwDailyDayNumber(const FDateTime& Moment);
// The day of the current UTC time.
int32 BwDailyToday();

// The day's date as "%04d-%02d-%02d".
FString BwFormatDailyDate(int32 Day);
// True when a game with these settings is the daily run of the day (today's or yesterday's); else false with
// the reason filled in.
bool BwWhyNotTodaysDaily(int32 Day, int32 Today, FName MapKey, int32 Seed, bool bEndless, const FString& Values,
                         FString& OutReason);
