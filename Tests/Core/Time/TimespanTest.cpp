/*
 * Pins down how a span turns units into ticks and back. The first test goes through the From
 * functions, with rounding and out-of-range input. The second builds one span straight from ticks
 * and reads it as parts, as totals and negated.
 */
#include "Time/Timespan.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(TimespanTest, UnitsAreTicksOfAHundredNanoseconds)
{
    EXPECT_EQ(FTimespan::FromSeconds(1.0).GetTicks(), 10'000'000);
    EXPECT_EQ(FTimespan::FromMilliseconds(1.0).GetTicks(), 10'000);
    EXPECT_EQ(FTimespan::FromMinutes(1.0).GetTicks(), 600'000'000);
    EXPECT_EQ(FTimespan::FromHours(2.0).GetTicks(), 72'000'000'000);
    EXPECT_EQ(FTimespan::FromDays(1.0).GetTicks(), 864'000'000'000);
    // Rounded to the nearest tick, halves away from zero.
    EXPECT_EQ(FTimespan::FromSeconds(0.00000015).GetTicks(), 2);
    EXPECT_EQ(FTimespan::FromSeconds(-0.00000015).GetTicks(), -2);
    // 1e30 seconds is far more than 64 bits of ticks can hold, so the result stops at the limit on
    // its side. Not-a-number has no side and becomes zero.
    EXPECT_EQ(FTimespan::FromSeconds(1e30).GetTicks(), INT64_MAX);
    EXPECT_EQ(FTimespan::FromSeconds(-1e30).GetTicks(), INT64_MIN);
    EXPECT_EQ(FTimespan::FromSeconds(std::nan("")).GetTicks(), 0);
}

TEST(TimespanTest, TotalsAndParts)
{
    // 1 day, 2 hours, 3 minutes, 4.5 seconds.
    const FTimespan Span(((((1 * 24 + 2) * 60 + 3) * 60 + 4) * 1000 + 500) * ETimespan::TicksPerMillisecond);
    EXPECT_EQ(Span.GetDays(), 1);
    EXPECT_EQ(Span.GetHours(), 2);
    EXPECT_EQ(Span.GetMinutes(), 3);
    EXPECT_EQ(Span.GetSeconds(), 4);
    EXPECT_EQ(Span.GetFractionMilli(), 500);
    EXPECT_DOUBLE_EQ(Span.GetTotalSeconds(), 93784.5);
    EXPECT_DOUBLE_EQ(Span.GetTotalMinutes(), 93784.5 / 60.0);
    EXPECT_DOUBLE_EQ(Span.GetTotalMilliseconds(), 93784500.0);
    // The parts of a negated span carry the sign themselves: -2 hours, not 22 hours of an earlier
    // day.
    const FTimespan Back = -Span;
    EXPECT_EQ(Back.GetHours(), -2);
    EXPECT_EQ(Back.GetFractionMilli(), -500);
    EXPECT_EQ(Span + Back, FTimespan());
    EXPECT_LT(Back, Span);
}
