/*
 * Pins, as whole strings, the line that says what a teammate is saving for and the line that
 * queues the goals after it. Spacing, commas in the numbers and the suffixes therefore count as
 * much as the words.
 */
#include "Hud/BwSavingText.h"

#include <gtest/gtest.h>

TEST(BwSavingText, ATeammatesLineSaysSavingUntilTheGoldCoversTheCost)
{
    struct FCase
    {
        int64 InHand;
        int64 Cost;
        int32 Further;
        const char* Expected;
    };
    // Gold equal to the cost already counts as covered. In the row with -50 against a cost of 0,
    // the raised 0 covers it, and a further count of -1 adds no suffix.
    const FCase Cases[] = {
        {120, 300, 0, "Ann is saving for Frost Spire: 120 / 300"},
        {299, 300, 2, "Ann is saving for Frost Spire: 299 / 300 (+2)"},
        {300, 300, 0, "Ann is about to buy Frost Spire (300 / 300)"},
        {4500, 1200, 1, "Ann is about to buy Frost Spire (4,500 / 1,200) (+1)"},
        // Debt shows as nothing in hand.
        {-50, 300, 0, "Ann is saving for Frost Spire: 0 / 300"},
        {-50, 0, -1, "Ann is about to buy Frost Spire (0 / 0)"},
        {12345, 1500000, 3, "Ann is saving for Frost Spire: 12,345 / 1,500,000 (+3)"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwTeammateSavingText("Ann", "Frost Spire", Case.InHand, Case.Cost, Case.Further).ToStdString(),
                  Case.Expected);
    }
}

TEST(BwSavingText, TheQueueListsTheShownGoalsThenCountsTheRest)
{
    EXPECT_EQ(BwSavingQueueText({}, 0).ToStdString(), "Then: ");
    EXPECT_EQ(BwSavingQueueText({"Ember Tower"}, 0).ToStdString(), "Then: Ember Tower");
    EXPECT_EQ(BwSavingQueueText({"Ember Tower", "Frost Spire"}, 3).ToStdString(),
              "Then: Ember Tower, Frost Spire +3 more");
    // Both spaces are expected: one ends "Then: ", the other begins " +1 more".
    EXPECT_EQ(BwSavingQueueText({}, 1).ToStdString(), "Then:  +1 more");
    EXPECT_EQ(BwSavingQueueText({"A"}, -2).ToStdString(), "Then: A");
}
