#include "TowerNumbers/BwLevelCurve.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

TEST(BwLevelCurve, LevelPowerCountsTiersPastTheUpgradesAndValueLevels)
{
    FBwTowerSpec Spec = MakeSpec(EBwTrait::Crit);
    Spec.Upgrades = {MakeUpgrade(50), MakeUpgrade(60)};
    EXPECT_FLOAT_EQ(BwGetLevelPower(Spec, 1), 0.0f);
    EXPECT_FLOAT_EQ(BwGetLevelPower(Spec, 3), 0.0f);
    EXPECT_FLOAT_EQ(BwGetLevelPower(Spec, 5), 2.0f);
    Spec.ValueLevels = 1.5f;
    EXPECT_FLOAT_EQ(BwGetLevelPower(Spec, 2), 1.5f);
    Spec.ValueLevels = -3.0f;
    EXPECT_FLOAT_EQ(BwGetLevelPower(Spec, 5), 2.0f);
}

TEST(BwLevelCurve, NoRulesOrNoPowerLeavesTheStats)
{
    const auto Rules = MakeRules();
    FBwTowerSpec Spec = MakeSpec(EBwTrait::Crit);
    Spec.Upgrades = {MakeUpgrade(50)};
    const FBwTowerStats Stats;
    const FBwTowerStats Levelled = BwApplyLevelCurve(Stats, Spec, 2, Rules.Get());
    EXPECT_FLOAT_EQ(Levelled.Damage, Stats.Damage);
    EXPECT_FLOAT_EQ(Levelled.CritMultiplier, Stats.CritMultiplier);
    EXPECT_FLOAT_EQ(BwApplyLevelCurve(Stats, Spec, 9, nullptr).Damage, Stats.Damage);
}

TEST(BwLevelCurve, EachTraitGrowsByItsTierPlaceAndRule)
{
    const auto Rules = MakeRules();
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::Crit, Primary},
                                  {EBwTrait::Burn, Secondary},
                                  {EBwTrait::Splash, Tertiary},
                                  {EBwTrait::Slow, Tertiary}});
    FBwTowerStats Stats;
    Stats.BurnDamageAmpPerStack = 0.1f;
    // Ten levels past the (no) upgrades.
    const FBwTowerStats Levelled = BwApplyLevelCurve(Stats, Spec, 11, Rules.Get());
    EXPECT_TRUE(IsNear(Levelled.Damage, 61.917364));
    // Full boost up to the knee of 8 levels, half of it beyond.
    EXPECT_TRUE(IsNear(Levelled.CritMultiplier, 4.124646));
    // A growth number at the secondary trait's relative strength 0.08 / 0.15.
    EXPECT_TRUE(IsNear(Levelled.BurnDamagePerSecond, 22.042369));
    // The per-stack amplification takes the tamed share of the boost.
    EXPECT_TRUE(IsNear(Levelled.BurnDamageAmpPerStack, 0.131773));
    // Tamed splash adds radius by the relative strength.
    EXPECT_TRUE(IsNear(Levelled.SplashRadius, 290.0));
    // The fourth trait: its slow strength approaches the deepest slow.
    EXPECT_TRUE(IsNear(Levelled.SlowMultiplier, 0.414286));
    EXPECT_TRUE(IsNear(Levelled.SlowDuration, 2.0));
    EXPECT_EQ(Levelled.BurnMaxStacks, 6);
}

TEST(BwLevelCurve, TamedCountsGrowInWholeStepsWithSlack)
{
    const auto Rules = MakeRules();
    Rules->Tamed.CountPerLevel = 0.3333333f;
    const FBwTowerSpec Spec = MakeSpec(EBwTrait::Chain);
    const FBwTowerStats Stats;
    EXPECT_EQ(BwApplyLevelCurve(Stats, Spec, 3, Rules.Get()).ChainJumps, 4);
    // 3 × 0.3333333 is a hair below 1: the slack makes it a whole jump.
    EXPECT_EQ(BwApplyLevelCurve(Stats, Spec, 4, Rules.Get()).ChainJumps, 5);

    // Without tamed scaling the jumps take the boost: 4 × (1 + 2^0.9 × 0.15), rounded.
    Rules->Tamed.bOn = false;
    EXPECT_EQ(BwApplyLevelCurve(Stats, Spec, 3, Rules.Get()).ChainJumps, 5);
}

TEST(BwLevelCurve, APureSummonerGetsTheBoostAndTheDamageGrowth)
{
    const auto Rules = MakeRules();
    const FBwTowerStats Stats;
    const FBwTowerSpec Pure = MakeSpec(EBwTrait::Summon, EBwDelivery::None);
    EXPECT_TRUE(IsNear(BwApplyLevelCurve(Stats, Pure, 2, Rules.Get()).SummonHealth, 82.8));
    const FBwTowerSpec Shooting = MakeSpec(EBwTrait::Summon, EBwDelivery::Projectile);
    EXPECT_TRUE(IsNear(BwApplyLevelCurve(Stats, Shooting, 2, Rules.Get()).SummonHealth, 72.0));
}

TEST(BwLevelCurve, CappedNumbersApproachTheirCaps)
{
    const auto Rules = MakeRules();
    FBwTowerStats Stats;
    Stats.IncomeLeech = 0.1f;
    const FBwTowerSpec Aura = MakeSpec(EBwTrait::Aura);
    EXPECT_TRUE(IsNear(BwApplyLevelCurve(Stats, Aura, 5, Rules.Get()).FireRateBonus, 0.361218));
    // With income as a secondary trait there is no payback: the leech takes the boost toward 0.4.
    const FBwTowerSpec Leech = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Income, Primary}});
    EXPECT_TRUE(IsNear(BwApplyLevelCurve(Stats, Leech, 5, Rules.Get()).IncomeLeech, 0.144487));
    // A freeze at its cap keeps its value.
    const FBwTowerSpec Nova = MakeSpec(EBwTrait::FrostNova);
    EXPECT_FLOAT_EQ(BwApplyLevelCurve(Stats, Nova, 5, Rules.Get()).NovaFreezeDuration, 0.96f);

    Rules->Tamed.bOn = false;
    EXPECT_TRUE(IsNear(BwApplyLevelCurve(Stats, Aura, 5, Rules.Get()).FireRateBonus, 0.25 * 1.5223303));
}

TEST(BwLevelCurve, WholeTowerGrowthAddsCountsAndTimes)
{
    const auto Rules = MakeRules();
    const FBwTowerStats Stats;
    const FBwTowerSpec Thrower = MakeSpec({{EBwTrait::Boomerang, Primary}, {EBwTrait::Detonate, Secondary}});
    const FBwTowerStats Levelled = BwApplyLevelCurve(Stats, Thrower, 4, Rules.Get());
    // floor(3 × 0.34 + 0.0001) extra throw hits.
    EXPECT_EQ(Levelled.ThrowHits, 2);
    EXPECT_FLOAT_EQ(Levelled.DetonateBonus, Stats.DetonateBonus);
    EXPECT_TRUE(IsNear(Levelled.GooSeconds, 16.0 - 12.0 * 12.0 / (12.0 + 0.6)));

    FBwTowerSpec MergedSlow = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Slow, Secondary}});
    MergedSlow.Generation = 1;
    // The slow grows by its strength on the merged tower, 0.6.
    EXPECT_TRUE(IsNear(BwApplyLevelCurve(Stats, MergedSlow, 5, Rules.Get()).SlowDuration, 1.5 + 4 * 0.05 * 0.6));
}

TEST(BwLevelCurve, AnIncomeTowerPaysBackTheGoldOfItsLevels)
{
    const auto Rules = MakeRules();
    const FBwTowerSpec Bank = MakeSpec(EBwTrait::Income);
    const FBwTowerStats Stats;
    // Levels 1 and 2 cost 50 and 75: 125 gold back over 12 waves on top of 25.
    EXPECT_EQ(BwApplyLevelCurve(Stats, Bank, 3, Rules.Get()).IncomePerWave, 35);

    Rules->Levels.IncomePaybackWaves = 0.0f;
    EXPECT_GT(BwApplyLevelCurve(Stats, Bank, 3, Rules.Get()).IncomePerWave, 25);
    EXPECT_NE(BwApplyLevelCurve(Stats, Bank, 3, Rules.Get()).IncomePerWave, 35);
}
