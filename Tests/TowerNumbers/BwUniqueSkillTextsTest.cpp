/*
 * Checks the sentences for unique skill nodes and the note that lists which trained modifiers act
 * on a tower. The fixture supplies rules with a single tower, a Marksman led by Crit, and the node
 * texts look up their tower name there. MakeNode builds the nodes, and the two numbers passed with
 * each node decide whether it reads as bought or which rank it shows.
 */
#include "TowerNumbers/BwUniqueSkillTexts.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTraining.h"

#include <gtest/gtest.h>

namespace BwUniqueSkillTextsTestPrivate
{
using namespace BwTowerNumbersTest;

class BwUniqueSkillTextsTest : public ::testing::Test
{
protected:
    BwUniqueSkillTextsTest()
    {
        Marksman->Spec.DisplayName = FText::FromString("Marksman");
        // The texts find this tower through its leading trait, so a Crit node is described with
        // the name Marksman.
        Rules->Towers.push_back(Marksman.Get());
    }

    static FBwSkillNode MakeNode(const EBwUniqueSkill Skill, const EBwAttackModifier Modifier, const EBwTrait Trait)
    {
        FBwSkillNode Node;
        Node.bUnique = true;
        Node.UniqueSkill = Skill;
        Node.AttackModifier = Modifier;
        Node.Trait = Trait;
        // Crit nodes carry this spoke too, but it only shows when no tower in the rules is led by
        // the node's trait.
        Node.Spoke = FName("Frost");
        return Node;
    }

    TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    TStrongObjectPtr<UBwTowerDefinition> Marksman = MakeTowerDefinition(MakeSpec(EBwTrait::Crit));
};

TEST_F(BwUniqueSkillTextsTest, AttackModifierNodes)
{
    const FBwSkillNode Focus = MakeNode(EBwUniqueSkill::AttackModifier, EBwAttackModifier::FocusFire, EBwTrait::Crit);
    const FString Sentence =
        "Each shot in a row on one enemy hits 10% harder, up to 8 shots; a new target starts over. "
        "Acts on the lead shot of a Marksman only.";
    // Rank 1 is the state before buying, so 1 of 2 reads as not bought and 2 of 2 as bought.
    EXPECT_EQ(BwDescribeUniqueSkillNode(*Rules, Focus, 1, 2), Sentence + " Not bought.");
    EXPECT_EQ(BwDescribeUniqueSkillNode(*Rules, Focus, 2, 2), Sentence + " Bought.");
    const FBwSkillNode Cold =
        MakeNode(EBwUniqueSkill::AttackModifier, EBwAttackModifier::ColdStacks, EBwTrait::FrostNova);
    // The node's trait is FrostNova, yet the sentence speaks of Slow and of any tower that has it:
    // this modifier isn't tied to one leading tower as Focus Fire is.
    EXPECT_EQ(
        BwDescribeUniqueSkillNode(*Rules, Cold, 1, 2),
        FString("Slows stack up to 4 times on one enemy, each deepening the slow by 50% of a stack, to 75% of its "
                "speed at most; one stack every 0.5 s. Acts on any tower with Slow, by that trait's share in it. "
                "Not bought."));
    // A node left at its defaults gives no text, even at full rank.
    EXPECT_EQ(BwDescribeUniqueSkillNode(*Rules, FBwSkillNode(), 2, 2), FString());
}

TEST_F(BwUniqueSkillTextsTest, WeightNodes)
{
    const FBwSkillNode Weight = MakeNode(EBwUniqueSkill::Weight, EBwAttackModifier::None, EBwTrait::Crit);
    // The weight shown is one below the rank, so rank 1 of 3 has none yet and previews Weight 1 as
    // the next rank.
    EXPECT_EQ(BwDescribeUniqueSkillNode(*Rules, Weight, 1, 3),
              FString("On a Marksman: No Weight: a merge counts it as it would any tower. Next rank: Weight 1: counts "
                      "1.25 when fed into another tower, 1.15 when it leads; its traits rank 12.5% higher for their "
                      "places. Weight moves worth in a merge and adds no power of its own."));
    // At the last rank the preview is gone. From Weight 1 to 2 the fed value rises from 1.25 to
    // 1.30 while the leading value falls from 1.15 to 1.10.
    EXPECT_EQ(
        BwDescribeUniqueSkillNode(*Rules, Weight, 3, 3),
        FString("On a Marksman: Weight 2: counts 1.30 when fed into another tower, 1.10 when it leads; its traits "
                "rank 25% higher for their places. Weight moves worth in a merge and adds no power of its own."));
    // Without a tower led by the node's trait, its spoke names it.
    const FBwSkillNode Frost = MakeNode(EBwUniqueSkill::Weight, EBwAttackModifier::None, EBwTrait::FrostNova);
    EXPECT_TRUE(BwDescribeUniqueSkillNode(*Rules, Frost, 3, 3).StartsWith("On a Frost: Weight 2"));
}

TEST_F(BwUniqueSkillTextsTest, TheNoteNamesTheModifiersThatActOnTheTower)
{
    FBwTraining Training;
    EXPECT_EQ(BwDescribeUniqueSkills(MakeSpec(EBwTrait::Crit), Training), FString());
    Training.AttackModifiers = {EBwAttackModifier::FocusFire, EBwAttackModifier::Wildfire};
    const FBwTowerSpec Burner = MakeSpec({{EBwTrait::Burn, Primary}, {EBwTrait::Crit, Secondary}});
    // Crit is only second here, so Focus Fire, which needs the lead shot, is left out; Wildfire is
    // named.
    EXPECT_EQ(BwDescribeUniqueSkills(Burner, Training),
              FString("Not in these numbers: Wildfire (a modifier is played out, not worked out from stats)"));
    const FBwTowerSpec Sniper = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Burn, Secondary}});
    // With Crit in the lead both are named, since Wildfire acts from Burn in second place too.
    EXPECT_EQ(
        BwDescribeUniqueSkills(Sniper, Training),
        FString("Not in these numbers: Focus Fire, Wildfire (a modifier is played out, not worked out from stats)"));
    EXPECT_TRUE(BwModifierActsOnLeadShotOnly(EBwAttackModifier::Orbit));
    EXPECT_FALSE(BwModifierActsOnLeadShotOnly(EBwAttackModifier::Festering));
}
} // namespace BwUniqueSkillTextsTestPrivate
