#include "Sim/Statuses/BwDamageOverTime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace
{
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The same float to the bit, so that a NaN kept or taken is told apart from a number.
void ExpectSameFloat(const float Actual, const float Expected)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(Actual), std::bit_cast<uint32_t>(Expected)) << Actual << " vs " << Expected;
}
} // namespace

// A dose on a status that has no stacks takes the dose's numbers whatever its record still holds; on a running one it
// keeps the larger rate and amplification (a NaN on either side gives the dose's), adds its stacks up to the cap
// (each at least 1), counts for the dose's tower and ends where the dose ends.
TEST(BwDamageOverTimeTest, ADoseStacksInKeepingTheLargerNumbersOfARunningStatus)
{
    struct FCase
    {
        const char* Name;
        int32 Stacks;
        float DamagePerSecond;
        float AmpPerStack;
        float DoseRate;
        float DoseAmp;
        int32 Added;
        int32 Cap;
        int32 ExpectedStacks;
        float ExpectedRate;
        float ExpectedAmp;
    };
    const FCase Cases[] = {
        {"fresh after an expiry", 0, 9.0f, 0.0f, 4.0f, 0.1f, 2, 5, 2, 4.0f, 0.1f},
        {"running: the larger of each", 2, 9.0f, 0.1f, 4.0f, 0.3f, 1, 5, 3, 9.0f, 0.3f},
        {"running: the dose's rate is larger", 2, 4.0f, 0.3f, 9.0f, 0.1f, 1, 5, 3, 9.0f, 0.3f},
        {"at the cap", 5, 4.0f, 0.3f, 4.0f, 0.3f, 2, 5, 5, 4.0f, 0.3f},
        {"past a lowered cap", 6, 4.0f, 0.0f, 4.0f, 0.0f, 1, 3, 3, 4.0f, 0.0f},
        {"a dose of NaN", 2, 9.0f, 0.1f, NaN, NaN, 1, 5, 3, NaN, NaN},
        {"a status of NaN", 2, NaN, NaN, 4.0f, 0.1f, 1, 5, 3, 4.0f, 0.1f},
        {"no stacks and no cap count as one", 0, 0.0f, 0.0f, 4.0f, 0.0f, 0, 0, 1, 4.0f, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwDamageOverTime Status;
        Status.Stacks = Case.Stacks;
        Status.DamagePerSecond = Case.DamagePerSecond;
        Status.AmpPerStack = Case.AmpPerStack;
        Status.EndTime = 50.0;
        Status.TowerId = 3;
        Status.Ticks = 4;

        EXPECT_EQ(Status.AddDose(Case.DoseRate, Case.DoseAmp, Case.Added, Case.Cap, 7, 12.5), Case.Stacks);

        EXPECT_EQ(Status.Stacks, Case.ExpectedStacks);
        ExpectSameFloat(Status.DamagePerSecond, Case.ExpectedRate);
        ExpectSameFloat(Status.AmpPerStack, Case.ExpectedAmp);
        // A new dose replaces the later end; the ticks are the tick's to count.
        EXPECT_EQ(Status.EndTime, 12.5);
        EXPECT_EQ(Status.TowerId, 7);
        EXPECT_EQ(Status.Ticks, 4);
    }
}
