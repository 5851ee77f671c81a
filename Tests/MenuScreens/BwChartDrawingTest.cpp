/*
 * Checks the number work behind the charts, one table per helper: axis texts, ratio colours,
 * linear and log ticks, the distance from a point to a segment, and the line palette. The helpers
 * are free functions called with plain values, so no widget or viewport is needed and the tests
 * share no state. Tick lists are compared in length first and then item by item within a
 * tolerance.
 */
#include "MenuScreens/BwChartDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace BwChartDrawingTestPrivate
{
std::vector<double> Ticks(const TArray<double>& Values)
{
    return std::vector<double>(Values.begin(), Values.end());
}

TEST(BwChartDrawing, AxisNumberTexts)
{
    // Suffixes start at 10000: 9999 is written out, while 12345 is divided by 1000 and kept to
    // three significant digits, 12.3k. B is the largest suffix here, so 1.5e12 is 1500 of them,
    // written in exponent form without a plus sign. 99.96 rounds up to 100.
    const struct
    {
        double Value;
        const char* Text;
    } Cases[] = {
        {150.0, "150"},      {0.5, "0.5"},         {12345.0, "12.3k"},       {2500000.0, "2.5M"}, {5e9, "5B"},
        {1.5e12, "1.5e03B"}, {-12345.0, "-12.3k"}, {99.96, "100"},           {100.4, "100"},      {9999.0, "9999"},
        {10000.0, "10k"},    {0.0, "0"},           {1.23456e-5, "1.23e-05"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwAxisNumberText(Case.Value), FString(Case.Text)) << Case.Value;
    }
    EXPECT_EQ(BwTimesText(1.5f), FString("1.5x"));
    EXPECT_EQ(BwTimesText(0.25f), FString("0.25x"));
}

TEST(BwChartDrawing, RatioColours)
{
    // The scale is logarithmic and the same both ways: 1 is the base colour, 8 is fully cool, 1/8
    // is fully warm, and ratios beyond those are clamped. Zero, negative and NaN ratios have no
    // usable logarithm and get the nearly invisible white.
    const FLinearColor Base(0.3f, 0.3f, 0.34f, 0.9f);
    const FLinearColor Cool(0.16f, 0.66f, 0.62f, 0.95f);
    const FLinearColor Warm(0.85f, 0.38f, 0.22f, 0.95f);
    const FLinearColor Clear(1.0f, 1.0f, 1.0f, 0.04f);
    // Halfway on the log scale: sqrt(8) is half-cool.
    const FLinearColor HalfCool(0.23f, 0.48f, 0.48f, 0.925f);
    const struct
    {
        float Ratio;
        FLinearColor Colour;
    } Cases[] = {
        {1.0f, Base},
        {8.0f, Cool},
        {64.0f, Cool},
        {0.125f, Warm},
        {0.01f, Warm},
        {0.0f, Clear},
        {-2.0f, Clear},
        {std::numeric_limits<float>::quiet_NaN(), Clear},
        {std::sqrt(8.0f), HalfCool},
    };
    for (const auto& Case : Cases)
    {
        const FLinearColor Got = BwRatioColour(Case.Ratio);
        EXPECT_NEAR(Got.R, Case.Colour.R, 1e-5f) << Case.Ratio;
        EXPECT_NEAR(Got.G, Case.Colour.G, 1e-5f) << Case.Ratio;
        EXPECT_NEAR(Got.B, Case.Colour.B, 1e-5f) << Case.Ratio;
        EXPECT_NEAR(Got.A, Case.Colour.A, 1e-5f) << Case.Ratio;
    }
}

TEST(BwChartDrawing, NiceTicks)
{
    // The raw step is the span over Steps, and r in the notes below is that step over its power of
    // ten. From 0 to 20 in 5 steps it is 4, which becomes 5; from -15 to 40 in 7 steps it is about
    // 7.86, which becomes 10, with the first tick on the multiple -10. An empty or reversed range,
    // or zero steps, gives no ticks.
    const struct
    {
        double Min, Max;
        int32 Steps;
        bool bWhole;
        std::vector<double> Ticks;
    } Cases[] = {
        {0.0, 10.0, 5, false, {0, 2, 4, 6, 8, 10}},
        // Whole steps of at least 1.
        {0.0, 1.0, 10, true, {0, 1}},
        {0.0,
         1.0,
         10,
         false,
         {0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6, 0.7, 0.7999999999999999, 0.8999999999999999,
          0.9999999999999999}},
        // A span of 7 over 6 steps is a step of 1, from the first whole number in.
        {0.5, 7.5, 6, false, {1, 2, 3, 4, 5, 6, 7}},
        // 3 <= r < 7: steps of 5.
        {0.0, 20.0, 5, false, {0, 5, 10, 15, 20}},
        // r >= 7: steps of 10.
        {-15.0, 40.0, 7, false, {-10, 0, 10, 20, 30, 40}},
        {5.0, 5.0, 6, false, {}},
        {6.0, 5.0, 6, false, {}},
        {0.0, 10.0, 0, false, {}},
    };
    for (const auto& Case : Cases)
    {
        const std::vector<double> Got = Ticks(BwNiceAxisTicks(Case.Min, Case.Max, Case.Steps, Case.bWhole));
        // Has to be fatal, because the loop below indexes the expected list by Got's size.
        ASSERT_EQ(Got.size(), Case.Ticks.size()) << Case.Min << " " << Case.Max;
        for (size_t Index = 0; Index < Got.size(); ++Index)
        {
            EXPECT_NEAR(Got[Index], Case.Ticks[Index], 1e-12) << Case.Min << " " << Case.Max << " #" << Index;
        }
    }
    // However wide the range, the list stays bounded.
    EXPECT_LE(BwNiceAxisTicks(0.0, 1e300, 1000000000, true).size(), 1000u);
}

TEST(BwChartDrawing, LogTicks)
{
    // Two decades get ticks at 1, 2 and 5, five decades only at the powers of ten. A minimum of 0
    // has no logarithm, so it gives an empty list, as does a reversed range.
    const struct
    {
        double Min, Max;
        std::vector<double> Ticks;
    } Cases[] = {
        {1.0, 100.0, {1, 2, 5, 10, 20, 50, 100}},
        {1.0, 100000.0, {1, 10, 100, 1000, 10000, 100000}},
        {3.0, 40.0, {5, 10, 20}},
        // The ends are taken in within a hundredth of a per cent.
        {2.0001, 49.999, {2, 5, 10, 20, 50}},
        {0.0, 10.0, {}},
        {10.0, 1.0, {}},
    };
    for (const auto& Case : Cases)
    {
        const std::vector<double> Got = Ticks(BwLogAxisTicks(Case.Min, Case.Max));
        ASSERT_EQ(Got.size(), Case.Ticks.size()) << Case.Min << " " << Case.Max;
        for (size_t Index = 0; Index < Got.size(); ++Index)
        {
            // The tolerance scales with the tick: near 100000 neighbouring doubles are about
            // 1.5e-11 apart, so a fixed 1e-12 would demand an exact match.
            EXPECT_NEAR(Got[Index], Case.Ticks[Index], Case.Ticks[Index] * 1e-12) << Case.Min << " #" << Index;
        }
    }
}

TEST(BwChartDrawing, DistanceToSegment)
{
    // The nearest point is the projection onto the line, held between A and B. For (1300, 400) it
    // falls at 1.5 times the segment's length, so B counts and the distance is 500; the endless
    // line would give about 224.
    const struct
    {
        FVector2D Point, A, B;
        float Distance;
    } Cases[] = {
        // Beside the segment: straight across to it.
        {{5, 3}, {0, 0}, {10, 0}, 3.0f},
        // Past an end: to that end.
        {{13, 4}, {0, 0}, {10, 0}, 5.0f},
        {{-3, -4}, {0, 0}, {10, 0}, 5.0f},
        {{1300, 400}, {0, 0}, {800, 400}, 500.0f},
        // On it.
        {{4, 4}, {0, 0}, {8, 8}, 0.0f},
        // A segment of no length is its point.
        {{3, 4}, {0, 0}, {0, 0}, 5.0f},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_NEAR(BwDistanceToSegment(Case.Point, Case.A, Case.B), Case.Distance, 0.01f) << Case.Point.X;
    }
}

TEST(BwChartDrawing, TheLinePaletteRepeatsEveryTwelve)
{
    EXPECT_EQ(BwChartLineColour(0), FLinearColor(0.90f, 0.62f, 0.00f, 1.0f));
    EXPECT_EQ(BwChartLineColour(11), FLinearColor(0.80f, 0.60f, 0.40f, 1.0f));
    EXPECT_EQ(BwChartLineColour(12), BwChartLineColour(0));
    // 25 is two rounds of twelve plus 1, so this is the palette's second colour.
    EXPECT_EQ(BwChartLineColour(25), FLinearColor(0.34f, 0.71f, 0.91f, 1.0f));
}
} // namespace BwChartDrawingTestPrivate
