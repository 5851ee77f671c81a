/*
 * Checks the parsing of whole numbers, decimals and booleans from the start of a text. The number
 * readers skip leading spaces, stop at the first character that does not fit, and give zero when
 * no number is found. Values out of range end at a limit: the nearest integer bound, or infinity
 * for decimals.
 */
#include "Text/CString.h"
#include "Text/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CStringTest, ReadsTheLeadingWholeNumber)
{
    struct FCase
    {
        const char* Text;
        int64 Expected32;
        int64 Expected64;
    };
    // "0x1F" stops at the x and yields its leading 0, and "- 5" yields 0 because digits must
    // follow the sign directly. 2147483648 is clamped to 2147483647 by the 32-bit reader but kept
    // by the 64-bit one.
    const FCase Cases[] = {
        {"42", 42, 42},
        {"  -17 towers", -17, -17},
        {"+8", 8, 8},
        {"12abc", 12, 12},
        {"3.9", 3, 3},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"0x1F", 0, 0},
        {"- 5", 0, 0},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 2147483647, 2147483648ll},
        {"-2147483648", -2147483647 - 1, -2147483648ll},
        {"-99999999999", -2147483647 - 1, -99999999999ll},
        {"9223372036854775807", 2147483647, std::numeric_limits<int64>::max()},
        {"99999999999999999999999", 2147483647, std::numeric_limits<int64>::max()},
        {"-9223372036854775808", -2147483647 - 1, std::numeric_limits<int64>::min()},
        {"-99999999999999999999999", -2147483647 - 1, std::numeric_limits<int64>::min()},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FCString::Atoi(Case.Text), Case.Expected32) << Case.Text;
        EXPECT_EQ(FCString::Atoi64(Case.Text), Case.Expected64) << Case.Text;
    }
    EXPECT_EQ(FCString::Atoi(FString("77")), 77);
    EXPECT_EQ(FCString::Atoi(static_cast<const char*>(nullptr)), 0);
}

TEST(CStringTest, ReadsTheLeadingDecimal)
{
    struct FCase
    {
        const char* Text;
        double Expected;
    };
    // An exponent without digits is left unread, so "2e+" is 2. The words "nan" and "inf" are not
    // numbers here, and "1e-400" is too small for a double and becomes 0.
    const FCase Cases[] = {
        {"1.13@1000", 1.13}, {"  2.5", 2.5},  {"-0.75,", -0.75}, {"+4", 4.0},     {".5", 0.5},
        {"5.", 5.0},         {"1e3", 1000.0}, {"2.5E-1x", 0.25}, {"2e", 2.0},     {"2e+", 2.0},
        {"7,5", 7.0},        {"abc", 0.0},    {"", 0.0},         {".", 0.0},      {"-.e1", 0.0},
        {"nan", 0.0},        {"inf", 0.0},    {"0x10", 0.0},     {"1e-400", 0.0},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FCString::Atod(Case.Text), Case.Expected) << Case.Text;
        EXPECT_EQ(FCString::Atof(Case.Text), static_cast<float>(Case.Expected)) << Case.Text;
    }
    // Past the range: infinity of the value's sign, never undefined behaviour.
    EXPECT_EQ(FCString::Atod("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(FCString::Atod("-1e400"), -std::numeric_limits<double>::infinity());
    // 1e39 fits a double but not a float, so the float reader gives infinity.
    EXPECT_EQ(FCString::Atof("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(FCString::Atof("-1e39"), -std::numeric_limits<float>::infinity());
    // This lies slightly below the largest float and must round to it, not overflow.
    EXPECT_EQ(FCString::Atof("3.4028234e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(FCString::Atod("123456789.123456789"), 123456789.123456789);
}

TEST(CStringTest, ReadsBooleans)
{
    struct FCase
    {
        const char* Text;
        bool bExpected;
    };
    // Words must match whole, in any case, so "truex" is false; a number counts as true when it is
    // not zero, as -3 shows.
    const FCase Cases[] = {{"true", true}, {"TRUE", true},   {"Yes", true},   {"on", true},   {"1", true},
                           {"-3", true},   {"false", false}, {"No", false},   {"OFF", false}, {"0", false},
                           {"", false},    {"maybe", false}, {"truex", false}};
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FCString::ToBool(Case.Text), Case.bExpected) << Case.Text;
    }
}
