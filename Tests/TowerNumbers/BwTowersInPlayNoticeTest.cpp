/*
 * Checks the sentence that tells a player which towers of a role still stand or sit in merges, and
 * that the text is empty when all the counts are zero.
 */
#include "TowerNumbers/BwTowersInPlayNotice.h"

#include "Rules/BwTowerSpec.h"

#include <gtest/gtest.h>

TEST(BwTowersInPlayNotice, SaysHowManyStandAndWhatToDoFirst)
{
    const struct
    {
        FBwRoleInPlay InPlay;
        const char* Expected;
    } Cases[] = {
        {{2, 0, 0}, "Mortar is in play: 2 standing. Sell them first."},
        {{0, 1, 0}, "Mortar is in play: 1 in a merge. Sell them, or take it out of the merge, first."},
        {{1, 3, 3}, "Mortar is in play: 1 standing, 3 in merges. Sell them first."},
        {{0, 0, 0}, ""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwDescribeStandingTowers("Mortar", Case.InPlay), FString(Case.Expected)) << Case.Expected;
    }
}
