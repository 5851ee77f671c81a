/*
 * Converts between a tick count, the only state of a moment, and calendar fields, clock readings
 * and text. The constructor checks its fields and turns them into a day number and then ticks; the
 * getters go the other way, splitting the ticks into whole days and the time within the day. Two
 * day counts are in use: ticks start at 0001-01-01, while DaysFromCivil and CivilFromDays count
 * from 1970-01-01, so DaysToUnixEpoch is added or subtracted wherever they meet.
 */
#include "Time/DateTime.h"

#include "Text/String.h"

#include <algorithm>
#include <ctime>

namespace BwDateTimePrivate
{
// Days from 0001-01-01 to 1970-01-01.
constexpr int64 DaysToUnixEpoch = 719162;
constexpr int64 UnixEpochTicks = DaysToUnixEpoch * ETimespan::TicksPerDay;
// 9999-12-31 23:59:59 in Unix seconds; 0001-01-01 00:00:00 is -DaysToUnixEpoch days.
constexpr int64 LastUnixSecond = 253402300799;

// Rounds down where "/" rounds toward zero: FloorDivide(-1, 7) is -1, not 0. Days before 1970 and
// negative ticks need this to land in the right era, week or day.
constexpr int64 FloorDivide(int64 Value, int64 Divisor)
{
    const int64 Quotient = Value / Divisor;
    return (Value % Divisor != 0 && (Value < 0) != (Divisor < 0)) ? Quotient - 1 : Quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr int64 DaysFromCivil(int64 Year, int64 Month, int64 Day)
{
    // Years are counted from March here, which puts the leap day at the very end; January and
    // February belong to the year before.
    Year -= Month <= 2 ? 1 : 0;
    const int64 Era = FloorDivide(Year, 400);
    const int64 YearOfEra = Year - Era * 400;
    // Days before a month, with March as 0: April gives (153 + 2) / 5 = 31, May (306 + 2) / 5 =
    // 61.
    const int64 DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    // 1970-01-01 becomes year 1969, era 4, day 135080 of the era: 584388 + 135080 - 719468 = 0.
    return Era * 146097 + DayOfEra - 719468;
}

struct FCivilDate
{
    int32 Year = 1;
    int32 Month = 1;
    int32 Day = 1;
};

// The inverse of DaysFromCivil (civil_from_days).
constexpr FCivilDate CivilFromDays(int64 Days)
{
    Days += 719468;
    const int64 Era = FloorDivide(Days, 146097);
    const int64 DayOfEra = Days - Era * 146097;
    // Takes the leap days out before dividing by 365. For the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too many.
    const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const int64 MonthIndex = (5 * DayOfYear + 2) / 153;
    const int64 Day = DayOfYear - (153 * MonthIndex + 2) / 5 + 1;
    // MonthIndex 0 is March, so 10 and 11 are January and February, which the next line moves into
    // the following year.
    const int64 Month = MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9;
    const int64 Year = YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0);
    return FCivilDate{static_cast<int32>(Year), static_cast<int32>(Month), static_cast<int32>(Day)};
}

// 0001-01-01 is day 0.
constexpr int64 DaysSinceStart(int64 Ticks)
{
    return FloorDivide(Ticks, ETimespan::TicksPerDay);
}

// From 0 up to a day less one tick, even for negative ticks: -1 is the last tick of day -1.
constexpr int64 TicksIntoDay(int64 Ticks)
{
    return Ticks - DaysSinceStart(Ticks) * ETimespan::TicksPerDay;
}

FCivilDate CivilDateOf(int64 Ticks)
{
    return CivilFromDays(DaysSinceStart(Ticks) - DaysToUnixEpoch);
}

// Pads with zeros to at least Digits; a longer number is written in full.
void AppendNumber(std::string& Text, int32 Value, int32 Digits)
{
    Text += *FString::Printf("%0*d", Digits, Value);
}

// The real-time clock as seconds and nanoseconds since the Unix epoch.
timespec ReadRealTimeClock()
{
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    return Now;
}
} // namespace BwDateTimePrivate

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    if (!Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
    {
        return;
    }
    const int64 Days = BwDateTimePrivate::DaysFromCivil(Year, Month, Day) + BwDateTimePrivate::DaysToUnixEpoch;
    Ticks = Days * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute +
            Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    // DaysInMonth makes the upper limit for Day depend on month and year. Second 60 is refused, so
    // Now and ToLocal lower a leap second to 59 first; otherwise the whole moment would become
    // zero.
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) &&
           Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 &&
           Millisecond <= 999;
}

// 2024 and 2000 are leap years, 1900 isn't.
bool FDateTime::IsLeapYear(int32 Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
    constexpr int32 Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
    {
        return 0;
    }
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

FDateTime FDateTime::UtcNow()
{
    const timespec Now = BwDateTimePrivate::ReadRealTimeClock();
    // Nanoseconds divided by 100 are ticks.
    return FromUnixTimestamp(Now.tv_sec) + FTimespan(Now.tv_nsec / 100);
}

FDateTime FDateTime::Now()
{
    // Seconds and nanoseconds come from one reading, so the fraction added at the end belongs to
    // the same second.
    const timespec Now = BwDateTimePrivate::ReadRealTimeClock();
    tm Local{};
    if (localtime_r(&Now.tv_sec, &Local) == nullptr)
    {
        // Without a local time the result is UTC.
        return UtcNow();
    }
    // A leap second reads as the last second of its minute.
    const FDateTime Moment(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday, Local.tm_hour, Local.tm_min,
                           std::min(Local.tm_sec, 59));
    return Moment + FTimespan(Now.tv_nsec / 100);
}

FDateTime FDateTime::ToLocal() const
{
    const time_t Seconds = static_cast<time_t>(ToUnixTimestamp());
    tm Local{};
    if (localtime_r(&Seconds, &Local) == nullptr)
    {
        return *this;
    }
    // tm counts years from 1900 and months from 0.
    const FDateTime Moment(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday, Local.tm_hour, Local.tm_min,
                           std::min(Local.tm_sec, 59));
    // Puts back the part of a second that ToUnixTimestamp cut off. Before 1970 it is negative:
    // half a second before the epoch, Seconds is 0 and -5000000 ticks are added.
    return Moment + FTimespan(Ticks - FromUnixTimestamp(Seconds).GetTicks());
}

FDateTime FDateTime::FromUnixTimestamp(int64 Seconds)
{
    constexpr int64 FirstUnixSecond =
        -BwDateTimePrivate::DaysToUnixEpoch * (ETimespan::TicksPerDay / ETimespan::TicksPerSecond);
    // Clamped before the multiplication below, which would overflow int64 for very large inputs.
    const int64 Held = std::clamp(Seconds, FirstUnixSecond, BwDateTimePrivate::LastUnixSecond);
    return FDateTime(BwDateTimePrivate::UnixEpochTicks + Held * ETimespan::TicksPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
    return (Ticks - BwDateTimePrivate::UnixEpochTicks) / ETimespan::TicksPerSecond;
}

FDateTime FDateTime::GetDate() const
{
    // Midnight at the start of the same day.
    return FDateTime(Ticks - BwDateTimePrivate::TicksIntoDay(Ticks));
}

FTimespan FDateTime::GetTimeOfDay() const
{
    return FTimespan(BwDateTimePrivate::TicksIntoDay(Ticks));
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
    const BwDateTimePrivate::FCivilDate Date = BwDateTimePrivate::CivilDateOf(Ticks);
    OutYear = Date.Year;
    OutMonth = Date.Month;
    OutDay = Date.Day;
}

int32 FDateTime::GetYear() const
{
    return BwDateTimePrivate::CivilDateOf(Ticks).Year;
}

int32 FDateTime::GetMonth() const
{
    return BwDateTimePrivate::CivilDateOf(Ticks).Month;
}

int32 FDateTime::GetDay() const
{
    return BwDateTimePrivate::CivilDateOf(Ticks).Day;
}

int32 FDateTime::GetDayOfYear() const
{
    const int32 Year = GetYear();
    const int64 FirstOfYear = BwDateTimePrivate::DaysFromCivil(Year, 1, 1) + BwDateTimePrivate::DaysToUnixEpoch;
    // Both day numbers count from 0001-01-01; the 1 makes January 1 day 1. March 1, 2024 is 31 +
    // 29 + 1 = 61.
    return static_cast<int32>(BwDateTimePrivate::DaysSinceStart(Ticks) - FirstOfYear + 1);
}

EDayOfWeek FDateTime::GetDayOfWeek() const
{
    // 0001-01-01 was a Monday.
    const int64 Days = BwDateTimePrivate::DaysSinceStart(Ticks);
    // A remainder from 0 to 6, also for negative days, in the order of EDayOfWeek. 1970-01-01 is
    // day 719162, remainder 3: Thursday.
    return static_cast<EDayOfWeek>(Days - BwDateTimePrivate::FloorDivide(Days, 7) * 7);
}

int32 FDateTime::GetHour() const
{
    return static_cast<int32>(BwDateTimePrivate::TicksIntoDay(Ticks) / ETimespan::TicksPerHour);
}

int32 FDateTime::GetHour12() const
{
    const int32 Hour = GetHour();
    if (Hour == 0)
    {
        return 12;
    }
    return Hour > 12 ? Hour - 12 : Hour;
}

int32 FDateTime::GetMinute() const
{
    // Minutes since midnight, less the full hours: 15:04 is 904, and 904 % 60 is 4.
    return static_cast<int32>(BwDateTimePrivate::TicksIntoDay(Ticks) / ETimespan::TicksPerMinute % 60);
}

int32 FDateTime::GetSecond() const
{
    return static_cast<int32>(BwDateTimePrivate::TicksIntoDay(Ticks) / ETimespan::TicksPerSecond % 60);
}

int32 FDateTime::GetMillisecond() const
{
    return static_cast<int32>(BwDateTimePrivate::TicksIntoDay(Ticks) / ETimespan::TicksPerMillisecond % 1000);
}

FString FDateTime::ToString() const
{
    return ToString("%Y.%m.%d-%H.%M.%S");
}

FString FDateTime::ToString(const char* Format) const
{
    using BwDateTimePrivate::AppendNumber;
    std::string Text;
    if (Format == nullptr)
    {
        return FString();
    }
    // Worked out once, since several codes use it.
    const BwDateTimePrivate::FCivilDate Date = BwDateTimePrivate::CivilDateOf(Ticks);
    for (const char* Cursor = Format; *Cursor != '\0'; ++Cursor)
    {
        // A "%" at the very end is written as it is; stepping past it would carry the loop beyond
        // the terminator.
        if (*Cursor != '%' || Cursor[1] == '\0')
        {
            Text += *Cursor;
            continue;
        }
        ++Cursor;
        switch (*Cursor)
        {
        case 'a':
            Text += IsMorning() ? "am" : "pm";
            break;
        case 'A':
            Text += IsMorning() ? "AM" : "PM";
            break;
        case 'd':
            AppendNumber(Text, Date.Day, 2);
            break;
        case 'D':
            AppendNumber(Text, GetDayOfYear(), 3);
            break;
        case 'm':
            AppendNumber(Text, Date.Month, 2);
            break;
        case 'y':
            // 2005 gives "05".
            AppendNumber(Text, Date.Year % 100, 2);
            break;
        case 'Y':
            AppendNumber(Text, Date.Year, 4);
            break;
        case 'h':
            AppendNumber(Text, GetHour12(), 2);
            break;
        case 'H':
            AppendNumber(Text, GetHour(), 2);
            break;
        case 'M':
            AppendNumber(Text, GetMinute(), 2);
            break;
        case 'S':
            AppendNumber(Text, GetSecond(), 2);
            break;
        case 's':
            AppendNumber(Text, GetMillisecond(), 3);
            break;
        default:
            Text += *Cursor;
            break;
        }
    }
    return FString(std::move(Text));
}

FString FDateTime::ToIso8601() const
{
    // The "Z" is plain text and nothing is converted here, so the ticks must already be UTC.
    return ToString("%Y-%m-%dT%H:%M:%S.%sZ");
}
