#include "TowerNumbers/BwSkillNodeTexts.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwSkillBonusText.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace BwTowerNumbersTest;

// A plain damage tower of a trait and name, damage 10 every second.
TStrongObjectPtr<UBwTowerDefinition> MakeTower(const char* const Name, const EBwTrait Trait)
{
    FBwTowerSpec Spec = MakeSpec(Trait);
    Spec.DisplayName = FText::FromString(Name);
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 1.0f;
    return MakeTowerDefinition(Spec);
}

FBwSkillNode MakeNode(const char* const Id, const std::vector<float>& Scales)
{
    FBwSkillNode Node;
    Node.Id = Id;
    Node.RankScales.assign(Scales.begin(), Scales.end());
    return Node;
}

// Rules holding the towers (kept alive by the caller) and one node.
TStrongObjectPtr<UBwGameRules> RulesWith(const std::vector<TStrongObjectPtr<UBwTowerDefinition>>& Towers,
                                         const FBwSkillNode& Node)
{
    TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    for (const TStrongObjectPtr<UBwTowerDefinition>& Tower : Towers)
    {
        Rules->Towers.push_back(Tower.Get());
    }
    Rules->SkillNodes = {Node};
    return Rules;
}
} // namespace

// One node's training holds only that node's scale, in the list its kind of node fills.
TEST(BwSkillNodeTexts, ANodesTrainingFillsOnlyItsOwnList)
{
    FBwSkillNode Hub;
    Hub.bStatNode = true;
    Hub.bAllTowers = true;
    Hub.Stat = EBwStat::Damage;
    Hub.AlsoStats = {EBwStat::Range};
    const FBwTraining HubTraining = BwMakeNodeTraining(Hub, 1.5f);
    const size_t Widest = std::max(static_cast<size_t>(EBwStat::Damage), static_cast<size_t>(EBwStat::Range)) + 1;
    ASSERT_EQ(HubTraining.HubStatScales.size(), Widest);
    for (size_t Index = 0; Index < Widest; ++Index)
    {
        const bool bScaled =
            Index == static_cast<size_t>(EBwStat::Damage) || Index == static_cast<size_t>(EBwStat::Range);
        EXPECT_FLOAT_EQ(HubTraining.HubStatScales[Index], bScaled ? 1.5f : 1.0f) << Index;
    }
    EXPECT_TRUE(HubTraining.StatScales.empty() && HubTraining.TraitScales.empty() &&
                HubTraining.KindStatScales.empty());

    FBwSkillNode Kind = Hub;
    Kind.bAllTowers = false;
    Kind.bKindStat = true;
    Kind.Trait = EBwTrait::Splash;
    const FBwTraining KindTraining = BwMakeNodeTraining(Kind, 1.25f);
    ASSERT_EQ(KindTraining.KindStatScales.size(), 1u);
    EXPECT_EQ(KindTraining.KindStatScales[0].Primary, EBwTrait::Splash);
    EXPECT_EQ(KindTraining.KindStatScales[0].Stat, EBwStat::Damage);
    EXPECT_FLOAT_EQ(KindTraining.KindStatScales[0].Scale, 1.25f);
    EXPECT_TRUE(KindTraining.HubStatScales.empty() && KindTraining.StatScales.empty());

    FBwSkillNode Trait;
    Trait.bTraitNode = true;
    Trait.Trait = EBwTrait::Burn;
    const FBwTraining TraitTraining = BwMakeNodeTraining(Trait, 2.0f);
    ASSERT_EQ(TraitTraining.TraitScales.size(), static_cast<size_t>(EBwTrait::Burn) + 1);
    EXPECT_FLOAT_EQ(TraitTraining.TraitScales[static_cast<size_t>(EBwTrait::Burn)], 2.0f);
    EXPECT_FLOAT_EQ(TraitTraining.TraitScales[0], 1.0f);
    EXPECT_TRUE(TraitTraining.StatScales.empty() && TraitTraining.HubStatScales.empty());
}

// A tower's own stat node is shown on the first tower led by its trait, with the next rank's change; at the top
// rank it explains the trait instead; with no tower of the trait it says nothing.
TEST(BwSkillNodeTexts, AStatNodeIsShownOnItsExampleTower)
{
    const auto Bolt = MakeTower("Bolt", EBwTrait::Crit);
    const auto Spray = MakeTower("Spray", EBwTrait::Splash);
    FBwSkillNode Node = MakeNode("Stat.SplashDamage", {1.0f, 1.1f, 1.2f});
    Node.bStatNode = true;
    Node.Stat = EBwStat::Damage;
    Node.Trait = EBwTrait::Splash;
    const auto Rules = RulesWith({Bolt, Spray}, Node);
    EXPECT_EQ(BwDescribeSkillNode(*Rules, Node, 1, 3), FString("On a Spray: damage 10 > 11 (+1)"));
    EXPECT_EQ(BwDescribeSkillNode(*Rules, Node, 2, 3), FString("On a Spray: damage 11 > 12 (+1)"));
    const FString Top = BwDescribeSkillNode(*Rules, Node, 3, 3);
    EXPECT_EQ(Top.Left(12), FString("On a Spray: ")) << *Top;
    EXPECT_GT(Top.Len(), 12) << "the trait's sentence follows the prefix";

    Node.Trait = EBwTrait::Eat;
    const auto NoEater = RulesWith({Bolt, Spray}, Node);
    EXPECT_TRUE(BwDescribeSkillNode(*NoEater, Node, 1, 3).IsEmpty());
}

// An every-tower stat node: its card line names the few towers it reaches or gives one for example, and its
// tooltip says how many of the towers it reaches.
TEST(BwSkillNodeTexts, AnEveryTowerNodeNamesTheTowersItReaches)
{
    FBwSkillNode Node = MakeNode("Hub.Splash", {1.0f, 1.1f, 1.2f});
    Node.bStatNode = true;
    Node.bAllTowers = true;
    Node.Stat = EBwStat::SplashRadius;
    std::vector<TStrongObjectPtr<UBwTowerDefinition>> Towers;
    const char* const Names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    // Only the first five splash, so only they have a splash radius to lift.
    for (const char* const Name : Names)
    {
        Towers.push_back(MakeTower(Name, Towers.size() < 5 ? EBwTrait::Splash : EBwTrait::Crit));
    }
    const std::vector<TStrongObjectPtr<UBwTowerDefinition>> Five(Towers.begin(), Towers.begin() + 5);
    const std::vector<TStrongObjectPtr<UBwTowerDefinition>> Two(Towers.begin(), Towers.begin() + 2);

    const FBwSkillNodeReach Reach = BwSkillNodeReach(*RulesWith(Towers, Node), Node, 1, 3);
    EXPECT_EQ(Reach.Towers, 9);
    EXPECT_EQ(Reach.Names, (TArray<FString>{"A", "B", "C", "D", "E"}));
    ASSERT_EQ(Reach.Lines.size(), 5u);
    EXPECT_EQ(Reach.Lines[0], FString("A: splash (cm) 250 > 275 (+25)"));

    struct FCase
    {
        const std::vector<TStrongObjectPtr<UBwTowerDefinition>>* Towers;
        int32 Rank;
        const char* Summary;
        const char* Tooltip;
    };
    const FCase Cases[] = {
        {&Towers, 1, "5 of 9 towers (A, B, C, D, E).\nFor example, A: splash (cm) 250 > 275 (+25)",
         "Reaches 5 of 9 towers, and any merged tower that holds the number. The rest have nothing for it to lift. "
         "Next rank:\nA: splash (cm) 250 > 275 (+25)\nB: splash (cm) 250 > 275 (+25)\nC: splash (cm) 250 > 275 "
         "(+25)\nD: splash (cm) 250 > 275 "
         "(+25)\nE: splash (cm) 250 > 275 (+25)"},
        {&Five, 1, "Every tower.\nFor example, A: splash (cm) 250 > 275 (+25)",
         "Reaches every tower (5). Next rank:\nA: splash (cm) 250 > 275 (+25)\nB: splash (cm) 250 > 275 (+25)\nC: "
         "splash (cm) 250 > 275 "
         "(+25)\nD: splash (cm) 250 > 275 (+25)\nE: splash (cm) 250 > 275 (+25)"},
        {&Two, 2,
         "Only 2 of 2 towers have this number, and merges that hold it:\nA: splash (cm) 275 > 300 (+25)\nB: splash "
         "(cm) 275 > 300 (+25)",
         "Reaches every tower (2). Next rank:\nA: splash (cm) 275 > 300 (+25)\nB: splash (cm) 275 > 300 (+25)"},
        // At the top rank without growth past it nothing changes: no tower is reached.
        {&Two, 3, "",
         "Reaches 0 of 2 towers, and any merged tower that holds the number. The rest have nothing for it to lift. "
         "Next rank:\n"},
    };
    for (const FCase& Case : Cases)
    {
        const auto Rules = RulesWith(*Case.Towers, Node);
        EXPECT_EQ(BwSkillNodeReachSummary(*Rules, Node, Case.Rank, 3), FString(Case.Summary));
        EXPECT_EQ(BwDescribeSkillNode(*Rules, Node, Case.Rank, 3), FString(Case.Summary));
        EXPECT_EQ(BwSkillNodeReachTooltip(*Rules, Node, Case.Rank, 3), FString(Case.Tooltip));
    }
}

// A tower's mastery node is shown on the tower whose mastery it is, now and at the next rank; a mastery without
// modifiers has nothing to say.
TEST(BwSkillNodeTexts, AMasteryNodeIsShownOnItsTower)
{
    const auto Bolt = MakeTower("Bolt", EBwTrait::Crit);
    FBwSkillNode Node = MakeNode("Mastery.Bolt", {1.0f, 2.0f});
    const auto Rules = RulesWith({Bolt}, Node);
    EXPECT_TRUE(BwDescribeSkillNode(*Rules, Node, 1, 2).IsEmpty()) << "no tower names the node as its mastery";
    Bolt->Spec.Mastery.SkillNode = "Mastery.Bolt";
    EXPECT_TRUE(BwDescribeSkillNode(*Rules, Node, 1, 2).IsEmpty()) << "a mastery without modifiers";
    FBwStatModifier Damage;
    Damage.Amount = 10.0f;
    Bolt->Spec.Mastery.Modifiers = {Damage};
    EXPECT_EQ(BwDescribeSkillNode(*Rules, Node, 1, 2), FString("On a Bolt: damage +10, next rank: damage +20"));
    EXPECT_EQ(BwDescribeSkillNode(*Rules, Node, 2, 2), FString("On a Bolt: damage +20"));
}

// What an enemy node does now and next: a share or an armour step names the next rank's value; a count that grows
// in whole steps names the rank it next grows at, looking no further than 20 ranks or the highest rank.
TEST(BwSkillNodeTexts, AnEnemyNodeSaysWhatItsNextRanksAdd)
{
    struct FCase
    {
        EBwEnemySkill Skill;
        std::vector<float> Scales;
        int32 Rank;
        const char* Expected;
    };
    std::vector<float> Slow(30);
    for (size_t Index = 0; Index < Slow.size(); ++Index)
    {
        Slow[Index] = static_cast<float>(Index / 3);
    }
    const std::vector<float> Flat(30, 1.0f);
    const FCase Cases[] = {
        {EBwEnemySkill::Health, {1.0f, 1.15f, 1.3f}, 2, "Now: +15%. At the next rank: +30%."},
        {EBwEnemySkill::Health, {1.0f, 1.15f, 1.3f}, 3, "Now: +30%."},
        {EBwEnemySkill::Armor, {0.0f, 2.25f, 4.5f}, 2, "Now: +2.3. At the next rank: +4.5."},
        // Guards 0, 0, 0, 1, 1, 1, 2...: at rank 1 the count grows at rank 4, three ranks bought.
        {EBwEnemySkill::GuardCount, Slow, 1, "Now: +0. +1 once it has 3 ranks."},
        {EBwEnemySkill::GuardCount, Slow, 4, "Now: +1. +2 once it has 6 ranks."},
        // No growth within 20 ranks: the line names the last rank looked at.
        {EBwEnemySkill::CureCount, Flat, 1, "Now: +1. +2 once it has 20 ranks."},
        // Nor before the highest rank.
        {EBwEnemySkill::BossSummons, {1.0f, 1.0f, 1.0f, 1.0f}, 1, "Now: +1. +2 once it has 3 ranks."},
        {EBwEnemySkill::BossSummons, {1.0f, 1.0f, 1.0f, 1.0f}, 4, "Now: +1."},
    };
    for (const FCase& Case : Cases)
    {
        FBwSkillNode Node = MakeNode("Enemy.Node", Case.Scales);
        Node.EnemySkill = Case.Skill;
        TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
        Rules->EnemySkillNodes = {Node};
        const int32 Highest = Rules->GetSkillMaxRank(Node.Id);
        EXPECT_EQ(BwDescribeNodeRankEffect(*Rules, Node, Case.Rank, Highest), FString(Case.Expected))
            << static_cast<int32>(Case.Skill) << " at rank " << Case.Rank;
    }
}
