#include "TowerNumbers/BwSkillTexts.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
struct FRankLineCase
{
    int32 FixedPrice;
    int32 Rank;
    int32 MaxRank;
    const char* Line;
};

// The rank line of a node's card: bought once, a single rank, up to ten ranks counted out of the top, more alone.
TEST(BwSkillTextsTest, RankLines)
{
    const TArray<FRankLineCase> Cases = {
        {40, 1, 2, "Not bought: costs 40."}, {40, 2, 2, "Bought."},       {0, 1, 1, "No ranks: the same for everyone."},
        {0, 1, 11, "Rank 0 of 10."},         {0, 4, 11, "Rank 3 of 10."}, {0, 1, 12, "Rank 0."},
        {0, 8, 1000000, "Rank 7."},
    };
    for (const FRankLineCase& Case : Cases)
    {
        FBwSkillNode Node;
        Node.FixedPrice = Case.FixedPrice;
        EXPECT_EQ(BwSkillNodeRankLine(Node, Case.Rank, Case.MaxRank), FString(Case.Line));
    }
}

// A spoke is named for the tower whose mastery is its first tower node, else by itself; its gate says what is
// still to spend, and nothing once it is spent.
TEST(BwSkillTextsTest, SpokeNamesAndGates)
{
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    FBwSkillNode Stat;
    Stat.Id = "Stat.Far";
    Stat.Spoke = "Far";
    Stat.bStatNode = true;
    Stat.RankScales = {1.0f, 1.0f, 1.0f};
    Stat.PriceTier = 1;
    FBwSkillNode Gated;
    Gated.Id = "Weight.Far";
    Gated.Spoke = "Far";
    Gated.bUnique = true;
    Gated.SpokePointsToOpen = 20;
    Rules->SkillNodes = {Stat, Gated};
    EXPECT_EQ(BwSpokeDisplayName(*Rules, "Far"), FString("Far"));
    EXPECT_EQ(BwSkillsViewSpokeGateText(*Rules, Gated, [](FName) { return 1; }).ToString(),
              FString("Locked: 20 points spent on Far skills (0 now)."));
    EXPECT_TRUE(BwSkillsViewSpokeGateText(*Rules, Stat, [](FName) { return 1; }).IsEmpty());
    // With the price: a skill bought once says its price, a ranked one its first rank's.
    FBwSkillNode Once = Gated;
    Once.FixedPrice = 40;
    EXPECT_EQ(BwSkillsViewSpokeGateText(
                  *Rules, Once, [](FName) { return 1; }, true)
                  .ToString(),
              FString("Locked: 20 points spent on Far skills (0 now). Costs 40."));
    Rules->SkillNodes[1].RankScales = {1.0f, 1.0f};
    EXPECT_EQ(BwSkillsViewSpokeGateText(
                  *Rules, Rules->SkillNodes[1], [](FName) { return 1; }, true)
                  .ToString(),
              FString::Printf("Locked: 20 points spent on Far skills (0 now). Its first rank costs %d.",
                              Rules->GetNodeRankCost("Weight.Far", 2)));
    EXPECT_EQ(BwSkillNodeTitle(Gated).ToString(), FString("Weight.Far"));
}

// The unique skills a seat holds: only unique nodes above rank 1, capped at their highest, a Weight node with its
// spoke and rank; none at all reads "No unique skills."; and the random tree's notice counts its points.
TEST(BwSkillTextsTest, UniqueSkillsHeldAndTheRandomTreeNotice)
{
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    const auto Node =
        [](const char* Id, const char* Name, const bool bUnique, const EBwUniqueSkill Skill, const int32 MaxRank)
    {
        FBwSkillNode Made;
        Made.Id = Id;
        Made.DisplayName = FText::FromString(Name);
        Made.bUnique = bUnique;
        Made.UniqueSkill = Skill;
        Made.Spoke = "Marksman";
        Made.RankScales.assign(static_cast<size_t>(MaxRank), 1.0f);
        return Made;
    };
    Rules->SkillNodes = {Node("Unique.Volley", "Volley", true, EBwUniqueSkill::None, 2),
                         Node("Weight.Marksman", "Weight", true, EBwUniqueSkill::Weight, 4),
                         Node("Stat.Damage", "Sharper", false, EBwUniqueSkill::None, 5),
                         Node("Unique.Nameless", "", true, EBwUniqueSkill::None, 2)};
    struct FCase
    {
        TArray<FBwSkillRank> Ranks;
        const char* Expected;
    };
    const FCase Cases[] = {
        {{}, "No unique skills."},
        {{{"Unique.Volley", 1}, {"Stat.Damage", 5}, {"Unknown", 3}}, "No unique skills."},
        {{{"Weight.Marksman", 9}, {"Unique.Volley", 2}}, "Unique skills: Marksman Weight 3, Volley."},
        {{{"Unique.Nameless", 2}}, "Unique skills: Unique.Nameless."},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwSkillRanksText(*Rules, Case.Ranks).ToString(), FString(Case.Expected));
    }
    EXPECT_EQ(BwRandomSkillTreeNotice(1).ToString(),
              FString("This game's skills are a random tree (the Random skill tree mutator): 1 skill point, the "
                      "number this difficulty is designed for, poured into a few towers. Your own skills are "
                      "untouched. Click a node to see what it does."));
    EXPECT_TRUE(BwRandomSkillTreeNotice(40).ToString().Contains("40 skill points,"));
}
} // namespace
