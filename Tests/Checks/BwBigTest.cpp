/*
 * Checks a number type that reaches far past a double's range, through its limits, arithmetic,
 * ratios and text.
 */
#include "Checks/BwBig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(BwBig, HoldsWhatNoDoubleCanAndNeverWraps)
{
    const FBwBig TenTo1000 = FBwBig::Pow2(3321.928094887362);
    EXPECT_NEAR(TenTo1000.Log10(), 1000.0, 1e-9);
    EXPECT_EQ(TenTo1000.ToDouble(), std::numeric_limits<double>::max());
    EXPECT_NEAR(TenTo1000.Twice().Ratio(TenTo1000), 2.0, 1e-12);

    const FBwBig Largest = FBwBig::Pow2(1e30);
    EXPECT_EQ(Largest.Exponent, FBwBig::ExponentLimit);
    EXPECT_EQ((Largest * Largest).Exponent, FBwBig::ExponentLimit);
    EXPECT_TRUE(FBwBig::Pow2(-1e30).IsZero());
    EXPECT_TRUE(FBwBig(std::nan(""), 0).IsZero());
    EXPECT_TRUE(FBwBig(std::numeric_limits<double>::infinity(), 0).IsZero());
    EXPECT_TRUE(FBwBig(-1.0, 0).IsZero());
}

TEST(BwBig, DifferencesAndComparisonsStayAboveZero)
{
    EXPECT_NEAR((FBwBig(1e12, 0) - FBwBig(1000.0, 0)).ToDouble(), 999999999000.0, 0.001);
    EXPECT_TRUE((FBwBig(4.0, 0) - FBwBig(10.0, 0)).IsZero());
    EXPECT_EQ((FBwBig(1.0, 100) - FBwBig(1.0, 0)).ToDouble(), FBwBig(1.0, 100).ToDouble()) << "too small to count";
    EXPECT_TRUE(FBwBig(3.0, 0) > FBwBig(2.0, 0));
    EXPECT_FALSE(FBwBig() > FBwBig());
    EXPECT_TRUE(FBwBig(1.0, 0) > FBwBig());
    // A ratio to zero has to come out as the largest double, not as infinity or NaN.
    EXPECT_EQ(FBwBig(5.0, 0).Ratio(FBwBig()), std::numeric_limits<double>::max());
    EXPECT_EQ(FBwBig().Ratio(FBwBig(5.0, 0)), 0.0);
}

TEST(BwBig, WritesItsTextInTheShortScaleAndPastIt)
{
    EXPECT_STREQ(*FBwBig().ToText(3), "0");
    EXPECT_STREQ(*FBwBig(1234.0, 0).ToText(3), "1.23K");
    // 410114575.88368106 times log10(2) is about 123456789, which becomes the exponent in the
    // text.
    EXPECT_STREQ(*FBwBig::Pow2(410114575.88368106).ToText(3), "1e123456789");
}
