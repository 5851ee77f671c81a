/*
 * Checks the unique skill nodes first on rules built by hand, then on the shipped ones. The
 * modifier table and the training checks need no loaded data, so they run before the shipped rules
 * are asked for, and a failed load ends the test after them. Ranks count from 1 throughout: rank 1
 * is a node that is not bought, so a rank's effect is counted in steps above 1. The helpers share
 * no state and report through the test object passed to them, so one failed expectation does not
 * stop the ones after it.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Containers/Containers.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "TowerNumbers/BwMergeReasons.h"
#include "TowerNumbers/BwTowerNames.h"
#include "TowerNumbers/BwUniqueSkillTexts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

// Unique skills: the attack modifiers' table, the training that unique nodes give, and on the shipped rules the
// unique nodes' layout, prices and gates, the even spread, a Weight's words and a tower card's modifier line.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwUniqueSkillsTest, "Brambleward.Skills.Unique",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwUniqueSkillsTestsPrivate
{
using FRanks = TMap<FName, int32>;

// Builds a training from a plain map of ranks by handing MakeTraining a lookup. Tests then name
// just the nodes they care about, and an empty map stands for a player who has bought nothing.
FBwTraining TrainingOf(const UBwGameRules& Rules, const FRanks& Ranks)
{
    return Rules.MakeTraining(
        [&Ranks](const FName Node)
        {
            // A node missing from the map answers 1, the rank of a node not bought. Answering 0
            // would put it below the range that ranks start from.
            const auto Found = Ranks.find(Node);
            return Found == Ranks.end() ? 1 : Found->second;
        });
}

// The Weight steps a training gives towers of a kind: its first entry's rank less one, at least 0.
int32 WeightSteps(const FBwTraining& Training, const EBwTrait Kind)
{
    const auto Found = std::find_if(Training.KindWeights.begin(), Training.KindWeights.end(),
                                    [Kind](const FBwKindWeight& Entry) { return Entry.Primary == Kind; });
    // With no entry for the kind the answer is 0 steps, the same as rank 1, so callers need not
    // tell the two apart. Rank 4 gives 3.
    return Found == Training.KindWeights.end() ? 0 : std::max(Found->Rank - 1, 0);
}

bool HasModifier(const FBwTraining& Training, const EBwAttackModifier Modifier)
{
    return std::find(Training.AttackModifiers.begin(), Training.AttackModifiers.end(), Modifier) !=
           Training.AttackModifiers.end();
}

// Walks the modifiers by number and checks that the lookups from modifier to kind and from kind to
// modifier undo each other, and that no two modifiers share a kind.
void CheckModifierTable(FAutomationTestBase& Test)
{
    TArray<EBwTrait> Kinds;
    // The numbers are cast straight to the enum, so this relies on the modifiers having the values
    // 1 to 13 without a gap. A modifier numbered 14 would not be visited until the bound is
    // raised.
    for (int32 Number = 1; Number <= 13; ++Number)
    {
        const EBwAttackModifier Modifier = static_cast<EBwAttackModifier>(Number);
        const FString Name = BwAttackModifierName(Modifier);
        const EBwTrait Kind = BwAttackModifierTrait(Modifier);
        // This search has to come before the push_back at the end of the pass. Once the kind is in
        // the list it would find itself and fail for every modifier.
        Test.TestFalse(FString::Printf("%s: its kind has no other modifier", *Name),
                       std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end());
        Test.TestTrue(FString::Printf("%s is the modifier of its kind", *Name),
                      BwAttackModifierForTrait(Kind) == Modifier);
        Test.TestTrue(FString::Printf("%s has a name", *Name), !Name.IsEmpty());
        // Only delivery modifiers are held to this. Others may share a different trait than their
        // kind, as Cold Stacks does below.
        if (BwIsDeliveryModifier(Modifier))
        {
            Test.TestTrue(FString::Printf("%s: a delivery modifier rides no other trait", *Name),
                          BwAttackModifierShareTrait(Modifier) == Kind);
        }
        Kinds.push_back(Kind);
    }
    Test.TestEqual("13 kinds, 13 modifiers", static_cast<int32>(Kinds.size()), 13);
    // The lookup from a kind has to answer None for a kind that has no modifier, and Ramp is the
    // sample for that case.
    Test.TestTrue("a kind with none", BwAttackModifierForTrait(EBwTrait::Ramp) == EBwAttackModifier::None);
    Test.TestTrue("Cold Stacks rides Slow, though a Frost is a nova's kind",
                  BwAttackModifierShareTrait(EBwAttackModifier::ColdStacks) == EBwTrait::Slow);
}

// Makes a unique node with a fixed trait, Chain, and a fixed spoke, Tempest. The number of scales
// is the number of ranks the node has, which is what the cap check in CheckTraining leans on.
FBwSkillNode UniqueNode(const char* const Id, std::initializer_list<float> Scales, const int32 FixedPrice,
                        const int32 PriceTier, const EBwUniqueSkill Skill, const EBwAttackModifier Modifier,
                        const int32 SpokePoints)
{
    FBwSkillNode Node;
    Node.Id = FName(Id);
    Node.RankScales = Scales;
    Node.Trait = EBwTrait::Chain;
    Node.FixedPrice = FixedPrice;
    Node.PriceTier = PriceTier;
    Node.Spoke = FName("Tempest");
    Node.bUnique = true;
    Node.UniqueSkill = Skill;
    Node.AttackModifier = Modifier;
    Node.SpokePointsToOpen = SpokePoints;
    return Node;
}

// Runs hand-made nodes through MakeTraining, so the expected numbers hold whatever the shipped
// rules say.
void CheckTraining(FAutomationTestBase& Test)
{
    // The strong pointer keeps the rules object from being garbage collected while the test uses
    // it, as nothing else refers to it.
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>(GetTransientPackage()));
    // One node of each unique sort: a modifier with two ranks at a fixed price of 40, and a Weight
    // with five ranks that is priced by tier instead, with its fixed price left at 0.
    Rules->SkillNodes = {UniqueNode("Modifier.Test", {1.0f, 2.0f}, 40, 0, EBwUniqueSkill::AttackModifier,
                                    EBwAttackModifier::Overload, 25),
                         UniqueNode("Weight.Test", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 0, 14, EBwUniqueSkill::Weight,
                                    EBwAttackModifier::None, 50)};
    FRanks Ranks;
    const FBwTraining Untrained = TrainingOf(*Rules, Ranks);
    Test.TestFalse("untrained, no modifier", HasModifier(Untrained, EBwAttackModifier::Overload));
    Test.TestEqual("untrained, no weight", WeightSteps(Untrained, EBwTrait::Chain), 0);
    Test.TestFalse("an untrained training is not set", !Untrained.IsEmpty());
    // Rank 2 is the bought state of a two-rank modifier, and rank 4 of the Weight is 4 - 1 = 3
    // steps.
    Ranks = {{FName("Modifier.Test"), 2}, {FName("Weight.Test"), 4}};
    const FBwTraining Bought = TrainingOf(*Rules, Ranks);
    Test.TestTrue("a bought modifier is on", HasModifier(Bought, EBwAttackModifier::Overload) &&
                                                 !HasModifier(Bought, EBwAttackModifier::FocusFire));
    Test.TestEqual("weight rank 4 is 3 steps", WeightSteps(Bought, EBwTrait::Chain), 3);
    // Both nodes have the trait Chain, so a Crit tower must get nothing from the Weight.
    Test.TestEqual("and only for its kind", WeightSteps(Bought, EBwTrait::Crit), 0);
    Test.TestTrue("a training carrying them is set", !Bought.IsEmpty());
    // A rank beyond the node's range must be cut to its last one: 99 becomes 5, and 5 - 1 gives 4
    // steps, not 98.
    Ranks[FName("Weight.Test")] = 99;
    Test.TestEqual("weight stops at its five ranks (4 steps)", WeightSteps(TrainingOf(*Rules, Ranks), EBwTrait::Chain),
                   4);
}

FBwSkillRank Rank(const char* const Node, const int32 Value)
{
    FBwSkillRank Entry;
    Entry.Node = FName(Node);
    Entry.Rank = Value;
    return Entry;
}

// Checks the shipped unique nodes one by one, then how gates act on a planned spread and on lists
// of ranks.
void CheckShippedNodes(FAutomationTestBase& Test, const UBwGameRules& Shipped)
{
    int32 Modifiers = 0;
    int32 Weights = 0;
    for (const FBwSkillNode& Node : Shipped.SkillNodes)
    {
        if (!Node.bUnique)
        {
            continue;
        }
        const FString Name = Node.DisplayName.ToString();
        // D points into Name's own buffer, so Name has to stay alive and unchanged for the rest of
        // this pass.
        const char* const D = *Name;
        Test.TestTrue(FString::Printf("%s is gated in its spoke", D),
                      Node.SpokePointsToOpen > 0 && !Node.Spoke.IsNone());
        if (Node.UniqueSkill == EBwUniqueSkill::AttackModifier)
        {
            ++Modifiers;
            // Rank 1 is free, so the price of reaching rank 2 is the whole price of the modifier.
            Test.TestEqual(FString::Printf("%s costs 40 once", D), Shipped.GetNodeRankCost(Node.Id, 2), 40);
            Test.TestEqual(FString::Printf("%s opens at 25 spent in its spoke", D), Node.SpokePointsToOpen, 25);
            Test.TestEqual(FString::Printf("%s has two ranks (not bought, bought)", D),
                           Shipped.GetSkillMaxRank(Node.Id), 2);
            Test.TestTrue(FString::Printf("%s names a modifier of its kind", D),
                          BwAttackModifierTrait(Node.AttackModifier) == Node.Trait);
        }
        else if (Node.UniqueSkill == EBwUniqueSkill::Weight)
        {
            ++Weights;
            // This is the sum for going from rank 1 to rank 5, not the price of the fifth rank
            // alone. The check below allows 70 to 78, so small price changes pass.
            const int32 Cost = Shipped.GetNodeRankCost(Node.Id, 5);
            Test.TestEqual(FString::Printf("%s has five ranks", D), Shipped.GetSkillMaxRank(Node.Id), 5);
            Test.TestEqual(FString::Printf("%s opens at 50 spent in its spoke", D), Node.SpokePointsToOpen, 50);
            Test.TestTrue(FString::Printf("%s costs about 74 for its five ranks (%d)", D, Cost),
                          Cost >= 70 && Cost <= 78);
        }
        else
        {
            // A unique node of another sort adds to neither count, so it is reported here by name.
            Test.AddError(FString::Printf("%s is unique and neither a modifier nor Weight", D));
        }
    }
    Test.TestEqual("13 attack modifiers shipped", Modifiers, 13);
    Test.TestEqual("13 Weights shipped", Weights, 13);
    // The lookup answers rank 1 for any node, which means nothing has been spent anywhere.
    Test.TestFalse("Focus Fire is locked with nothing spent in the Marksman spoke",
                   Shipped.IsSkillNodeOpen("Modifier.Marksman", [](FName) { return 1; }));
    bool bUniqueBought = false;
    for (const FBwSkillRank& Planned : Shipped.PlanSkillRanks(2000, 0))
    {
        // A planned node that the rules do not know gives null here and counts as not unique. Once
        // the flag is true it stays true for the rest of the loop.
        const FBwSkillNode* const Node = Shipped.FindSkillNode(Planned.Node);
        bUniqueBought = bUniqueBought || (Node && Node->bUnique);
    }
    Test.TestFalse("the even spread buys no unique skill", bUniqueBought);
    // Counts how many of the given ranks survive the gates, so a result equal to the list's length
    // means nothing was dropped.
    const auto Kept = [&Shipped](const TArray<FBwSkillRank>& Ranks)
    { return static_cast<int32>(Shipped.FilterOpenRanks(Ranks).size()); };
    Test.TestEqual("a modifier whose spoke has spent its 25 points is kept",
                   Kept({Rank("Mastery.Marksman", 6), Rank("Stat.CritRate", 6), Rank("Stat.ArmorPierce", 3),
                         Rank("Modifier.Marksman", 2)}),
                   4);
    // The stat ranks are higher than in the case above but the mastery is missing, so they fall
    // first. The modifier then has no spent points to open it, which leaves 0 of 3.
    Test.TestEqual("ranks with no mastery behind them are dropped, and the modifier they would have opened with them",
                   Kept({Rank("Stat.CritRate", 9), Rank("Stat.ArmorPierce", 9), Rank("Modifier.Marksman", 2)}), 0);
    Test.TestEqual("a modifier with nothing spent is dropped", Kept({Rank("Modifier.Marksman", 2)}), 0);
}

// Checks the text for players against numbers worked out here from the merge rules, so retuning
// those rules does not break the test.
void CheckWords(FAutomationTestBase& Test, const UBwGameRules& Shipped)
{
    const FBwMergeRules& Merge = Shipped.Merge;
    const FString Two = BwDescribeMergeWeight(2, Merge);
    Test.TestTrue(FString::Printf("a Weight of 2 says what it counts for fed in and leading: \"%s\"", *Two),
                  Two.StartsWith("Weight 2: counts ") && Two.Contains("when fed into another tower") &&
                      Two.Contains("when it leads"));
    Test.TestTrue("no Weight says nothing", BwDescribeMergeWeight(0, Merge).IsEmpty());
    const float Base = Merge.bEqualWorth ? Merge.EqualWorthBonus : Merge.MegaValueBonus;
    // The cap is never lower than the base, so a base bonus above the maximum is not cut down.
    const float Cap = std::max(Merge.WeightMaxBonus, Base);
    const float Step = 2.0f * Merge.WeightGoldStep;
    // A Weight adds to the bonus when fed in and takes from it when leading, held between 0 and
    // the cap, and the 1 turns the bonus into a multiplier. With a base of 0.2, a gold step of
    // 0.05 and a cap of 0.4, say, a Weight of 2 gives 1.30 fed in and 1.10 leading.
    const float Fed = std::max(0.0f, std::min(Base + Step, Cap)) + 1.0f;
    const float Leading = std::max(0.0f, std::min(Base - Step, Cap)) + 1.0f;
    Test.TestTrue("it counts more fed in than leading", Fed > Leading);
    Test.TestTrue(FString::Printf("and says both numbers: \"%s\"", *Two),
                  Two.Contains(FString::Printf("%.2f", static_cast<double>(Fed))) &&
                      Two.Contains(FString::Printf("%.2f", static_cast<double>(Leading))));

    // Wildfire works on a Burn tower and Overload does not, so one training shows both that a
    // modifier is named and that an idle one is left out.
    FBwTraining Carried;
    Carried.AttackModifiers = {EBwAttackModifier::Wildfire, EBwAttackModifier::Overload};
    const auto Blaze = std::find_if(Shipped.Towers.begin(), Shipped.Towers.end(),
                                    [](const auto& Tower)
                                    {
                                        // The list may hold null towers, which get an empty
                                        // optional and are passed over.
                                        const TOptional<EBwTrait> Primary =
                                            Tower ? Tower->Spec.GetPrimaryTrait() : TOptional<EBwTrait>();
                                        return Primary && *Primary == EBwTrait::Burn;
                                    });
    if (Blaze == Shipped.Towers.end())
    {
        Test.AddError("No tower in the shipped rules has Burn as its primary trait.");
        return;
    }
    // Reading through the pointer needs no further null check, because the search above matches
    // only a tower that exists.
    const FBwTowerSpec& Spec = (*Blaze)->Spec;
    const FString Line = BwDescribeUniqueSkills(Spec, Carried);
    Test.TestTrue(FString::Printf("a Blaze's card names Wildfire as outside its damage numbers: \"%s\"", *Line),
                  Line.StartsWith("Not in these numbers: ") && Line.Contains("Wildfire"));
    Test.TestFalse("and not Overload, which sits idle on it", Line.Contains("Overload"));
    Test.TestTrue("a tower with none says nothing", BwDescribeUniqueSkills(Spec, FBwTraining()).IsEmpty());
}
} // namespace BwUniqueSkillsTestsPrivate

bool FBwUniqueSkillsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwUniqueSkillsTestsPrivate;
    CheckModifierTable(*this);
    CheckTraining(*this);
    const UBwGameRules* const Shipped = BwLoadShippedRulesForCheck(*this);
    if (!Shipped)
    {
        return false;
    }
    CheckShippedNodes(*this, *Shipped);
    CheckWords(*this, *Shipped);
    return true;
}
