#include "AI/BwTeamSkillRanks.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwSkillTypes.h"

#include "BwAIPlayerTestWorld.h"

#include <gtest/gtest.h>

namespace BwTeamSkillRanksTestPrivate
{
using BwAIPlayerTestWorld::AIPlayerWorld;

TArray<FBwSkillRank> Ranks(const std::initializer_list<std::pair<const char*, int32>> Entries)
{
    TArray<FBwSkillRank> Out;
    for (const auto& [Node, Rank] : Entries)
    {
        FBwSkillRank& Entry = Out.emplace_back();
        Entry.Node = FName(Node);
        Entry.Rank = Rank;
    }
    return Out;
}

// Two people beside the fixture's AI seat, which counts for nothing.
class BwTeamSkillRanksTest : public AIPlayerWorld
{
protected:
    void SetUp() override
    {
        AIPlayerWorld::SetUp();
        Ann = LogInPlayer("Ann");
        Bo = LogInPlayer("Bo");
        ASSERT_NE(Ann, nullptr);
        ASSERT_NE(Bo, nullptr);
        Seat->SkillRanks = Ranks({{"Volley", 9}});
    }

    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
};
} // namespace BwTeamSkillRanksTestPrivate

using BwTeamSkillRanksTestPrivate::BwTeamSkillRanksTest;

// The rounded average of the ranks above the first, not the ranks all hold.
TEST_F(BwTeamSkillRanksTest, TheHumansRanksAreAveragedAndRounded)
{
    using namespace BwTeamSkillRanksTestPrivate;
    Ann->SkillRanks = Ranks({{"Reach", 3}, {"Bounty", 2}, {"Armour", 1}, {"Volley", 4}});
    Bo->SkillRanks = Ranks({{"Reach", 2}, {"Armour", 1}});
    const TArray<FBwSkillRank> Average = BwHumansAverageSkillRanks(*State);
    // Reach: 2 and 1 above the first, 1.5, rounded 2: rank 3. Bounty: 1 and none, 0.5, rounded 1: rank 2. Volley:
    // 3 and none, 1.5: rank 3. Armour: none above the first.
    ASSERT_EQ(Average.size(), 3u);
    EXPECT_EQ(Average[0].Node, FName("Bounty"));
    EXPECT_EQ(Average[0].Rank, 2);
    EXPECT_EQ(Average[1].Node, FName("Reach"));
    EXPECT_EQ(Average[1].Rank, 3);
    EXPECT_EQ(Average[2].Node, FName("Volley"));
    EXPECT_EQ(Average[2].Rank, 3);
    EXPECT_EQ(BwGetTeamSkillRanks(*State).size(), Average.size()) << "one rule under both names";
}

TEST_F(BwTeamSkillRanksTest, FirstRanksAPureGameAndNoHumansGiveNothing)
{
    using namespace BwTeamSkillRanksTestPrivate;
    Ann->SkillRanks = Ranks({{"Reach", 1}});
    Bo->SkillRanks = Ranks({{"Reach", 1}, {"Bounty", 1}});
    EXPECT_TRUE(BwHumansAverageSkillRanks(*State).empty());
    Ann->SkillRanks = Ranks({{"Reach", 5}});
    State->bPureMode = true;
    EXPECT_TRUE(BwHumansAverageSkillRanks(*State).empty());
}
