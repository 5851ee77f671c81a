/*
 * Pins string formatting to C's rules, and equality to ignoring case by default.
 */
#include "Text/String.h"

#include <gtest/gtest.h>

TEST(StringTest, PrintfFollowsC)
{
    // The tie 2.5 rounds to even, hence +2.
    EXPECT_STREQ(*FString::Printf("%d|%s|%.3g|%+.0f|%-5s|%08x", 42, "ab", 1.0 / 3.0, 2.5, "x", 255u),
                 "42|ab|0.333|+2|x    |000000ff");
}

TEST(StringTest, EqualityIgnoresCaseUnlessAsked)
{
    EXPECT_TRUE(FString("HealthGrowth") == FString("healthgrowth"));
    EXPECT_FALSE(FString("HealthGrowth").Equals("healthgrowth", ESearchCase::CaseSensitive));
}
