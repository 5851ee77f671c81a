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
