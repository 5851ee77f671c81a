#include "../Match/BwEconomyTestWorld.h"
#include "Misc/CommandLine.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPlayerProfile.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerSkillPointsTest
{
// The host's own controller in a match whose rules price a rank at its tier for each rank past the first and give a
// point for every thousand of score, with a profile slot of the test's own.
class SkillPointsTest : public BwEconomyTest::EconomyWorld
{
protected:
    void SetUp() override
    {
        SavedCommandLine = FCommandLine::Get();
        FCommandLine::Set(SavedCommandLine + " -BwProfileSlot=ControllerSkillPoints");
        EconomyWorld::SetUp();
        Rules->ScorePerSkillPoint = 1000;
        Rules->SkillRankCostGrowth = 1.0f;
        FBwSkillNode Node;
        Node.Id = "Kept";
        Node.RankScales.assign(4, 1.0f);
        Node.PriceTier = 2;
        Rules->SkillNodes = {Node};
        Rules->SkillTreeVersion = 0;
        Controller = Cast<ABwPlayerController>(LogIn("Ann", false));
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override
    {
        EconomyWorld::TearDown();
        FCommandLine::Set(SavedCommandLine);
    }

    // Stores a profile already on tiered prices: 10 points earned from its score, the ranks and the prestige given.
    static void StoreProfile(const TArray<FBwSkillRank>& Ranks, const int32 Prestige)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->SkillPricing = 1;
        Profile->SkillScore = 10000;
        Profile->SkillRanks = Ranks;
        Profile->PrestigePoints = Prestige;
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    }

    FString SavedCommandLine;
    ABwPlayerController* Controller = nullptr;
};
} // namespace BwPlayerControllerSkillPointsTest

using BwPlayerControllerSkillPointsTest::SkillPointsTest;

TEST_F(SkillPointsTest, TheFiguresAreWorkedOutOnceAndAgainWhenTheSkillsScreenCloses)
{
    // Kept at rank 3 costs 4: 10 - 1 - 4 = 5 to spend.
    StoreProfile({{"Kept", 3}}, 1);
    EXPECT_EQ(Controller->GetSpendableSkillPoints(), 5);
    EXPECT_FALSE(Controller->GetSkillRanksRefitted());

    // Spent meanwhile elsewhere: the figure holds until the skills screen has been open and closed.
    StoreProfile({{"Kept", 4}}, 1);
    EXPECT_EQ(Controller->GetSpendableSkillPoints(), 5);
    Controller->bSkillsScreenOpen = true;
    EXPECT_EQ(Controller->GetSpendableSkillPoints(), 5);
    Controller->bSkillsScreenOpen = false;
    EXPECT_EQ(Controller->GetSpendableSkillPoints(), 10 - 1 - 6);
}

TEST_F(SkillPointsTest, ADebtShowsAsNoPointsAndRanksPastTheirTopAreFitted)
{
    // Rank 9 of a node whose top is 4 counts as 4 (6 points) and is fitted down to it; 10 - 7 - 6 is a debt.
    StoreProfile({{"Kept", 9}}, 7);
    EXPECT_EQ(Controller->GetSpendableSkillPoints(), 0);
    EXPECT_TRUE(Controller->GetSkillRanksRefitted());
    const UBwPlayerProfile* const Stored = UBwPlayerProfile::Get();
    ASSERT_EQ(Stored->SkillRanks.size(), 1u);
    EXPECT_EQ(Stored->SkillRanks[0].Rank, 4) << "the fitted ranks are saved";
    EXPECT_EQ(Stored->GetSkillPointsToSpend(*Rules), -3);
}

TEST_F(SkillPointsTest, WithoutRulesThereIsNothingToSpend)
{
    StoreProfile({}, 0);
    State->Rules = nullptr;
    EXPECT_EQ(Controller->GetSpendableSkillPoints(), 0);
    EXPECT_FALSE(Controller->GetSkillRanksRefitted());
}
