#include "Rules/BwGameRules.h"

#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// A node whose every rank costs Price points (cost growth 1), with MaxRank ranks.
FBwSkillNode MakeNode(const char* Id, const int32 Price = 1, const int32 MaxRank = 5)
{
    FBwSkillNode Node;
    Node.Id = Id;
    Node.PriceTier = Price;
    Node.RankScales.assign(MaxRank, 1.0f);
    return Node;
}

// Root, a child that opens once Root holds rank 2, a unique node that opens once the child does, and one enemy
// node.
TStrongObjectPtr<UBwGameRules> MakeRules()
{
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    Rules->SkillRankCostGrowth = 1.0f;
    FBwSkillNode Child = MakeNode("Child", 2, 3);
    Child.LinkedFrom = "Root";
    Child.RanksToOpen = 1;
    FBwSkillNode Unique = MakeNode("Unique", 1, 2);
    Unique.LinkedFrom = "Child";
    Unique.RanksToOpen = 1;
    Unique.UniqueSkill = EBwUniqueSkill::Weight;
    Rules->SkillNodes = {MakeNode("Root"), Child, Unique};
    Rules->EnemySkillNodes = {MakeNode("Hide")};
    return Rules;
}

FString Describe(const TArray<FBwSkillRank>& Ranks)
{
    TArray<FString> Parts;
    for (const FBwSkillRank& Rank : Ranks)
    {
        Parts.push_back(FString::Printf("%s%d", *Rank.Node.ToString(), Rank.Rank));
    }
    return FString::Join(Parts, " ");
}

TEST(BwSkillRankFilter, AJoinersRanksAreCappedKeptOncePerNodeAndOnlyWhereOpen)
{
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    const struct
    {
        TArray<FBwSkillRank> Sent;
        const char* Kept;
    } Cases[] = {
        // Ranks past a node's highest are held to it; ranks below 1 are 1.
        {{{"Root", 99}, {"Child", 1000}}, "Root5 Child3"},
        {{{"Root", -4}}, "Root1"},
        // A node named twice counts once, as it was first named.
        {{{"Root", 3}, {"Root", 5}}, "Root3"},
        // The child needs Root at 2; unknown ids never stand.
        {{{"Child", 2}}, ""},
        {{{"Nowhere", 4}, {"Root", 2}}, "Root2"},
        // A unique node stands only on what was kept before it, and comes after the rest.
        {{{"Unique", 2}, {"Root", 2}, {"Child", 2}}, "Root2 Child2 Unique2"},
        {{{"Unique", 2}, {"Root", 2}, {"Child", 1}}, "Root2 Child1"},
        {{{"Hide", 7}}, "Hide5"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_STREQ(*Describe(Rules->FilterOpenRanks(Case.Sent)), Case.Kept) << *Describe(Case.Sent);
    }
}

TEST(BwSkillRankFilter, AListLongerThanTheTreesIsRefusedWhole)
{
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    const TArray<FBwSkillRank> Four = {{"Root", 2}, {"Child", 2}, {"Unique", 2}, {"Hide", 2}};
    EXPECT_EQ(Rules->FilterOpenRanks(Four).size(), 4u);
    TArray<FBwSkillRank> Five = Four;
    Five.push_back({"Root", 2});
    EXPECT_TRUE(Rules->FilterOpenRanks(Five).empty());
}

TEST(BwSkillRankFilter, PointsSpentPriceTheTowersTreeAtCappedRanks)
{
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    // Root 1 point a rank, Child 2: rank 3 of Root costs 2, Child held to 3 costs 4; enemy and unknown nodes cost
    // nothing.
    EXPECT_EQ(Rules->GetPointsSpent({{"Root", 3}, {"Child", 50}, {"Hide", 5}, {"Nowhere", 9}}), 6);
    EXPECT_EQ(Rules->GetPointsSpent({}), 0);
    EXPECT_EQ(Rules->GetPointsSpent({{"Root", 0}}), 0);
}
} // namespace
