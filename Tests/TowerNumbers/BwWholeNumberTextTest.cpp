/*
 * Checks how a double becomes a whole number text: grouped by thousands below 1e12, shortened from
 * there on.
 */
#include "TowerNumbers/BwWholeNumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwWholeNumberTextTest
{
struct FCase
{
    double Value;
    const char* Text;
};
} // namespace BwWholeNumberTextTest

TEST(BwWholeNumberText, WholeNumbersAreGroupedAndHugeOnesShort)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // Halves round upward, so -2.5 gives -2. The unrounded value picks the form: 999999999999.5
    // stays grouped although it rounds to 1e12. Infinities read as the largest double, and NaN as
    // 0.
    const BwWholeNumberTextTest::FCase Cases[] = {
        {0.0, "0"},
        {0.49, "0"},
        {0.5, "1"},
        {-0.5, "0"},
        {-2.5, "-2"},
        {-2.6, "-3"},
        {12345.5, "12,346"},
        {1234567.4, "1,234,567"},
        {999999999999.4, "999,999,999,999"},
        {999999999999.5, "1,000,000,000,000"},
        {1e12, "1T"},
        {1.5e12, "1.5T"},
        {-1.5e12, "-1.5T"},
        {1.2345e15, "1.23Qa"},
        {2.5e15, "2.5Qa"},
        {9.9999e12, "10T"},
        {1e36, "1e36"},
        {Infinity, "1.8e308"},
        {-Infinity, "-1.8e308"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwWholeNumberString(Case.Value), Case.Text) << Case.Value;
    }
}
