/*
 * Checks the share of damage a guarded enemy takes as it advances, first at fixed points with
 * exact results and then as a strictly rising curve up to the ward's reach.
 */
#include "Rules/BwEnemyStats.h"

#include <gtest/gtest.h>

namespace BwGuardDamageTakenShareTestPrivate
{
// Sets the two fields these tests vary and leaves the rest of the guard at its defaults.
FBwGuard MakeWard(const float FullDamageAtProgress, const float DamageTakenAtStart = 0.1f)
{
    FBwGuard Guard;
    Guard.FullDamageAtProgress = FullDamageAtProgress;
    Guard.DamageTakenAtStart = DamageTakenAtStart;
    return Guard;
}
} // namespace BwGuardDamageTakenShareTestPrivate

using namespace BwGuardDamageTakenShareTestPrivate;

TEST(BwGuardDamageTakenShare, RisesWithTheSquareOfTheProgressToFullAtTheWardsReach)
{
    struct FCase
    {
        const char* Name;
        FBwGuard Guard;
        float Progress;
        float Expected;
    };
    // The expected values follow start + (1 - start) * (progress / reach)^2. Half way, that is 0.1
    // + 0.9 * 0.25 = 0.325. A reach of 0 means full damage from the start, where the ratio itself
    // would be 0 / 0.
    const FCase Cases[] = {
        {"at the spawn", MakeWard(0.25f), 0.0f, 0.1f},
        {"half way to full", MakeWard(0.25f), 0.125f, 0.325f},
        {"at full", MakeWard(0.25f), 0.25f, 1.0f},
        {"past full", MakeWard(0.25f), 0.5f, 1.0f},
        {"no ward", MakeWard(0.0f), 0.0f, 1.0f},
        {"no ward, further on", MakeWard(0.0f), 0.1f, 1.0f},
        {"a start share above 1 counts as 1", MakeWard(0.5f, 3.0f), 0.0f, 1.0f},
        {"a start share below 0 counts as 0", MakeWard(0.5f, -1.0f), 0.25f, 0.25f},
        {"a progress before the spawn counts as the spawn", MakeWard(0.5f), -0.5f, 0.1f},
    };
    for (const FCase& Case : Cases)
    {
        // Single precision throughout: the values come out exactly.
        EXPECT_EQ(Case.Guard.GetDamageTakenShare(Case.Progress), Case.Expected) << Case.Name;
    }
}

TEST(BwGuardDamageTakenShare, GrowsStrictlyAcrossTheWard)
{
    const FBwGuard Ward = MakeWard(0.25f);
    // Ends at 25 * 0.01 = 0.25, the ward's reach. Beyond it the share stays at 1, so a strict
    // comparison would fail.
    for (int32 Step = 1; Step <= 25; ++Step)
    {
        EXPECT_GT(Ward.GetDamageTakenShare(static_cast<float>(Step) * 0.01f),
                  Ward.GetDamageTakenShare(static_cast<float>(Step - 1) * 0.01f))
            << Step;
    }
}
