/*
 * Follows a tower's stats through the layers in which they are built: the stats of its tier, then
 * level growth, masteries and training. The fixture's Build wraps BwBuildTowerStatLayers, and a
 * test reads the layer where its rule first shows. Many tests pass null rules to keep level growth
 * out of the figures. Expected values start from the default stats, such as damage 10 and range
 * 800.
 */
#include "TowerNumbers/BwTowerStatLayers.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwTowerStats.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwLevelCurve.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BwTowerNumbersTest;

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwTowerStatLayersTest : public ::testing::Test
{
protected:
    static FBwStatModifier MakeModifier(const EBwStat Stat, const float Amount, const bool bScalesWithRank = true)
    {
        FBwStatModifier Modifier;
        Modifier.Stat = Stat;
        Modifier.Amount = Amount;
        Modifier.bScalesWithRank = bScalesWithRank;
        return Modifier;
    }

    static FBwTowerMastery MakeMastery(const char* const Node, const int32 Level,
                                       const std::initializer_list<FBwStatModifier> Modifiers)
    {
        FBwTowerMastery Mastery;
        // A null node becomes the empty name, which is how a case below describes a mastery
        // without a skill node.
        Mastery.SkillNode = Node ? FName(Node) : FName();
        Mastery.Level = Level;
        Mastery.Modifiers = Modifiers;
        return Mastery;
    }

    // Field by field: the padding between fields is whatever the compiler's copies left there.
    static bool SameStats(const FBwTowerStats& A, const FBwTowerStats& B)
    {
        return StaticStruct<FBwTowerStats>()->CompareScriptStruct(&A, &B);
    }

    // Rank and training default to 1 and none, so a test passes them just when its rule depends on
    // them.
    static FBwTowerStatLayers Build(const FBwTowerSpec& Spec, const int32 Tier, const UBwGameRules* const Rules,
                                    const FBwTraining* const Training = nullptr, const int32 Rank = 1)
    {
        return BwBuildTowerStatLayers(Spec, Tier, FBwTowerStatContext{Rank, Rules, Training});
    }
};

TEST_F(BwTowerStatLayersTest, WithoutRulesOnlyMasteryAndTheNovaIntervalApply)
{
    FBwTowerSpec Spec = MakeSpec(EBwTrait::FrostNova);
    Spec.Mastery = MakeMastery("NovaMastery", 1, {MakeModifier(EBwStat::Damage, 5.0f)});
    Spec.ValueLevels = 0.5f;
    // Rank 4 is passed to show that it has no effect on the modifier here: the 5 is added once.
    // The spec has no upgrades, so tier 3 lies two levels above its last tier, and ValueLevels
    // adds another half.
    const FBwTowerStatLayers Layers = Build(Spec, 3, nullptr, nullptr, 4);
    EXPECT_FLOAT_EQ(Layers.LevelledStats.Damage, Layers.TierStats.Damage);
    // Rank scale 1 without rules.
    EXPECT_FLOAT_EQ(Layers.MasteredStats.Damage, Layers.TierStats.Damage + 5.0f);
    // Level power 2 + 0.5: 12 / sqrt(1 + 0.15 × 2.5).
    EXPECT_TRUE(IsNear(Layers.LevelledStats.NovaSeconds, 10.233634));
    EXPECT_TRUE(IsNear(Layers.MasteredStats.NovaSeconds, 10.233634));
    // The tier layer keeps the full 12 seconds, so the shortening begins with the levelled layer.
    EXPECT_FLOAT_EQ(Layers.TierStats.NovaSeconds, 12.0f);
}

TEST_F(BwTowerStatLayersTest, MergedSlowPartsShortenTheNovaInterval)
{
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::FrostNova, Primary}, {EBwTrait::Slow, Secondary}});
    Spec.Recipe = {EBwTowerRole::Slow, EBwTowerRole::Slow, EBwTowerRole::Slow};
    // Tier 1 without folded-in levels gives no level power, so levels play no part in the cut from
    // 12 to about 8.49 seconds.
    const FBwTowerStatLayers Layers = Build(Spec, 1, nullptr);
    EXPECT_TRUE(IsNear(Layers.MasteredStats.NovaSeconds, 12.0 / std::sqrt(2.0)));
}

TEST_F(BwTowerStatLayersTest, NoLevelPowerMeansNoGrowth)
{
    const auto Rules = MakeRules();
    FBwTowerSpec Spec = MakeSpec(EBwTrait::Crit);
    FBwTowerStats Upgraded;
    Upgraded.Damage = 30.0f;
    // Two upgrades lead to tiers 2 and 3, so tier 3 is the last one with stats of its own.
    Spec.Upgrades = {MakeUpgrade(50), MakeUpgrade(80, Upgraded)};
    const FBwTowerStatLayers AtLastUpgrade = Build(Spec, 3, Rules.Get());
    EXPECT_TRUE(SameStats(AtLastUpgrade.LevelledStats, AtLastUpgrade.TierStats));
    EXPECT_FLOAT_EQ(AtLastUpgrade.TierStats.Damage, 30.0f);

    // Above the last upgrade its stats are the base of the levels.
    const FBwTowerStatLayers Above = Build(Spec, 4, Rules.Get());
    EXPECT_FLOAT_EQ(Above.TierStats.Damage, 30.0f);
    // Tier 4 is one level above the last upgrade: 30 × 1.2 = 36.
    EXPECT_TRUE(IsNear(Above.LevelledStats.Damage, 36.0));
}

TEST_F(BwTowerStatLayersTest, TheEatCountIsCutFirst)
{
    FBwTowerSpec Spec = MakeSpec(EBwTrait::Eat, EBwDelivery::None);
    Spec.Stats.EatCount = 9;
    // The count is already 6 in the first layer, without rules, so the later layers start from the
    // cut value.
    EXPECT_EQ(Build(Spec, 1, nullptr).TierStats.EatCount, 6);
}

TEST_F(BwTowerStatLayersTest, TheOwnMasteryNeedsANodeModifiersAndItsLevel)
{
    const auto Rules = MakeRules();
    FBwSkillNode Node;
    Node.Id = FName("CritMastery");
    // Rank 2, which the cases build with, takes the scale 2.0.
    Node.RankScales = {1.0f, 2.0f};
    Rules->SkillNodes = {Node};
    struct FCase
    {
        const char* Node;
        int32 Level;
        bool bModifier;
        int32 Tier;
    };
    // The first row alone meets every condition. The others lack, in turn, the node, the modifiers
    // and the level: tier 2 is below level 3, and tier 1 is below level 2.
    const FCase Cases[] = {
        // Rank 2 doubles the modifier that scales with rank.
        {"CritMastery", 2, true, 2}, {nullptr, 1, true, 1},       {"CritMastery", 1, false, 1},
        {"CritMastery", 3, true, 2}, {"CritMastery", 2, true, 1},
    };
    for (const FCase& Case : Cases)
    {
        FBwTowerSpec Spec = MakeSpec(EBwTrait::Crit);
        // The upgrade makes tier 2 a tier with stats of its own. Without it, tier 2 would be a
        // level above the base, and growth would turn the damage of 10 into 12 before the mastery
        // is added.
        Spec.Upgrades = {MakeUpgrade(50)};
        Spec.Mastery = MakeMastery(Case.Node, Case.Level, {});
        if (Case.bModifier)
        {
            Spec.Mastery.Modifiers = {MakeModifier(EBwStat::Damage, 3.0f), MakeModifier(EBwStat::Range, 5.0f, false)};
        }
        const FBwTowerStatLayers Layers = Build(Spec, Case.Tier, Rules.Get(), nullptr, 2);
        const bool bApplies = Case.Node && Case.bModifier && Case.Tier >= Case.Level;
        // Damage gains 3 × 2 = 6 from the rank, while range gains its plain 5 because that
        // modifier doesn't scale with rank.
        EXPECT_FLOAT_EQ(Layers.MasteredStats.Damage, 10.0f + (bApplies ? 6.0f : 0.0f)) << Case.Level;
        EXPECT_FLOAT_EQ(Layers.MasteredStats.Range, 800.0f + (bApplies ? 5.0f : 0.0f)) << Case.Level;
    }
}

TEST_F(BwTowerStatLayersTest, MergedMasteriesOnlyNeedTheirLevel)
{
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Splash, Secondary}});
    FBwMergedMastery Merged;
    Merged.Mastery = MakeMastery("SplashMastery", 2, {MakeModifier(EBwStat::SplashRadius, 10.0f)});
    // The merged mastery brings its own rank scale, so the rank of 1 that Build passes doesn't
    // enter the result.
    Merged.RankScale = 1.5f;
    Spec.MergedMasteries = {Merged};
    // The splash is secondary: 10 × its strength 0.6 × the rank scale 1.5.
    EXPECT_FLOAT_EQ(Build(Spec, 2, nullptr).MasteredStats.SplashRadius, 259.0f);
    // Tier 1 is below the mastery's level 2, so the default radius stays.
    EXPECT_FLOAT_EQ(Build(Spec, 1, nullptr).MasteredStats.SplashRadius, 250.0f);
    // The levels merging folded in count toward the level.
    Spec.ValueLevels = 1.0f;
    // Tier 1 plus one folded-in level reaches level 2.
    EXPECT_FLOAT_EQ(Build(Spec, 1, nullptr).MasteredStats.SplashRadius, 259.0f);
}

TEST_F(BwTowerStatLayersTest, AnEmptyTrainingChangesNothing)
{
    const auto Rules = MakeRules();
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Burn, Secondary}});
    const FBwTraining Empty;
    const FBwTowerStatLayers Layers = Build(Spec, 6, Rules.Get(), &Empty);
    // Compared field by field without a tolerance: empty scale lists must leave the mastered layer
    // as it is, even five levels above the base.
    EXPECT_TRUE(SameStats(Layers.TrainedStats, Layers.MasteredStats));
    // A null training counts as none too, through the functions that return a single layer.
    EXPECT_TRUE(
        SameStats(BwGetTrainedTowerStats(Spec, 6, 1, Rules.Get(), nullptr), BwGetTowerStats(Spec, 6, 1, Rules.Get())));
}

TEST_F(BwTowerStatLayersTest, TrainingScalesTheLevelledBaseOfATrait)
{
    FBwTowerSpec Spec = MakeSpec(EBwTrait::Slow);
    // The 0.05 from the mastery is kept apart from the scaling. Scale 1 gives depth 0.5 + 0.05 =
    // 0.55 and so the multiplier 0.45.
    Spec.Mastery = MakeMastery("SlowMastery", 1, {MakeModifier(EBwStat::SlowDepth, 0.05f)});
    FBwTraining Training;
    Training.TraitScales.assign(BwTraitCount, 1.0f);
    struct FCase
    {
        float Scale;
        float Multiplier;
    };
    // Depth 0.05 + BwSoftScale(0.5, 2, 0.65 - 0.05), and 0.05 + 0.5 × 0.5.
    const FCase Cases[] = {{2.0f, 0.366667f}, {0.5f, 0.7f}, {1.0f, 0.45f}};
    // At scale 2 the base depth of 0.5 would double to 1, past any allowed slow. The soft scale
    // brings it to 0.583333 instead, below the 0.6 that the mastery leaves free; with 0.05 added,
    // the multiplier is 1 - 0.633333. At scale 0.5 the base is simply halved.
    for (const FCase& Case : Cases)
    {
        Training.TraitScales[static_cast<size_t>(EBwTrait::Slow)] = Case.Scale;
        EXPECT_NEAR(Build(Spec, 1, nullptr, &Training).TrainedStats.SlowMultiplier, Case.Multiplier, 1e-5f)
            << Case.Scale;
    }
}

TEST_F(BwTowerStatLayersTest, TrainingAChainScalesOnlyWhatItKeeps)
{
    const FBwTowerSpec Spec = MakeSpec(EBwTrait::Chain);
    FBwTraining Training;
    // The list is indexed by trait and filled with the neutral 1, and it ends at the one trait
    // that this tower has.
    Training.TraitScales.assign(static_cast<size_t>(EBwTrait::Chain) + 1, 1.0f);
    Training.TraitScales[static_cast<size_t>(EBwTrait::Chain)] = 1.5f;
    const FBwTowerStatLayers Layers = Build(Spec, 1, nullptr, &Training);
    EXPECT_TRUE(IsNear(Layers.TrainedStats.ChainDamageFalloff, 0.909091));
    // The jump count stays that of the mastered layer; the scale of 1.5 goes into the falloff.
    EXPECT_EQ(Layers.TrainedStats.ChainJumps, Layers.MasteredStats.ChainJumps);
}

TEST_F(BwTowerStatLayersTest, TrainingPassesEatAndThrowCountsThrough)
{
    FBwTowerSpec Scaled = MakeSpec({{EBwTrait::Eat, Primary}, {EBwTrait::Boomerang, Secondary}});
    const FBwTowerStats Stats;
    FBwTraining Training;
    Training.TraitScales.assign(BwTraitCount, 3.0f);
    Scaled.Stats.EatCount = 2;
    Scaled.Stats.ThrowHits = 4;
    const FBwTowerStatLayers Layers = Build(Scaled, 1, nullptr, &Training);
    EXPECT_EQ(Layers.TrainedStats.EatCount, 2);
    EXPECT_EQ(Layers.TrainedStats.ThrowHits, 4);
    // The default 30 takes the full scale of 3, while the two counts above ignore it.
    EXPECT_FLOAT_EQ(Layers.TrainedStats.EatDamagePerSecond, 90.0f);
    // The bleed approaches its cap of 0.05.
    EXPECT_GT(Layers.TrainedStats.BleedPerMetre, Stats.BleedPerMetre);
    EXPECT_LT(Layers.TrainedStats.BleedPerMetre, 0.05f);
}

TEST_F(BwTowerStatLayersTest, StatScalesCombineByAddingWhatEachAdds)
{
    const FBwTowerSpec Spec = MakeSpec(EBwTrait::Crit);
    FBwTraining Training;
    Training.StatScales.assign(3, 1.0f);
    Training.StatScales[static_cast<size_t>(EBwStat::FireInterval)] = 1.25f;
    Training.StatScales[static_cast<size_t>(EBwStat::Damage)] = 1.1f;
    // The list is indexed by stat, so a single entry reaches just the first one, which is damage.
    Training.HubStatScales = {1.2f};
    FBwKindStatScale OtherKind;
    OtherKind.Primary = EBwTrait::Splash;
    OtherKind.Stat = EBwStat::Range;
    OtherKind.Scale = 2.0f;
    FBwKindStatScale OwnKind;
    OwnKind.Primary = EBwTrait::Crit;
    OwnKind.Stat = EBwStat::Range;
    OwnKind.Scale = 1.5f;
    // The tower's primary trait is Crit, so the Splash entry must not count. Range becomes 800 ×
    // 1.5 = 1200; with both entries it would be 800 × 2.5 = 2000.
    Training.KindStatScales = {OtherKind, OwnKind};
    const FBwTowerStats Trained = BwGetTrainedTowerStats(Spec, 1, 1, nullptr, &Training);
    // A fire interval is divided by its scale, so a scale above 1 means faster fire: 1 / 1.25 =
    // 0.8 seconds.
    EXPECT_FLOAT_EQ(Trained.FireInterval, 1.0f / 1.25f);
    // 1.1 and 1.2 make 1.3, not 1.32.
    EXPECT_FLOAT_EQ(Trained.Damage, 13.0f);
    EXPECT_FLOAT_EQ(Trained.Range, 1200.0f);
}

TEST_F(BwTowerStatLayersTest, CappedStatScalesApproachTheirCaps)
{
    const FBwTowerSpec Spec = MakeSpec(EBwTrait::Slow);
    FBwTraining Training;
    Training.StatScales.assign(static_cast<size_t>(EBwStat::SlowDepth) + 1, 1.0f);
    Training.StatScales[static_cast<size_t>(EBwStat::SlowDepth)] = 2.0f;
    Training.StatScales[static_cast<size_t>(EBwStat::Damage)] = 0.0f;
    // No mastery takes a share of the cap here, so the depth can approach the full 0.65: it comes
    // to about 0.615, which leaves a multiplier of about 0.385.
    const FBwTowerStats Trained = BwGetTrainedTowerStats(Spec, 1, 1, nullptr, &Training);
    // Depth BwSoftScale(0.5, 2, 0.65); a scale of 0 or less contributes nothing.
    EXPECT_NEAR(Trained.SlowMultiplier, 1.0f - (0.65f - 0.0225f / 0.65f), 1e-6f);
    EXPECT_FLOAT_EQ(Trained.Damage, 10.0f);
}

TEST_F(BwTowerStatLayersTest, GetTowerStatsIsTheMasteredLayer)
{
    const auto Rules = MakeRules();
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::Splash, Primary}, {EBwTrait::Crit, Secondary}});
    Spec.Mastery = MakeMastery("SplashMastery", 2, {MakeModifier(EBwStat::Damage, 2.0f)});
    const FBwTowerStats Stats = BwGetTowerStats(Spec, 7, 1, Rules.Get());
    EXPECT_TRUE(SameStats(Stats, Build(Spec, 7, Rules.Get()).MasteredStats));
    // Tier 7 without upgrades is six levels above the base. The mastery's 2 joins the damage of 10
    // before the growth, which gives about 35.83; added afterwards it would give about 31.86.
    EXPECT_TRUE(IsNear(Stats.Damage, 12.0 * std::pow(1.2, 6.0)));
}
