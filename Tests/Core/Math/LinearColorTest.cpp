/*
 * Checks FLinearColor against FColor bytes, with and without the sRGB curve, and against hue,
 * saturation and value. HSV results travel in the same type, with hue in degrees in R, saturation
 * in G, value in B and alpha untouched. Tables run the conversions in both directions, so an error
 * in one cannot hide behind the other.
 */
#include "Math/LinearColor.h"

#include <gtest/gtest.h>

#include <limits>

TEST(LinearColorTest, ToStringHasSixDecimals)
{
    EXPECT_STREQ(*FLinearColor(1.f, 0.5f, 0.25f).ToString(), "(R=1.000000,G=0.500000,B=0.250000,A=1.000000)");
}

TEST(LinearColorTest, SRGBBytesDecodeWithTheStandardCurve)
{
    struct FCase
    {
        FColor Bytes;
        // Alpha skips the curve: byte 199 becomes 199 / 255 = 0.780392, while 128 in a colour
        // channel becomes 0.2158605 and not 0.502.
        FLinearColor Expected;
    };
    // The interface palette's defaults, as the game's data lists them.
    const FCase Cases[] = {
        {{128, 128, 128, 255}, {0.2158605f, 0.2158605f, 0.2158605f, 1.f}},
        {{14, 18, 22, 199}, {0.00439144f, 0.00604883f, 0.00802319f, 0.780392f}},
        {{255, 255, 255, 31}, {1.f, 1.f, 1.f, 0.121569f}},
        {{244, 241, 232, 255}, {0.904661f, 0.879622f, 0.806952f, 1.f}},
        {{170, 177, 185, 255}, {0.401978f, 0.439657f, 0.48515f, 1.f}},
        {{27, 20, 5, 255}, {0.0109601f, 0.00699541f, 0.00151763f, 1.f}},
        {{107, 209, 122, 255}, {0.147027f, 0.637597f, 0.194618f, 1.f}},
        {{0, 10, 11, 0}, {0.f, 0.003035270f, 0.003346536f, 0.f}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Bytes.ToString());
        const FLinearColor Linear(Case.Bytes);
        EXPECT_TRUE(Linear.Equals(Case.Expected, 1e-6f)) << *Linear.ToString();
        // Both routes must agree exactly, so no tolerance is given.
        EXPECT_EQ(FLinearColor::FromSRGBColor(Case.Bytes), Linear);
    }
}

TEST(LinearColorTest, EveryByteSurvivesTheSRGBRoundTrip)
{
    // The counter is wider than a byte, since a uint8 would wrap from 255 to 0 and the loop would
    // never end.
    for (int32 Byte = 0; Byte < 256; ++Byte)
    {
        const uint8 Value = static_cast<uint8>(Byte);
        const FColor Bytes(Value, Value, Value, Value);
        // The constructor decodes the curve and true encodes it again; the next check pairs the
        // plain scaling with false.
        EXPECT_EQ(FLinearColor(Bytes).ToFColor(true), Bytes) << Byte;
        EXPECT_EQ(Bytes.ReinterpretAsLinear().ToFColor(false), Bytes) << Byte;
    }
}

TEST(LinearColorTest, ToFColorClampsAndRoundsToNearest)
{
    // NaN compares false with everything, so clamping needs care; the second case expects it to
    // become 0.
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    struct FCase
    {
        FLinearColor Color;
        // Scaled by 255 and rounded: 0.5 gives 127.5 and so 128, and 0.0031308 gives 0.798 and so
        // 1.
        FColor Linear;
        // Colour channels pass through the curve first, so 0.5 gives 188, but alpha is scaled as
        // in Linear and stays 128.
        FColor SRGB;
    };
    const FCase Cases[] = {
        {{0.5f, 0.f, 1.f, 0.5f}, {128, 0, 255, 128}, {188, 0, 255, 128}},
        {{2.f, -1.f, NaN, 1.5f}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {{0.2158605f, 0.001f, 0.0031308f, 0.f}, {55, 0, 1, 0}, {128, 3, 10, 0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Color.ToString());
        EXPECT_EQ(Case.Color.ToFColor(false), Case.Linear);
        EXPECT_EQ(Case.Color.QuantizeRound(), Case.Linear);
        EXPECT_EQ(Case.Color.ToFColor(true), Case.SRGB);
        EXPECT_EQ(Case.Color.ToFColorSRGB(), Case.SRGB);
    }
}

TEST(LinearColorTest, HSVConversionBothWays)
{
    struct FCase
    {
        FLinearColor RGB;
        FLinearColor HSV;
    };
    // For (1, 0.25, 0.5) the spread is 0.75, so saturation is 0.75 and hue is 60 * (0.25 - 0.5) /
    // 0.75 = -20, wrapped to 340. Greys have no hue and report 0 with saturation 0.
    const FCase Cases[] = {
        {{1.f, 0.f, 0.f, 0.5f}, {0.f, 1.f, 1.f, 0.5f}}, {{0.f, 1.f, 0.f}, {120.f, 1.f, 1.f}},
        {{0.f, 0.f, 1.f}, {240.f, 1.f, 1.f}},           {{1.f, 0.f, 1.f}, {300.f, 1.f, 1.f}},
        {{0.5f, 1.f, 0.f}, {90.f, 1.f, 1.f}},           {{0.f, 0.5f, 0.5f}, {180.f, 1.f, 0.5f}},
        {{0.4f, 0.4f, 0.4f}, {0.f, 0.f, 0.4f}},         {{0.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
        {{1.f, 0.25f, 0.5f}, {340.f, 0.75f, 1.f}},      {{0.2f, 0.1f, 0.4f}, {260.f, 0.75f, 0.4f}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.RGB.ToString());
        EXPECT_TRUE(Case.RGB.LinearRGBToHSV().Equals(Case.HSV, 1e-5f)) << *Case.RGB.LinearRGBToHSV().ToString();
        EXPECT_TRUE(Case.HSV.HSVToLinearRGB().Equals(Case.RGB, 1e-6f)) << *Case.HSV.HSVToLinearRGB().ToString();
    }
    // Hues wrap round the circle.
    EXPECT_TRUE(FLinearColor(480.f, 1.f, 1.f).HSVToLinearRGB().Equals(FLinearColor(0.f, 1.f, 0.f), 1e-6f));
    // A plain remainder would leave -60 negative; adding a full turn gives 300, magenta.
    EXPECT_TRUE(FLinearColor(-60.f, 1.f, 1.f).HSVToLinearRGB().Equals(FLinearColor(1.f, 0.f, 1.f), 1e-6f));
}

TEST(LinearColorTest, HSV8SplitsTheCircleIn256Steps)
{
    EXPECT_TRUE(FLinearColor::MakeFromHSV8(0, 255, 255).Equals(FLinearColor(1.f, 0.f, 0.f), 1e-6f));
    // Hue is divided by 256: 64 * 360 / 256 = 90 degrees.
    EXPECT_TRUE(FLinearColor::MakeFromHSV8(64, 255, 255).Equals(FLinearColor(0.5f, 1.f, 0.f), 1e-6f));
    EXPECT_TRUE(FLinearColor::MakeFromHSV8(128, 255, 255).Equals(FLinearColor(0.f, 1.f, 1.f), 1e-6f));
    // Saturation and value are divided by 255, so that 255 means exactly 1: 51 gives 0.2.
    EXPECT_TRUE(FLinearColor::MakeFromHSV8(0, 0, 51).Equals(FLinearColor(0.2f, 0.2f, 0.2f), 1e-6f));
    // The last step is 255 * 360 / 256 = 358.59375, just short of red, so 0 and 255 are different
    // hues.
    EXPECT_NEAR(FLinearColor::MakeFromHSV8(255, 255, 255).LinearRGBToHSV().R, 358.59375f, 1e-3f);
}

TEST(LinearColorTest, LerpUsingHSVGoesTheShortWayRound)
{
    // Hue 340 to hue 20 passes through red (0), not through cyan (180).
    const FLinearColor From = FLinearColor(340.f, 1.f, 1.f, 0.f).HSVToLinearRGB();
    const FLinearColor To = FLinearColor(20.f, 1.f, 1.f, 1.f).HSVToLinearRGB();
    // Hue goes from 340 up 20 of the 40 degrees to 360, which is red; alpha is blended plainly to
    // 0.5.
    const FLinearColor Middle = FLinearColor::LerpUsingHSV(From, To, 0.5f);
    EXPECT_TRUE(Middle.Equals(FLinearColor(1.f, 0.f, 0.f, 0.5f), 1e-5f)) << *Middle.ToString();
    const FLinearColor Back = FLinearColor::LerpUsingHSV(To, From, 0.25f);
    // The way back from 20 to 340 is -40 degrees, and a quarter of it leads to 10.
    EXPECT_NEAR(Back.LinearRGBToHSV().R, 10.f, 1e-3f);
    EXPECT_EQ(FLinearColor::LerpUsingHSV(From, To, 0.f).A, 0.f);
    // White's hue is 0: from blue (240) the shorter way there runs up through 300 to 360.
    const FLinearColor Hovered =
        FLinearColor::LerpUsingHSV(FLinearColor(0.f, 0.f, 1.f, 0.3f), FLinearColor::White, 0.2f);
    // A fifth of the way: hue 240 + 24, saturation 1 - 0.2 and alpha 0.3 + 0.2 * 0.7 = 0.44.
    EXPECT_TRUE(Hovered.LinearRGBToHSV().Equals(FLinearColor(264.f, 0.8f, 1.f, 0.44f), 1e-4f))
        << *Hovered.LinearRGBToHSV().ToString();
}

TEST(LinearColorTest, ArithmeticAndClamping)
{
    // Scaling takes alpha along, so 1 becomes 0.5.
    EXPECT_EQ(FLinearColor(0.5f, 1.f, 2.f, 1.f) * 0.5f, FLinearColor(0.25f, 0.5f, 1.f, 0.5f));
    EXPECT_EQ(FLinearColor(1.5f, -0.5f, 0.5f, 2.f).GetClamped(), FLinearColor(1.f, 0.f, 0.5f, 1.f));
    EXPECT_EQ(FLinearColor::Red.CopyWithNewOpacity(0.25f), FLinearColor(1.f, 0.f, 0.f, 0.25f));
    // Both ends are opaque, so alpha stays 1.
    EXPECT_TRUE(
        FMath::Lerp(FLinearColor::Black, FLinearColor::White, 0.25f).Equals(FLinearColor(0.25f, 0.25f, 0.25f, 1.f)));
}
