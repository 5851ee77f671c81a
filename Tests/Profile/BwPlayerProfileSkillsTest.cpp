#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
FBwSkillNode Node(const char* const Id, const int32 MaxRank)
{
    FBwSkillNode Made;
    Made.Id = Id;
    Made.RankScales.assign(static_cast<size_t>(MaxRank), 1.0f);
    Made.PriceTier = 1;
    return Made;
}

// Rules whose every rank past the first costs a point and whose score gives a point a thousand.
class BwPlayerProfileSkillsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rules->ScorePerSkillPoint = 1000;
        Rules->SkillRankCostGrowth = 1.0f;
        Rules->SkillNodes = {Node("Tall", 1000)};
        Rules->EnemySkillNodes = {Node("Foe", 10)};
    }

    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    TStrongObjectPtr<UBwPlayerProfile> Profile{NewObject<UBwPlayerProfile>()};
};

struct FSetCase
{
    const char* Name;
    TArray<FBwSkillRank> Before;
    int32 Rank;
    TArray<FBwSkillRank> After;
};

// Setting a rank drops every entry of the node and appends one from rank 2 up; the others keep their order.
TEST_F(BwPlayerProfileSkillsTest, SettingARankKeepsOneEntryAtTheEnd)
{
    const FName A("A");
    const FName B("B");
    const TArray<FSetCase> Cases = {
        {"new", {}, 3, {{A, 3}}},
        {"rank 1 removes", {{A, 4}, {B, 2}}, 1, {{B, 2}}},
        {"rank 0 removes", {{A, 4}}, 0, {}},
        {"twice becomes once, last", {{A, 2}, {B, 5}, {A, 7}}, 3, {{B, 5}, {A, 3}}},
        {"not capped", {}, 5000, {{A, 5000}}},
    };
    for (const FSetCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Profile->SkillRanks = Case.Before;
        EXPECT_EQ(Profile->SetSkillRank(A, Case.Rank), Case.Rank);
        ASSERT_EQ(Profile->SkillRanks.size(), Case.After.size());
        for (size_t Index = 0; Index < Case.After.size(); ++Index)
        {
            EXPECT_EQ(Profile->SkillRanks[Index].Node, Case.After[Index].Node);
            EXPECT_EQ(Profile->SkillRanks[Index].Rank, Case.After[Index].Rank);
        }
        EXPECT_EQ(Profile->GetSkillRank(A), Case.After.empty() || Case.Rank < 2 ? 1 : Case.Rank);
    }
    Profile->SetEnemySkillRank("Foe", 4);
    EXPECT_EQ(Profile->GetEnemySkillRank("Foe"), 4);
    EXPECT_EQ(Profile->GetSkillRank("Foe"), 1);
    EXPECT_EQ(Profile->GetEnemySkillPointsSpent(*Rules), 3);
}

// A prestige needs 200 points spent a level (600 at level 2), banks what was earned and empties the towers'
// ranks only.
TEST_F(BwPlayerProfileSkillsTest, PrestigeNeedsItsPointsAndBanksWhatWasEarned)
{
    Profile->PrestigeLevel = 2;
    Profile->SkillScore = 700 * 1000;
    Profile->SetSkillRank("Tall", 600);
    Profile->SetEnemySkillRank("Foe", 3);
    EXPECT_EQ(Profile->GetSkillPointsSpent(*Rules), 599);
    EXPECT_FALSE(Profile->TryPrestige(*Rules));
    EXPECT_EQ(Profile->PrestigeLevel, 2);
    Profile->SetSkillRank("Tall", 601);
    ASSERT_TRUE(Profile->TryPrestige(*Rules));
    EXPECT_EQ(Profile->PrestigeLevel, 3);
    EXPECT_EQ(Profile->PrestigePoints, 700);
    EXPECT_TRUE(Profile->SkillRanks.empty());
    EXPECT_EQ(Profile->GetEnemySkillRank("Foe"), 3);
    EXPECT_EQ(Profile->GetSkillPointsToSpend(*Rules), 0);
}
} // namespace
