/*
 * Checks how many levels GetAffordableLevels buys from a given level, way and amount of gold, what
 * they cost, and whether it stopped for want of a way.
 */
#include "Rules/BwAffordableLevels.h"

#include "BwSimTestBoard.h"
#include "Rules/BwTowerSpec.h"

#include <gtest/gtest.h>

TEST(BwAffordableLevels, BuysWhileTheGoldLastsAndStopsAtWayPoints)
{
    // Levels 1 -> 2 cost 10, 2 -> 3 cost 20, ...; the way is chosen for level 3.
    const FBwTowerSpec Spec = BwMakePricedTestTowerSpec({10, 20, 40, 80}, 3, 2);
    FBwTowerSpec Branched = Spec;
    // The second way prices levels 2 -> 3 at 25 and 3 -> 4 at 50.
    Branched.Branches[1].Upgrades = BwMakePricedTestTowerSpec({25, 50}).Upgrades;
    struct FCase
    {
        const char* Name;
        const FBwTowerSpec* Spec;
        int32 Level;
        int32 Way;
        int64 Gold;
        int32 Levels;
        int64 Cost;
        bool bNeedsBranch;
    };
    // From level 2 on the first way, 150 gold buys 20 + 40 + 80 = 140, three levels. On the second
    // way 74 gold pays the 25 but is 1 short of the next 50, while 95 pays both. With a valid way
    // and too little gold, bNeedsBranch stays false: gold is what is missing.
    const FCase Cases[] = {
        {"stops before the way point", &Spec, 1, -1, 1000, 1, 10, true},
        {"short of gold", &Spec, 1, -1, 9, 0, 0, false},
        {"invalid way at the way point", &Spec, 2, 5, 1000, 0, 0, true},
        {"no way at the way point", &Spec, 2, -1, 1000, 0, 0, true},
        {"way too dear", &Spec, 2, 0, 19, 0, 0, false},
        {"way taken, then on", &Spec, 2, 0, 150, 3, 140, false},
        {"the way's own prices", &Branched, 2, 1, 74, 1, 25, false},
        {"the way's own prices, more gold", &Branched, 2, 1, 95, 2, 75, false},
        {"past the way point", &Spec, 3, -1, 120, 2, 120, false},
    };
    for (const FCase& Case : Cases)
    {
        const FBwAffordableLevels Result = Case.Spec->GetAffordableLevels(Case.Level, Case.Way, Case.Gold, nullptr);
        EXPECT_EQ(Result.Levels, Case.Levels) << Case.Name;
        EXPECT_EQ(Result.Cost, Case.Cost) << Case.Name;
        EXPECT_EQ(Result.bNeedsBranch, Case.bNeedsBranch) << Case.Name;
    }
}
