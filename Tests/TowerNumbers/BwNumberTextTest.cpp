/*
 * Pins the exact text the number formatters give, from short tower texts and card figures to
 * grouped whole numbers and five-digit report figures. Each test is a table of values and texts,
 * chosen mostly around rounding, sign and size limits. The formatters don't round halves alike, so
 * a row can't simply be moved from one table to another.
 */
#include "TowerNumbers/BwNumberText.h"

#include "TowerNumbers/BwShortScaleText.h"

#include <gtest/gtest.h>

#include <limits>

// Decimals shrink as the value grows: -2.25 keeps two, 12.25 keeps one (12.2) and 100.5 none
// (100). Trailing zeros are dropped, and -0.001 rounds to 0 without a minus sign.
TEST(BwNumberText, WritesTheShortNumberOfTheTowerTexts)
{
    struct FCase
    {
        float Value;
        const char* Text;
    };
    // The last three are exact halves: printf takes them to even, as BwFormatNumber does.
    const FCase Cases[] = {
        {2.5f, "2.5"},   {2.0f, "2"},       {12.0f, "12"},    {0.04f, "0.04"},   {10.0f, "10"},   {100.0f, "100"},
        {-0.001f, "0"},  {-2.25f, "-2.25"}, {99.94f, "99.9"}, {1234.6f, "1235"}, {0.105f, "0.1"}, {2.5e12f, "2.5T"},
        {-3e12f, "-3T"}, {0.125f, "0.12"},  {12.25f, "12.2"}, {100.5f, "100"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*BwNumberText(Case.Value), Case.Text) << Case.Value;
    }
}

// Precision is the most decimals shown, not a fixed number: 3.0 at 2 gives 3. A negative precision
// counts as 0, as the row with -3 shows.
TEST(BwFormatNumber, FormatsAsTheCardsRead)
{
    struct FCase
    {
        float Value;
        int32 Precision;
        const char* Expected;
    };
    // Exact halves (1.25, 0.125, 2.5 to no decimals) go to the even digit as printf takes them; 2.45 is a shade
    // above its half in a float.
    const FCase Cases[] = {
        {2.5f, 2, "2.5"},  {3.0f, 2, "3"},      {100.0f, 0, "100"},  {0.004f, 2, "0"},  {1234.5f, 1, "1234.5"},
        {1.25f, 1, "1.2"}, {-1.25f, 1, "-1.2"}, {0.125f, 2, "0.12"}, {-0.004f, 2, "0"}, {2.45f, 1, "2.5"},
        {0.0f, 0, "0"},    {7.0f, -3, "7"},     {2.5f, 0, "2"},      {3.5f, 0, "4"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwFormatNumber(Case.Value, Case.Precision), FString(Case.Expected)) << Case.Value;
    }
    // At this size the precision asked for no longer matters: 1 and 0 both give the short scale
    // text with 3.
    EXPECT_EQ(BwFormatNumber(2e12f, 1), BwShortScaleText(2e12f, 3));
    EXPECT_EQ(BwFormatNumber(-2e12f, 0), BwShortScaleText(-2e12f, 3));
    EXPECT_EQ(BwSecondsText(4.0f), FString("4 s"));
    EXPECT_EQ(BwSecondsText(0.5f), FString("0.5 s"));
    EXPECT_EQ(BwMultiplierText(1.5f), FString("x1.5"));
    EXPECT_EQ(BwMultiplierText(2.0f), FString("x2"));
}

TEST(BwNumberText, GroupsWholeNumbersAndShortensHugeOnes)
{
    struct FCase
    {
        double Value;
        const char* Text;
    };
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // The short form is chosen before rounding: 999999999999.5 lies below 1e12, so it is grouped
    // as 1,000,000,000,000, while 1e12 itself reads 1T. Infinities read as the largest finite
    // double, about 1.8e308, and NaN as 0.
    const FCase Cases[] = {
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

// Report and check figures: five significant digits, the exponent form once the fixed form would need more, and a
// plain 0 where the value isn't a number a reader could take back.
TEST(BwFormatNumber5, KeepsFiveSignificantDigitsAndWritesZeroForWhatIsNotFinite)
{
    // The form is chosen after rounding to five digits, as with printf's %.5g: 99999.5 rounds up
    // to 100000, which needs six, so it becomes 1e+05, while 12345.4 stays 12345.
    const struct
    {
        double Value;
        const char* Text;
    } Cases[] = {
        {0.0, "0"},
        {0.5, "0.5"},
        {3.0, "3"},
        {1234.5678, "1234.6"},
        {-42.125, "-42.125"},
        {12345.4, "12345"},
        {99999.5, "1e+05"},
        {1234567.0, "1.2346e+06"},
        {0.0001, "0.0001"},
        {-0.000012345, "-1.2345e-05"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwFormatNumber5(Case.Value), FString(Case.Text)) << Case.Value;
    }
}
