/*
 * Checks the free functions and small types that carry an enemy's movement from the host to
 * joiners. The host's side decides whether the last progress sent still predicts the enemy well
 * enough and numbers the next one. The joiner's side extrapolates from distance and speed, adds a
 * fading correction and lifts thrown enemies on an arc. The functions take ages and frame times as
 * arguments, so the cases need no world and no clock, and most start from one shared walking
 * progress.
 */
#include "WorldActors/BwEnemyProgress.h"

#include "LogCapture.h"
#include "Math/MathUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwEnemyProgressTestPrivate
{
// A progress sent at distance 100, walking at 60 a second on lane 2's path.
FBwEnemyProgress WalkingProgress()
{
    FBwEnemyProgress Progress;
    Progress.Distance = 100.0f;
    Progress.Speed = 60.0f;
    Progress.Sequence = 7;
    Progress.Lane = 2;
    return Progress;
}
} // namespace BwEnemyProgressTestPrivate

// Rounding up keeps a sliver of shield visible: 0.3 of 100 is 0.765 of 255 and gives 1, while 50
// of 100 is 127.5 and gives 128. Overfull shields stop at 255; a negative or NaN shield, or a
// maximum of zero or less, gives 0.
TEST(BwEnemyProgressTest, TheShieldFillRoundsUpIn255ths)
{
    struct FCase
    {
        float Shield;
        float ShieldMax;
        uint8 Expected;
    };
    const FCase Cases[] = {
        {0.3f, 100.0f, 1},    {100.0f, 100.0f, 255}, {150.0f, 100.0f, 255},
        {50.0f, 100.0f, 128}, {0.0f, 100.0f, 0},     {-4.0f, 100.0f, 0},
        {5.0f, 0.0f, 0},      {5.0f, -1.0f, 0},      {std::numeric_limits<float>::quiet_NaN(), 100.0f, 0}};
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwShieldLeftOf(Case.Shield, Case.ShieldMax), Case.Expected)
            << Case.Shield << " of " << Case.ShieldMax;
    }
}

// Zero stands for a progress that was never sent, so the counter wraps from 255 to 1 and not to 0.
TEST(BwEnemyProgressTest, TheSequenceSkipsZeroAndLanesAreClampedToAByte)
{
    EXPECT_EQ(BwNextProgressSequence(0), 1);
    EXPECT_EQ(BwNextProgressSequence(1), 2);
    EXPECT_EQ(BwNextProgressSequence(254), 255);
    EXPECT_EQ(BwNextProgressSequence(255), 1);
    EXPECT_EQ(BwProgressLaneOf(-3), 0);
    EXPECT_EQ(BwProgressLaneOf(7), 7);
    EXPECT_EQ(BwProgressLaneOf(300), 255);
}

TEST(BwEnemyProgressTest, AProgressHoldsWhileTheJoinersGuessStaysWithinTwoUnitsAndTwoSeconds)
{
    using namespace BwEnemyProgressTestPrivate;
    const FBwEnemyProgress Progress = WalkingProgress();
    struct FCase
    {
        const char* Name;
        float Distance;
        float Speed;
        bool bInFlight;
        uint16 RouteRevision;
        uint8 Lane;
        double Since;
        bool bCurrent;
    };
    // After one second the guess is 100 + 60 * 1 = 160, so 158 still holds and 157 doesn't. At two
    // seconds the guess of 220 is exact, yet the progress is already too old: the age limit itself
    // is excluded. Each later row changes one input that alone ends the validity.
    const FCase Cases[] = {
        {"on the guess", 160.0f, 60.0f, false, 0, 2, 1.0, true},
        {"two behind", 158.0f, 60.0f, false, 0, 2, 1.0, true},
        {"three behind", 157.0f, 60.0f, false, 0, 2, 1.0, false},
        {"two seconds old", 220.0f, 60.0f, false, 0, 2, 2.0, false},
        {"speed changed", 160.0f, 30.0f, false, 0, 2, 1.0, false},
        {"thrown", 160.0f, 60.0f, true, 0, 2, 1.0, false},
        {"re-routed", 160.0f, 60.0f, false, 1, 2, 1.0, false},
        {"other lane", 160.0f, 60.0f, false, 0, 3, 1.0, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwIsProgressCurrent(Progress, Case.Distance, Case.Speed, Case.bInFlight, Case.RouteRevision,
                                      Case.Lane, Case.Since),
                  Case.bCurrent)
            << Case.Name;
    }
    // Even an exact guess doesn't count when the sequence is 0, so a fresh enemy gets its first
    // progress sent.
    FBwEnemyProgress NeverSent = Progress;
    NeverSent.Sequence = 0;
    EXPECT_FALSE(BwIsProgressCurrent(NeverSent, 160.0f, 60.0f, false, 0, 2, 1.0));
}

TEST(BwEnemyProgressTest, ACorrectionFadesInsteadOfJumping)
{
    using namespace BwEnemyProgressTestPrivate;
    FBwEnemyProgress Progress = WalkingProgress();
    // 30 behind the distance shown: the gap fades to 5% within a quarter second of 60 frames a second.
    float Correction = BwProgressCorrection(130.0f, Progress, true, 0);
    // The correction is the distance shown minus the one received, 130 - 100, so adding it to the
    // new progress leaves the enemy where it was drawn.
    EXPECT_FLOAT_EQ(Correction, 30.0f);
    for (int32 Frame = 0; Frame < 15; ++Frame)
    {
        Correction = BwFadeCorrection(Correction, 1.0f / 60.0f);
    }
    EXPECT_LE(Correction, 30.0f * 0.05f);
    EXPECT_GT(Correction, 30.0f * 0.045f);

    // Before the first placement, or on a new route, the new progress counts as it is.
    EXPECT_EQ(BwProgressCorrection(130.0f, Progress, false, 0), 0.0f);
    // A correction needs both distances on the same way: with revision 4 received, being placed on
    // revision 3 gives 0, and being placed on 4 gives the full 30 again.
    Progress.RouteRevision = 4;
    EXPECT_EQ(BwProgressCorrection(130.0f, Progress, true, 3), 0.0f);
    EXPECT_FLOAT_EQ(BwProgressCorrection(130.0f, Progress, true, 4), 30.0f);
}

TEST(BwEnemyProgressTest, TheShownDistanceExtrapolatesAndStaysOnTheWay)
{
    using namespace BwEnemyProgressTestPrivate;
    const FBwEnemyProgress Progress = WalkingProgress();
    EXPECT_FLOAT_EQ(BwShownDistanceOf(Progress, 0.5f, 0.0f, 1000.0f), 130.0f);
    EXPECT_FLOAT_EQ(BwShownDistanceOf(Progress, 0.5f, 10.0f, 1000.0f), 140.0f);
    EXPECT_FLOAT_EQ(BwShownDistanceOf(Progress, 100.0f, 0.0f, 1000.0f), 1000.0f);
    // The extrapolation is kept on the way before the correction is added, and the sum again.
    EXPECT_FLOAT_EQ(BwShownDistanceOf(Progress, 100.0f, -50.0f, 1000.0f), 950.0f);
    EXPECT_FLOAT_EQ(BwShownDistanceOf(Progress, 0.0f, -500.0f, 1000.0f), 0.0f);
    // A negative length is treated as a way of length zero.
    EXPECT_FLOAT_EQ(BwShownDistanceOf(Progress, 0.0f, 0.0f, -5.0f), 0.0f);
}

TEST(BwEnemyProgressTest, AThrownEnemyArcsUpAndDownOverItsFlight)
{
    FBwEnemyProgress Progress;
    EXPECT_EQ(BwFlightArcHeight(Progress, 0.3f), 0.0f);
    Progress.FlightSeconds = 1.0f;
    Progress.FlightElapsed = 0.25f;
    // The flight had run 0.25 s when sent and the progress is 0.25 s old, so half of the one
    // second is over and the sine arc is at its peak of 260. An age past the landing stays at the
    // end of the arc, at height 0.
    EXPECT_NEAR(BwFlightArcHeight(Progress, 0.25f), 260.0f, 1e-3f);
    EXPECT_NEAR(BwFlightArcHeight(Progress, 0.0f), 260.0f * std::sin(UE_PI * 0.25f), 1e-3f);
    EXPECT_NEAR(BwFlightArcHeight(Progress, 5.0f), 0.0f, 1e-3f);
}

TEST(BwEnemyProgressTest, TheStatsReportAtOnceAndThenEveryFiveSeconds)
{
    FLogCapture Log;
    FBwProgressStats Stats;
    EXPECT_TRUE(Stats.Note(-12.0f, 100.0));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "ProgressStats: 1 updates, would have jumped 12.0 cm on average and 12.0 "
                                            "at most (faded in instead)."),
              1);
    EXPECT_FALSE(Stats.Note(4.0f, 101.0));
    EXPECT_FALSE(Stats.Note(-2.0f, 104.9));
    // The three jumps since the last report count by size, not sign: (4 + 2 + 0) / 3 = 2.0 on
    // average and 4.0 at most. The due time of 105.0 is included, and the report empties the count
    // and sets the next one to 110.
    EXPECT_TRUE(Stats.Note(0.0f, 105.0));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "ProgressStats: 3 updates, would have jumped 2.0 cm on average and 4.0"),
              1);
    EXPECT_EQ(Stats.Count, 0);
    EXPECT_DOUBLE_EQ(Stats.NextReportTime, 110.0);
}
