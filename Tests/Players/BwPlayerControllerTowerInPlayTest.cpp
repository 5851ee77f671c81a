/*
 * Checks the text that tells a player that towers of a kind are still in play and must be sold
 * first. Build places a tower of a chosen kind for Ann or her teammate Bo, and Label reads back
 * what Ann's controller says about that kind. The text stays empty unless Ann herself owns a
 * standing tower of it.
 */
#include "../Match/BwEconomyTestWorld.h"
#include "Players/BwPlayerController.h"
#include "Rules/BwTowerDefinition.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerTowerInPlayTest
{
// Ann and Bo on the shipped tower kinds; towers stand at spots along the x axis.
class TowerInPlayTest : public BwEconomyTest::EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        Ann = Cast<ABwPlayerController>(LogIn("Ann", false));
        Bo = BwGetPlayerState(LogIn("Bo"));
    }

    ABwTowerBase* Build(const int32 Kind, ABwPlayerState* const Owner)
    {
        // Stepped before use, so the first tower stands at X 300, the next at 600, and no two
        // share a spot.
        Spots += 300.0;
        return SpawnTower(Rules->Towers[Kind]->Spec, Owner, FVector(Spots, 800.0, 0.0));
    }

    FString Label(const int32 Kind) const { return Ann->GetTowerInPlayLabel(Kind).ToString(); }

    ABwPlayerController* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
    double Spots = 0.0;
};
} // namespace BwPlayerControllerTowerInPlayTest

using BwPlayerControllerTowerInPlayTest::TowerInPlayTest;

TEST_F(TowerInPlayTest, OnlyThePlayersOwnStandingTowersOfTheKindCount)
{
    ASSERT_GE(Rules->Towers.size(), 2u);
    const FString Name = Rules->Towers[0]->Spec.DisplayName.ToString();
    EXPECT_EQ(Label(0), "") << "nothing of the kind stands yet";
    Build(0, Bo);
    EXPECT_EQ(Label(0), "") << "a teammate's tower isn't the player's";
    Build(0, BwGetPlayerState(Ann));
    EXPECT_EQ(Label(0), Name + " is in play: 1 standing. Sell them first.");
    Build(0, BwGetPlayerState(Ann));
    EXPECT_EQ(Label(0), Name + " is in play: 2 standing. Sell them first.");
}

TEST_F(TowerInPlayTest, AnIndexThatNamesNoKindGivesNothing)
{
    Build(0, BwGetPlayerState(Ann));
    const int32 Kinds = static_cast<int32>(Rules->Towers.size());
    // Kinds is one past the last valid index. Ann has a tower of kind 0 standing, so an index
    // wrongly pulled back to 0 would show its label here.
    for (const int32 Index : {-1, Kinds, 1000000})
    {
        EXPECT_EQ(Label(Index), "") << Index;
    }
}
