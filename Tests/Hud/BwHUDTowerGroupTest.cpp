/*
 * Checks the HUD's text and buttons for several selected towers: what the group upgrade, sell and
 * way buttons say and when they can be clicked. Each test raises towers to a level, selects them
 * through the controller, sets the gold and calls Frame(), whose recorded text and click areas the
 * checks then read. A change to gold, levels or selection is therefore checked only after another
 * Frame().
 */
#include "BwHudRecordingMatch.h"
#include "BwHudTowerLevels.h"
#include "Hud/BwNumberTexts.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

namespace BwHUDTowerGroupTest
{
class HudTowerGroupTest : public FBwHudRecordingMatch
{
protected:
    // Towers of the first kind, each brought to the level given (its first way taken at the way point).
    TArray<ABwTowerBase*> TowersAt(const int32 Count, const int32 Level)
    {
        TArray<ABwTowerBase*> Towers;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            ABwTowerBase* const Tower = BuildTower(0);
            if (!Tower || !BwRaiseTowerTo(*Match, Controller, *Tower, Level))
            {
                // One failure drops the whole list, so a caller's size check stops the test before
                // it indexes a missing tower.
                return {};
            }
            Towers.push_back(Tower);
        }
        return Towers;
    }
    FString Gold(const int64 Value) const { return BwCountText(static_cast<double>(Value)); }
    const UBwGameRules* Rules() const { return Match->State()->Rules.Get(); }
};

TEST_F(HudTowerGroupTest, TheButtonsCountWhatTheGoldBuysAndTheLevelsLineAllOfThem)
{
    const TArray<ABwTowerBase*> Towers = TowersAt(3, 2);
    ASSERT_EQ(Towers.size(), 3u);
    // The price of one more level at level 2. The three towers share kind and level, so the group
    // line shows three times this.
    const int64 Level = Towers[0]->Spec.GetLevelCost(2, Rules());
    Controller->SelectTowers(Towers, false);
    struct FCase
    {
        const char* What;
        int64 Gold;
        FString Upgrade;
        FString Max;
    };
    // The amounts are multiples of Level, so the number of towers paid for is exact: at a price of
    // 50, 100 gold buys two of the three levels and 150 buys all three, which turns the count into
    // "all".
    const FCase Cases[] = {
        {"gold for two", 2 * Level, FString::Printf("Upgrade 2: %s", *Gold(2 * Level)),
         FString::Printf("Max 2: %s", *Gold(2 * Level))},
        {"gold for all three", 3 * Level, FString::Printf("Upgrade all: %s", *Gold(3 * Level)), ""},
        {"no gold", 0, "Upgrade all: no gold", "Max: no gold"},
    };
    for (const FCase& Case : Cases)
    {
        Match->State()->SetGold(Case.Gold);
        Frame();
        EXPECT_TRUE(Drew(FString::Printf("All at level 2  |  a level each: %s gold", *Gold(3 * Level)))) << Case.What;
        EXPECT_TRUE(Drew(Case.Upgrade)) << Case.What << ": " << DrewStarting("Upgrade").ToStdString();
        if (!Case.Max.IsEmpty())
        {
            EXPECT_TRUE(Drew(Case.Max)) << Case.What << ": " << DrewStarting("Max").ToStdString();
        }
        const FBwClickArea* const Button = FindArea(EBwHudAction::UpgradeSelection);
        ASSERT_NE(Button, nullptr) << Case.What;
        EXPECT_EQ(Button->bEnabled, Case.Gold > 0) << Case.What;
    }
    // The last case left the gold at 0, so the sell button must not depend on it.
    EXPECT_FALSE(DrewStarting("Sell 3: +").IsEmpty()) << "the player's own towers sell";

    // Mixed levels read as a range.
    Match->State()->SetGold(1000000);
    // -1 names no way, as this tower is already past its way point. An empty return text means the
    // level was bought, leaving levels 2, 2 and 3.
    ASSERT_TRUE(Match->GameMode->TryUpgradeTower(Controller, Towers[2], -1).IsEmpty());
    Match->TickFrames(1);
    Frame();
    EXPECT_FALSE(DrewStarting("Levels 2 to 3  |  a level each: ").IsEmpty());
}

TEST_F(HudTowerGroupTest, TowersAtTheirWayPointGetAWayButtonEach)
{
    const TArray<ABwTowerBase*> AtWayPoint = TowersAt(2, 1);
    const TArray<ABwTowerBase*> Past = TowersAt(1, 2);
    ASSERT_EQ(AtWayPoint.size(), 2u);
    ASSERT_EQ(Past.size(), 1u);
    const FBwTowerSpec& Spec = AtWayPoint[0]->Spec;
    ASSERT_TRUE(AtWayPoint[0]->IsChoosingBranch());
    Match->State()->SetGold(1000000);

    // Only towers waiting for a way: the plain upgrade has nothing to buy.
    Controller->SelectTowers(AtWayPoint, false);
    Frame();
    EXPECT_TRUE(Drew("Upgrade all: pick a way"));
    EXPECT_TRUE(Drew("All 2 choose their way:"));
    // The button's index is the way's index in Spec.Branches; both towers are of one kind, so the
    // first one's spec serves for the pair.
    for (int32 Way = 0; Way < static_cast<int32>(Spec.Branches.size()); ++Way)
    {
        const FString Name = Spec.Branches[Way].Name.ToString();
        const FString Label = DrewStarting(Name + " x2: ");
        EXPECT_FALSE(Label.IsEmpty()) << Name.ToStdString();
        const FBwClickArea* const Button = FindArea(EBwHudAction::UpgradeSelectionWay, Way);
        ASSERT_NE(Button, nullptr) << Way;
        EXPECT_TRUE(Button->bEnabled);
    }

    // With a tower past its way point among them: "of them", and that tower's plain level upgrades alone.
    TArray<ABwTowerBase*> Mixed = AtWayPoint;
    Mixed.push_back(Past[0]);
    Controller->SelectTowers(Mixed, false);
    Frame();
    // Three are selected: two at level 1 wait for a way and one at level 2 can be upgraded, hence
    // the 2, the 1 and the range 1 to 2 in these texts.
    EXPECT_TRUE(Drew("2 of them choose their way:"));
    EXPECT_FALSE(DrewStarting("Upgrade 1: ").IsEmpty()) << DrewStarting("Upgrade").ToStdString();
    EXPECT_FALSE(DrewStarting("Levels 1 to 2  |  a level each: ").IsEmpty());

    // Without the gold for a way, its button says what the first tower's way costs, disabled.
    Match->State()->SetGold(0);
    Controller->SelectTowers(AtWayPoint, false);
    Frame();
    const FString Name = Spec.Branches[0].Name.ToString();
    EXPECT_TRUE(Drew(FString::Printf("%s: needs %s", *Name, *Gold(AtWayPoint[0]->GetNextLevelCost(0)))))
        << DrewStarting(Name).ToStdString();
    const FBwClickArea* const Button = FindArea(EBwHudAction::UpgradeSelectionWay, 0);
    ASSERT_NE(Button, nullptr);
    EXPECT_FALSE(Button->bEnabled);
}
} // namespace BwHUDTowerGroupTest
