/*
 * Pins down how numbers are shortened for display: significant digits with a suffix, plain fixed
 * decimals, damage amounts, and a mantissa with a separate power of ten. Each test compares exact
 * text, so rounding, trimmed zeros and the switch to exponent form are all fixed here.
 */
#include "TowerNumbers/BwShortScaleText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(BwShortScaleText, WritesSignificantDigitsWithSuffixes)
{
    struct FCase
    {
        double Value;
        int32 Digits;
        const char* Text;
    };
    const double Infinity = std::numeric_limits<double>::infinity();
    // Rounding comes before the suffix is chosen: 999.96 at three digits becomes 1000 and so "1K".
    // Dc covers 1e33 up to 1e36, where exponent form takes over. NaN reads as 0, infinity as the
    // largest double, and a digit count of 0 still gives one digit.
    const FCase Cases[] = {
        {5.0, 3, "5"},         {12345.0, 3, "12.3K"}, {123456.0, 3, "123K"},      {1500000.0, 3, "1.5M"},
        {2.5e12, 3, "2.5T"},   {4.56e35, 3, "456Dc"}, {1e36, 3, "1e36"},          {999.96, 3, "1K"},
        {999999.0, 3, "1M"},   {1.0, 1, "1"},         {0.00001234, 3, "1.23e-5"}, {-0.5, 3, "-0.5"},
        {0.0123, 3, "0.0123"}, {0.0, 3, "0"},         {std::nan(""), 3, "0"},     {Infinity, 3, "1.8e308"},
        {1.5e40, 3, "1.5e40"}, {7.0, 0, "7"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwShortScaleString(Case.Value, Case.Digits), Case.Text) << Case.Value;
    }
    EXPECT_STREQ(*BwShortScaleText(12345.0, 3), "12.3K");
}

TEST(BwShortScaleText, FixedStringDropsTrailingZerosOnlyAfterThePoint)
{
    // 2.50 and 3.00 lose their zeros, but 100 has no point and keeps its own. A negative count of
    // decimals acts as 0.
    EXPECT_EQ(BwFixedString(2.5, 2), "2.5");
    EXPECT_EQ(BwFixedString(3.0, 2), "3");
    EXPECT_EQ(BwFixedString(100.0, 0), "100");
    EXPECT_EQ(BwFixedString(1.25, -1), "1");
}

TEST(BwShortScaleText, DamageAmountsReadAsTheirNumbersShowThem)
{
    // A small positive hit reads as 1, not 0. Shortened amounts keep at most one decimal, so
    // 1.25e9 gives "1.2B".
    const struct
    {
        float Damage;
        const char* Text;
    } Cases[] = {
        {std::nanf(""), "0"}, {0.2f, "1"},       {0.5f, "1"},   {9999.4f, "9999"}, {12345.0f, "12.3K"},
        {4.5e6f, "4.5M"},     {1.25e9f, "1.2B"}, {2e12f, "2T"}, {1e15f, "1Qa"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_STREQ(*BwDamageAmountText(Case.Damage), Case.Text) << Case.Damage;
    }
}

TEST(BwShortScaleText, AMantissaCarriesARounded10IntoItsExponent)
{
    // 9.9996 x 10^5 rounds to 10.0 x 10^5, which must become 1 x 10^6 to read "1M".
    EXPECT_EQ(BwShortScaleMantissa(9.9996, 5, 3), "1M");
    EXPECT_EQ(BwShortScaleMantissa(1.234, 40, 3), "1.23e40");
    EXPECT_EQ(BwShortScaleMantissa(7.89, 33, 3), "7.89Dc");
}
