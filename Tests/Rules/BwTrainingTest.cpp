/*
 * Checks how skill ranks become an FBwTraining and how that training then acts on a tower. The
 * first tests use hand-built trainings and tower specs to pin the defaults, the lookups between
 * modifiers and traits, and the rule for when a modifier acts and how strongly. The fixture tests
 * go the other way: they fill a rules object with skill nodes, pass a rank for each node by name,
 * and read the scales, modifiers and weights that come out. Nodes must be added before
 * MakeTraining is called, since the result is built from the tree as it stands then.
 */
#include "Rules/BwTraining.h"

#include "BwDefaultsTable.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Traits is taken by value and moved on, so callers can pass a braced list and the spec owns the
// only copy.
FBwTowerSpec MakeTrainingTestSpec(TArray<FBwTowerTrait> Traits)
{
    FBwTowerSpec Spec;
    Spec.Traits = std::move(Traits);
    return Spec;
}

FBwSkillNode MakeTrainingTestNode(const char* const Id, const TArray<float>& RankScales)
{
    FBwSkillNode Node;
    Node.Id = FName(Id);
    // Entry 0 is the scale at rank 1, so the length of the array is also the highest rank that
    // counts: three scales cap the node at rank 3.
    Node.RankScales = RankScales;
    return Node;
}

// Fills in the modifiers directly and leaves the scales and weights empty, so a test of
// HasAttackModifier does not depend on how ranks are turned into a training.
FBwTraining MakeTrainingWith(const std::initializer_list<EBwAttackModifier> Modifiers)
{
    FBwTraining Training;
    Training.AttackModifiers = Modifiers;
    return Training;
}
} // namespace

TEST(BwTraining, DefaultsAreEmpty)
{
    const FBwTraining Training;
    BwExpectDefaults(*FBwTraining::StaticStruct(), &Training,
                     {
                         {"TraitScales", "[]"},
                         {"StatScales", "[]"},
                         {"KindStatScales", "[]"},
                         {"HubStatScales", "[]"},
                         {"AttackModifiers", "[]"},
                         {"KindWeights", "[]"},
                     });
    // The defaults are neutral: a scale of 1 multiplies nothing away, and a weight at rank 1 is
    // one that training does not record, since weights start at rank 2.
    const FBwKindStatScale KindStatScale;
    BwExpectDefaults(*FBwKindStatScale::StaticStruct(), &KindStatScale,
                     {{"Primary", "Crit"}, {"Stat", "Damage"}, {"Scale", "1"}});
    const FBwKindWeight KindWeight;
    BwExpectDefaults(*FBwKindWeight::StaticStruct(), &KindWeight, {{"Primary", "Crit"}, {"Rank", "1"}});
}

TEST(BwTraining, ModifierTableBindsEachToItsTrait)
{
    // ShareTrait is the trait whose tier sets the modifier's strength. It equals Trait in each row
    // but Cold Stacks, which belongs to the nova and takes its strength from Slow. Numbers outside
    // the table must answer as None does, with Crit and no delivery, so a caller has to rule out
    // None by itself before it trusts the trait.
    const struct
    {
        EBwAttackModifier Modifier;
        EBwTrait Trait;
        bool bDelivery;
        EBwTrait ShareTrait;
    } Rows[] = {
        {EBwAttackModifier::None, EBwTrait::Crit, false, EBwTrait::Crit},
        {EBwAttackModifier::FocusFire, EBwTrait::Crit, true, EBwTrait::Crit},
        {EBwAttackModifier::ClusterShell, EBwTrait::Splash, true, EBwTrait::Splash},
        {EBwAttackModifier::ColdStacks, EBwTrait::FrostNova, false, EBwTrait::Slow},
        {EBwAttackModifier::Overcharge, EBwTrait::Aura, false, EBwTrait::Aura},
        {EBwAttackModifier::Overload, EBwTrait::Chain, true, EBwTrait::Chain},
        {EBwAttackModifier::Wildfire, EBwTrait::Burn, false, EBwTrait::Burn},
        {EBwAttackModifier::Festering, EBwTrait::Poison, false, EBwTrait::Poison},
        {EBwAttackModifier::Martyrs, EBwTrait::Summon, false, EBwTrait::Summon},
        {EBwAttackModifier::Ricochet, EBwTrait::Pierce, true, EBwTrait::Pierce},
        {EBwAttackModifier::ProtectionRacket, EBwTrait::Income, false, EBwTrait::Income},
        {EBwAttackModifier::Feast, EBwTrait::Eat, false, EBwTrait::Eat},
        {EBwAttackModifier::TimeFuse, EBwTrait::Detonate, false, EBwTrait::Detonate},
        {EBwAttackModifier::Orbit, EBwTrait::Boomerang, true, EBwTrait::Boomerang},
        // Numbers past the table, as a bad save could hold.
        {static_cast<EBwAttackModifier>(14), EBwTrait::Crit, false, EBwTrait::Crit},
        {static_cast<EBwAttackModifier>(200), EBwTrait::Crit, false, EBwTrait::Crit},
    };
    for (const auto& Row : Rows)
    {
        const int Number = static_cast<int>(Row.Modifier);
        EXPECT_EQ(BwAttackModifierTrait(Row.Modifier), Row.Trait) << Number;
        EXPECT_EQ(BwIsDeliveryModifier(Row.Modifier), Row.bDelivery) << Number;
        EXPECT_EQ(BwAttackModifierShareTrait(Row.Modifier), Row.ShareTrait) << Number;
    }
}

TEST(BwTraining, EachKindFindsItsOneModifier)
{
    // The reverse of the table above, from a trait to its modifier. The last five rows have no
    // modifier and must give None. The lookup goes by the modifier's own trait and not by its
    // share trait, or Slow would find Cold Stacks.
    const struct
    {
        EBwTrait Trait;
        EBwAttackModifier Modifier;
    } Rows[] = {
        {EBwTrait::Crit, EBwAttackModifier::FocusFire},
        {EBwTrait::Splash, EBwAttackModifier::ClusterShell},
        {EBwTrait::FrostNova, EBwAttackModifier::ColdStacks},
        {EBwTrait::Chain, EBwAttackModifier::Overload},
        {EBwTrait::Boomerang, EBwAttackModifier::Orbit},
        // Cold Stacks rides Slow towers, but its kind is the nova's: Slow has none of its own.
        {EBwTrait::Slow, EBwAttackModifier::None},
        {EBwTrait::Ramp, EBwAttackModifier::None},
        {EBwTrait::ArmorPierce, EBwAttackModifier::None},
        {EBwTrait::Reach, EBwAttackModifier::None},
        {EBwTrait::Sunder, EBwAttackModifier::None},
    };
    for (const auto& Row : Rows)
    {
        EXPECT_EQ(BwAttackModifierForTrait(Row.Trait), Row.Modifier) << static_cast<int>(Row.Trait);
    }
}

// Strength follows the tier at which the share trait is held: 1 for Primary, 0.6 for Secondary,
// 0.3 for Tertiary, and 0 when the modifier does not act. HasAttackModifier and
// GetAttackModifierStrength are checked side by side on the same case, so they cannot drift apart:
// a strength above 0 goes with true, and 0 goes with false.
TEST(BwTraining, ModifiersActOnTheTowersTheyFit)
{
    using enum EBwTraitTier;
    const FBwTowerSpec SplashLedWithCrit =
        MakeTrainingTestSpec({{EBwTrait::Splash, Primary, {}}, {EBwTrait::Crit, Secondary, {}}});
    const FBwTowerSpec CritLed = MakeTrainingTestSpec({{EBwTrait::Crit, Primary, {}}});
    const FBwTowerSpec ThirdPlaceBurn = MakeTrainingTestSpec(
        {{EBwTrait::Crit, Primary, {}}, {EBwTrait::Chain, Secondary, {}}, {EBwTrait::Burn, Tertiary, {}}});
    const FBwTowerSpec NovaWithoutSlow = MakeTrainingTestSpec({{EBwTrait::FrostNova, Primary, {}}});
    // The nova is Primary and Slow is Secondary, so the two possible answers differ. The expected
    // 0.6 shows that Slow's tier counts; the nova's would give 1.
    const FBwTowerSpec NovaWithSlow =
        MakeTrainingTestSpec({{EBwTrait::FrostNova, Primary, {}}, {EBwTrait::Slow, Secondary, {}}});
    // Holds Crit but has no leading trait at all, so a delivery modifier must find nothing to
    // match rather than fall back on the first trait in the list.
    const FBwTowerSpec NoPrimary = MakeTrainingTestSpec({{EBwTrait::Crit, Secondary, {}}});
    // None is listed on purpose: the None case below must be refused by the rule itself, not just
    // because the training lacks it.
    const FBwTraining All = MakeTrainingWith({EBwAttackModifier::None, EBwAttackModifier::FocusFire,
                                              EBwAttackModifier::Wildfire, EBwAttackModifier::ColdStacks});
    const FBwTraining Empty;
    const struct
    {
        const FBwTraining* Training;
        const FBwTowerSpec* Spec;
        EBwAttackModifier Modifier;
        bool bExpected;
        float ExpectedStrength;
    } Cases[] = {
        // A delivery modifier needs the tower to be led by its trait; a secondary Crit is not enough.
        {&All, &SplashLedWithCrit, EBwAttackModifier::FocusFire, false, 0.0f},
        {&All, &CritLed, EBwAttackModifier::FocusFire, true, 1.0f},
        {&All, &NoPrimary, EBwAttackModifier::FocusFire, false, 0.0f},
        // The others act at any tier, as strongly as the trait is held.
        {&All, &ThirdPlaceBurn, EBwAttackModifier::Wildfire, true, 0.3f},
        {&All, &CritLed, EBwAttackModifier::Wildfire, false, 0.0f},
        {&All, &NovaWithoutSlow, EBwAttackModifier::ColdStacks, false, 0.0f},
        {&All, &NovaWithSlow, EBwAttackModifier::ColdStacks, true, 0.6f},
        // Never for None, nor for a modifier the training lacks.
        {&All, &CritLed, EBwAttackModifier::None, false, 0.0f},
        {&Empty, &CritLed, EBwAttackModifier::FocusFire, false, 0.0f},
        {&Empty, &ThirdPlaceBurn, EBwAttackModifier::Wildfire, false, 0.0f},
    };
    for (const auto& Case : Cases)
    {
        const int Number = static_cast<int>(Case.Modifier);
        EXPECT_EQ(Case.Training->HasAttackModifier(*Case.Spec, Case.Modifier), Case.bExpected) << Number;
        EXPECT_FLOAT_EQ(Case.Training->GetAttackModifierStrength(*Case.Spec, Case.Modifier, nullptr),
                        Case.ExpectedStrength)
            << Number;
    }
}

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwMakeTrainingTest : public ::testing::Test
{
protected:
    // Stands in for a player's saved ranks. A name missing from the map reads as rank 1, the
    // untrained rank, so a test lists only the nodes it cares about.
    FBwTraining MakeTraining(const TMap<FName, int32>& Ranks) const
    {
        return Rules->MakeTraining(
            [&Ranks](const FName Id)
            {
                const auto Found = Ranks.find(Id);
                return Found == Ranks.end() ? 1 : Found->second;
            });
    }

    // The returned reference points into the SkillNodes array, and a later add can move that
    // array's elements. Finish setting up one node before adding the next. With the default
    // scales, rank 2 gives 1.1 and rank 3 gives 1.2.
    FBwSkillNode& AddNode(const char* const Id, const TArray<float>& RankScales = {1.0f, 1.1f, 1.2f})
    {
        return Rules->SkillNodes.emplace_back(MakeTrainingTestNode(Id, RankScales));
    }

    // Both fields are needed: bUnique marks the node as unique, and UniqueSkill picks between
    // granting a modifier and granting a weight. The caller then sets AttackModifier or Trait on
    // the returned node to match.
    FBwSkillNode& AddUnique(const char* const Id, const EBwUniqueSkill Skill, const TArray<float>& RankScales)
    {
        FBwSkillNode& Node = AddNode(Id, RankScales);
        Node.bUnique = true;
        Node.UniqueSkill = Skill;
        return Node;
    }

    // Googletest builds a new fixture for each test, so every test starts with its own rules
    // object and no nodes leak from one to the next. The strong pointer keeps the object alive
    // while the test runs.
    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
};

TEST_F(BwMakeTrainingTest, AnEmptyTreeTrainsNothing)
{
    // A rank whose name matches no node is ignored, because training goes through the nodes and
    // asks for their ranks.
    const FBwTraining Training = MakeTraining({{FName("Anything"), 5}});
    const FBwTraining Empty;
    // Compares the reflected fields of both structures, so a field added to the training later is
    // covered too.
    EXPECT_TRUE(FBwTraining::StaticStruct()->CompareScriptStruct(&Training, &Empty));
}

// Each kind of node has its own destination: trait nodes go to TraitScales, stat nodes for all
// towers to HubStatScales, kind stat nodes to KindStatScales, and other stat nodes to StatScales.
// The first three arrays of plain scales are indexed by enum number and grow only as far as the
// highest entry set.
TEST_F(BwMakeTrainingTest, TraitAndStatNodesSetTheirScales)
{
    FBwSkillNode& Chains = AddNode("Chains");
    Chains.bTraitNode = true;
    Chains.Trait = EBwTrait::Chain;
    FBwSkillNode& Boomerangs = AddNode("Boomerangs");
    Boomerangs.bTraitNode = true;
    Boomerangs.Trait = EBwTrait::Boomerang;
    // A trait node that is also marked a stat node counts only as a trait node.
    FBwSkillNode& TraitAndStat = AddNode("Splashes");
    TraitAndStat.bTraitNode = true;
    TraitAndStat.bStatNode = true;
    TraitAndStat.Trait = EBwTrait::Splash;
    // A hub node applies one scale to its Stat and to each of its AlsoStats, so rank 2 must put
    // 1.1 at both Range and Damage.
    FBwSkillNode& Hub = AddNode("Hub");
    Hub.bStatNode = true;
    Hub.bAllTowers = true;
    Hub.Stat = EBwStat::Range;
    Hub.AlsoStats = {EBwStat::Damage};
    // A kind node also names a second stat here, yet only its Stat is recorded: the training must
    // end up with a single entry, for FireInterval.
    FBwSkillNode& Kind = AddNode("BlazeFire");
    Kind.bStatNode = true;
    Kind.bKindStat = true;
    Kind.Trait = EBwTrait::Burn;
    Kind.Stat = EBwStat::FireInterval;
    Kind.AlsoStats = {EBwStat::Damage};
    FBwSkillNode& Plain = AddNode("Sharper");
    Plain.bStatNode = true;
    Plain.Stat = EBwStat::CritMultiplier;
    // Has no flags set, so it belongs to none of the groups and must leave no trace in the result.
    AddNode("Nothing");
    // The enemies' tree trains no tower.
    Rules->EnemySkillNodes.push_back(MakeTrainingTestNode("Tough", {1.0f, 2.0f}));
    Rules->EnemySkillNodes.back().bTraitNode = true;

    const FBwTraining Training = MakeTraining({{FName("Chains"), 3},
                                               {FName("Boomerangs"), 2},
                                               {FName("Splashes"), 2},
                                               {FName("Hub"), 2},
                                               {FName("BlazeFire"), 3},
                                               {FName("Sharper"), 0},
                                               {FName("Tough"), 2}});
    // Boomerang is trait 17: the scales grow to 18 entries, those not set reading 1.
    ASSERT_EQ(Training.TraitScales.size(), 18u);
    EXPECT_FLOAT_EQ(Training.TraitScales[static_cast<size_t>(EBwTrait::Chain)], 1.2f);
    EXPECT_FLOAT_EQ(Training.TraitScales[static_cast<size_t>(EBwTrait::Boomerang)], 1.1f);
    EXPECT_FLOAT_EQ(Training.TraitScales[static_cast<size_t>(EBwTrait::Splash)], 1.1f);
    // Burn has only a kind stat node, which must not touch the trait's own scale. It still has an
    // entry because Boomerang made the array long enough.
    EXPECT_FLOAT_EQ(Training.TraitScales[static_cast<size_t>(EBwTrait::Burn)], 1.0f);
    // Even a scale of 1 grows the array: Sharper trains nothing, yet its slot exists.
    ASSERT_EQ(Training.StatScales.size(), static_cast<size_t>(EBwStat::CritMultiplier) + 1);
    // A rank below 1 reads as rank 1.
    EXPECT_FLOAT_EQ(Training.StatScales.back(), 1.0f);
    ASSERT_EQ(Training.HubStatScales.size(), static_cast<size_t>(EBwStat::Range) + 1);
    EXPECT_FLOAT_EQ(Training.HubStatScales[static_cast<size_t>(EBwStat::Damage)], 1.1f);
    EXPECT_FLOAT_EQ(Training.HubStatScales[static_cast<size_t>(EBwStat::Range)], 1.1f);
    ASSERT_EQ(Training.KindStatScales.size(), 1u);
    EXPECT_EQ(Training.KindStatScales[0].Primary, EBwTrait::Burn);
    EXPECT_EQ(Training.KindStatScales[0].Stat, EBwStat::FireInterval);
    EXPECT_FLOAT_EQ(Training.KindStatScales[0].Scale, 1.2f);
    EXPECT_TRUE(Training.AttackModifiers.empty());
    EXPECT_TRUE(Training.KindWeights.empty());
}

// Rank 1 is the untrained state, so a unique node gives its modifier or weight only from rank 2.
// Ranks are first capped at the number of scales in the node, and the capped rank decides.
TEST_F(BwMakeTrainingTest, UniqueNodesGrantFromRankTwo)
{
    AddUnique("Focus", EBwUniqueSkill::AttackModifier, {1.0f, 1.0f}).AttackModifier = EBwAttackModifier::FocusFire;
    // The same modifier from a second node must not be listed twice.
    AddUnique("FocusAgain", EBwUniqueSkill::AttackModifier, {1.0f, 1.0f}).AttackModifier = EBwAttackModifier::FocusFire;
    AddUnique("Cold", EBwUniqueSkill::AttackModifier, {1.0f, 1.0f}).AttackModifier = EBwAttackModifier::ColdStacks;
    // Reaches rank 2 but names no modifier, so nothing may be added for it.
    AddUnique("Blank", EBwUniqueSkill::AttackModifier, {1.0f, 1.0f});
    AddUnique("SplashWeight", EBwUniqueSkill::Weight, {1.0f, 1.0f, 1.0f}).Trait = EBwTrait::Splash;
    // With a single scale, rank 9 is capped to 1, which is below the granting rank, so Chain gets
    // no weight.
    AddUnique("OneRankWeight", EBwUniqueSkill::Weight, {1.0f}).Trait = EBwTrait::Chain;
    AddUnique("PierceWeight", EBwUniqueSkill::Weight, {1.0f, 1.0f, 1.0f}).Trait = EBwTrait::Pierce;

    const FBwTraining Training = MakeTraining({{FName("Focus"), 2},
                                               {FName("FocusAgain"), 3},
                                               {FName("Cold"), 1},
                                               {FName("Blank"), 2},
                                               {FName("SplashWeight"), 5},
                                               {FName("OneRankWeight"), 9},
                                               {FName("PierceWeight"), 2}});
    // Comparing the whole array covers three rules at once: no duplicate from FocusAgain, nothing
    // from Cold at rank 1, and no None from Blank.
    EXPECT_EQ(Training.AttackModifiers, TArray<EBwAttackModifier>{EBwAttackModifier::FocusFire});
    ASSERT_EQ(Training.KindWeights.size(), 2u);
    EXPECT_EQ(Training.KindWeights[0].Primary, EBwTrait::Splash);
    // Rank 5 is capped to 3, the number of scales. The weights keep the order of the nodes, so
    // Splash comes before Pierce.
    EXPECT_EQ(Training.KindWeights[0].Rank, 3);
    EXPECT_EQ(Training.KindWeights[1].Primary, EBwTrait::Pierce);
    EXPECT_EQ(Training.KindWeights[1].Rank, 2);
}
