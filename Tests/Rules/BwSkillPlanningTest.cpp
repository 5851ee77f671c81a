#include "Rules/BwGameRules.h"

#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace BwSkillPlanningTestPrivate
{
// A node of a flat price: every rank costs Price points (the rules' cost growth is 1 in these trees).
FBwSkillNode MakeNode(const char* Id, const int32 Price = 1, const int32 MaxRank = 5)
{
    FBwSkillNode Node;
    Node.Id = Id;
    Node.PriceTier = Price;
    Node.RankScales.assign(MaxRank, 1.0f);
    return Node;
}

FBwSkillNode Linked(FBwSkillNode Node, const char* From, const int32 RanksToOpen)
{
    Node.LinkedFrom = From;
    Node.RanksToOpen = RanksToOpen;
    return Node;
}

TStrongObjectPtr<UBwGameRules> MakeTree(const TArray<FBwSkillNode>& Towers, const TArray<FBwSkillNode>& Enemies = {})
{
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    Rules->SkillRankCostGrowth = 1.0f;
    Rules->SkillNodes = Towers;
    Rules->EnemySkillNodes = Enemies;
    return Rules;
}

// "A2 B3": the planned ranks in node order.
std::string RanksText(const TArray<FBwSkillRank>& Ranks)
{
    std::string Text;
    for (const FBwSkillRank& Rank : Ranks)
    {
        Text += (Text.empty() ? "" : " ") + Rank.Node.ToString().ToStdString() + std::to_string(Rank.Rank);
    }
    return Text;
}

TFunction<int32(FName)> RanksOf(std::map<std::string, int32> Ranks)
{
    return [Ranks](const FName Id)
    {
        const auto Found = Ranks.find(Id.ToString().ToStdString());
        return Found == Ranks.end() ? 1 : Found->second;
    };
}

FBwAISkillStep Step(const char* Node, const int32 Rank, const int32 MinPoints = 0)
{
    FBwAISkillStep Planned;
    Planned.Node = Node;
    Planned.Rank = Rank;
    Planned.MinPoints = MinPoints;
    return Planned;
}
} // namespace BwSkillPlanningTestPrivate

TEST(BwSkillPlanning, NodesOpenUpTheirChainOfLinksAndSpokeGates)
{
    using namespace BwSkillPlanningTestPrivate;
    FBwSkillNode Gated = MakeNode("Gated");
    Gated.Spoke = "Blaze";
    Gated.SpokePointsToOpen = 3;
    FBwSkillNode Spoke = MakeNode("Spoke", 2);
    Spoke.Spoke = "Blaze";
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTree({
        MakeNode("Root"),
        Linked(MakeNode("Child"), "Root", 2),
        Linked(MakeNode("Grandchild"), "Child", 1),
        Linked(MakeNode("UnderSingle"), "Single", 4),
        MakeNode("Single", 1, 1),
        Gated,
        Spoke,
        Linked(MakeNode("LoopA"), "LoopB", 1),
        Linked(MakeNode("LoopB"), "LoopA", 1),
        Linked(MakeNode("Orphan"), "Missing", 1),
    });
    struct FCase
    {
        const char* Node;
        std::map<std::string, int32> Ranks;
        bool bOpen;
    };
    const FCase Cases[] = {
        {"Root", {}, true},
        {"Child", {{"Root", 2}}, false},
        {"Child", {{"Root", 3}}, true},
        // Every link up the chain must hold: the grandchild needs its parent at 2 and that one's own gate.
        {"Grandchild", {{"Child", 2}}, false},
        {"Grandchild", {{"Child", 2}, {"Root", 3}}, true},
        // A parent that can't pass rank 1 asks nothing.
        {"UnderSingle", {}, true},
        {"Gated", {{"Spoke", 3}}, true},
        {"Gated", {{"Spoke", 2}}, false},
        {"LoopA", {{"LoopA", 5}, {"LoopB", 5}}, false},
        // A link to a node no tree has asks for rank 1 of it, which any rank meets.
        {"Orphan", {}, true},
        {"Unknown", {}, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Rules->IsSkillNodeOpen(Case.Node, RanksOf(Case.Ranks)), Case.bOpen) << Case.Node;
    }
    EXPECT_EQ(Rules->GetSpokePointsSpent("Blaze", RanksOf({{"Spoke", 3}, {"Gated", 2}})), 5);
    EXPECT_EQ(Rules->GetSpokePointsSpent(FName(), RanksOf({{"Spoke", 3}})), 0);
}

TEST(BwSkillPlanning, ARankListsSpokePointsCountEveryNodeOfThatSpokeUpToItsTop)
{
    using namespace BwSkillPlanningTestPrivate;
    FBwSkillNode Stat = MakeNode("Stat", 2);
    Stat.Spoke = "Blaze";
    FBwSkillNode Unique = MakeNode("Unique", 1, 2);
    Unique.Spoke = "Blaze";
    Unique.bUnique = true;
    Unique.FixedPrice = 10;
    FBwSkillNode Other = MakeNode("Other");
    Other.Spoke = "Frost";
    FBwSkillNode EnemyNode = MakeNode("EnemyNode", 3);
    EnemyNode.Spoke = "Blaze";
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTree({Stat, Unique, Other, MakeNode("Hub")}, {EnemyNode});
    const auto Rank = [](const char* Node, const int32 Value)
    {
        FBwSkillRank Entry;
        Entry.Node = Node;
        Entry.Rank = Value;
        return Entry;
    };
    struct FCase
    {
        TArray<FBwSkillRank> Ranks;
        const char* Spoke;
        int32 Points;
    };
    const FCase Cases[] = {
        {{}, "Blaze", 0},
        // Stat rank 3 is two ranks at 2; the unique node's fixed price counts too, unlike the gate's count.
        {{Rank("Stat", 3), Rank("Unique", 2)}, "Blaze", 14},
        // A rank past the node's top (5) counts as its top; another spoke's node counts for none.
        {{Rank("Stat", 9), Rank("Other", 4)}, "Blaze", 8},
        {{Rank("Stat", 9), Rank("Other", 4)}, "Frost", 3},
        // The enemies' tree counts too; unknown nodes and the hub don't.
        {{Rank("EnemyNode", 2), Rank("Nobody", 5), Rank("Hub", 3)}, "Blaze", 3},
        {{Rank("Hub", 3)}, "", 2},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Rules->GetPointsSpentOnSpoke(Case.Ranks, Case.Spoke), Case.Points) << Case.Spoke << Case.Points;
    }
}

TEST(BwSkillPlanning, SpreadingRaisesTheLowestNodeFirstAndNothingWithoutPoints)
{
    using namespace BwSkillPlanningTestPrivate;
    FBwSkillNode Unique = MakeNode("Unique");
    Unique.bUnique = true;
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTree({MakeNode("X"), MakeNode("Y"), Unique});
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(0, 0)), "");
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(-40, 0)), "");
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(1, 0)), "X2");
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(3, 0)), "X3 Y2");
    // Both full at rank 5 after 8 points; the unique node is never spread to.
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(50, 0)), "X5 Y5");
}

TEST(BwSkillPlanning, PlanStepsComeFirstAndHoldTheRestForThemselves)
{
    using namespace BwSkillPlanningTestPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTree({MakeNode("X"), MakeNode("Y"), MakeNode("Dear", 5)});
    const TArray<FBwAISkillStep> ForY = {Step("Y", 4)};
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(3, 0, &ForY)), "Y4");
    // A step whose minimum the points don't reach is skipped, even when the budget could pay for it.
    const TArray<FBwAISkillStep> Later = {Step("Y", 4, 10)};
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(3, 0, &Later)), "X3 Y2");
    // The plan's node can still grow but its next rank costs more than is left: nothing else is bought.
    const TArray<FBwAISkillStep> ForDear = {Step("Dear", 2)};
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(7, 0, &ForDear)), "Dear2");
    // Once the plan's nodes are full, the rest spreads over the tree.
    const TArray<FBwAISkillStep> Short = {Step("Y", 5)};
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(6, 0, &Short)), "X3 Y5");
    // The enemies' tree takes no plan.
    const TStrongObjectPtr<UBwGameRules> Enemies = MakeTree({}, {MakeNode("Hide"), MakeNode("Pace")});
    EXPECT_EQ(RanksText(Enemies->PlanSkillRanks(3, 1, &ForY)), "Hide3 Pace2");
}

TEST(BwSkillPlanning, WantedRanksPullTheirParentsAndShareOutEvenly)
{
    using namespace BwSkillPlanningTestPrivate;
    const TStrongObjectPtr<UBwGameRules> Chain = MakeTree({MakeNode("A"), Linked(MakeNode("B"), "A", 2)});
    const TArray<FBwSkillRank> WantB = {FBwSkillRank{"B", 3}};
    // B opens once A holds rank 3: A is raised to it first.
    EXPECT_EQ(RanksText(Chain->PlanSkillRanks(4, 0, nullptr, &WantB)), "A3 B3");
    EXPECT_EQ(RanksText(Chain->PlanSkillRanks(2, 0, nullptr, &WantB)), "A3");
    EXPECT_EQ(RanksText(Chain->PlanSkillRanks(6, 0, nullptr, &WantB)), "A4 B4");

    // Equal progress: the larger target goes first.
    const TStrongObjectPtr<UBwGameRules> Pair = MakeTree({MakeNode("M"), MakeNode("N")});
    const TArray<FBwSkillRank> Both = {FBwSkillRank{"M", 2}, FBwSkillRank{"N", 3}};
    EXPECT_EQ(RanksText(Pair->PlanSkillRanks(1, 0, nullptr, &Both)), "N2");
    EXPECT_EQ(RanksText(Pair->PlanSkillRanks(2, 0, nullptr, &Both)), "M2 N2");
}

TEST(BwSkillPlanning, AFixedPriceNodeIsBoughtOnce)
{
    using namespace BwSkillPlanningTestPrivate;
    FBwSkillNode Fixed = MakeNode("Fixed", 1, 3);
    Fixed.FixedPrice = 3;
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTree({Fixed});
    // Its later ranks would cost nothing; the rest of the points stay unspent.
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(10, 0)), "Fixed2");
    EXPECT_EQ(RanksText(Rules->PlanSkillRanks(2, 0)), "");
}

TEST(BwSkillPlanning, EnemySkillScalesTakeEachSkillsRankScale)
{
    using namespace BwSkillPlanningTestPrivate;
    FBwSkillNode Health = MakeNode("Health", 1, 3);
    Health.RankScales = {1.0f, 1.1f, 1.2f};
    Health.EnemySkill = EBwEnemySkill::Health;
    FBwSkillNode Armor = MakeNode("Armor", 1, 3);
    Armor.RankScales = {0.0f, 2.0f, 3.0f};
    Armor.EnemySkill = EBwEnemySkill::Armor;
    FBwSkillNode Wolves = Linked(MakeNode("Wolves", 1, 2), "Health", 2);
    Wolves.RankScales = {1.0f, 1.5f};
    Wolves.EnemySkill = EBwEnemySkill::Frequency;
    Wolves.EnemyKind = "Wolf";
    FBwSkillNode Plain = MakeNode("Plain");
    const TStrongObjectPtr<UBwGameRules> Rules = MakeTree({}, {Health, Armor, Wolves, Plain});

    const FBwEnemySkillScales Untrained = Rules->MakeEnemySkillScales(RanksOf({}));
    EXPECT_FALSE(Untrained.bHasSkills);
    ASSERT_EQ(Untrained.Scales.size(), 3u);
    EXPECT_EQ(BwDescribeEnemySkillScales(Untrained), "untrained");

    // Ranks past the top count as the top; a closed node keeps rank 1.
    const FBwEnemySkillScales Trained =
        Rules->MakeEnemySkillScales(RanksOf({{"Health", 9}, {"Armor", 2}, {"Wolves", 2}}));
    EXPECT_TRUE(Trained.bHasSkills);
    EXPECT_FLOAT_EQ(BwGetEnemySkillValue(Trained, EBwEnemySkill::Health, FName()), 1.2f);
    EXPECT_FLOAT_EQ(BwGetEnemySkillValue(Trained, EBwEnemySkill::Armor, FName()), 2.0f);
    EXPECT_FLOAT_EQ(BwGetEnemySkillValue(Trained, EBwEnemySkill::Frequency, "Wolf"), 1.5f);
    EXPECT_EQ(BwDescribeEnemySkillScales(Trained), "Health x1.20, Armor +2, Frequency Wolf x1.50");

    const FBwEnemySkillScales Closed = Rules->MakeEnemySkillScales(RanksOf({{"Health", 2}, {"Wolves", 2}}));
    EXPECT_FLOAT_EQ(BwGetEnemySkillValue(Closed, EBwEnemySkill::Frequency, "Wolf"), 1.0f);
    EXPECT_EQ(BwDescribeEnemySkillScales(Closed), "Health x1.10");
}
