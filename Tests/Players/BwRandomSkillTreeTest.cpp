/*
 * Checks the random skill trees dealt to the seats of a game. BwBuildRandomSkillTree takes the
 * rules, a number of points, a seed and a seat, and returns the raised ranks, the focus spokes in
 * Towers, and the points spent and left. The tests use the shipped rules where real nodes matter
 * and small handmade ones where the result has to be worked out by hand.
 */
#include "Players/BwRandomSkillTree.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwRandomSkillTreeTest
{
const UBwGameRules& ShippedRules()
{
    const UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    // EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value.
    EXPECT_NE(Rules, nullptr);
    return *Rules;
}

FBwSkillNode Node(const char* Id, const char* Spoke)
{
    FBwSkillNode Made;
    Made.Id = FName(Id);
    // An empty spoke leaves the node without one, which makes it a hub node.
    Made.Spoke = Spoke[0] ? FName(Spoke) : FName();
    Made.RankScales = {1.0f, 1.1f, 1.2f, 1.3f};
    return Made;
}
} // namespace BwRandomSkillTreeTest

TEST(BwRandomSkillTreeTest, TheSameSeedAndSeatDrawTheSameOpenTreeWorthThePoints)
{
    const UBwGameRules& Rules = BwRandomSkillTreeTest::ShippedRules();
    ASSERT_FALSE(Rules.SkillNodes.empty());
    const FBwRandomSkillTree Tree = BwBuildRandomSkillTree(Rules, 60, 1234, 0);
    const FBwRandomSkillTree Again = BwBuildRandomSkillTree(Rules, 60, 1234, 0);
    ASSERT_FALSE(Tree.Ranks.empty());
    // Must hold before the loop, which reads both lists with one index.
    ASSERT_EQ(Tree.Ranks.size(), Again.Ranks.size());
    for (size_t Index = 0; Index < Tree.Ranks.size(); ++Index)
    {
        EXPECT_EQ(Tree.Ranks[Index].Node, Again.Ranks[Index].Node);
        EXPECT_EQ(Tree.Ranks[Index].Rank, Again.Ranks[Index].Rank);
    }
    EXPECT_EQ(Tree.Towers, Again.Towers);
    // No point gets lost: what isn't spent is reported as left.
    EXPECT_EQ(Tree.Spent + Tree.Left, 60);
    EXPECT_GE(Tree.Left, 0);
    // Every node the tree raised is open under the tree's other ranks, so the host keeps the whole tree.
    const auto RankOf = [&Tree](const FName Id)
    {
        for (const FBwSkillRank& Rank : Tree.Ranks)
        {
            if (Rank.Node == Id)
            {
                return Rank.Rank;
            }
        }
        // A node the tree doesn't list is at rank 1, not 0.
        return 1;
    };
    for (const FBwSkillRank& Rank : Tree.Ranks)
    {
        EXPECT_TRUE(Rules.IsSkillNodeOpen(Rank.Node, RankOf)) << *Rank.Node.ToString();
        EXPECT_LE(Rank.Rank, Rules.GetSkillMaxRank(Rank.Node));
    }
    const FString Described = BwDescribeSpokePoints(Rules, Tree, 60);
    EXPECT_TRUE(Described.EndsWith(FString::Printf("(60 points, %d left)", Tree.Left))) << *Described;
    EXPECT_TRUE(Described.Contains("All towers ")) << *Described;
}

TEST(BwRandomSkillTreeTest, SeatsOfOneGameStartFromNextSpokesOfOneShuffle)
{
    // The strong pointer keeps the new rules object from being garbage collected while the test
    // uses it.
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    for (const char* Spoke : {"A", "B", "C"})
    {
        Rules->SkillNodes.push_back(BwRandomSkillTreeTest::Node(Spoke, Spoke));
    }
    // With the least and the most both at 5, the number of focus spokes isn't left to chance.
    Rules->MutatorRules.RandomTreeMinFocus = 5;
    Rules->MutatorRules.RandomTreeMaxFocus = 5;
    const FBwRandomSkillTree Seat0 = BwBuildRandomSkillTree(*Rules, 30, 7, 0);
    const FBwRandomSkillTree Seat1 = BwBuildRandomSkillTree(*Rules, 30, 7, 1);
    // The seats step through one shuffled order of three spokes. Seat 1 starts one further than
    // seat 0, and seat 3 comes round to seat 0's start, as 3 % 3 = 0.
    const FBwRandomSkillTree Seat3 = BwBuildRandomSkillTree(*Rules, 30, 7, 3);
    // Asked for five focus spokes, the tree takes each of the three once.
    ASSERT_EQ(Seat0.Towers.size(), 3u);
    ASSERT_EQ(Seat1.Towers.size(), 3u);
    EXPECT_NE(Seat0.Towers[0], Seat1.Towers[0]);
    EXPECT_EQ(Seat0.Towers[0], Seat3.Towers[0]);
}

TEST(BwRandomSkillTreeTest, NoPointsOrNoNodesGiveNothingAndAHubOnlyTreeKeepsTheRestLeft)
{
    const UBwGameRules& Shipped = BwRandomSkillTreeTest::ShippedRules();
    for (const int32 Points : {0, -5})
    {
        const FBwRandomSkillTree Tree = BwBuildRandomSkillTree(Shipped, Points, 1, 0);
        EXPECT_TRUE(Tree.Ranks.empty());
        EXPECT_EQ(Tree.Spent, 0);
        // Points below zero count as none, so -5 leaves 0 and not -5.
        EXPECT_EQ(Tree.Left, 0);
    }
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    // These rules have no nodes yet, so 30 points raise nothing.
    EXPECT_TRUE(BwBuildRandomSkillTree(*Rules, 30, 1, 0).Ranks.empty());
    Rules->SkillNodes.push_back(BwRandomSkillTreeTest::Node("Hub", ""));
    // A tenth of 30 points is 3, the most the hub may take.
    Rules->MutatorRules.RandomTreeHubShare = 0.1f;
    const FBwRandomSkillTree HubOnly = BwBuildRandomSkillTree(*Rules, 30, 1, 0);
    EXPECT_TRUE(HubOnly.Towers.empty());
    // The hub takes at most its share of 3 points; the other 27 have nowhere to go.
    EXPECT_LE(HubOnly.Spent, 3);
    EXPECT_EQ(HubOnly.Left, 30 - HubOnly.Spent);
}
