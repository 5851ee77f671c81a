/*
 * Checks FRotator's angle wrapping, its comparisons, and the way it turns vectors. Angles are
 * degrees in the order pitch, yaw, roll. The later tests share one table of sample rotations and
 * compare RotateVector, Vector, GetInverse and the quaternion conversion with one another, so a
 * change to the convention in one of them shows up as a disagreement.
 */
#include "Math/Rotator.h"

#include "Math/Quat.h"

#include <gtest/gtest.h>

namespace BwRotatorTestPrivate
{
// Includes angles beyond one turn and pitches close to 90 but never at it, because at exactly 90
// yaw and roll could not be recovered separately from a quaternion.
const FRotator SampleRotators[] = {
    {0, 0, 0},      {30, 0, 0},     {0, 45, 0},       {0, 0, 60},           {10, 20, 30},
    {-45, 135, 80}, {89, -170, -5}, {-89.5, 300, 45}, {12.5, -720.25, 181},
};
} // namespace BwRotatorTestPrivate

TEST(RotatorTest, ToStringHasSixDecimals)
{
    EXPECT_STREQ(*FRotator(10, -20.5, 0.125).ToString(), "P=10.000000 Y=-20.500000 R=0.125000");
}

TEST(RotatorTest, AxesWrapIntoTheirRanges)
{
    // ClampAxis gives 0 up to but not including 360; NormalizeAxis gives above -180 up to and
    // including 180, so -180 becomes 180. Adding 360 to -1e-20 would round to 360, outside the
    // first range, hence the expected 0.
    const double Cases[][3] = {
        // angle, ClampAxis, NormalizeAxis
        {190, 190, -170}, {-190, 170, 170},  {180, 180, 180},     {-180, 180, 180}, {360, 0, 0},
        {-90, 270, -90},  {720.5, 0.5, 0.5}, {-1e-20, 0, -1e-20}, {0, 0, 0},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case[0]);
        EXPECT_DOUBLE_EQ(FRotator::ClampAxis(Case[0]), Case[1]);
        EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(Case[0]), Case[2]);
    }
    EXPECT_EQ(FRotator(370, -190, 540).GetNormalized(), FRotator(10, 170, 180));
    EXPECT_EQ(FRotator(-10, 370, -360).Clamp(), FRotator(350, 10, 0));
}

TEST(RotatorTest, EqualsAndNearlyZeroIgnoreWholeTurns)
{
    // The two yaws differ by 360 degrees, which counts as no difference.
    EXPECT_TRUE(FRotator(0, 359.99999, 0).Equals(FRotator(0, -0.00001, 0)));
    EXPECT_TRUE(FRotator(360, -720, 0).IsZero());
    EXPECT_TRUE(FRotator(0.00005, 360, -0.00005).IsNearlyZero());
    EXPECT_FALSE(FRotator(0, 0, 0.001).IsNearlyZero());
    // The == operator compares the stored angles, so the same pair is unequal here.
    EXPECT_FALSE(FRotator(0, 359.99999, 0) == FRotator(0, -0.00001, 0));
}

TEST(RotatorTest, TurnsVectorsTheEngineWay)
{
    struct FCase
    {
        FRotator Rotation;
        FVector Input;
        FVector Expected;
    };
    // Positive yaw carries forward to right, positive pitch carries forward to up, and positive
    // roll carries up to right. In the first combined case roll takes right to down and yaw leaves
    // it there; with yaw first, right would end up pointing backward.
    const FCase Cases[] = {
        {{0, 90, 0}, FVector::ForwardVector, FVector::RightVector},
        {{90, 0, 0}, FVector::ForwardVector, FVector::UpVector},
        {{90, 0, 0}, FVector::UpVector, FVector::BackwardVector},
        {{0, 0, 90}, FVector::RightVector, FVector::DownVector},
        {{0, 0, 90}, FVector::UpVector, FVector::RightVector},
        // Roll first, then pitch, then yaw.
        {{0, 90, 90}, FVector::RightVector, FVector::DownVector},
        {{90, 90, 0}, FVector::UpVector, FVector::LeftVector},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Rotation.ToString());
        EXPECT_TRUE(Case.Rotation.RotateVector(Case.Input).Equals(Case.Expected, 1e-12));
        EXPECT_TRUE(Case.Rotation.Quaternion().RotateVector(Case.Input).Equals(Case.Expected, 1e-12));
        EXPECT_TRUE(Case.Rotation.UnrotateVector(Case.Expected).Equals(Case.Input, 1e-12));
    }
}

TEST(RotatorTest, VectorIsTheTurnedForwardAxis)
{
    for (const FRotator& Rotation : BwRotatorTestPrivate::SampleRotators)
    {
        SCOPED_TRACE(*Rotation.ToString());
        // Roll turns about the forward axis itself, so it has no effect on this vector.
        EXPECT_TRUE(Rotation.Vector().Equals(Rotation.RotateVector(FVector::ForwardVector), 1e-12));
    }
}

TEST(RotatorTest, MatrixAndQuaternionAgree)
{
    const FVector Probe(3, -4, 5);
    for (const FRotator& Rotation : BwRotatorTestPrivate::SampleRotators)
    {
        SCOPED_TRACE(*Rotation.ToString());
        EXPECT_TRUE(Rotation.RotateVector(Probe).Equals(Rotation.Quaternion().RotateVector(Probe), 1e-9));
        // Negating the three angles would not do for an inverse, since the turns must also be
        // undone in reverse order.
        EXPECT_TRUE(Rotation.GetInverse().RotateVector(Rotation.RotateVector(Probe)).Equals(Probe, 1e-9));
    }
}

TEST(RotatorTest, QuaternionRoundTripGivesTheNormalisedAngles)
{
    for (const FRotator& Rotation : BwRotatorTestPrivate::SampleRotators)
    {
        SCOPED_TRACE(*Rotation.ToString());
        const FRotator Back(Rotation.Quaternion());
        // Equals ignores whole turns, so a yaw of -720.25 matches the -0.25 that comes back, and a
        // roll of 181 matches -179.
        EXPECT_TRUE(Back.Equals(Rotation, 1e-6));
        // Normalising again must change nothing: the conversion already yields angles in
        // NormalizeAxis's range.
        EXPECT_EQ(Back, Back.GetNormalized());
    }
}
