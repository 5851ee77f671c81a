/*
 * Checks the scalar helpers of FMath: rounding and integer conversion, angles, range mapping,
 * smoothing, interpolation over time and the nearest point on a segment. Most tests run a table of
 * inputs whose edge cases carry the rule, such as halves, NaN, half turns and ranges of no width.
 * Where both precisions are tested, the argument's type picks the overload, so the f suffixes and
 * casts matter.
 */
#include "Math/MathUtility.h"

#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MathUtilityTest, RoundToIntRoundsHalvesUpInTheArgumentsPrecision)
{
    struct FCase
    {
        double Value;
        int64 Expected;
    };
    // The rule is floor(x + 0.5), so halves go up and not away from zero: -2.5 becomes floor(-2.0)
    // = -2.
    const FCase Cases[] = {
        {2.5, 3}, {-2.5, -2}, {-0.5, 0}, {-1.5, -1}, {0.4999, 0}, {-0.5001, -1}, {1e12 + 0.5, 1000000000001}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Value);
        EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Expected);
        EXPECT_EQ(FMath::RoundToDouble(Case.Value), static_cast<double>(Case.Expected));
    }
    // floor(x + 0.5) in single precision: the sum rounds up to 1, so the largest float below 0.5 gives 1.
    EXPECT_EQ(FMath::RoundToInt(0.49999997f), 1);
    // In double precision the sum stays below 1, so the same digits without the suffix give 0.
    EXPECT_EQ(FMath::RoundToInt(0.49999997), 0);
}

TEST(MathUtilityTest, IntegerConversionsTruncateFloorAndCeil)
{
    struct FCase
    {
        double Value;
        int64 Trunc;
        int64 Floor;
        int64 Ceil;
    };
    // Truncation and floor differ only below zero: -1.7 truncates to -1 but floors to -2.
    const FCase Cases[] = {{1.7, 1, 1, 2}, {-1.7, -1, -2, -1}, {-0.0, 0, 0, 0}, {3.0, 3, 3, 3}, {-3.0, -3, -3, -3}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Value);
        EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc);
        EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor);
        EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil);
        EXPECT_EQ(FMath::FloorToInt32(static_cast<float>(Case.Value)), Case.Floor);
    }
}

TEST(MathUtilityTest, IntegerConversionsSaturateOutOfRangeAndGiveZeroForNaN)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    // A plain cast of an out-of-range or NaN value to an integer is undefined in C++, so the range
    // has to be checked before converting.
    EXPECT_EQ(FMath::FloorToInt32(1e20f), std::numeric_limits<int32>::max());
    EXPECT_EQ(FMath::FloorToInt32(-1e20f), std::numeric_limits<int32>::min());
    EXPECT_EQ(FMath::RoundToInt32(Inf), std::numeric_limits<int32>::max());
    EXPECT_EQ(FMath::CeilToInt32(NaN), 0);
    EXPECT_EQ(FMath::FloorToInt64(1e300), std::numeric_limits<int64>::max());
    EXPECT_EQ(FMath::TruncToInt64(static_cast<double>(NaN)), 0);
    // The range's ends themselves still convert exactly.
    EXPECT_EQ(FMath::FloorToInt32(-2147483648.0), std::numeric_limits<int32>::min());
    EXPECT_EQ(FMath::FloorToInt32(2147483647.0), std::numeric_limits<int32>::max());
    // One past the largest int32, so it saturates.
    EXPECT_EQ(FMath::FloorToInt32(2147483648.0), std::numeric_limits<int32>::max());
}

TEST(MathUtilityTest, RoundHalfToEvenGoesToTheEvenNeighbour)
{
    // Of the two neighbours of a half the even one wins: 1.5 and 2.5 both give 2. A result of -0.0
    // for -0.5 would also pass, as it compares equal to 0.0.
    const double Cases[][2] = {{0.5, 0.0},   {1.5, 2.0},    {2.5, 2.0},    {-0.5, 0.0}, {-1.5, -2.0},
                               {-2.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0}, {7.0, 7.0}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case[0]);
        EXPECT_EQ(FMath::RoundHalfToEven(Case[0]), Case[1]);
        EXPECT_EQ(FMath::RoundHalfToEven(static_cast<float>(Case[0])), static_cast<float>(Case[1]));
    }
}

TEST(MathUtilityTest, FmodKeepsTheSignOfXAndGivesZeroForAZeroDivisor)
{
    EXPECT_DOUBLE_EQ(FMath::Fmod(7.0, 3.0), 1.0);
    // -7 is -2 * 3 - 1, so the remainder is -1 and not 2.
    EXPECT_DOUBLE_EQ(FMath::Fmod(-7.0, 3.0), -1.0);
    EXPECT_FLOAT_EQ(FMath::Fmod(5.5f, 2.f), 1.5f);
    EXPECT_EQ(FMath::Fmod(5.0, 0.0), 0.0);
    // A tiny divisor must give exactly 0 as well, not some remainder below it.
    EXPECT_EQ(FMath::Fmod(5.f, 1e-9f), 0.f);
}

TEST(MathUtilityTest, AnglesUnwindIntoHalfTurnEitherSide)
{
    // Both 180 and -180 are already in range and keep their sign; 725 loses two full turns and
    // leaves 5.
    const double Cases[][2] = {{190.0, -170.0}, {-190.0, 170.0}, {180.0, 180.0}, {-180.0, -180.0},
                               {540.0, 180.0},  {725.0, 5.0},    {-725.0, -5.0}, {0.0, 0.0}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case[0]);
        EXPECT_DOUBLE_EQ(FMath::UnwindDegrees(Case[0]), Case[1]);
        EXPECT_FLOAT_EQ(FMath::UnwindDegrees(static_cast<float>(Case[0])), static_cast<float>(Case[1]));
        EXPECT_NEAR(FMath::UnwindRadians(FMath::DegreesToRadians(Case[0])), FMath::DegreesToRadians(Case[1]), 1e-12);
    }
    // Huge angles come back in range at once rather than by endless subtraction.
    const double Huge = FMath::UnwindDegrees(1e30);
    // Only the range is checked: neighbouring doubles near 1e30 lie much further apart than 360,
    // so the exact angle says little.
    EXPECT_LE(std::fabs(Huge), 180.0);
    // Infinity has no remainder, so the result is NaN rather than an endless loop.
    EXPECT_TRUE(std::isnan(FMath::UnwindDegrees(std::numeric_limits<double>::infinity())));
}

TEST(MathUtilityTest, FindDeltaAngleTakesTheShortWayRound)
{
    // The plain difference is -340; a full turn added gives 20.
    EXPECT_FLOAT_EQ(FMath::FindDeltaAngleDegrees(170.f, -170.f), 20.f);
    EXPECT_FLOAT_EQ(FMath::FindDeltaAngleDegrees(-170.f, 170.f), -20.f);
    EXPECT_FLOAT_EQ(FMath::FindDeltaAngleDegrees(10.f, 50.f), 40.f);
    // From 3 to -3 is -6 radians, and a full turn added leaves about 0.283.
    EXPECT_NEAR(FMath::FindDeltaAngleRadians(3.0, -3.0), 2.0 * UE_DOUBLE_PI - 6.0, 1e-12);
}

TEST(MathUtilityTest, AngleUnitsConvert)
{
    EXPECT_DOUBLE_EQ(FMath::DegreesToRadians(180.0), UE_DOUBLE_PI);
    EXPECT_DOUBLE_EQ(FMath::RadiansToDegrees(UE_DOUBLE_HALF_PI), 90.0);
    EXPECT_FLOAT_EQ(FMath::RadiansToDegrees(1.f), 57.295776f);
}

TEST(MathUtilityTest, InverseTrigonometryClampsItsArgument)
{
    // Rounding can push a cosine slightly past 1, where the standard function would return NaN.
    EXPECT_DOUBLE_EQ(FMath::Acos(1.0000001), 0.0);
    EXPECT_DOUBLE_EQ(FMath::Asin(-1.5), -UE_DOUBLE_HALF_PI);
}

TEST(MathUtilityTest, MappedRangeClampsToTheOutputEnds)
{
    struct FCase
    {
        FVector2D In;
        FVector2D Out;
        double Value;
        double Clamped;
        double Unclamped;
    };
    // In each range X is the start and Y the end. An input of 20 on 0 to 10 lies at 2, giving 300
    // unclamped and 200 clamped. The output may run downwards: 2.5 lies at 0.25, so 1 to 0 gives
    // 0.75. An input range of no width cannot be divided by, so 5 gives the output's end and 4 its
    // start.
    const FCase Cases[] = {
        {{0, 10}, {100, 200}, 5, 150, 150}, {{0, 10}, {100, 200}, 20, 200, 300}, {{0, 10}, {100, 200}, -5, 100, 50},
        {{0, 10}, {1, 0}, 2.5, 0.75, 0.75}, {{5, 5}, {0, 1}, 5, 1, 1},           {{5, 5}, {0, 1}, 4, 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Value);
        EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(Case.In, Case.Out, Case.Value), Case.Clamped);
        EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueUnclamped(Case.In, Case.Out, Case.Value), Case.Unclamped);
    }
}

TEST(MathUtilityTest, SmoothStepIsFlatOutsideAndCubicBetween)
{
    EXPECT_EQ(FMath::SmoothStep(0.f, 1.f, -0.5f), 0.f);
    EXPECT_EQ(FMath::SmoothStep(0.f, 1.f, 1.f), 1.f);
    EXPECT_FLOAT_EQ(FMath::SmoothStep(0.f, 1.f, 0.5f), 0.5f);
    // 12.5 lies at t = 0.25, and t * t * (3 - 2 * t) = 0.0625 * 2.5 = 0.15625.
    EXPECT_DOUBLE_EQ(FMath::SmoothStep(10.0, 20.0, 12.5), 0.15625);
}

TEST(MathUtilityTest, InterpToMovesAShareOfTheWayAndSnapsWhenClose)
{
    // The share is time times speed: 0.1 * 2 = 0.2 of the distance 10.
    EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 2.f), 2.f);
    // A share of 2 is held at 1, so a long frame cannot overshoot the target.
    EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 1.f, 2.f), 10.f);
    // A speed of 0 means jump to the target, not stand still.
    EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 0.f), 10.f);
    EXPECT_FLOAT_EQ(FMath::FInterpTo(10.f - 1e-5f, 10.f, 0.01f, 1.f), 10.f);

    const FVector Current(0, 0, 0);
    const FVector Target(100, 0, 50);
    EXPECT_TRUE(FMath::VInterpTo(Current, Target, 0.1f, 2.5f).Equals(FVector(25, 0, 12.5), 1e-6));
    EXPECT_EQ(FMath::VInterpTo(Current, Target, 0.5f, 12.f), Target);
    EXPECT_EQ(FMath::VInterpTo(Current, Target, 0.1f, 0.f), Target);
    // The remaining distance is so short that the result is the target itself, not a tenth of the
    // way.
    EXPECT_EQ(FMath::VInterpTo(Current, FVector(0.001, 0, 0), 0.1f, 1.f), FVector(0.001, 0, 0));
    // When no time has passed nothing moves, unlike the speed of 0 above.
    EXPECT_EQ(FMath::VInterpTo(Current, Target, 0.f, 2.f), Current);
}

TEST(MathUtilityTest, RInterpToTurnsTheShortWayAndNormalises)
{
    const FRotator Current(0, 170, 0);
    const FRotator Target(0, -170, 0);
    // The short way from 170 to -170 is +20, and a share of 0.5 gives 180.
    EXPECT_TRUE(FMath::RInterpTo(Current, Target, 0.25f, 2.f).Equals(FRotator(0, 180, 0), 1e-9));
    // Pins the number as +180, since -180 is the same heading.
    EXPECT_NEAR(FMath::RInterpTo(Current, Target, 0.25f, 2.f).Yaw, 180.0, 1e-9);
    EXPECT_EQ(FMath::RInterpTo(Current, Target, 0.f, 2.f), Current);
    EXPECT_EQ(FMath::RInterpTo(Current, Target, 0.1f, 0.f), Target);
    // The turn from 350 is +20, and the resulting 370 is brought back to 10.
    EXPECT_NEAR(FMath::RInterpTo(FRotator(0, 350, 0), FRotator(0, 10, 0), 1.f, 5.f).Yaw, 10.0, 1e-9);
}

TEST(MathUtilityTest, ClosestPointOnSegmentStaysOnTheSegment)
{
    struct FCase
    {
        FVector Point;
        FVector Expected;
    };
    const FVector Start(0, 0, 0);
    const FVector End(10, 0, 0);
    // A point is projected onto the line and the result is held between the ends: (12, -1, 0)
    // lands at X = 12 and is pulled back to 10, and (-4, 2, 1) is moved up to 0.
    const FCase Cases[] = {
        {{5, 3, 0}, {5, 0, 0}}, {{-4, 2, 1}, {0, 0, 0}}, {{12, -1, 0}, {10, 0, 0}}, {{10, 5, 0}, {10, 0, 0}}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Point.ToString());
        EXPECT_TRUE(FMath::ClosestPointOnSegment(Case.Point, Start, End).Equals(Case.Expected, 1e-12));
    }
    // A segment of no length has one point.
    EXPECT_EQ(FMath::ClosestPointOnSegment(FVector(3, 3, 3), FVector(1, 1, 1), FVector(1, 1, 1)), FVector(1, 1, 1));
}
