// The shipped rules asset's own values, skill trees, AI kinds and achievements, and the shipped config that
// names them, loaded the way the game loads them.

#include "Config/ConfigCacheIni.h"
#include "Config/GameMapsSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "Serialization/JsonObjectConverter.h"
#include "TowerNumbers/BwFusionTable.h"
#include "UObject/ObjectGlobals.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"
#include "Json/JsonWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace BwContentMetaTest
{
// The fixture loads this path, and the config test requires the game mode's Rules entry to be the
// same text. Together they make sure that the asset checked here is the one the game plays.
constexpr const char* RulesPath = "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble";

// The tower kinds, each a spoke of the towers' tree named after the kind, with its leading trait.
struct FKindRow
{
    // Appended to "Mastery." and "Weight." to find the kind's two fixed nodes, and compared with
    // the Spoke those nodes name.
    const char* Spoke;
    // The spoke's Weight node must carry this trait.
    EBwTrait Primary;
};

// The hub test takes the length of this table as the exact number of spokes. A new kind therefore
// needs a row here besides its nodes, and the two counts of 13 in that test grow with it.
constexpr FKindRow Kinds[] = {
    {"Marksman", EBwTrait::Crit},       {"Mortar", EBwTrait::Splash},   {"Frost", EBwTrait::FrostNova},
    {"Beacon", EBwTrait::Aura},         {"Tempest", EBwTrait::Chain},   {"Blaze", EBwTrait::Burn},
    {"Poison", EBwTrait::Poison},       {"Summoner", EBwTrait::Summon}, {"Railgun", EBwTrait::Pierce},
    {"Bank", EBwTrait::Income},         {"Gourmand", EBwTrait::Eat},    {"Detonator", EBwTrait::Detonate},
    {"Boomerang", EBwTrait::Boomerang},
};

// Gives each test the loaded rules and works out what a rank costs and which rank of a parent
// opens a node, so that the tests can state prices and gates in plain ranks.
class BwContentMeta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rules = LoadObject<UBwGameRules>(nullptr, RulesPath);
        // A fatal failure in SetUp keeps GoogleTest from running the test's body, which is why the
        // tests use Rules without checking it for null.
        ASSERT_NE(Rules, nullptr) << "the shipped rules didn't load";
    }

    // Takes ids of the towers' tree and of the enemies' tree alike. The tests take null to mean
    // that the node is missing and assert on it before they read the node.
    const FBwSkillNode* Find(const char* Id) const { return Rules->FindSkillNode(FName(Id)); }

    // Every node of the shipped trees names its price (a tier or a fixed price), so what ranks cost follows from
    // the node alone.
    int32 Cost(const FBwSkillNode& Node, const int32 Rank) const
    {
        // A fixed price goes before the tier and doesn't grow: rank 1 is free and each higher rank
        // answers the same sum. Modifier.Marksman has tier 0, so its price of 40 at rank 2 comes
        // from here.
        if (Node.FixedPrice > 0)
        {
            return Rank < 2 ? 0 : Node.FixedPrice;
        }
        return Rules->GetSkillRankCost(Node.PriceTier, Rank);
    }
    int32 Cost(const char* Id, const int32 Rank) const
    {
        const FBwSkillNode* const Node = Find(Id);
        // An unknown id answers -1 because 0 is a real answer, the cost of a free first rank. An
        // equality check on a missing node then fails instead of passing as free.
        return Node ? Cost(*Node, Rank) : -1;
    }

    // The rank of its parent that opens a node: 1 when it asks none.
    int32 GetLinkRankToOpen(const FBwSkillNode& Node) const
    {
        if (Node.RanksToOpen < 1 || Node.LinkedFrom.IsNone())
        {
            return 1;
        }
        // RanksToOpen counts ranks past the free first one, hence the + 1: a node that asks for 3
        // opens at its parent's rank 4. The minimum keeps the gate within reach of a short parent,
        // so one that ends at rank 2 opens its children at 2 whatever they ask.
        return std::min(Node.RanksToOpen + 1, Rules->GetSkillMaxRank(Node.LinkedFrom));
    }

    // Set anew by SetUp for each test. It is borrowed from the object system, so the fixture
    // doesn't delete it.
    UBwGameRules* Rules = nullptr;
};

// Ignores case, so "{Wave}" counts as "wave". An empty list allows nothing, which is how the lists
// without blanks refuse any brace at all.
bool IsOneOf(const FString& Name, const TArray<const char*>& Names)
{
    return std::any_of(Names.begin(), Names.end(),
                       [&Name](const char* Allowed) { return Name.Equals(Allowed, ESearchCase::IgnoreCase); });
}

// The blanks of a line that a speaker who fills only the allowed ones would leave in it: "{wave}" in a line
// whose speaker gives no wave, or a brace that opens no blank.
TArray<FString> FindUnfilledBlanks(const FString& Line, const TArray<const char*>& Allowed)
{
    TArray<FString> Unfilled;
    // A view into Line, which outlives the loop. The names found are copied into strings of their
    // own, so the result doesn't depend on it.
    const std::string_view Text = Line;
    size_t Open = Text.find('{');
    while (Open != std::string_view::npos)
    {
        const size_t Close = Text.find('}', Open);
        if (Close == std::string_view::npos)
        {
            // With no closing brace after this one, no later blank can be complete either, so the
            // search ends with the bare brace as its finding.
            Unfilled.push_back("{");
            break;
        }
        // In "{wave}" the braces are at 0 and 5, so the name starts at 1 and is 5 - 0 - 1 = 4
        // long. A second opening brace becomes part of the name: "{a{wave}" is reported as
        // "a{wave".
        const FString Name(Text.substr(Open + 1, Close - Open - 1));
        if (!IsOneOf(Name, Allowed))
        {
            Unfilled.push_back(Name);
        }
        Open = Text.find('{', Close);
    }
    return Unfilled;
}

// Works on its own copy of the line and fills the pairs in the order given. A blank without a pair
// stays as it is, and a value that itself held a later pair's blank would be filled in turn.
FString FillBlanks(FString Line, const TArray<std::pair<const char*, const char*>>& Blanks)
{
    for (const auto& [Name, Value] : Blanks)
    {
        Line = Line.Replace(FString::Printf("{%s}", Name), Value);
    }
    return Line;
}

// Turns a struct's JSON object into one compact text, so that two structs of the same type can be
// compared in all their exported fields without an equality operator.
FString WriteCondensed(const TSharedRef<FJsonObject>& Object)
{
    FString Text;
    FJsonSerializer::Serialize(MakeShared<FJsonValueObject>(Object), FString(),
                               FCondensedJsonStringWriterFactory::Create(&Text));
    return Text;
}

// True for a stat node that belongs to one spoke and is neither tied to a kind's trait nor meant
// for all towers. The hub test keeps these apart from the other two sorts when it looks for
// doubled stats.
bool IsPlainStatNode(const FBwSkillNode& Node)
{
    return Node.bStatNode && !Node.bKindStat && !Node.bAllTowers;
}
} // namespace BwContentMetaTest

using BwContentMetaTest::BwContentMeta;

TEST_F(BwContentMeta, TheRulesOwnValuesMeetTheMergeLevelAndFusionChecks)
{
    const FBwMergeRules& Merge = Rules->Merge;
    const FBwSignatureFusions& Fusions = Rules->SignatureFusions;
    // Both the trait and value index 0 have to match. This search and the one below may end at
    // end(), so the rows of the table test for that before they read the entry.
    const auto CritRow =
        std::find_if(Merge.MultiplierValues.begin(), Merge.MultiplierValues.end(),
                     [](const FBwMultiplierValue& Row) { return Row.Trait == EBwTrait::Crit && Row.ValueIndex == 0; });
    const auto CritShare = Merge.MegaHitShares.find(EBwTrait::Crit);
    // Each condition is worked out while the table is built, ahead of the loop, so a row that
    // reads a found entry has to guard itself with &&. Equality with a float literal asks for
    // exactly that float, while the other rows leave room for tuning within a bound.
    const struct
    {
        const char* What;
        bool bHolds;
    } Cases[] = {
        // Ten merged tier-III Blazes reach a burn cap of 9 and two merged level-4 Marksmen read "Lv 6" only
        // with a growth of about 1.115 to 1.166.
        {"Levels.CostGrowth 1.14", Rules->Levels.CostGrowth == 1.14f},
        {"Levels.IncomePaybackWaves above 0", Rules->Levels.IncomePaybackWaves > 0.0f},
        {"Levels.DamageGrowth below 0.26", Rules->Levels.DamageGrowth < 0.26f},
        {"Merge.ExtraTraitFalloff 0.5", Merge.ExtraTraitFalloff == 0.5f},
        {"Merge.WeightPlaceStep 0.125", Merge.WeightPlaceStep == 0.125f},
        {"Merge.bSignatureTriggersFollowPlace", Merge.bSignatureTriggersFollowPlace},
        {"Merge.bAddUpFollowsPlace", Merge.bAddUpFollowsPlace},
        {"Merge.bMegaByValue with MegaValueBonus 0.2", Merge.bMegaByValue && Merge.MegaValueBonus == 0.2f},
        {"Merge.bEqualWorth off", !Merge.bEqualWorth},
        {"four gold steps of weight stay within the weight cap",
         Merge.MegaValueBonus + 4.0f * Merge.WeightGoldStep <= std::max(Merge.WeightMaxBonus, Merge.MegaValueBonus)},
        {"a crit multiplier row with a mega add below 1",
         CritRow != Merge.MultiplierValues.end() && CritRow->MegaAdd < 1.0f},
        {"a crit mega merge hits in full", CritShare != Merge.MegaHitShares.end() && CritShare->second >= 1.0f},
        {"summons carry nova fusions", Merge.bSummonTraitsRide},
        {"Chain Nova", Fusions.ChainNovaRadius > 0.0f},
        {"Thermal Shock", Fusions.ThermalShockSeconds > 0.0f},
        {"Firestorm", Fusions.FirestormRadiusShare > 0.0f && Fusions.FirestormSeconds > 0.0f},
        {"Arc Strike", Fusions.bArcStrike},
        {"Plaguefire", Fusions.PlaguefireSeconds > 0.0f},
        {"the cascades", Fusions.bCascades},
        {"AuraStackFalloff 0.25", Rules->AuraStackFalloff == 0.25f},
        {"NovaChillStrength at most 0.6", Rules->NovaChillStrength <= 0.60010004f},
        {"FocusKills at least 3", Rules->Powers.FocusKills >= 3},
        {"PlayerColors not empty", !Rules->PlayerColors.empty()},
        // The mutator texts are made from the built-in numbers.
        {"MutatorRules as built in",
         BwContentMetaTest::WriteCondensed(FJsonObjectConverter::UStructToJsonObject(Rules->MutatorRules)) ==
             BwContentMetaTest::WriteCondensed(FJsonObjectConverter::UStructToJsonObject(FBwMutatorRules()))},
    };
    // The expectations don't stop the test, so one run names every row that fails.
    for (const auto& Case : Cases)
    {
        EXPECT_TRUE(Case.bHolds) << Case.What;
    }

    // The position counts as well as the name: Medium has to be the second preset, and the check
    // after the loop reads it by index.
    const struct
    {
        const char* Name;
        int32 SkillPoints;
    } Presets[] = {{"Easy", 0}, {"Medium", 25}, {"Hard", 100}};
    // More presets may follow these three, but fewer would send the indexing below past the end,
    // so this one is fatal.
    ASSERT_GE(Rules->DifficultyPresets.size(), std::size(Presets));
    for (size_t Index = 0; Index < std::size(Presets); ++Index)
    {
        const FBwDifficultyPreset& Preset = Rules->DifficultyPresets[Index];
        EXPECT_EQ(Preset.Name, Presets[Index].Name) << Index;
        EXPECT_EQ(Preset.SkillPoints, Presets[Index].SkillPoints) << Presets[Index].Name;
    }
    // A default-constructed difficulty is the yardstick, so a changed default fails here even if
    // the asset stays the same.
    EXPECT_TRUE(BwDifficultiesMatch(Rules->DifficultyPresets[1].Difficulty, FBwDifficulty())) << "Medium is all ones";
}

TEST_F(BwContentMeta, TheShippedConfigPlaysTheRulesAndHostsTheValley)
{
    // Each entry is looked up by file, section and key, so a right value in the wrong ini file or
    // section fails too.
    const struct
    {
        const char* File;
        const char* Section;
        const char* Key;
        const char* Expected;
    } Cases[] = {
        {GEngineIni, FGameMapsSettings::SectionName, "GlobalDefaultGameMode",
         "/Script/Brambleward.BramblewardGameMode"},
        {GGameIni, "/Script/Brambleward.BramblewardGameMode", "Rules", BwContentMetaTest::RulesPath},
        {GGameIni, "/Script/BwCore.BwMenuPlayerController", "HostMap", "/Game/Maps/L_Meadow.L_Meadow"},
    };
    // The config cache is a global pointer and the loop calls through it, so a missing one has to
    // end the test here.
    ASSERT_NE(GConfig, nullptr);
    for (const auto& Case : Cases)
    {
        // A fresh string for each row keeps an entry that isn't found from passing on the previous
        // row's value.
        FString Value;
        EXPECT_TRUE(GConfig->GetString(Case.Section, Case.Key, Value, Case.File)) << Case.Key;
        EXPECT_EQ(Value, Case.Expected) << Case.Section << " " << Case.Key;
    }
    // Asks for the first row's value again through the settings class, so the text in the config
    // and the answer of the getter must agree.
    EXPECT_EQ(FGameMapsSettings::GetGlobalDefaultGameMode(), "/Script/Brambleward.BramblewardGameMode");
}

TEST_F(BwContentMeta, TheTowersTreeHoldsTheNamedNodesWithTheirGatesAndPrices)
{
    const struct
    {
        const char* Id;
        const char* Spoke;
        const char* LinkedFrom;
        // Counted past the parent's free first rank: the 3 of crit rate means rank 4 of the
        // mastery, and 0 asks nothing of the parent.
        int32 RanksToOpen;
        // 0 in the row whose node has a fixed price in place of a tier.
        int32 PriceTier;
        // A gate on points put into the spoke as a whole, separate from the gate on the parent's
        // rank.
        int32 SpokePointsToOpen;
        // Compared with what GetSkillMaxRank answers. A value of 1000000 stands for a node that
        // can go on growing, as the mastery and stat rows do, while the unique skills end at 2 or
        // 5.
        int32 MaxRank;
        // Null leaves the name unchecked, so the names of masteries and stats can change without
        // touching this table.
        const char* DisplayName;
    } Nodes[] = {
        {"Mastery.Marksman", "Marksman", "", 0, 1, 0, 1000000, nullptr},
        {"Stat.CritRate", "Marksman", "Mastery.Marksman", 3, 2, 0, 1000000, nullptr},
        {"Stat.ArmorPierce", "Marksman", "Mastery.Marksman", 3, 2, 0, 1000000, nullptr},
        {"Modifier.Marksman", "Marksman", "Mastery.Marksman", 0, 0, 25, 2, "Focus Fire"},
        {"Weight.Marksman", "Marksman", "Mastery.Marksman", 0, 14, 50, 5, "Weight"},
        {"Mastery.Tempest", "Tempest", "", 0, 1, 0, 1000000, nullptr},
        {"Stat.ChainDamageKept", "Tempest", "Mastery.Tempest", 3, 2, 0, 1000000, nullptr},
        {"Stat.ChainRange", "Tempest", "Stat.ChainDamageKept", 2, 3, 0, 1000000, nullptr},
        {"Mastery.Blaze", "Blaze", "", 0, 1, 0, 1000000, nullptr},
        {"Stat.BurnDamagePerSecond", "Blaze", "Mastery.Blaze", 3, 2, 0, 1000000, nullptr},
        {"Weight.Blaze", "Blaze", "Mastery.Blaze", 0, 14, 50, 5, "Weight"},
        {"Mastery.Frost", "Frost", "", 0, 1, 0, 1000000, nullptr},
        {"Stat.SlowDepth", "Frost", "Mastery.Frost", 3, 2, 0, 1000000, nullptr},
        // The Beacon's haste is open untrained.
        {"Stat.FireRateBonus", "Beacon", "Mastery.Beacon", 0, 2, 0, 1000000, nullptr},
    };
    for (const auto& Row : Nodes)
    {
        const FBwSkillNode* const Node = Find(Row.Id);
        ASSERT_NE(Node, nullptr) << Row.Id;
        EXPECT_EQ(Node->Spoke, FName(Row.Spoke)) << Row.Id;
        EXPECT_EQ(Node->LinkedFrom, FName(Row.LinkedFrom)) << Row.Id;
        EXPECT_EQ(Node->RanksToOpen, Row.RanksToOpen) << Row.Id;
        EXPECT_EQ(Node->PriceTier, Row.PriceTier) << Row.Id;
        EXPECT_EQ(Node->SpokePointsToOpen, Row.SpokePointsToOpen) << Row.Id;
        EXPECT_EQ(Rules->GetSkillMaxRank(Node->Id), Row.MaxRank) << Row.Id;
        if (Row.DisplayName)
        {
            EXPECT_EQ(Node->DisplayName.ToString(), Row.DisplayName) << Row.Id;
        }
    }

    // Crit rate: 85% untrained, 3% more a rank, as its description says, never capped.
    const FBwSkillNode* const CritRate = Find("Stat.CritRate");
    ASSERT_NE(CritRate, nullptr);
    const float Step = CritRate->ScalePerRankPast;
    EXPECT_GT(Step, 0.0f);
    // The scale is 0.85 + 0.03 for each rank past the first: rank 6 gives 0.85 + 0.15 = 1.0, what
    // the towers were made with, and rank 20 gives 0.85 + 0.57 = 1.42.
    const struct
    {
        int32 Rank;
        float Scale;
    } Ranks[] = {{1, 0.85f}, {6, 1.0f}, {20, 1.42f}};
    for (const auto& Case : Ranks)
    {
        EXPECT_NEAR(Rules->GetSkillRankScale(CritRate->Id, Case.Rank), Case.Scale, 0.0001f) << Case.Rank;
    }
    // Ranks 6 and 6 of the Marksman's mastery and crit rate cost 22, and rank 3 of armour pierce opens the
    // spoke's 25-point gate.
    const int32 MasteryAndCrit = Cost("Mastery.Marksman", 6) + Cost("Stat.CritRate", 6);
    // Cost answers the sum of the ranks up to the one asked for, so two nodes can be added to get
    // the points put into the spoke.
    EXPECT_EQ(MasteryAndCrit, 22);
    // Armour pierce shares price tier 2 with crit rate, whose rank 3 costs 4, so the sum is 22 + 4
    // = 26 and passes the gate of 25.
    EXPECT_GE(MasteryAndCrit + Cost("Stat.ArmorPierce", 3), 25);
    EXPECT_EQ(Cost("Stat.CritRate", 3), 4);
    EXPECT_EQ(Cost("Modifier.Marksman", 2), 40);
}

TEST_F(BwContentMeta, TheTowersTreeIsOneSpokePerKindAroundAHubWithTheUniqueSkillsGated)
{
    const TArray<FBwSkillNode>& Nodes = Rules->SkillNodes;
    ASSERT_FALSE(Nodes.empty());
    TSet<FName> Ids;
    TSet<FName> Spokes;
    // One set for each sort of stat node, because a stat may appear once in each: a plain node, a
    // hub node and a kind's own node can raise the same stat without replacing one another.
    TSet<int32> PlainStats;
    TSet<int32> HubStats;
    // Keyed by trait and stat together, so two kinds may each have a node for the same stat.
    TSet<std::pair<EBwTrait, int32>> KindStats;
    TSet<EBwAttackModifier> Modifiers;
    TSet<EBwTrait> WeightKinds;
    int32 HubNodes = 0;
    for (const FBwSkillNode& Node : Nodes)
    {
        const FString Id = Node.Id.ToString();
        // The second part of insert's answer is false when the entry was there already, and this
        // test finds all its doubles that way.
        EXPECT_TRUE(Ids.insert(Node.Id).second) << "twice: " << *Id;
        EXPECT_FALSE(Node.bTraitNode) << *Id << ": every number has a stat node of its own";
        EXPECT_TRUE(Node.PriceTier > 0 || Node.FixedPrice > 0) << *Id << " names its price";
        if (!Node.LinkedFrom.IsNone())
        {
            // The whole list is searched, so a child may stand before its parent in the asset.
            EXPECT_TRUE(std::any_of(Nodes.begin(), Nodes.end(),
                                    [&Node](const FBwSkillNode& Parent) { return Parent.Id == Node.LinkedFrom; }))
                << *Id << " hangs from a towers' node";
        }
        // Rank 1 is everyone's: only crit rate starts below what the towers were made with, and no skill ever
        // weakens with a rank.
        if (!Node.bUnique)
        {
            const float Untrained = Node.Id == FName("Stat.CritRate") ? 0.85f : 1.0f;
            EXPECT_NEAR(Rules->GetSkillRankScale(Node.Id, 1), Untrained, 1e-6f) << *Id;
            // Each rank is compared with the one before it. Equal scales pass, so a skill that
            // stops growing is fine and one that dips is not.
            for (int32 Rank = 2; Rank <= 30; ++Rank)
            {
                EXPECT_GE(Rules->GetSkillRankScale(Node.Id, Rank), Rules->GetSkillRankScale(Node.Id, Rank - 1))
                    << *Id << " rank " << Rank;
            }
        }
        // A mastery's crit adds to the multiplier; a skill scaling it would multiply what the mastery added.
        const bool bScalesCrit =
            Node.Stat == EBwStat::CritMultiplier ||
            std::find(Node.AlsoStats.begin(), Node.AlsoStats.end(), EBwStat::CritMultiplier) != Node.AlsoStats.end();
        // A mastery isn't a stat node, so it passes whatever its Stat field holds.
        EXPECT_FALSE(Node.bStatNode && bScalesCrit) << *Id;
        if (Node.Spoke.IsNone())
        {
            // A node that names no spoke has to be a hub node, so one whose spoke was forgotten is
            // caught here.
            EXPECT_TRUE(Node.bStatNode && Node.bAllTowers && !Node.bUnique) << *Id << ": a hub node";
            // The expectation above lets the loop go on after a failure, so the node is counted by
            // its flag and not merely for having no spoke.
            HubNodes += Node.bAllTowers ? 1 : 0;
            // Training keeps one scale per stat and kind of node: a second node of the same stat would
            // silently replace the first.
            EXPECT_TRUE(HubStats.insert(static_cast<int32>(Node.Stat)).second) << *Id;
            // The extra stats share the set with the main ones. A stat that one hub node raises as
            // an extra can't be another's main stat, nor be listed twice in the same node.
            for (const EBwStat Also : Node.AlsoStats)
            {
                EXPECT_TRUE(HubStats.insert(static_cast<int32>(Also)).second) << *Id;
            }
            // What follows is about nodes on a spoke. Going on would add the hub's empty spoke
            // name to Spokes and make the count of spokes one too high.
            continue;
        }
        Spokes.insert(Node.Spoke);
        EXPECT_FALSE(Node.bAllTowers) << *Id;
        // Masteries and unique skills aren't stat nodes and match neither branch.
        if (BwContentMetaTest::IsPlainStatNode(Node))
        {
            EXPECT_TRUE(PlainStats.insert(static_cast<int32>(Node.Stat)).second) << *Id;
        }
        else if (Node.bStatNode && Node.bKindStat)
        {
            EXPECT_TRUE(KindStats.insert({Node.Trait, static_cast<int32>(Node.Stat)}).second) << *Id;
        }
        if (!Node.bUnique)
        {
            continue;
        }
        if (Node.UniqueSkill == EBwUniqueSkill::AttackModifier)
        {
            // Rank 2 is the last rank of a modifier and rank 1 is free, so 40 is the whole price
            // of the skill.
            EXPECT_EQ(Cost(Node, 2), 40) << *Id;
            EXPECT_EQ(Node.SpokePointsToOpen, 25) << *Id;
            EXPECT_EQ(Rules->GetSkillMaxRank(Node.Id), 2) << *Id;
            EXPECT_EQ(BwAttackModifierTrait(Node.AttackModifier), Node.Trait) << *Id;
            // The && keeps None out of the set, so the count of 13 after the loop is made of real
            // modifiers, each used once.
            EXPECT_TRUE(Node.AttackModifier != EBwAttackModifier::None && Modifiers.insert(Node.AttackModifier).second)
                << *Id;
        }
        else if (Node.UniqueSkill == EBwUniqueSkill::Weight)
        {
            EXPECT_EQ(Rules->GetSkillMaxRank(Node.Id), 5) << *Id;
            EXPECT_EQ(Node.SpokePointsToOpen, 50) << *Id;
            // Rank 5 takes four bought ranks, so 70 to 78 in all is 17.5 to 19.5 a rank on
            // average.
            EXPECT_GE(Cost(Node, 5), 70) << *Id;
            EXPECT_LE(Cost(Node, 5), 78) << *Id;
            EXPECT_EQ(Node.DisplayName.ToString(), "Weight") << *Id;
            EXPECT_TRUE(WeightKinds.insert(Node.Trait).second) << *Id;
        }
        else
        {
            // A new sort of unique skill fails here until it gets a branch with its own price,
            // gate and last rank.
            ADD_FAILURE() << *Id << " is unique and neither a modifier nor Weight";
        }
    }
    EXPECT_GE(HubNodes, 1) << "an All towers hub";
    EXPECT_EQ(Modifiers.size(), 13u);
    EXPECT_EQ(WeightKinds.size(), 13u);

    // One spoke per kind, led by its mastery (a root that grows every rank) and its kind's Weight.
    EXPECT_EQ(Spokes.size(), std::size(BwContentMetaTest::Kinds));
    for (const BwContentMetaTest::FKindRow& Kind : BwContentMetaTest::Kinds)
    {
        const FString MasteryId = FString("Mastery.") + Kind.Spoke;
        const FBwSkillNode* const Mastery = Rules->FindSkillNode(FName(MasteryId));
        ASSERT_NE(Mastery, nullptr) << *MasteryId;
        EXPECT_EQ(Mastery->Spoke, FName(Kind.Spoke));
        EXPECT_TRUE(Mastery->LinkedFrom.IsNone() && Mastery->SpokePointsToOpen == 0) << *MasteryId;
        EXPECT_FALSE(Mastery->bStatNode || Mastery->bTraitNode || Mastery->bUnique) << *MasteryId;
        // The mastery may not stop growing, and the same answer is asked of the plain stat nodes
        // in the table of named nodes.
        EXPECT_EQ(Rules->GetSkillMaxRank(Mastery->Id), 1000000) << *MasteryId;
        // The spoke's name comes from its first plain node, which must be the mastery.
        const auto First = std::find_if(Nodes.begin(), Nodes.end(),
                                        [&Kind](const FBwSkillNode& Node) {
                                            return Node.Spoke == FName(Kind.Spoke) && !Node.bStatNode && !Node.bUnique;
                                        });
        // Takes the first node in the asset's order, so putting another plain node ahead of the
        // mastery on its spoke fails even when every value is right.
        EXPECT_TRUE(First != Nodes.end() && First->Id == Mastery->Id) << *MasteryId;
        EXPECT_TRUE(WeightKinds.count(Kind.Primary)) << Kind.Spoke;
        const FBwSkillNode* const Weight = Rules->FindSkillNode(FName(FString("Weight.") + Kind.Spoke));
        // A missing Weight node fails here without being read, because the && stops at null.
        EXPECT_TRUE(Weight && Weight->Trait == Kind.Primary) << Kind.Spoke;
    }
}

TEST_F(BwContentMeta, TheEnemiesTreeHas27NodesOfItsOwnThatChangeNothingUntrained)
{
    const TArray<FBwSkillNode>& Nodes = Rules->EnemySkillNodes;
    EXPECT_EQ(Nodes.size(), 27u);
    TSet<FName> Ids;
    for (const FBwSkillNode& Node : Nodes)
    {
        const FString Id = Node.Id.ToString();
        EXPECT_NE(Node.EnemySkill, EBwEnemySkill::None) << *Id;
        EXPECT_TRUE(Ids.insert(Node.Id).second) << *Id;
        // Nodes of both trees are looked up by id alone, so an id that stood in both would be
        // ambiguous.
        EXPECT_TRUE(std::none_of(Rules->SkillNodes.begin(), Rules->SkillNodes.end(),
                                 [&Node](const FBwSkillNode& Tower) { return Tower.Id == Node.Id; }))
            << *Id << " is also a towers' node";
        EXPECT_TRUE(Node.PriceTier > 0) << *Id;
        // Compares two yes-or-no answers, so it fails both ways: a frequency skill without an
        // enemy kind, and a kind named on a skill that doesn't use it.
        EXPECT_EQ(Node.EnemySkill == EBwEnemySkill::Frequency, !Node.EnemyKind.IsNone()) << *Id;
        // Once any node is raised, every node's rank-1 scale applies: added skills must start at nothing.
        const float Untrained = BwEnemySkillHasFlatBonus(Node.EnemySkill) ? 0.0f : 1.0f;
        EXPECT_EQ(Rules->GetSkillRankScale(Node.Id, 1), Untrained) << *Id;
        if (!Node.LinkedFrom.IsNone())
        {
            EXPECT_TRUE(std::any_of(Nodes.begin(), Nodes.end(),
                                    [&Node](const FBwSkillNode& Parent) { return Parent.Id == Node.LinkedFrom; }))
                << *Id;
        }
    }

    const struct
    {
        const char* Id;
        EBwEnemySkill Skill;
        int32 Rank;
        // Low and High are the same where one value is meant. The horde has a range because its
        // result is a whole number of enemies: 20 times 1.125 is 22.5 and 20 times 1.1749 is
        // 23.498, and both round to 23.
        float Low;
        float High;
    } Values[] = {
        {"Enemy.Toughness", EBwEnemySkill::Health, 3, 1.1f, 1.1f},
        {"Enemy.Toughness", EBwEnemySkill::Health, 4, 1.15f, 1.15f},
        {"Enemy.Armour", EBwEnemySkill::Armor, 5, 4.0f, 4.0f},
        {"Enemy.Paladins", EBwEnemySkill::Frequency, 4, 1.6f, 1.6f},
        {"Enemy.ShieldWall", EBwEnemySkill::GuardCount, 5, 2.0f, 2.0f},
        {"Enemy.HolyWard", EBwEnemySkill::WardReach, 3, 1.2f, 1.2f},
        {"Enemy.Bosses", EBwEnemySkill::BossHealth, 3, 1.16f, 1.16f},
        // A group of 20 makes 23.
        {"Enemy.Horde", EBwEnemySkill::Horde, 4, 1.125f, 1.1749f},
        {"Enemy.Packed", EBwEnemySkill::Packed, 3, 1.1f, 1.1f},
        {"Enemy.LongBody", EBwEnemySkill::BodyLength, 5, 2.0f, 2.0f},
        {"Enemy.Centipedes", EBwEnemySkill::Frequency, 1, 1.0f, 1.0f},
    };
    for (const auto& Row : Values)
    {
        const FBwSkillNode* const Node = Find(Row.Id);
        ASSERT_NE(Node, nullptr) << Row.Id;
        EXPECT_EQ(Node->EnemySkill, Row.Skill) << Row.Id;
        const float Scale = Rules->GetSkillRankScale(Node->Id, Row.Rank);
        // The small margin on both bounds takes up float rounding, without which rows with equal
        // bounds could fail on the last digit.
        EXPECT_GE(Scale, Row.Low - 1e-6f) << Row.Id << " rank " << Row.Rank;
        EXPECT_LE(Scale, Row.High + 1e-6f) << Row.Id << " rank " << Row.Rank;
    }

    // Gates the enemy checks reach through: armour behind four ranks of toughness, the long body behind the
    // four ranks of centipedes they set, the Paladins' guards and ward, and packing behind the horde.
    const struct
    {
        const char* Id;
        const char* Parent;
        // A rank of the parent counted with the free first one, so it compares directly with
        // GetLinkRankToOpen. Armour is tried at 3 and at 4 to pin its gate exactly; the other rows
        // say that rank 4 is enough.
        int32 ParentRank;
        bool bOpen;
    } Gates[] = {
        {"Enemy.Armour", "Enemy.Toughness", 3, false},   {"Enemy.Armour", "Enemy.Toughness", 4, true},
        {"Enemy.LongBody", "Enemy.Centipedes", 4, true}, {"Enemy.ShieldWall", "Enemy.Paladins", 4, true},
        {"Enemy.HolyWard", "Enemy.Paladins", 4, true},   {"Enemy.Packed", "Enemy.Horde", 4, true},
    };
    for (const auto& Gate : Gates)
    {
        const FBwSkillNode* const Node = Find(Gate.Id);
        ASSERT_NE(Node, nullptr) << Gate.Id;
        EXPECT_EQ(Node->LinkedFrom, FName(Gate.Parent)) << Gate.Id;
        EXPECT_EQ(Gate.ParentRank >= GetLinkRankToOpen(*Node), Gate.bOpen) << Gate.Id << " at " << Gate.ParentRank;
    }
    for (const char* Root : {"Enemy.Toughness", "Enemy.Horde", "Enemy.Bosses", "Enemy.Paladins", "Enemy.Centipedes"})
    {
        const FBwSkillNode* const Node = Find(Root);
        ASSERT_NE(Node, nullptr) << Root;
        // The answer is 1 both for a node without a parent and for one that asks no ranks of it,
        // so this checks that the node is open and not that it is a root.
        EXPECT_EQ(GetLinkRankToOpen(*Node), 1) << Root << " is open untrained";
    }
    // Armour is priced above the base tier, so old profiles get a pricing grant for it.
    const FBwSkillNode* const Armour = Find("Enemy.Armour");
    ASSERT_NE(Armour, nullptr);
    EXPECT_GT(Armour->PriceTier, 1);
}

TEST_F(BwContentMeta, EveryAIKindHasItsLinesWithOnlyTheBlanksItsSpeakerFills)
{
    using FLines = TArray<FText> FBwAILines::*;
    using namespace BwContentMetaTest;
    // These four sets are shared by the lists below whose speakers fill the same blanks. Adding a
    // name to one allows it in every list that uses the set, so the speaker of each has to fill
    // it.
    const TArray<const char*> Ask = {"player", "mine", "yours", "merged", "gain"};
    const TArray<const char*> Answer = {"player", "mine", "yours", "merged", "gain", "plan"};
    const TArray<const char*> Project = {"player", "mine", "yours", "merged"};
    const TArray<const char*> Moment = {"wave", "lives"};
    // The speaker of each list and what it fills in. A project without a partner names no player, and a
    // signature's moment may name nobody.
    const struct
    {
        // Used in the failure messages; the lines themselves are reached through List.
        const char* Key;
        // A pointer to a member of FBwAILines, so one row can read the same list from every AI
        // kind.
        FLines List;
        // The blanks a line may use, not ones it must use. An empty set means that the line has to
        // be plain text.
        TArray<const char*> Blanks;
    } Lists[] = {
        {"good_move", &FBwAILines::GoodMove, {"player", "merged"}},
        {"asks_to_merge", &FBwAILines::AsksToMerge, Ask},
        {"they_say_no", &FBwAILines::TheySayNo, Project},
        {"takes_reason", &FBwAILines::TakesReason, {"player", "mine", "yours", "merged", "gain", "reason"}},
        {"they_say_yes", &FBwAILines::TheySayYes, Project},
        {"says_yes", &FBwAILines::SaysYes, Answer},
        {"says_yes_over_plan", &FBwAILines::SaysYesOverPlan, Answer},
        {"says_no_weak", &FBwAILines::SaysNoWeak, Answer},
        {"says_no_style", &FBwAILines::SaysNoStyle, Answer},
        {"says_no_saved", &FBwAILines::SaysNoSaved, Answer},
        {"boss_coming", &FBwAILines::BossComing, {}},
        {"idle", &FBwAILines::Idle, {}},
        {"plan_project", &FBwAILines::PlanProject, {"mine", "yours", "merged"}},
        {"plan_with_you", &FBwAILines::PlanWithYou, Project},
        {"sending", &FBwAILines::Sending, Answer},
        {"offer", &FBwAILines::Offer, Ask},
        {"offers_back", &FBwAILines::OffersBack, Ask},
        {"life_lost", &FBwAILines::LifeLost, {"wave", "lives", "enemy"}},
        {"low_lives", &FBwAILines::LowLives, Moment},
        {"last_life", &FBwAILines::LastLife, Moment},
        {"boss_down", &FBwAILines::BossDown, {"wave", "lives", "boss"}},
        {"milestone", &FBwAILines::Milestone, Moment},
        {"teammate_signature", &FBwAILines::TeammateSignature, {"wave", "lives", "merged"}},
        {"crew_greeting", &FBwAILines::CrewGreeting, {"player", "games", "best"}},
        {"asks_again", &FBwAILines::AsksAgain, Ask},
        {"taste_learned", &FBwAILines::TasteLearned, {"player", "games", "best", "taste"}},
        {"note_seen", &FBwAILines::NoteSeen, {"player", "wave", "percent", "taste"}},
        {"note_learned", &FBwAILines::NoteLearned, {"player", "before", "percent", "taste"}},
        {"asked_for_more", &FBwAILines::AskedForMore, {"player", "more"}},
        {"plan_agreed", &FBwAILines::PlanAgreed, Project},
        {"ping_build", &FBwAILines::PingBuild, {"player"}},
        {"ping_build_none", &FBwAILines::PingBuildNone, {"player"}},
        {"ping_danger", &FBwAILines::PingDanger, {"player", "enemy"}},
        {"ping_merge_beam", &FBwAILines::PingMergeBeam, {"player", "tower"}},
        {"ping_merge_none", &FBwAILines::PingMergeNone, {"player", "tower"}},
        {"ping_gold", &FBwAILines::PingGold, {"player", "gold"}},
        {"ping_gold_none", &FBwAILines::PingGoldNone, {"player"}},
        {"ping_thanks", &FBwAILines::PingThanks, {"player"}},
    };
    // This checks the table's length alone. A list added to FBwAILines needs a row here and a
    // higher number, or its lines go unchecked.
    static_assert(std::size(Lists) == 38, "every list of FBwAILines");

    const TArray<FBwAIPersonality>& AIKinds = Rules->AIPlayers;
    // The order is part of the check: the styles test reads the same kinds by index, and the end
    // of this test counts on who the first three are.
    const char* const Ids[] = {"Merger", "Builder", "Economist", "Support", "Tutor", "Apprentice"};
    ASSERT_EQ(AIKinds.size(), std::size(Ids));
    for (size_t Index = 0; Index < AIKinds.size(); ++Index)
    {
        const FBwAIPersonality& Kind = AIKinds[Index];
        const FString Id = Kind.Id.ToString();
        EXPECT_EQ(Kind.Id, FName(Ids[Index]));
        EXPECT_FALSE(Kind.CrewNames.empty()) << *Id;
        EXPECT_FALSE(Kind.DisplayName.IsEmpty()) << *Id;
        for (const auto& List : Lists)
        {
            const TArray<FText>& Lines = Kind.Lines.*List.List;
            // The loop below has nothing to check in an empty list, so a kind without lines has to
            // be caught here.
            EXPECT_FALSE(Lines.empty()) << *Id << " has lines for " << List.Key;
            for (const FText& Line : Lines)
            {
                const FString& Text = Line.ToString();
                EXPECT_FALSE(Text.IsEmpty()) << *Id << " " << List.Key;
                const TArray<FString> Unfilled = FindUnfilledBlanks(Text, List.Blanks);
                EXPECT_TRUE(Unfilled.empty())
                    << *Id << "'s " << List.Key << " line leaves " << *FString::Join(Unfilled, ", ") << ": " << *Text;
            }
        }
        // The blanks table merely allows "reason", so a line that left it out would pass there.
        // Each line here has to hold it, in lower case.
        for (const FText& Line : Kind.Lines.TakesReason)
        {
            EXPECT_TRUE(Line.ToString().Contains("{reason}", ESearchCase::CaseSensitive))
                << *Id << ": " << *Line.ToString();
        }
        // A taste note fits a run report's line once filled.
        for (const FText& Line : Kind.Lines.NoteSeen)
        {
            // The sample fills all four blanks this list allows, so the length measured is that of
            // a finished line. The values are examples: a longer name or taste would take more of
            // the 80 characters.
            const FString Filled =
                FillBlanks(Line.ToString(),
                           {{"player", "Pellan"}, {"wave", "200"}, {"percent", "52"}, {"taste", "crowd-clearing"}});
            EXPECT_LE(Filled.Len(), 80) << *Filled;
        }
        for (const FText& Line : Kind.Lines.NoteLearned)
        {
            // This list gives two percentages and no wave, so it needs sample values of its own.
            const FString Filled =
                FillBlanks(Line.ToString(),
                           {{"player", "Pellan"}, {"before", "25"}, {"percent", "38"}, {"taste", "crowd-clearing"}});
            EXPECT_LE(Filled.Len(), 80) << *Filled;
        }
    }
    EXPECT_TRUE(std::any_of(AIKinds.begin(), AIKinds.end(), [](const FBwAIPersonality& Kind) { return Kind.bLearns; }));
    // The first three kinds (the ones a watched game takes) play without explaining; a later one explains.
    const auto Explains =
        std::find_if(AIKinds.begin(), AIKinds.end(), [](const FBwAIPersonality& Kind) { return Kind.bExplains; });
    // The position below means nothing if no kind explains, so that case ends the test first.
    ASSERT_NE(Explains, AIKinds.end());
    // The search stops at the first kind that explains, so an index of 3 or more proves that none
    // of the first three does.
    EXPECT_GE(Explains - AIKinds.begin(), 3);
}

TEST_F(BwContentMeta, TheAIKindsPlayTheirStylesAndPlanOnRealNodes)
{
    // Each style's weights and share of income (Economy / (Economy + 6)).
    const struct
    {
        const char* Id;
        float Damage;
        float Crowd;
        float Control;
        float Support;
        // The share that follows from Economy, not the field itself: an Economy of 6 gives 6 / (6
        // + 6) = 0.5, the Economist's share.
        float IncomeShare;
        bool bPlans;
    } Styles[] = {
        {"Merger", 1.2f, 1.0f, 0.8f, 0.8f, 0.0f, true},    {"Builder", 1.0f, 1.2f, 1.0f, 0.6f, 0.0f, true},
        {"Economist", 1.0f, 1.0f, 0.6f, 0.6f, 0.5f, true}, {"Support", 0.6f, 0.8f, 1.4f, 1.6f, 0.03f, true},
        {"Tutor", 0.8f, 1.0f, 1.0f, 1.0f, 0.05f, false},   {"Apprentice", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, false},
    };
    ASSERT_EQ(Rules->AIPlayers.size(), std::size(Styles));
    // Gets one set for each kind, empty when the kind has no plan, so the indexes match those of
    // the styles.
    TArray<TSet<FName>> PlanNodes;
    for (size_t Index = 0; Index < std::size(Styles); ++Index)
    {
        const auto& Style = Styles[Index];
        const FBwAIPersonality& Kind = Rules->AIPlayers[Index];
        EXPECT_EQ(Kind.Id, FName(Style.Id));
        EXPECT_FLOAT_EQ(Kind.Damage, Style.Damage) << Style.Id;
        EXPECT_FLOAT_EQ(Kind.Crowd, Style.Crowd) << Style.Id;
        EXPECT_FLOAT_EQ(Kind.Control, Style.Control) << Style.Id;
        EXPECT_FLOAT_EQ(Kind.Support, Style.Support) << Style.Id;
        // An Economy of 0 or less counts as no share. The test also keeps negative values out of
        // the formula, where -6 would divide by zero.
        const float Share = Kind.Economy > 0.0f ? Kind.Economy / (Kind.Economy + 6.0f) : 0.0f;
        EXPECT_NEAR(Share, Style.IncomeShare, 0.002f) << Style.Id;
        EXPECT_EQ(!Kind.SkillPlan.empty(), Style.bPlans) << Style.Id;

        // The reference holds for this pass alone, because the next emplace_back may move the
        // sets.
        TSet<FName>& Planned = PlanNodes.emplace_back();
        for (size_t Step = 0; Step < Kind.SkillPlan.size(); ++Step)
        {
            const FBwAISkillStep& Entry = Kind.SkillPlan[Step];
            const FString Node = Entry.Node.ToString();
            const FBwSkillNode* const Skill = Rules->FindSkillNode(Entry.Node);
            // Fatal, since the checks below read the node. A misspelt name in a plan ends the test
            // here with the style and the name.
            ASSERT_NE(Skill, nullptr) << Style.Id << "'s plan names " << *Node;
            Planned.insert(Entry.Node);
            // Unique skills wait for 1,000 points; the rest is bought from the first point.
            if (Skill->bUnique)
            {
                EXPECT_GE(Entry.MinPoints, 1000) << Style.Id << " " << *Node;
            }
            else
            {
                EXPECT_LE(Entry.MinPoints, 0) << Style.Id << " " << *Node;
            }
            // A node comes after the step that buys its parent to the rank that opens it.
            const int32 Need = GetLinkRankToOpen(*Skill);
            // A need of 1 is met by the free first rank, so such a node may stand anywhere in the
            // plan.
            if (Need > 1)
            {
                // Searches the steps before this one, so begin + Step means not found. The first
                // step that names the parent has to reach the rank by itself. Stat.ChainRange, for
                // example, asks 2 ranks of Stat.ChainDamageKept, so an earlier step must take that
                // node to rank 3.
                const auto Parent =
                    std::find_if(Kind.SkillPlan.begin(), Kind.SkillPlan.begin() + Step,
                                 [Skill](const FBwAISkillStep& Earlier) { return Earlier.Node == Skill->LinkedFrom; });
                EXPECT_TRUE(Parent != Kind.SkillPlan.begin() + Step && Parent->Rank >= Need)
                    << Style.Id << "'s " << *Node << " comes after its parent at rank " << Need;
            }
        }
    }
    // Plans differ from one another.
    for (size_t A = 0; A < PlanNodes.size(); ++A)
    {
        // Starting at A + 1 compares each pair once and no plan with itself.
        for (size_t B = A + 1; B < PlanNodes.size(); ++B)
        {
            // Compares which nodes are planned, so plans that differ merely in order or ranks
            // count as the same. Empty plans are let through because the Tutor and the Apprentice
            // both have none.
            EXPECT_TRUE(PlanNodes[A].empty() || PlanNodes[A] != PlanNodes[B]) << A << " and " << B;
        }
    }
}

TEST_F(BwContentMeta, EverySignatureRowHasItsAchievementBesideTheGoalLadder)
{
    const TArray<FBwAchievement>& Achievements = Rules->Achievements;
    TSet<FName> Ids;
    // Counts how many signature achievements ask for each amount, so that both a missing and a
    // doubled one show up below.
    TMap<int32, int32> SignatureAmounts;
    for (const FBwAchievement& Achievement : Achievements)
    {
        const FString Id = Achievement.Id.ToString();
        EXPECT_FALSE(Achievement.Id.IsNone());
        EXPECT_TRUE(Ids.insert(Achievement.Id).second) << *Id;
        EXPECT_FALSE(Achievement.DisplayName.IsEmpty()) << *Id;
        EXPECT_FALSE(Achievement.Description.IsEmpty()) << *Id;
        if (Achievement.Kind == EBwAchievementKind::SignatureTower)
        {
            // Adding a half before the floor rounds the float to the nearest whole number, so
            // 2.9999 counts as 3. A new key starts at 0 before it is raised.
            ++SignatureAmounts[static_cast<int32>(std::floor(Achievement.Amount + 0.5f))];
        }
    }
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        // A signature achievement's amount is the fusion row's id plus one, so row 0 is asked for
        // by amount 1.
        const auto Found = SignatureAmounts.find(Row.Id + 1);
        EXPECT_TRUE(Found != SignatureAmounts.end() && Found->second == 1) << *Row.DisplayName.ToString();
        // The map holds counts, so the achievement itself is searched for again, with the same
        // rounding, to compare its name with the fusion's.
        const auto Named = std::find_if(Achievements.begin(), Achievements.end(),
                                        [&Row](const FBwAchievement& Achievement)
                                        {
                                            return Achievement.Kind == EBwAchievementKind::SignatureTower &&
                                                   std::floor(Achievement.Amount + 0.5f) == Row.Id + 1;
                                        });
        EXPECT_TRUE(Named != Achievements.end() && Named->DisplayName.ToString() == Row.DisplayName.ToString())
            << *Row.DisplayName.ToString();
    }
    // Each row has found its amount above, so equal sizes mean that no signature achievement asks
    // for a fusion the table doesn't have.
    EXPECT_EQ(SignatureAmounts.size(), BwFusionTable().size());

    // Each of these kinds needs at least one achievement; how many steps it has and their amounts
    // are left open.
    const EBwAchievementKind Ladder[] = {
        EBwAchievementKind::WinQuick,   EBwAchievementKind::WinQuickHard, EBwAchievementKind::WinQuickFlawless,
        EBwAchievementKind::ReachWave,  EBwAchievementKind::BuildTowers,  EBwAchievementKind::Merge,
        EBwAchievementKind::MegaMerge,  EBwAchievementKind::TowerDamage,  EBwAchievementKind::ClearFoliage,
        EBwAchievementKind::DefeatBoss, EBwAchievementKind::LevelTower,   EBwAchievementKind::Potluck,
    };
    for (const EBwAchievementKind Kind : Ladder)
    {
        EXPECT_TRUE(std::any_of(Achievements.begin(), Achievements.end(),
                                [Kind](const FBwAchievement& Achievement) { return Achievement.Kind == Kind; }))
            << static_cast<int32>(Kind);
    }
    // The hard win is judged against the preset of that name.
    EXPECT_NE(Rules->FindDifficultyPreset("Hard"), nullptr);
}

TEST_F(BwContentMeta, TheTreesNameTheShippedTowerAndEnemyKinds)
{
    // Each kind's mastery is the first node of its spoke, and the spoke's Weight raises that kind.
    ASSERT_FALSE(Rules->Towers.empty());
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules->Towers)
    {
        ASSERT_NE(Definition, nullptr);
        const FBwTowerSpec& Spec = Definition->Spec;
        // The display name doubles as a key: the mastery's id, its spoke and the Weight's id are
        // all built from it, so renaming a tower means renaming its nodes too.
        const FString Name = Spec.DisplayName.ToString();
        const FBwSkillNode* const Mastery = Rules->FindSkillNode(Spec.Mastery.SkillNode);
        ASSERT_NE(Mastery, nullptr) << *Name << "'s mastery";
        EXPECT_EQ(Mastery->Id, FName(FString("Mastery.") + Name)) << *Name;
        EXPECT_EQ(Mastery->Spoke, FName(Name)) << *Name;
        const FBwSkillNode* const Weight = Rules->FindSkillNode(FName(FString("Weight.") + Name));
        const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
        // Both the node and the optional trait are tested before they are read, so a tower without
        // a leading trait fails instead of reading an empty optional.
        EXPECT_TRUE(Weight && Primary && Weight->Trait == *Primary) << *Name;
    }

    // Every kind an enemy node makes more frequent turns up in endless games.
    TSet<FName> VisualIds;
    for (const FBwEndlessEnemy& Entry : Rules->Endless.Enemies)
    {
        // An entry with no enemy set is skipped, since it has no id to offer.
        if (Entry.Enemy)
        {
            VisualIds.insert(Entry.Enemy->VisualId);
        }
    }
    for (const FBwSkillNode& Node : Rules->EnemySkillNodes)
    {
        if (Node.EnemySkill == EBwEnemySkill::Frequency)
        {
            // A kind missing from the endless list would leave its skill with nothing to make more
            // frequent there.
            EXPECT_TRUE(VisualIds.count(Node.EnemyKind)) << *Node.Id.ToString() << ": " << *Node.EnemyKind.ToString();
        }
    }
}
