/*
 * Checks the text helpers that build a screenshot's file name from its time and turn a mixed-case
 * key into snake case.
 */
#include "Players/BwTextRules.h"
#include "Time/DateTime.h"

#include <gtest/gtest.h>

TEST(BwTextRulesTest, ScreenshotsAreNamedByTheirTimeAndPersonaKeysAreSnakeCase)
{
    // Single digits are padded to two places and the 42 milliseconds to three.
    const FDateTime Taken(2027, 3, 3, 14, 5, 9, 42);
    EXPECT_EQ(BwScreenshotFileName(Taken, false), "Brambleward-2027-03-03-14-05-09-042.png");
    EXPECT_EQ(BwScreenshotFileName(Taken, true), "Brambleward-2027-03-03-14-05-09-042-card.png");
    EXPECT_EQ(BwSnakeCaseKey("GoodMove"), "good_move");
    EXPECT_EQ(BwSnakeCaseKey("SaysYesOverPlan"), "says_yes_over_plan");
    EXPECT_EQ(BwSnakeCaseKey("already_lower"), "already_lower");
    EXPECT_EQ(BwSnakeCaseKey(""), "");
}
