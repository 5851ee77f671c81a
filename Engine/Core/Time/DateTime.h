#pragma once

#include "CoreTypes.h"
#include "Time/Timespan.h"

#include <compare>

class FString;

enum class EDayOfWeek : uint8
{
    Monday = 0,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday,
};

// A moment as the engine keeps it: 100-nanosecond ticks since 0001-01-01 00:00:00 in the proleptic Gregorian
// calendar, up to the end of 9999-12-31. Whether a value is UTC or local time is the caller's to know.
struct FDateTime
{
    FDateTime() = default;
    explicit constexpr FDateTime(int64 InTicks) : Ticks(InTicks) {}
    // A date and time that fails Validate gives the zero moment, 0001-01-01 00:00:00.
    FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0,
              int32 Millisecond = 0);

    static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
    static bool IsLeapYear(int32 Year);
    // 0 for a month outside 1 to 12.
    static int32 DaysInMonth(int32 Year, int32 Month);

    static FDateTime UtcNow();
    // The current time in the machine's time zone.
    static FDateTime Now();
    // Seconds since 1970-01-01 00:00:00, held within the years 1 to 9999.
    static FDateTime FromUnixTimestamp(int64 Seconds);
    // Whole seconds since 1970-01-01 00:00:00, truncated toward zero.
    int64 ToUnixTimestamp() const;
    // This time, taken as UTC, as the machine's clock read it then (its zone and summer time at that moment).
    FDateTime ToLocal() const;

    constexpr int64 GetTicks() const { return Ticks; }
    FDateTime GetDate() const;
    FTimespan GetTimeOfDay() const;
    void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
    int32 GetYear() const;
    int32 GetMonth() const;
    int32 GetDay() const;
    // From 1 for the first of January.
    int32 GetDayOfYear() const;
    EDayOfWeek GetDayOfWeek() const;
    int32 GetHour() const;
    // 12 for midnight and noon, 1 to 11 otherwise.
    int32 GetHour12() const;
    int32 GetMinute() const;
    int32 GetSecond() const;
    int32 GetMillisecond() const;
    bool IsMorning() const { return GetHour() < 12; }

    // The engine's "%Y.%m.%d-%H.%M.%S".
    FString ToString() const;
    // The engine's format codes: %Y year (4 digits), %y (2), %m month, %d day, %D day of the year (3),
    // %H hour, %h hour of 12 (2 digits), %M minute, %S second, %s millisecond (3), %a "am"/"pm",
    // %A "AM"/"PM". Any other character after a "%" is written as it is, so "%%" gives "%".
    FString ToString(const char* Format) const;
    // "%Y-%m-%dT%H:%M:%S.%sZ", for a UTC value.
    FString ToIso8601() const;

    friend FDateTime operator+(FDateTime Moment, FTimespan Span) { return FDateTime(Moment.Ticks + Span.GetTicks()); }
    friend FDateTime operator-(FDateTime Moment, FTimespan Span) { return FDateTime(Moment.Ticks - Span.GetTicks()); }
    friend FTimespan operator-(FDateTime Later, FDateTime Earlier) { return FTimespan(Later.Ticks - Earlier.Ticks); }
    friend constexpr auto operator<=>(FDateTime X, FDateTime Y) = default;

private:
    int64 Ticks = 0;
};
