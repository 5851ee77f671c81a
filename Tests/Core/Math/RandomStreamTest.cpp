/*
 * Checks that FRandomStream yields a fixed, repeatable sequence from its seed. Each draw first
 * steps the current seed and then turns the new seed into a fraction from which the integer and
 * range helpers derive their results. The initial seed is kept apart, so Reset can replay the
 * sequence and Restore can resume it midway.
 */
#include "Math/RandomStream.h"

#include <gtest/gtest.h>

TEST(RandomStreamTest, DrawsFollowTheEnginesRule)
{
    FRandomStream Stream(12345);
    struct FDraw
    {
        int32 Seed;
        float Fraction;
    };
    // seed x 196314165 + 907633515, then the top 23 bits as a fraction; the second draw is the one a saved
    // stream must give after loading.
    const FDraw Draws[] = {
        {2044445496, 0.4760095f},
        {static_cast<int32>(2842275331u), 0.6617688f},
        {static_cast<int32>(2479683082u), 0.5773462f},
        {static_cast<int32>(4116937597u), 0.9585491f},
    };
    for (const FDraw& Draw : Draws)
    {
        // The draw must come before the seed check, since Draw.Seed is the state after the step.
        EXPECT_NEAR(Stream.GetFraction(), Draw.Fraction, 1e-7f);
        EXPECT_EQ(Stream.GetCurrentSeed(), Draw.Seed);
    }
    EXPECT_EQ(Stream.GetInitialSeed(), 12345);
}

TEST(RandomStreamTest, SeedsCanBeSetResetAndRestored)
{
    FRandomStream Stream;
    EXPECT_EQ(Stream.GetCurrentSeed(), 0);
    Stream.Initialize(12345);
    const float First = Stream.FRand();
    Stream.Reset();
    EXPECT_EQ(Stream.GetCurrentSeed(), 12345);
    EXPECT_EQ(Stream.FRand(), First);

    FRandomStream Loaded;
    // Restores the state after one draw, so the next fraction is the second entry of the sequence
    // above.
    Loaded.Restore(12345, 2044445496);
    EXPECT_EQ(Loaded.GetInitialSeed(), 12345);
    EXPECT_NEAR(Loaded.GetFraction(), 0.6617688f, 1e-7f);
}

TEST(RandomStreamTest, WholeNumbersTruncateTheFraction)
{
    FRandomStream Stream(12345);
    EXPECT_EQ(Stream.RandHelper(10), 4);  // 0.476 x 10
    EXPECT_EQ(Stream.RandRange(5, 7), 6); // 5 + trunc(0.662 x 3)
    const int32 SeedBefore = Stream.GetCurrentSeed();
    EXPECT_EQ(Stream.RandHelper(0), 0);
    EXPECT_EQ(Stream.RandHelper(-3), 0);
    // With the maximum below the minimum, the minimum is returned.
    EXPECT_EQ(Stream.RandRange(9, 4), 9);
    EXPECT_EQ(Stream.GetCurrentSeed(), SeedBefore) << "an empty range draws nothing";

    FRandomStream Ranged(12345);
    EXPECT_NEAR(Ranged.FRandRange(-1.0f, 1.0f), -1.0f + 2.0f * 0.4760095f, 1e-6f);
}

TEST(RandomStreamTest, TheLargestFractionStaysBelowOne)
{
    // 1933857988 steps to 0xFFFFFFFF, whose top 23 bits are all set.
    const int32 Counts[] = {1, 1000, 16777217, 0x7FFFFFFF};
    for (const int32 Count : Counts)
    {
        FRandomStream Stream;
        Stream.Restore(0, 1933857988);
        const int32 Index = Stream.RandHelper(Count);
        // -1 is 0xFFFFFFFF read as a signed integer.
        EXPECT_EQ(Stream.GetCurrentSeed(), -1);
        EXPECT_GE(Index, 0);
        EXPECT_LT(Index, Count);
    }
    FRandomStream Stream;
    Stream.Restore(0, 1933857988);
    // 23 set bits give 8388607 / 8388608, which a float holds exactly; rounding up to 1 would let
    // RandHelper(Count) return Count.
    EXPECT_EQ(Stream.GetFraction(), 1.0f - 1.0f / 8388608.0f);
    EXPECT_EQ(FRandomStream(-1768226079).GetFraction(), 0.0f) << "a new seed of zero gives zero";
    // A zero fraction selects the lower bound.
    EXPECT_EQ(FRandomStream(-1768226079).RandRange(-5, 5), -5);
}
