#pragma once

#include "CoreTypes.h"
#include "Profile/BwDailyStreak.h"
#include "Profile/BwRunCode.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Time/DateTime.h"

#include <span>

// The settings of a game as run codes and daily runs hold them.
using FBwRunSettings = FBwRunCode;

// One UTC day's daily run: an endless game alone on the day's map with the day's seed and twist.
struct FBwDailyRun
{
    // Whole days since 1 January 2026, 00:00 UTC.
    int32 Day = 0;
    FBwRunSettings Settings;
    // The twist's name and what it does, in words.
    FString TwistName;
    FString TwistText;
    // The seed came from the table of pinned seeds rather than from the day's hash.
    bool bFixedSeed = false;
};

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
// The day's date, "%04d-%02d-%02d".
FString BwFormatDailyDate(int32 Day);
// The day's date as the daily line shows it: "%d %s", the day of the month and the month's short name.
FString BwFormatDailyDay(int32 Day);
// The day's seed for a candidate number (the run uses 0): never 0 and never negative.
int32 BwDailySeed(int32 Day, int32 Number);
// The day's run, made from nothing but the day number.
FBwDailyRun BwMakeDailyRun(int32 Day);
// True when a game with these settings is the daily run of Day and today (or yesterday's run, still) may play
// it; otherwise false, and OutReason says why (it is left as it was when the answer is true).
bool BwWhyNotTodaysDaily(int32 Day, int32 Today, FName MapKey, int32 Seed, bool bEndless, const FString& Values,
                         FString& OutReason);
