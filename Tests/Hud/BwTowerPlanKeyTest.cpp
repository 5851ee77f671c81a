#include "Hud/BwTowerPlanKey.h"
#include "../Match/BwHudTestMatch.h"
#include "Math/LinearColor.h"
#include "Players/BwGameState.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwTowerPlanKeyTest
{
using TowerPlanKeyTest = FBwHudTestMatch;

TEST_F(TowerPlanKeyTest, TheKeyMovesWithEveryTowersIdLevelWaySpecAndTheRules)
{
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    const UBwGameRules* const Rules = Match->State()->Rules.Get();
    const uint32 Key = BwTowerPlanKey({Tower}, Rules, 0);
    EXPECT_EQ(BwTowerPlanKey({Tower}, Rules, 0), Key) << "nothing changed";
    EXPECT_NE(BwTowerPlanKey({Tower}, nullptr, 0), Key) << "other rules";

    struct FCase
    {
        const char* What;
        void (*Change)(ABwTowerBase&);
    };
    for (const FCase& Case : {FCase{"a new tower in the same place", [](ABwTowerBase& T) { T.SimId += 1000; }},
                              FCase{"a level", [](ABwTowerBase& T) { T.Tier += 1; }},
                              FCase{"a way", [](ABwTowerBase& T) { T.Branch += 1; }}})
    {
        const int32 SimId = Tower->SimId;
        const int32 Tier = Tower->Tier;
        const int32 Branch = Tower->Branch;
        Case.Change(*Tower);
        EXPECT_NE(BwTowerPlanKey({Tower}, Rules, 0), Key) << Case.What;
        Tower->SimId = SimId;
        Tower->Tier = Tier;
        Tower->Branch = Branch;
    }
    // A spec that arrives again moves the registry's counter, as every spec change does.
    Tower->OnRep_Spec();
    EXPECT_NE(BwTowerPlanKey({Tower}, Rules, 0), Key) << "a spec";

    EXPECT_NE(BwMixColour(7, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)),
              BwMixColour(7, FLinearColor(1.0f, 1.0f, 0.9f, 1.0f)))
        << "the palette";
}
} // namespace BwTowerPlanKeyTest
