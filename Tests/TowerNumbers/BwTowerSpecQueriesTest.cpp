// The spec queries the tower numbers added to FBwTowerSpec: tiers, ways, masteries and attack rates.
#include "Rules/BwTowerSpec.h"

#include "BwTowerNumbersTestSupport.h"
#include "Text/Text.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwTowerSpecQueriesTest : public ::testing::Test
{
protected:
    static FBwTowerStats StatsWithDamage(const float Damage)
    {
        FBwTowerStats Stats;
        Stats.Damage = Damage;
        return Stats;
    }

    static FBwWayChange MakeChange(const EBwStat Stat, const EBwWayOp Op, const float Value, const int32 FromTier)
    {
        FBwWayChange Change;
        Change.Stat = Stat;
        Change.Op = Op;
        Change.Value = Value;
        Change.FromTier = FromTier;
        return Change;
    }

    // A tower with three upgrades (tiers 2 to 4) whose way is chosen at tier 3.
    static FBwTowerSpec BranchingTower()
    {
        FBwTowerSpec Spec = MakeSpec(EBwTrait::Crit);
        Spec.Upgrades = {MakeUpgrade(10, StatsWithDamage(20.0f)), MakeUpgrade(20, StatsWithDamage(30.0f)),
                         MakeUpgrade(30, StatsWithDamage(40.0f))};
        Spec.BranchTier = 3;
        FBwTowerBranch Way;
        Way.Name = FText::FromString("Sniper");
        Way.Traits = {MakeTrait(EBwTrait::Crit), MakeTrait(EBwTrait::Reach, Secondary)};
        Way.Upgrades = {MakeUpgrade(100, StatsWithDamage(50.0f)), MakeUpgrade(200, StatsWithDamage(60.0f))};
        Way.Changes = {MakeChange(EBwStat::Damage, EBwWayOp::Multiply, 2.0f, 0),
                       MakeChange(EBwStat::Range, EBwWayOp::Add, 100.0f, 4),
                       MakeChange(EBwStat::ChainJumps, EBwWayOp::Set, 9.0f, 0)};
        Way.Mastery.SkillNode = FName("SniperMastery");
        Way.Mastery.Level = 5;
        Way.Mastery.Modifiers = {FBwStatModifier()};
        Spec.Branches = {Way};
        return Spec;
    }
};

TEST_F(BwTowerSpecQueriesTest, StatsAtATierAreCappedAtTheLastUpgrade)
{
    const FBwTowerSpec Spec = BranchingTower();
    EXPECT_FLOAT_EQ(Spec.GetStatsAtTier(-3).Damage, 10.0f);
    EXPECT_FLOAT_EQ(Spec.GetStatsAtTier(1).Damage, 10.0f);
    EXPECT_FLOAT_EQ(Spec.GetStatsAtTier(2).Damage, 20.0f);
    EXPECT_FLOAT_EQ(Spec.GetStatsAtTier(4).Damage, 40.0f);
    EXPECT_FLOAT_EQ(Spec.GetStatsAtTier(90).Damage, 40.0f);
}

TEST_F(BwTowerSpecQueriesTest, TheShownLevelCountsTheLevelsMergingFoldedIn)
{
    FBwTowerSpec Spec;
    EXPECT_EQ(Spec.GetShownLevel(4), 4);
    Spec.ValueLevels = 2.6f;
    Spec.ValueTiers = 3;
    EXPECT_EQ(Spec.GetShownLevel(1), 5);
    Spec.ValueShort = 0.5f;
    EXPECT_EQ(Spec.GetShownLevel(1), 3);
    Spec.ValueLevels = 3.0f;
    EXPECT_EQ(Spec.GetShownLevel(1), 4);
    EXPECT_EQ(Spec.GetDisplayLevel(1), 4) << "the merge checks' name for it";
}

TEST_F(BwTowerSpecQueriesTest, AWayReplacesTraitsAndUpgradesFromItsTier)
{
    const FBwTowerSpec Spec = BranchingTower();
    const FBwTowerSpec Sniper = Spec.WithBranch(0);
    EXPECT_EQ(Sniper.ChosenBranch, 0);
    ASSERT_EQ(Sniper.Traits.size(), 2u);
    EXPECT_EQ(Sniper.Traits[1].Trait, EBwTrait::Reach);
    // The upgrade to tier 2 stays; the way's upgrades follow from tier 3, with its changes applied.
    ASSERT_EQ(Sniper.Upgrades.size(), 3u);
    EXPECT_FLOAT_EQ(Sniper.Upgrades[0].Stats.Damage, 20.0f);
    EXPECT_FLOAT_EQ(Sniper.Upgrades[1].Stats.Damage, 100.0f);
    EXPECT_FLOAT_EQ(Sniper.Upgrades[2].Stats.Damage, 120.0f);
    // The range change starts at tier 4.
    EXPECT_FLOAT_EQ(Sniper.Upgrades[1].Stats.Range, 800.0f);
    EXPECT_FLOAT_EQ(Sniper.Upgrades[2].Stats.Range, 900.0f);
    EXPECT_EQ(Sniper.Upgrades[2].Stats.ChainJumps, 9);
    EXPECT_EQ(Sniper.Mastery.SkillNode, FName("SniperMastery"));

    // Keeping the main numbers leaves damage and range to the upgrades.
    const FBwTowerSpec Kept = Spec.WithBranch(0, true);
    EXPECT_FLOAT_EQ(Kept.Upgrades[1].Stats.Damage, 50.0f);
    EXPECT_FLOAT_EQ(Kept.Upgrades[2].Stats.Range, 800.0f);
    EXPECT_EQ(Kept.Upgrades[2].Stats.ChainJumps, 9);

    EXPECT_EQ(Spec.WithBranch(-1).ChosenBranch, -1);
    EXPECT_EQ(Spec.WithBranch(1).Upgrades.size(), 3u);
    FBwTowerSpec NoBranchPoint = Spec;
    NoBranchPoint.BranchTier = 1;
    EXPECT_EQ(NoBranchPoint.WithBranch(0).ChosenBranch, -1);
}

TEST_F(BwTowerSpecQueriesTest, ASpecAtATierTakesTheWayOnlyFromItsBranchTier)
{
    const FBwTowerSpec Spec = BranchingTower();
    EXPECT_EQ(Spec.AtTier(2, 0).ChosenBranch, -1);
    EXPECT_EQ(Spec.AtTier(3, 0).ChosenBranch, 0);
    EXPECT_EQ(Spec.AtTier(5, 1).ChosenBranch, -1);
    EXPECT_EQ(Spec.AtTier(5, -1).ChosenBranch, -1);
    // A way already chosen stays, whatever is asked for.
    const FBwTowerSpec Chosen = Spec.WithBranch(0);
    EXPECT_EQ(Chosen.AtTier(5, 0).Upgrades.size(), Chosen.Upgrades.size());
    EXPECT_FLOAT_EQ(Chosen.AtTier(5, 0).Upgrades[2].Stats.Damage, 120.0f);
}

TEST_F(BwTowerSpecQueriesTest, PrimaryTraitsAndFighters)
{
    const FBwTowerSpec Crit = MakeSpec(EBwTrait::Crit);
    const FBwTowerSpec OtherCrit = MakeSpec({{EBwTrait::Splash, Secondary}, {EBwTrait::Crit, Primary}});
    const FBwTowerSpec Unled = MakeSpec({{EBwTrait::Crit, Secondary}});
    EXPECT_TRUE(Crit.HasSamePrimaryTrait(OtherCrit));
    EXPECT_FALSE(Crit.HasSamePrimaryTrait(Unled));
    EXPECT_FALSE(Unled.HasSamePrimaryTrait(Unled));

    EXPECT_TRUE(Crit.IsFighter());
    EXPECT_FALSE(MakeSpec(EBwTrait::Aura, EBwDelivery::None).IsFighter());
    EXPECT_TRUE(MakeSpec(EBwTrait::Eat, EBwDelivery::None).IsFighter());
    EXPECT_TRUE(MakeSpec(EBwTrait::Summon, EBwDelivery::None).IsFighter());
}

TEST_F(BwTowerSpecQueriesTest, MergedMasteryAmountsWeighByTheirTrait)
{
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Burn, Secondary}});
    FBwMergedMastery Merged;
    Merged.Mastery.SkillNode = FName("BurnMastery");
    Merged.RankScale = 2.0f;
    FBwStatModifier Modifier;
    Modifier.Stat = EBwStat::BurnDamagePerSecond;
    Modifier.Amount = 5.0f;
    // 5 × the burn's strength 0.6 × the rank scale 2.
    EXPECT_FLOAT_EQ(Spec.GetMasteryModifierAmount(Merged, Modifier, nullptr, 1.0f), 6.0f);
    // The spec's own kind of mastery keeps its full weight.
    Spec.ValueMastery = FName("BurnMastery");
    EXPECT_FLOAT_EQ(Spec.GetMasteryModifierAmount(Merged, Modifier, nullptr, 1.0f), 10.0f);
    // Without a rank scale of its own, the default one.
    Merged.RankScale = 0.0f;
    EXPECT_FLOAT_EQ(Spec.GetMasteryModifierAmount(Merged, Modifier, nullptr, 3.0f), 15.0f);
    Modifier.bScalesWithRank = false;
    EXPECT_FLOAT_EQ(Spec.GetMasteryModifierAmount(Merged, Modifier, nullptr, 3.0f), 5.0f);
    // A trait the tower spec lacks gives nothing; a stat of no trait counts in full.
    Modifier.Stat = EBwStat::PoisonDamagePerSecond;
    EXPECT_FLOAT_EQ(Spec.GetMasteryModifierAmount(Merged, Modifier, nullptr, 3.0f), 0.0f);
    Modifier.Stat = EBwStat::Damage;
    Modifier.bScalesWithRank = true;
    Spec.ValueMastery = FName();
    EXPECT_FLOAT_EQ(Spec.GetMasteryModifierAmount(Merged, Modifier, nullptr, 3.0f), 15.0f);
}

TEST_F(BwTowerSpecQueriesTest, AttackRatesAndHeldStacks)
{
    const auto Rules = MakeRules();
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::Poison, Primary}, {EBwTrait::Ramp, Secondary}});
    Spec.Stats.FireInterval = 0.5f;
    EXPECT_FLOAT_EQ(Spec.GetAttackRate(Spec.Stats, 1.0f, false), 2.0f);
    EXPECT_FLOAT_EQ(Spec.GetAttackRate(Spec.Stats, 1.5f, true), 6.0f);
    Spec.Stats.FireInterval = 0.02f;
    // The tamed fire floor caps a shooting tower at 10 attacks a second, never a summoner.
    EXPECT_FLOAT_EQ(Spec.GetFlooredAttackRate(Spec.Stats, 1.0f, Rules.Get(), false), 10.0f);
    EXPECT_FLOAT_EQ(Spec.GetFlooredAttackRate(Spec.Stats, 1.0f, nullptr, false), 50.0f);
    FBwTowerSpec Summoner = MakeSpec(EBwTrait::Summon, EBwDelivery::None);
    Summoner.Stats.SummonInterval = 0.01f;
    EXPECT_FLOAT_EQ(Summoner.GetFlooredAttackRate(Summoner.Stats, 1.0f, Rules.Get(), false), 20.0f);

    // Poison stacks count the ramp: 3 darts at 2 attacks a second renew 4-second stacks before they run out.
    Spec.Stats.FireInterval = 1.0f;
    EXPECT_FLOAT_EQ(Spec.GetPoisonStacksHeld(Spec.Stats, 1.0f, nullptr, 3), 4.0f);
    // One dart every 8 seconds keeps a 4-second stack half of the time.
    Spec.Stats.FireInterval = 16.0f;
    EXPECT_FLOAT_EQ(Spec.GetPoisonStacksHeld(Spec.Stats, 1.0f, nullptr, 1), 0.5f);
    EXPECT_FLOAT_EQ(MakeSpec(EBwTrait::Poison, EBwDelivery::None).GetPoisonStacksHeld(Spec.Stats, 1.0f, nullptr, 1),
                    0.0f);

    // Burn: every 0.5 s with 2-second stacks keeps all of them; every 3 s one stack keeps two thirds.
    FBwTowerSpec Burn = MakeSpec(EBwTrait::Burn);
    Burn.Stats.BurnDuration = 2.0f;
    Burn.Stats.FireInterval = 0.5f;
    EXPECT_FLOAT_EQ(Burn.GetBurnStacksHeld(Burn.Stats, 1.0f, nullptr), 3.0f);
    Burn.Stats.FireInterval = 3.0f;
    EXPECT_NEAR(Burn.GetBurnStacksHeld(Burn.Stats, 1.0f, nullptr), 2.0f / 3.0f, 1e-6f);
}
