#include "AI/BwReachFalloff.h"

#include <gtest/gtest.h>

TEST(BwReachFalloffTest, FullAtTouchGoneAtTheReachStraightBetween)
{
    struct FCase
    {
        float Distance;
        float Touch;
        float Reach;
        float Expected;
    };
    const FCase Cases[] = {
        {220.0f, 220.0f, 900.0f, 1.0f}, // touching
        {900.0f, 220.0f, 900.0f, 0.0f}, // at the reach
        {560.0f, 220.0f, 900.0f, 0.5f}, // halfway
        {390.0f, 220.0f, 900.0f, 0.75f},
        {0.0f, 220.0f, 900.0f, 1.0f},    // inside touch: 1, not more
        {5000.0f, 220.0f, 900.0f, 0.0f}, // past the reach: 0, not less
        // No band between touch and reach: all or nothing at touch.
        {100.0f, 300.0f, 300.0f, 1.0f},
        {300.0f, 300.0f, 300.0f, 1.0f},
        {301.0f, 300.0f, 300.0f, 0.0f},
        {350.0f, 400.0f, 300.0f, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(BwReachFalloff(Case.Distance, Case.Touch, Case.Reach), Case.Expected, 1e-6f)
            << Case.Distance << " within " << Case.Touch << " to " << Case.Reach;
    }
}
