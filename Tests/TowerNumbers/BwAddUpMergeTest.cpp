#include "TowerNumbers/BwAddUpMerge.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwMergeRules.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"

#include <gtest/gtest.h>

namespace BwAddUpMergeTestPrivate
{
using namespace BwTowerNumbersTest;

// A shooter without traits: it deals its damage a second against one plain enemy, so its measure is linear.
FBwLevelledTower MakeShooter(const int64 Cost = 100)
{
    FBwLevelledTower Tower;
    Tower.Spec.Delivery = EBwDelivery::Projectile;
    Tower.Stats = Tower.Spec.Stats;
    Tower.Cost = Cost;
    return Tower;
}

class BwAddUpMergeTest : public ::testing::Test
{
protected:
    float MergedDamage(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder)
    {
        return BwMergeTowerSpecs(Leader, Feeder, Rules, nullptr, nullptr).Stats.Damage;
    }

    FBwMergeRules Rules;
};

TEST_F(BwAddUpMergeTest, TwoEqualPartsAddUpWithTheBonus)
{
    // Each deals 10 a second; the target is 1.2 x 10 + 10 = 22, and the merged tower's shots come 1.1 times as
    // often, so its damage becomes 20.
    EXPECT_NEAR(MergedDamage(MakeShooter(), MakeShooter()), 20.0f, 1e-3f);

    // A merged tower that already reaches the sum is left as it is.
    Rules.AddUpBonus = 0.0f;
    Rules.MergeBonus = 0.41421356f;
    EXPECT_NEAR(MergedDamage(MakeShooter(), MakeShooter()), 14.142136f, 1e-4f);
}

TEST_F(BwAddUpMergeTest, FactorsOutsideTheLimits)
{
    // A factor past the most is no scaling at all, not the most.
    Rules.AddUpMaxScale = 1.5f;
    EXPECT_NEAR(MergedDamage(MakeShooter(), MakeShooter()), 11.0f, 1e-4f);

    // A merged tower three times as strong comes down only to the least factor.
    Rules.AddUpMaxScale = 50.0f;
    Rules.MergeBonus = 2.0f;
    Rules.AddUpMinScale = 0.5f;
    EXPECT_NEAR(MergedDamage(MakeShooter(0), MakeShooter(0)), 15.0f, 1e-3f);
}

TEST_F(BwAddUpMergeTest, APartThatBoughtLittleForItsGoldNeverWeakensTheMerge)
{
    Rules.MergeBonus = 2.0f;
    // Priced: the feeder's 10 a second for 1 gold against the leader's for 100: the leader falls below its share.
    EXPECT_NEAR(MergedDamage(MakeShooter(100), MakeShooter(1)), 30.0f, 1e-3f);
    // Unpriced the merge comes down to the target: (22 - 90) / 90 + 1 of 30.
    Rules.bAddUpPricesFeeders = false;
    EXPECT_NEAR(MergedDamage(MakeShooter(100), MakeShooter(1)), 30.0f * (1.0f - 68.0f / 90.0f), 1e-3f);
}

TEST_F(BwAddUpMergeTest, PartsWithoutDamageAreNotScaled)
{
    FBwLevelledTower Quiet = MakeShooter();
    Quiet.Stats.Damage = 0.0f;
    Quiet.Spec.Stats.Damage = 0.0f;
    bool bFollowPlace = true;
    uint8 Mask = 0;
    const FBwTowerSpec Merged = BwMergeTowerSpecs(Quiet, Quiet, Rules, nullptr, nullptr);
    EXPECT_EQ(
        BwAddUpScale(Quiet.Spec, Quiet.Stats, 100, Quiet.Spec, Quiet.Stats, 100, Merged, Rules, bFollowPlace, Mask),
        1.0f);
    EXPECT_FALSE(bFollowPlace);
}

TEST_F(BwAddUpMergeTest, OnlyTheNumbersThatCountAreScaled)
{
    FBwTowerSpec Burner = MakeSpec(EBwTrait::Burn);
    const FBwDpsTarget Plain{0.0f, 0.2f, 0.0f, 1.0f};
    FBwTowerDps Base = BwEvaluateTowerDps(Burner, Burner.Stats, Plain, 1.0f, nullptr, 5, true);
    EXPECT_EQ(BwFindDamageNumbersThatCount(Burner, Base, Rules), BwDamageNumber::Damage | BwDamageNumber::Burn);
    // A burn that is gone at once deals nothing, so its number doesn't count.
    Burner.Stats.BurnDuration = 0.0f;
    Base = BwEvaluateTowerDps(Burner, Burner.Stats, Plain, 1.0f, nullptr, 5, true);
    EXPECT_EQ(BwFindDamageNumbersThatCount(Burner, Base, Rules), BwDamageNumber::Damage);
    Rules.bAddUpScalesWhatCounts = false;
    EXPECT_EQ(BwFindDamageNumbersThatCount(Burner, Base, Rules), BwDamageNumber::All);

    // Scaling up by place: a secondary trait's number grows by 0.6 of the growth.
    FBwTowerSpec Mixed = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Burn, Secondary}});
    FBwTowerStats Stats = Mixed.Stats;
    BwScaleDamageNumbers(Stats, Mixed, 2.0f, &Rules, BwDamageNumber::All);
    EXPECT_FLOAT_EQ(Stats.Damage, 20.0f);
    EXPECT_FLOAT_EQ(Stats.BurnDamagePerSecond, 8.0f * 1.6f);
    Stats = Mixed.Stats;
    BwScaleDamageNumbers(Stats, Mixed, 0.5f, &Rules, BwDamageNumber::Burn);
    EXPECT_FLOAT_EQ(Stats.Damage, 10.0f);
    EXPECT_FLOAT_EQ(Stats.BurnDamagePerSecond, 4.0f);
}

// Burn, FrostNova, Poison, Summon and Eat each have one number that deals damage, which an adding-up merge scales.
TEST(BwAddUpMerge, EachDamageNumberIsItsTraitsDealingField)
{
    FBwTowerStats Stats;
    struct FCase
    {
        EBwTrait Trait;
        const float* Field;
        uint8 Bit;
    };
    const FCase Cases[] = {
        {EBwTrait::Burn, &Stats.BurnDamagePerSecond, BwDamageNumber::Burn},
        {EBwTrait::FrostNova, &Stats.NovaDamage, BwDamageNumber::FrostNova},
        {EBwTrait::Poison, &Stats.PoisonDamagePerSecond, BwDamageNumber::Poison},
        {EBwTrait::Summon, &Stats.SummonHealth, BwDamageNumber::Summon},
        {EBwTrait::Eat, &Stats.EatDamagePerSecond, BwDamageNumber::Eat},
        {EBwTrait::Splash, nullptr, 0},
        {EBwTrait::Crit, nullptr, 0},
        {EBwTrait::Boomerang, nullptr, 0},
        {static_cast<EBwTrait>(18), nullptr, 0},
    };
    for (const FCase& Case : Cases)
    {
        uint8 Bit = 255;
        EXPECT_EQ(BwDamageNumberOf(Stats, Case.Trait, Bit), Case.Field) << static_cast<int>(Case.Trait);
        EXPECT_EQ(Bit, Case.Bit) << static_cast<int>(Case.Trait);
    }
}
} // namespace BwAddUpMergeTestPrivate
