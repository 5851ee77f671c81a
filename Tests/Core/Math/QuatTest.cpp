/*
 * Checks FQuat on its own and against FRotator, which takes its angles in degrees as pitch, yaw,
 * roll. Most tests judge a rotation by what it does to a probe vector, because different angles,
 * or a quaternion and its negation, can describe the same turn. Construction, composition,
 * conversion at the poles, the turn between two directions, and normalising are covered in that
 * order.
 */
#include "Math/Quat.h"

#include "Math/Rotator.h"

#include <gtest/gtest.h>

TEST(QuatTest, StartsAsTheIdentity)
{
    const FQuat Quat;
    EXPECT_EQ(Quat, FQuat::Identity);
    EXPECT_EQ(Quat.RotateVector(FVector(1, 2, 3)), FVector(1, 2, 3));
    EXPECT_TRUE(Quat.Rotator().IsZero());
    EXPECT_STREQ(*FQuat(0.5, -0.5, 0.25, 1).ToString(), "X=0.500000000 Y=-0.500000000 Z=0.250000000 W=1.000000000");
}

TEST(QuatTest, AxisAngleFollowsTheRightHandRule)
{
    // The angle is in radians, while the rotator it is compared with below uses 90 degrees.
    // Positive turns about Z carry X onto Y.
    const FQuat QuarterTurnAboutZ(FVector::UpVector, UE_DOUBLE_HALF_PI);
    EXPECT_TRUE(QuarterTurnAboutZ.RotateVector(FVector::ForwardVector).Equals(FVector::RightVector, 1e-12));
    EXPECT_TRUE(QuarterTurnAboutZ.UnrotateVector(FVector::RightVector).Equals(FVector::ForwardVector, 1e-12));
    EXPECT_TRUE(QuarterTurnAboutZ.Equals(FRotator(0, 90, 0).Quaternion(), 1e-12));
    EXPECT_NEAR(QuarterTurnAboutZ.GetAngle(), UE_DOUBLE_HALF_PI, 1e-12);
    EXPECT_TRUE(QuarterTurnAboutZ.GetAxisX().Equals(FVector::RightVector, 1e-12));
    EXPECT_TRUE(QuarterTurnAboutZ.GetUpVector().Equals(FVector::UpVector, 1e-12));
}

TEST(QuatTest, TheRightHandFactorActsFirst)
{
    // The two rotations turn about different axes, so swapping the factors would give another
    // result.
    const FQuat First(FRotator(30, 10, 0));
    const FQuat Second(FRotator(0, 75, 20));
    const FVector Probe(1, 2, 3);
    EXPECT_TRUE((Second * First).RotateVector(Probe).Equals(Second.RotateVector(First.RotateVector(Probe)), 1e-12));
    // Yaw after the base rotation: a model pitched up by 30 then turned 90 about Z.
    const FRotator Composed = (FQuat(FRotator(0, 90, 0)) * FQuat(FRotator(30, 0, 0))).Rotator();
    EXPECT_TRUE(Composed.Equals(FRotator(30, 90, 0), 1e-9));
    // The zero rotator on either side changes nothing.
    const FRotator Base(20, -40, 10);
    EXPECT_TRUE((FQuat(FRotator::ZeroRotator) * FQuat(Base)).Rotator().Equals(Base, 1e-9));
    EXPECT_TRUE((FQuat(Base) * FQuat(FRotator::ZeroRotator)).Rotator().Equals(Base, 1e-9));
}

TEST(QuatTest, RotatorAtStraightUpAndDownKeepsTheRotation)
{
    const FVector Probe(1, 2, 3);
    // At a pitch of 90 or -90 yaw and roll turn about the same line, so only their combination is
    // fixed. The angles that come back may differ from those put in, which is why the loop
    // compares turned vectors and checks only the pitch itself.
    const FRotator Cases[] = {{90, 30, 0}, {-90, -45, 10}, {90, 0, 90}};
    for (const FRotator& Rotation : Cases)
    {
        SCOPED_TRACE(*Rotation.ToString());
        const FQuat Quat = Rotation.Quaternion();
        const FRotator Back = Quat.Rotator();
        EXPECT_DOUBLE_EQ(std::fabs(Back.Pitch), 90.0);
        EXPECT_TRUE(Back.Quaternion().RotateVector(Probe).Equals(Quat.RotateVector(Probe), 1e-6));
    }
}

TEST(QuatTest, FindBetweenTurnsOneDirectionOntoTheOther)
{
    struct FCase
    {
        FVector From;
        FVector To;
    };
    // Both directions have unit length, so From can be expected to land exactly on To.
    const FCase Cases[] = {
        {{1, 0, 0}, {0, 0, 1}},
        {{0, 0.6, 0.8}, {0, 0, 1}},
        {{0, 0, 1}, {0, 0, 1}},
        // Opposite directions take a half turn about some axis at right angles.
        {{1, 0, 0}, {-1, 0, 0}},
        {{0, 0, -1}, {0, 0, 1}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.From.ToString());
        const FQuat Between = FQuat::FindBetweenNormals(Case.From, Case.To);
        // Must hold for the opposite directions too, where the cross product is zero and gives no
        // axis.
        EXPECT_TRUE(Between.IsNormalized());
        EXPECT_TRUE(Between.RotateVector(Case.From).Equals(Case.To, 1e-12));
        // Lengths must not matter: scaling the inputs by 5 and 0.5 leaves the same turn.
        const FQuat Scaled = FQuat::FindBetweenVectors(Case.From * 5.0, Case.To * 0.5);
        EXPECT_TRUE(Scaled.RotateVector(Case.From).Equals(Case.To, 1e-12));
    }
    // The shortest turn leaves the axis at right angles to both directions alone.
    EXPECT_TRUE(FQuat::FindBetweenNormals(FVector::ForwardVector, FVector::UpVector)
                    .RotateVector(FVector::RightVector)
                    .Equals(FVector::RightVector, 1e-12));
    // As a rotator (straight up: yaw and roll share the turn) it still stands the direction up.
    const FRotator Upright = FQuat::FindBetweenNormals(FVector(0.6, 0, 0.8), FVector::UpVector).Rotator();
    EXPECT_TRUE(Upright.RotateVector(FVector(0.6, 0, 0.8)).Equals(FVector::UpVector, 1e-9));
    // A zero vector has no direction, so there is nothing to turn and the identity comes back.
    EXPECT_EQ(FQuat::FindBetweenVectors(FVector::ZeroVector, FVector::UpVector), FQuat::Identity);
}

TEST(QuatTest, NormalizeAndEquals)
{
    // The length is sqrt(9 + 16) = 5, giving 3/5 and 4/5.
    FQuat Quat(0, 0, 3, 4);
    Quat.Normalize();
    EXPECT_TRUE(Quat.Equals(FQuat(0, 0, 0.6, 0.8), 1e-12));
    // Zero length cannot be divided out; the identity is the fallback, so the result is still a
    // usable rotation.
    FQuat Degenerate(0, 0, 0, 0);
    Degenerate.Normalize();
    EXPECT_EQ(Degenerate, FQuat::Identity);
    // A quaternion and its negation are one rotation.
    EXPECT_TRUE(FQuat(0.1, 0.2, 0.3, 0.9).Equals(FQuat(-0.1, -0.2, -0.3, -0.9)));
    // Flipping the sign of X alone is a different rotation, unlike flipping the four together.
    EXPECT_FALSE(FQuat(0.1, 0.2, 0.3, 0.9).Equals(FQuat(-0.1, 0.2, 0.3, 0.9)));
    // The inverse only negates X, Y and Z. This input's squared length is 0.95, and the exact
    // match shows that no division by it takes place.
    EXPECT_EQ(FQuat(0.1, 0.2, 0.3, 0.9).Inverse(), FQuat(-0.1, -0.2, -0.3, 0.9));
}
