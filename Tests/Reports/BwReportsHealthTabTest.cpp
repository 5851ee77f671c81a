/*
 * Runs a table of ladder results, each a count of games and clears with a model figure, through
 * BwLadderPointAgrees and compares the verdicts.
 */
#include "Reports/BwReportsHealthTab.h"

#include "Reports/BwHealthCurve.h"

#include <gtest/gtest.h>

namespace BwReportsHealthTabTestPrivate
{
TEST(BwLadderPointAgrees, TheGamesAndTheModelAgreeByHowOftenTheCellWasCleared)
{
    // Five clears of 10 reject a model both too low (0.6) and too high (1.6); with 2 of 10, 0.81
    // agrees but 0.8 does not.
    const struct
    {
        int32 Games, Cleared;
        double Model;
        bool bAgrees;
    } Cases[] = {
        {10, 9, 1.3, false},
        {10, 9, 1.2, true},
        {10, 8, 1.249, true},
        {10, 5, 1.3, true},
        {10, 5, 1.6, false},
        {10, 5, 0.6, false},
        {10, 3, 0.61, true},
        {10, 2, 0.81, true},
        {10, 2, 0.8, false},
        {10, 0, 2.0, true},
        // Never played counts as never cleared.
        {0, 0, 0.9, true},
        {0, 0, 0.5, false},
    };
    for (const auto& Case : Cases)
    {
        FBwLadderEntry Entry;
        Entry.Games = Case.Games;
        Entry.Cleared = Case.Cleared;
        // A mismatch doesn't stop the loop, so the message identifies the row.
        EXPECT_EQ(BwLadderPointAgrees(Entry, Case.Model), Case.bAgrees)
            << Case.Cleared << " of " << Case.Games << " at " << Case.Model;
    }
}
} // namespace BwReportsHealthTabTestPrivate
