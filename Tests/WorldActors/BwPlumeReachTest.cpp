/*
 * Checks a plume's reach: 400 / 0.5 = 800, held between 100 and 1500.
 */
#include "WorldActors/BwPlumeReach.h"

#include <gtest/gtest.h>

TEST(BwPlumeReach, ThePlumesSizeOverItsScaleWithinItsLimits)
{
    EXPECT_FLOAT_EQ(BwPlumeReach(240.0f, 400.0f, 0.5f), 800.0f);
    EXPECT_FLOAT_EQ(BwPlumeReach(5.0f, 5.0f, 1.0f), 100.0f);
    EXPECT_FLOAT_EQ(BwPlumeReach(1e6f, 1e6f, 1.0f), 1500.0f);
    // A zero scale gives the upper limit.
    EXPECT_FLOAT_EQ(BwPlumeReach(240.0f, 400.0f, 0.0f), 1500.0f);
}
