/*
 * Pins down the exact text that FText::AsNumber gives for integers and floating-point values, both
 * by default and with digit, grouping and rounding options. The two table tests format their
 * values while the table is built, then a loop compares each text with its expected bytes, and a
 * failing row doesn't stop the rows after it. Options are passed by pointer, so they are named
 * locals declared ahead of the table that uses them. The last two tests cover extremes: the
 * largest double, and limits far outside any useful range.
 */
#include "Text/NumberFormatting.h"
#include "Text/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct FNumberTestCase
{
    FText Actual;
    const char* Expected;
};

// Equal arguments fix the number of decimals, as (2, 2) turns 5 into "5.00". The result comes back
// by value, so a caller can chain one more setter, as the HalfFromZero options below do.
FNumberFormattingOptions FractionalDigits(int32 Min, int32 Max)
{
    return FNumberFormattingOptions().SetMinimumFractionalDigits(Min).SetMaximumFractionalDigits(Max);
}
} // namespace

TEST(NumberFormattingTest, WritesWholeNumbersGrouped)
{
    const FNumberFormattingOptions NoGrouping = FNumberFormattingOptions::DefaultNoGrouping();
    // Padding zeros are grouped like other digits: 7 padded to four digits reads "0,007".
    const FNumberFormattingOptions Padded = FNumberFormattingOptions().SetMinimumIntegralDigits(4);
    // The maximum keeps the low-order digits, so 12345 becomes "45" with no mark that the higher
    // ones were dropped.
    const FNumberFormattingOptions Lowest = FNumberFormattingOptions().SetMaximumIntegralDigits(2);
    const FNumberFormattingOptions TwoDecimals = FractionalDigits(2, 2);
    // The int64 minimum has no positive counterpart in its own type, so its digits can't be had by
    // plain negation, and the uint64 maximum would read as -1 if it passed through a signed type.
    // The int8 row makes sure that a one-byte value is written as a number and not as a character.
    const FNumberTestCase Cases[] = {
        {FText::AsNumber(0), "0"},
        {FText::AsNumber(999), "999"},
        {FText::AsNumber(1000), "1,000"},
        {FText::AsNumber(1023), "1,023"},
        {FText::AsNumber(-1500), "-1,500"},
        {FText::AsNumber(1234567), "1,234,567"},
        {FText::AsNumber(2147483647), "2,147,483,647"},
        {FText::AsNumber(std::numeric_limits<int64>::min()), "-9,223,372,036,854,775,808"},
        {FText::AsNumber(std::numeric_limits<uint64>::max()), "18,446,744,073,709,551,615"},
        {FText::AsNumber(static_cast<int8>(-5)), "-5"},
        {FText::AsNumber(123456789, &NoGrouping), "123456789"},
        {FText::AsNumber(7, &Padded), "0,007"},
        {FText::AsNumber(12345, &Lowest), "45"},
        {FText::AsNumber(5, &TwoDecimals), "5.00"},
    };
    for (const FNumberTestCase& Case : Cases)
    {
        EXPECT_STREQ(*Case.Actual.ToString(), Case.Expected);
    }
}

TEST(NumberFormattingTest, WritesFractionsRounded)
{
    const FNumberFormattingOptions TwoExactly = FractionalDigits(2, 2);
    const FNumberFormattingOptions AtMostOne = FractionalDigits(0, 1);
    const FNumberFormattingOptions None = FractionalDigits(0, 0);
    const FNumberFormattingOptions NoneFromZero = FractionalDigits(0, 0).SetRoundingMode(ERoundingMode::HalfFromZero);
    const FNumberFormattingOptions TwoFromZero = FractionalDigits(0, 2).SetRoundingMode(ERoundingMode::HalfFromZero);
    // Sets no rounding mode, so its rows rely on half to even being the default: 0.125 goes down
    // to "0.12" and 0.375 up to "0.38".
    const FNumberFormattingOptions TwoToEven = FractionalDigits(0, 2);
    const FNumberFormattingOptions NoIntegral = FNumberFormattingOptions().SetMinimumIntegralDigits(0);
    // The sign depends on the rounded value: -0.0004 is zero at three decimals, so its minus goes
    // too. Rounding may also carry into a new group, as 999.9996 becomes "1,000". The bytes E2 88
    // 9E are the infinity sign, U+221E, in UTF-8.
    const FNumberTestCase Cases[] = {
        // The default: at most three decimals, trailing zeros dropped, grouped.
        {FText::AsNumber(0.1), "0.1"},
        {FText::AsNumber(0.25), "0.25"},
        {FText::AsNumber(2.0), "2"},
        {FText::AsNumber(0.1f), "0.1"},
        {FText::AsNumber(1.0 / 3.0), "0.333"},
        {FText::AsNumber(2.0 / 3.0), "0.667"},
        {FText::AsNumber(1234567.891), "1,234,567.891"},
        {FText::AsNumber(-0.0004), "0"},
        {FText::AsNumber(-0.0), "0"},
        {FText::AsNumber(0.9999), "1"},
        {FText::AsNumber(999.9996), "1,000"},
        {FText::AsNumber(1.5, &TwoExactly), "1.50"},
        {FText::AsNumber(1.0, &TwoExactly), "1.00"},
        {FText::AsNumber(1572864.0 / 1048576.0, &AtMostOne), "1.5"},
        {FText::AsNumber(1.0, &AtMostOne), "1"},
        // Exact halves: to even by default, away from zero when asked.
        {FText::AsNumber(2.5, &None), "2"},
        {FText::AsNumber(3.5, &None), "4"},
        {FText::AsNumber(-2.5, &None), "-2"},
        {FText::AsNumber(0.5, &None), "0"},
        {FText::AsNumber(2.5, &NoneFromZero), "3"},
        {FText::AsNumber(-2.5, &NoneFromZero), "-3"},
        {FText::AsNumber(0.125, &TwoToEven), "0.12"},
        {FText::AsNumber(0.375, &TwoToEven), "0.38"},
        {FText::AsNumber(0.125, &TwoFromZero), "0.13"},
        // Rounded on the true binary value: 1.005 is a little below the half, 0.3 a little above.
        {FText::AsNumber(1.005, &TwoFromZero), "1"},
        {FText::AsNumber(2.675, &TwoFromZero), "2.67"},
        {FText::AsNumber(0.5, &NoIntegral), ".5"},
        {FText::AsNumber(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {FText::AsNumber(std::numeric_limits<double>::infinity()), "\xE2\x88\x9E"},
        {FText::AsNumber(-std::numeric_limits<float>::infinity()), "-\xE2\x88\x9E"},
        {FText::AsNumber(std::numeric_limits<double>::denorm_min()), "0"},
    };
    for (const FNumberTestCase& Case : Cases)
    {
        EXPECT_STREQ(*Case.Actual.ToString(), Case.Expected);
    }
}

TEST(NumberFormattingTest, KeepsEveryDigitOfLargeValues)
{
    // The largest double is written out in full, grouped: 309 digits and 102 commas.
    const FString Largest = FText::AsNumber(std::numeric_limits<double>::max()).ToString();
    // 309 digits make 103 groups of three, with a comma between each two neighbours.
    EXPECT_EQ(Largest.Len(), 309 + 102);
    // Seventeen significant digits are enough to identify a double, but the prefix goes on to the
    // nineteenth, the 8. Filling up with zeros after the seventeenth would fail here.
    EXPECT_TRUE(Largest.StartsWith("179,769,313,486,231,570,8"));
    EXPECT_STREQ(*FText::AsNumber(1e15).ToString(), "1,000,000,000,000,000");
    EXPECT_STREQ(*FText::AsNumber(123456789.0).ToString(), "123,456,789");
}

TEST(NumberFormattingTest, BoundsWildOptions)
{
    // Each minimum contradicts its maximum, and the expected length shows the minimum winning
    // after it is cut to its bound.
    const FNumberFormattingOptions Wild = FNumberFormattingOptions()
                                              .SetMinimumIntegralDigits(1000000)
                                              .SetMaximumIntegralDigits(-5)
                                              .SetMinimumFractionalDigits(5000)
                                              .SetMaximumFractionalDigits(-1)
                                              .SetUseGrouping(false);
    const FString Text = FText::AsNumber(1.5, &Wild).ToString();
    // At most 400 integral and 64 fractional digits, whatever is asked.
    EXPECT_EQ(Text.Len(), 400 + 1 + 64);
    // The text is 399 zeros and the 1, then the point, then the 5 and 63 zeros, so this piece has
    // to appear around the point.
    EXPECT_TRUE(Text.Contains("0001.5000"));
}
