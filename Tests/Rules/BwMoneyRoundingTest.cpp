/*
 * Checks the arithmetic used for money at its limits: rounding to whole numbers, adding in 64 and
 * 32 bits, and narrowing to float. Results that do not fit stop at the nearest limit instead of
 * wrapping round.
 */
#include "Rules/BwMoneyRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr int64 MoneyTestMax = std::numeric_limits<int64>::max();
constexpr int64 MoneyTestMin = std::numeric_limits<int64>::min();
} // namespace

TEST(BwMoneyRounding, RoundsHalvesUpAndSaturates)
{
    // Halves go towards positive infinity, so -2.5 gives -2, where std::llround would give -3. The
    // literal 9223372036854775808.0 is 2^63, one above the largest int64, while its negative is
    // exactly the smallest and fits.
    const struct
    {
        double Value;
        int64 Expected;
    } Cases[] = {
        {2.5, 3},
        {-2.5, -2},
        {0.49999, 0},
        {std::nan(""), 0},
        {1e300, MoneyTestMax},
        {-1e300, MoneyTestMin},
        {9223372036854775808.0, MoneyTestMax},
        {-9223372036854775808.0, MoneyTestMin},
        {std::numeric_limits<double>::infinity(), MoneyTestMax},
        {-std::numeric_limits<double>::infinity(), MoneyTestMin},
        {1e15 + 0.5, 1000000000000001},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwRoundToInt64(Case.Value), Case.Expected) << Case.Value;
    }
}

TEST(BwMoneyRounding, AddsWithSaturation)
{
    // Signed overflow is undefined in C++, so the limit must be detected without relying on a
    // wrapped sum. Max plus Min is -1 and must not saturate.
    const struct
    {
        int64 A;
        int64 B;
        int64 Expected;
    } Cases[] = {
        {MoneyTestMax - 5, 100, MoneyTestMax}, {MoneyTestMin + 1, -2, MoneyTestMin}, {3, -5, -2},
        {MoneyTestMax, MoneyTestMin, -1},      {MoneyTestMax, 0, MoneyTestMax},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwSaturatingAdd(Case.A, Case.B), Case.Expected) << Case.A << " + " << Case.B;
    }
}

TEST(BwMoneyRounding, AddsInt32WithSaturation)
{
    constexpr int32 Max = std::numeric_limits<int32>::max();
    constexpr int32 Min = std::numeric_limits<int32>::min();
    // 2000000000 twice makes 4000000000, above the int32 limit of 2147483647.
    const struct
    {
        int32 A;
        int32 B;
        int32 Expected;
    } Cases[] = {
        {Max, Max, Max}, {2000000000, 2000000000, Max},
        {Min, -1, Min},  {-2000000000, -2000000000, Min},
        {Max, 1, Max},   {Max, Min, -1},
        {41, 1, 42},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwSaturatingAdd32(Case.A, Case.B), Case.Expected) << Case.A << " + " << Case.B;
    }
}

TEST(BwMoneyRounding, FloatFiguresAreNeverInfiniteNorNaN)
{
    // The cap of 1e30 lies well below the largest float, about 3.4e38, so the result stays finite.
    // NaN becomes 0.
    EXPECT_EQ(BwFloatFigure(1e300), 1e30f);
    EXPECT_EQ(BwFloatFigure(-1e300), -1e30f);
    EXPECT_EQ(BwFloatFigure(std::numeric_limits<double>::infinity()), 1e30f);
    EXPECT_EQ(BwFloatFigure(std::nan("")), 0.0f);
    EXPECT_EQ(BwFloatFigure(2.5), 2.5f);
}
