#include "Sim/Statuses/BwTickCritRhythm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// The rhythm's answer for the count after Before, and that it counted the tick in.
bool IsCritAfter(const FBwTickCritRhythm& Rhythm, const int32 Before)
{
    int32 Ticks = Before;
    const bool bCrit = Rhythm.IsCritTick(Ticks);
    EXPECT_EQ(static_cast<int64>(Ticks), static_cast<int64>(Before) + 1);
    return bCrit;
}
} // namespace

// The rhythms a tower is given, by hand: the counts a step of play reaches and the rhythm's own edges.
TEST(BwTickCritRhythm, CritsOnEveryEveryThTickCountedFromTheStatussFirst)
{
    struct FCase
    {
        int32 Every;
        std::vector<bool> FirstTicks;
    };
    const FCase Cases[] = {
        {1, {true, true, true, true}},
        {2, {false, true, false, true, false, true}},
        {3, {false, false, true, false, false, true, false}},
        {5, {false, false, false, false, true, false, false, false, false, true}},
        // Below 1 stands for 1, as the rules' variants are clamped.
        {0, {true, true, true}},
        {-4, {true, true, true}},
    };
    for (const FCase& Case : Cases)
    {
        const FBwTickCritRhythm Rhythm(Case.Every);
        int32 Ticks = 0;
        for (size_t Index = 0; Index < Case.FirstTicks.size(); ++Index)
        {
            EXPECT_EQ(Rhythm.IsCritTick(Ticks), Case.FirstTicks[Index])
                << "every " << Case.Every << ", tick " << Index + 1;
        }
    }
    // A rhythm made without a number crits on every tick.
    const FBwTickCritRhythm Always;
    EXPECT_TRUE(IsCritAfter(Always, 0));
    EXPECT_TRUE(IsCritAfter(Always, 6));
    EXPECT_TRUE(IsCritAfter(Always, -8));
}

// The test without a division against the remainder it stands for, over rhythms where a wide product goes wrong
// first (powers of two and their neighbours, primes, the largest) and counts near nought, near each multiple and at
// both ends of the count's range, negative ones too (a count read from elsewhere is any number).
TEST(BwTickCritRhythm, AgreesWithTheRemainderForEveryRhythmAndCount)
{
    constexpr int32 Max = std::numeric_limits<int32>::max();
    constexpr int32 Min = std::numeric_limits<int32>::min();
    std::vector<int32> Rhythms = {
        1,       2,  3, 6, 7, 10, 12, 97, 1000, 65535, 65537, 1'000'003, 1'073'741'823, 1'073'741'825, 2'147'483'629,
        Max - 1, Max};
    for (int32 Shift = 2; Shift < 31; Shift += 3)
    {
        Rhythms.push_back(int32{1} << Shift);
        Rhythms.push_back((int32{1} << Shift) + 1);
    }
    for (const int32 Every : Rhythms)
    {
        const FBwTickCritRhythm Rhythm(Every);
        std::vector<int64> Counts = {Max, Max - 1, Min + 1, Min + 2};
        for (int64 Count = -50; Count <= 50; ++Count)
        {
            Counts.push_back(Count);
        }
        for (const int64 Multiple : {int64{1}, int64{2}, int64{Max / Every}, int64{-1}, int64{-(Max / Every)}})
        {
            for (int64 Near = -1; Near <= 1; ++Near)
            {
                Counts.push_back(Multiple * Every + Near);
            }
        }
        for (const int64 Count : Counts)
        {
            if (Count <= Min || Count > Max)
            {
                continue;
            }
            const int32 Before = static_cast<int32>(Count - 1);
            EXPECT_EQ(IsCritAfter(Rhythm, Before), Count % Every == 0) << "every " << Every << ", count " << Count;
        }
    }
}

// A count at the top of its range goes round to the bottom, and the answer is that of the count one past the top:
// 2^31 and -2^31 leave the same remainder, nought for a power of two and not for any other rhythm.
TEST(BwTickCritRhythm, TheTopCountGoesRoundAndCritsAsTheCountPastIt)
{
    constexpr int32 Max = std::numeric_limits<int32>::max();
    constexpr int32 Min = std::numeric_limits<int32>::min();
    const struct
    {
        int32 Every;
        bool bCrit;
    } Cases[] = {{1, true}, {2, true}, {3, false}, {7, false}, {1 << 20, true}, {(1 << 20) + 1, false}, {Max, false}};
    for (const auto& Case : Cases)
    {
        int32 Ticks = Max;
        EXPECT_EQ(FBwTickCritRhythm(Case.Every).IsCritTick(Ticks), Case.bCrit) << "every " << Case.Every;
        EXPECT_EQ(Ticks, Min) << "every " << Case.Every;
    }
}
