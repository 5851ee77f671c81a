/*
 * Checks FDateTime, a moment held as ticks of 100 nanoseconds, against calendar fields, format
 * codes, Unix timestamps, spans and the system clock. Most tests use fixed moments, and several
 * share one sample with a different value in nearly every field, so that swapped fields show up.
 * The two tests on local time change the TZ variable of the whole process, call tzset to make the
 * C library read it, and put the old value back, so they must not run alongside other threads that
 * use local time or the environment.
 */
#include "Time/DateTime.h"
#include "Text/String.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace DateTimeTestPrivate
{
// 2026-09-25 17:03:09.045, a Friday afternoon.
const FDateTime Sample(2026, 9, 25, 17, 3, 9, 45);
} // namespace DateTimeTestPrivate

TEST(DateTimeTest, TicksCountFromTheFirstDayOfYearOne)
{
    struct FCase
    {
        FDateTime Moment;
        int64 Ticks;
    };
    // 1970-01-01 lies 719,162 days after the first day, and at 864,000,000,000 ticks a day that
    // gives 621355968000000000. The sample ends in 450000, its 45 milliseconds at 10,000 ticks
    // each.
    const FCase Cases[] = {
        {FDateTime(1, 1, 1), 0},
        {FDateTime(1970, 1, 1), 621355968000000000},
        {FDateTime(2000, 2, 29), 630873792000000000},
        {FDateTime(2026, 1, 1), 639028224000000000},
        {FDateTime(9999, 12, 31), 3155378112000000000},
        {DateTimeTestPrivate::Sample, 639259525890450000},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Moment.GetTicks(), Case.Ticks) << *Case.Moment.ToString();
    }
    // The daily run's day numbers: 2026-09-30 is day 272.
    const FTimespan ToDay = FDateTime(2026, 9, 30, 23, 59) - FDateTime(2026, 1, 1);
    // Integer division drops the 23:59, so the whole of 30 September gives 272, with 1 January as
    // day 0.
    EXPECT_EQ(ToDay.GetTicks() / ETimespan::TicksPerDay, 272);
}

TEST(DateTimeTest, ComponentsComeBack)
{
    const FDateTime& Sample = DateTimeTestPrivate::Sample;
    int32 Year = 0;
    int32 Month = 0;
    int32 Day = 0;
    Sample.GetDate(Year, Month, Day);
    EXPECT_EQ(Year, 2026);
    EXPECT_EQ(Month, 9);
    EXPECT_EQ(Day, 25);
    EXPECT_EQ(Sample.GetYear(), 2026);
    EXPECT_EQ(Sample.GetMonth(), 9);
    EXPECT_EQ(Sample.GetDay(), 25);
    EXPECT_EQ(Sample.GetHour(), 17);
    EXPECT_EQ(Sample.GetHour12(), 5);
    EXPECT_EQ(Sample.GetMinute(), 3);
    EXPECT_EQ(Sample.GetSecond(), 9);
    EXPECT_EQ(Sample.GetMillisecond(), 45);
    // Counts from 1, unlike the day numbers in the test above: 243 days up to the end of August
    // and 25 more make 268.
    EXPECT_EQ(Sample.GetDayOfYear(), 268);
    EXPECT_EQ(Sample.GetDayOfWeek(), EDayOfWeek::Friday);
    EXPECT_FALSE(Sample.IsMorning());
    EXPECT_EQ(Sample.GetDate(), FDateTime(2026, 9, 25));
    // 17:03:09 is 61,389 seconds, so the span is 61,389,045 milliseconds.
    EXPECT_EQ(Sample.GetTimeOfDay(), FTimespan::FromMilliseconds(((17 * 60 + 3) * 60 + 9) * 1000.0 + 45));
    EXPECT_EQ(FDateTime(1, 1, 1).GetDayOfWeek(), EDayOfWeek::Monday);
    EXPECT_EQ(FDateTime(2026, 10, 1).GetDayOfWeek(), EDayOfWeek::Thursday);
    // Hours 0 and 12 both read 12, so GetHour12 alone can't tell midnight from noon; IsMorning is
    // needed as well.
    EXPECT_EQ(FDateTime(2026, 1, 1, 0, 30).GetHour12(), 12);
    EXPECT_EQ(FDateTime(2026, 1, 1, 12, 30).GetHour12(), 12);
    EXPECT_EQ(FDateTime(2024, 12, 31).GetDayOfYear(), 366);
}

TEST(DateTimeTest, InvalidDatesAreRefused)
{
    struct FCase
    {
        int32 Year, Month, Day, Hour, Minute, Second, Millisecond;
        bool bValid;
    };
    // 2000 is a leap year because 400 divides it, and 2100 isn't, being a century that 400 doesn't
    // divide. Hour 24, minute 60, second 60 and millisecond 1000 are each one too many, so a leap
    // second is refused too.
    const FCase Cases[] = {
        {2000, 2, 29, 0, 0, 0, 0, true},     {2024, 2, 29, 0, 0, 0, 0, true},    {2100, 2, 29, 0, 0, 0, 0, false},
        {2026, 4, 31, 0, 0, 0, 0, false},    {2026, 13, 1, 0, 0, 0, 0, false},   {2026, 0, 1, 0, 0, 0, 0, false},
        {0, 1, 1, 0, 0, 0, 0, false},        {10000, 1, 1, 0, 0, 0, 0, false},   {2026, 1, 1, 24, 0, 0, 0, false},
        {2026, 1, 1, 23, 60, 0, 0, false},   {2026, 1, 1, 23, 59, 60, 0, false}, {2026, 1, 1, 23, 59, 59, 1000, false},
        {2026, 1, 1, 23, 59, 59, 999, true}, {2026, 1, 0, 0, 0, 0, 0, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(
            FDateTime::Validate(Case.Year, Case.Month, Case.Day, Case.Hour, Case.Minute, Case.Second, Case.Millisecond),
            Case.bValid)
            << Case.Year << "-" << Case.Month << "-" << Case.Day << " " << Case.Hour << ":" << Case.Minute << ":"
            << Case.Second << "." << Case.Millisecond;
    }
    // Zero ticks is also the valid date 0001-01-01, so the result doesn't reveal the failure; call
    // Validate first where the fields may be wrong.
    EXPECT_EQ(FDateTime(2026, 2, 30).GetTicks(), 0) << "an invalid date is the zero moment";
    EXPECT_EQ(FDateTime::DaysInMonth(2026, 2), 28);
    EXPECT_EQ(FDateTime::DaysInMonth(2026, 14), 0);
}

TEST(DateTimeTest, FormatsWriteTheEnginesCodes)
{
    struct FCase
    {
        const char* Format;
        const char* Expected;
    };
    // Case changes the meaning of a code: %m is the month and %M the minute, %S the seconds and %s
    // the milliseconds in three digits, %d the day of the month and %D that of the year. An
    // unknown code loses its percent sign and keeps its letter, while a lone percent sign at the
    // end is kept.
    const FCase Cases[] = {
        {"%Y%m%d-%H%M%S", "20260925-170309"},
        {"%Y%m%d-%H%M%S-", "20260925-170309-"},
        {"%Y-%m-%d-%H-%M-%S", "2026-09-25-17-03-09"},
        {"%Y-%m-%d %H:%M:%S", "2026-09-25 17:03:09"},
        {"%Y-%m-%dT%H:%M:%S.%sZ", "2026-09-25T17:03:09.045Z"},
        {"%y %h %a %A %D", "26 05 pm PM 268"},
        {"100%% %q", "100% q"},
        {"ends in %", "ends in %"},
        {"", ""},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*DateTimeTestPrivate::Sample.ToString(Case.Format), Case.Expected) << Case.Format;
    }
    EXPECT_STREQ(*DateTimeTestPrivate::Sample.ToString(), "2026.09.25-17.03.09");
    EXPECT_STREQ(*DateTimeTestPrivate::Sample.ToIso8601(), "2026-09-25T17:03:09.045Z");
    EXPECT_STREQ(*FDateTime(2026, 10, 1, 12).ToIso8601(), "2026-10-01T12:00:00.000Z");
    // %h is padded to two digits, unlike the hour that FText::AsTime writes.
    EXPECT_STREQ(*FDateTime(2026, 10, 1, 9, 5).ToString("%h %a"), "09 am");
    EXPECT_STREQ(*FDateTime(1, 1, 1).ToString("%Y %y"), "0001 01");
}

TEST(DateTimeTest, UnixTimestampsConvertBothWays)
{
    EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));
    EXPECT_EQ(FDateTime::FromUnixTimestamp(1790355789), FDateTime(2026, 9, 25, 17, 3, 9));
    // A timestamp has whole seconds, so the sample's 45 milliseconds are dropped.
    EXPECT_EQ(DateTimeTestPrivate::Sample.ToUnixTimestamp(), 1790355789);
    EXPECT_EQ(FDateTime(1969, 12, 31, 23, 59, 59).ToUnixTimestamp(), -1);
    // Far-off values are held within the years 1 to 9999 instead of overflowing.
    EXPECT_EQ(FDateTime::FromUnixTimestamp(INT64_MAX), FDateTime(9999, 12, 31, 23, 59, 59));
    EXPECT_EQ(FDateTime::FromUnixTimestamp(INT64_MIN), FDateTime(1, 1, 1));
}

TEST(DateTimeTest, ArithmeticWithSpans)
{
    const FDateTime Start(2026, 10, 1, 12);
    // The rivals' fixture: days are added as whole ticks.
    EXPECT_EQ(Start + FTimespan(3 * ETimespan::TicksPerDay), FDateTime(2026, 10, 4, 12));
    // Thirteen hours back from noon crosses midnight and the end of a month at once.
    EXPECT_EQ(Start - FTimespan::FromHours(13), FDateTime(2026, 9, 30, 23));
    EXPECT_EQ((FDateTime(2027, 1, 1) - FDateTime(2026, 1, 1)).GetTotalDays(), 365.0);
    EXPECT_LT(FDateTime(2026, 1, 1), FDateTime(2026, 1, 2));
}

TEST(DateTimeTest, NowReadsTheClockInUtcAndLocalTime)
{
    // std::time gives whole seconds, so Before may lie almost a second behind the real time. That
    // keeps it from passing Utc, and the limit of 5 seconds leaves room for the gap.
    const FDateTime Before = FDateTime::FromUnixTimestamp(std::time(nullptr));
    const FDateTime Utc = FDateTime::UtcNow();
    EXPECT_GE(Utc, Before);
    EXPECT_LT((Utc - Before).GetTotalSeconds(), 5.0);
    EXPECT_GT(Utc.GetYear(), 2020);

    // Two hours east of Greenwich, in POSIX TZ notation, for this check only.
    const char* Saved = std::getenv("TZ");
    // Copied because setenv may overwrite or free what getenv points to. Afterwards Saved serves
    // only as a null check, which tells an unset TZ from an empty one.
    const std::string SavedZone = Saved ? Saved : "";
    setenv("TZ", "BWT-2", 1);
    tzset();
    // The two clock readings are taken moments apart, so the offset isn't exactly 2; the tolerance
    // of 0.01 hours is 36 seconds.
    const double Offset = (FDateTime::Now() - FDateTime::UtcNow()).GetTotalHours();
    if (Saved)
    {
        setenv("TZ", SavedZone.c_str(), 1);
    }
    else
    {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_NEAR(Offset, 2.0, 0.01);
}

// A UTC time read by the local clock is exact to the tick: a crash at 12:00 UTC two hours east reads 14:00, not a
// tick before (which would read 1:59 PM, or AM for noon in Greenwich).
TEST(DateTime, AUtcTimeReadsOnTheLocalClockToTheTick)
{
    const char* Saved = std::getenv("TZ");
    const std::string SavedZone = Saved ? Saved : "";
    // BWT+5 lies west of Greenwich, as POSIX offsets are what is added to local time to reach UTC.
    // Taking five hours from 03:30:15.250 on 1 January crosses into the previous day, month and
    // year, and the milliseconds must survive. None of the zones names a daylight saving rule, so
    // the time of year doesn't matter.
    const struct
    {
        const char* Zone;
        FDateTime Utc;
        FDateTime Local;
    } Cases[] = {
        {"BWT-2", FDateTime(2026, 3, 10, 12, 0, 0), FDateTime(2026, 3, 10, 14, 0, 0)},
        {"UTC", FDateTime(2026, 3, 10, 12, 0, 0), FDateTime(2026, 3, 10, 12, 0, 0)},
        {"BWT+5", FDateTime(2026, 1, 1, 3, 30, 15, 250), FDateTime(2025, 12, 31, 22, 30, 15, 250)},
    };
    for (const auto& Case : Cases)
    {
        setenv("TZ", Case.Zone, 1);
        // Needed on each pass, since the C library may otherwise go on using the zone it read
        // before.
        tzset();
        EXPECT_EQ(Case.Utc.ToLocal().GetTicks(), Case.Local.GetTicks()) << Case.Zone;
    }
    if (Saved)
    {
        setenv("TZ", SavedZone.c_str(), 1);
    }
    else
    {
        unsetenv("TZ");
    }
    tzset();
}
