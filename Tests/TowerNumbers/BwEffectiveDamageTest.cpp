/*
 * Checks the damage-per-second model by hand-worked sums for one enemy (Single), a group and a
 * crowd. Most tests build a tower spec from its traits, change a few stats and pass it through
 * Evaluate, which calls the model with that spec's own stats. The sums rest on a base hit of 10
 * once a second, so an expected value can be read as attacks in a cycle divided by its length. The
 * last tests cover the pieces beneath the totals: combustion, crowd sizes and each enemy's share
 * of an attack.
 */
#include "TowerNumbers/BwEffectiveDamage.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwEffectiveDamageTest : public ::testing::Test
{
protected:
    // A hit keeps at least 0.2 of its damage whatever the armour, which sets the floor of 2 on a
    // hit of 10.
    static FBwDpsTarget Target(const float Armor = 0.0f) { return FBwDpsTarget{Armor, 0.2f, 0.0f, 1.0f}; }

    // Null rules are the default, so a test that depends on a rule has to pass its own; the group
    // is five unless a test says otherwise.
    static FBwTowerDps Evaluate(const FBwTowerSpec& Spec, const FBwDpsTarget& Enemy,
                                const UBwGameRules* const Rules = nullptr, const int32 Targets = 5)
    {
        return BwEvaluateTowerDps(Spec, Spec.Stats, Enemy, 1.0f, Rules, Targets, true);
    }

    // The period between crits is Interval / Rate: 4 / 0.8 = 5 and 9 / 2 = 4.5.
    static FBwTowerSpec CritTower(const int32 Interval, const float Rate)
    {
        FBwTowerSpec Spec = MakeSpec(EBwTrait::Crit);
        Spec.Stats.CritInterval = Interval;
        Spec.Stats.CritRate = Rate;
        return Spec;
    }
};

TEST_F(BwEffectiveDamageTest, CritsFallOnAFixedRhythm)
{
    // Attacks count from 1, so the first crit comes at the end of a period and not at its start.
    for (int32 Attack = 1; Attack <= 12; ++Attack)
    {
        EXPECT_EQ(BwIsCritAttack(Attack, 4.0f), Attack % 4 == 0) << Attack;
        EXPECT_EQ(BwIsCritAttack(Attack, 5.0f), Attack % 5 == 0) << Attack;
    }
    // A fractional period spreads the crits: 4.5 crits on attacks 5, 9, 14, 18.
    const bool Expected[] = {false, false, false, false, true, false, false, false, true,
                             false, false, false, false, true, false, false, false, true};
    // A crit falls where the whole number of periods passed goes up: 4 / 4.5 is below 1 and 5 /
    // 4.5 above it, so attack 5 crits; 9 / 4.5 reaches 2, so attack 9 does.
    for (int32 Attack = 1; Attack <= 18; ++Attack)
    {
        EXPECT_EQ(BwIsCritAttack(Attack, 4.5f), Expected[Attack - 1]) << Attack;
    }
    // Neither an attack numbered 0 nor a period of 0 gives a crit, although 0 is a multiple of 4.
    EXPECT_FALSE(BwIsCritAttack(0, 4.0f));
    EXPECT_FALSE(BwIsCritAttack(4, 0.0f));
}

TEST_F(BwEffectiveDamageTest, TheCritPeriodSetsTheCycle)
{
    struct FCase
    {
        int32 Interval;
        float Rate;
        float Single;
    };
    const FCase Cases[] = {
        // Three hits of 10 and one of 25 in four attacks a second.
        {4, 1.0f, 13.75f},
        // Period 5: four hits and one crit.
        {4, 0.8f, 13.0f},
        // Period 4.5: a cycle of 240 attacks with 53 crits.
        {9, 2.0f, (187.0f * 10.0f + 53.0f * 25.0f) / 240.0f},
    };
    // In the last case 240 / 4.5 = 53.3, so 53 whole crits and 187 normal hits fit, about 13.31 a
    // hit. An endless run would average 13.33.
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(IsNear(Evaluate(CritTower(Case.Interval, Case.Rate), Target()).Single, Case.Single))
            << Case.Interval << " / " << Case.Rate;
    }
}

TEST_F(BwEffectiveDamageTest, ArmourNeverTakesAHitBelowItsLeastShare)
{
    const FBwTowerSpec Plain = MakeSpec(EBwTrait::Reach);
    // 10 - 15 would be negative, so the floor of 2 holds; armour 4 leaves 6, above the floor.
    EXPECT_FLOAT_EQ(Evaluate(Plain, Target(15.0f)).Single, 2.0f);
    EXPECT_FLOAT_EQ(Evaluate(Plain, Target(4.0f)).Single, 6.0f);
    // Negative armour adds to each hit.
    EXPECT_FLOAT_EQ(Evaluate(Plain, Target(-5.0f)).Single, 15.0f);
}

TEST_F(BwEffectiveDamageTest, CriticalHitsPierceAllArmour)
{
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::ArmorPierce, Secondary}});
    Spec.Stats.CritInterval = 4;
    // Normal hits pierce 10 of 30 and keep the least share 2; the crit deals all of its 25.
    EXPECT_FLOAT_EQ(Evaluate(Spec, Target(30.0f)).Single, (3.0f * 2.0f + 25.0f) / 4.0f);
}

TEST_F(BwEffectiveDamageTest, PulsesAndSplashesHitEveryEnemyInReach)
{
    const FBwTowerSpec Pulse = MakeSpec(EBwTrait::Reach, EBwDelivery::Pulse);
    const FBwTowerDps Pulsed = Evaluate(Pulse, Target());
    EXPECT_FLOAT_EQ(Pulsed.Single, 10.0f);
    EXPECT_FLOAT_EQ(Pulsed.Group, 5.0f * Pulsed.Single);
    // Splash reaches as many enemies as the call states: three here, at the full 10 each.
    const FBwTowerDps Splashed = Evaluate(MakeSpec(EBwTrait::Splash), Target(), nullptr, 3);
    EXPECT_FLOAT_EQ(Splashed.Group, 30.0f);
}

TEST_F(BwEffectiveDamageTest, ChainJumpsFallOffAndBlendInTheCrit)
{
    const FBwTowerDps Chain = Evaluate(MakeSpec(EBwTrait::Chain), Target());
    EXPECT_FLOAT_EQ(Chain.Single, 10.0f);
    // Each jump keeps 0.8 of the one before, so four jumps after the first hit bring the group to
    // about 33.6.
    EXPECT_TRUE(IsNear(Chain.Group, 10.0 * (1 + 0.8 + 0.64 + 0.512 + 0.4096)));

    // With Arc Strike a critical attack reaches one enemy more, all five at full damage; one normal jump in
    // three carries a crit.
    FBwTowerSpec ArcChain = MakeSpec({{EBwTrait::Chain, Primary}, {EBwTrait::Crit, Secondary}});
    ArcChain.Stats.CritInterval = 4;
    const FBwTowerDps Arc = Evaluate(ArcChain, Target());
    // A jump counts as two normal hits and one crit out of three: (2 × 10 × falloff + 25) / 3,
    // summed over four jumps. Crits ignore the falloff.
    const double NormalAttack = 10.0 + (20.0 * (0.8 + 0.64 + 0.512 + 0.4096) + 4 * 25.0) / 3.0;
    EXPECT_TRUE(IsNear(Arc.Group, (3.0 * NormalAttack + 125.0) / 4.0));
    // Jumps land on other enemies, so one enemy sees the plain crit rhythm: (3 × 10 + 25) / 4.
    EXPECT_FLOAT_EQ(Arc.Single, 13.75f);
}

TEST_F(BwEffectiveDamageTest, ANovaAddsItsDamageToEveryEnemyOnItsBeat)
{
    const FBwTowerDps Nova = Evaluate(MakeSpec(EBwTrait::FrostNova), Target());
    // Every twelfth attack a nova of 20 hits all five.
    EXPECT_TRUE(IsNear(Nova.Single, (11.0 * 10.0 + 30.0) / 12.0));
    // The group takes twelve single hits of 10 and one nova of 5 × 20, so 220 over twelve attacks;
    // the nova doesn't replace the hit it comes with.
    EXPECT_TRUE(IsNear(Nova.Group, (12.0 * 10.0 + 100.0) / 12.0));
}

TEST_F(BwEffectiveDamageTest, DartsPoisonSeveralEnemiesAndWeighTheExtraDartsOnOne)
{
    FBwTowerSpec Spec = MakeSpec(EBwTrait::Poison);
    // Three darts and one enemy: the extra two still count, but each for less than the one before.
    // With five enemies each dart finds its own target and counts in full.
    Spec.Stats.ShotCount = 3;
    const FBwTowerDps Darts = Evaluate(Spec, Target());
    // One enemy: the hit, the two extra darts weighed by 1/sqrt(2) + 1/sqrt(3), and four stacks of 5 a second.
    EXPECT_TRUE(IsNear(Darts.Single, 10.0 + 10.0 * (0.70710678 + 0.57735027) + 20.0));
    // Five enemies: three darted, the poison on the one the shot hit.
    EXPECT_TRUE(IsNear(Darts.Group, 30.0 + 20.0));
}

TEST_F(BwEffectiveDamageTest, ThermalShockCountsTheFreezesOfTheSecondCycle)
{
    const FBwTowerSpec Spec = MakeSpec({{EBwTrait::FrostNova, Primary}, {EBwTrait::Burn, Secondary}});
    const FBwTowerDps Shocked = Evaluate(Spec, Target());
    // Hits and the nova every twelfth attack, three burn stacks of 8, and one shock a cycle: 1 / 12 × 3 × 2 × 8.
    const double Attacks = (11.0 * 10.0 + 30.0) / 12.0;
    EXPECT_TRUE(IsNear(Shocked.Single, Attacks + 24.0 + 4.0));
    EXPECT_TRUE(IsNear(Shocked.Group, 220.0 / 12.0 + 24.0 + 4.0));

    const auto Rules = MakeRules();
    Rules->Tamed.bOn = false;
    // With no shock time the 4 drops out, while the 24 from the burn stacks stays.
    Rules->SignatureFusions.ThermalShockSeconds = 0.0f;
    EXPECT_TRUE(IsNear(Evaluate(Spec, Target(), Rules.Get()).Single, Attacks + 24.0));
}

TEST_F(BwEffectiveDamageTest, AFlooredRateDealsTheSameDamageInFewerHits)
{
    const auto Rules = MakeRules();
    FBwTowerSpec Fast = MakeSpec(EBwTrait::Reach);
    // At 0.05 s the tower would deal 20 hits of 10 a second. The result of 100 against armour 10
    // means that the rules slow it to 10 hits of 20, each losing 10. Without rules the 20 small
    // hits all fall to the floor of 2, which makes 40.
    Fast.Stats.FireInterval = 0.05f;
    EXPECT_TRUE(IsNear(Evaluate(Fast, Target(), Rules.Get()).Single, 200.0));
    // Larger hits lose less to armour.
    EXPECT_TRUE(IsNear(Evaluate(Fast, Target(10.0f), Rules.Get()).Single, 100.0));
    EXPECT_TRUE(IsNear(Evaluate(Fast, Target(10.0f)).Single, 40.0));
}

TEST_F(BwEffectiveDamageTest, TowersWithoutADeliverySummonAndEat)
{
    EXPECT_FLOAT_EQ(Evaluate(MakeSpec({}, EBwDelivery::None), Target()).Single, 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(MakeSpec({}, EBwDelivery::None), Target()).Group, 0.0f);

    const FBwTowerDps Summons = Evaluate(MakeSpec(EBwTrait::Summon, EBwDelivery::None), Target());
    // A summon's hit of 60 counts at half a hit a second, and without an area trait it strikes one
    // enemy even in a group.
    EXPECT_FLOAT_EQ(Summons.Single, 30.0f);
    EXPECT_FLOAT_EQ(Summons.Group, 30.0f);

    // Summons carry the splash at its strength 0.6 to the other four.
    const FBwTowerSpec Splashing =
        MakeSpec({{EBwTrait::Summon, Primary}, {EBwTrait::Splash, Secondary}}, EBwDelivery::None);
    const FBwTowerDps Carried = Evaluate(Splashing, Target());
    EXPECT_FLOAT_EQ(Carried.Single, 30.0f);
    // The other four take 0.6 × 60 = 36 each, so the group gets (144 + 60) × 0.5 = 102.
    EXPECT_FLOAT_EQ(Carried.Group, (4.0f * 36.0f + 60.0f) * 0.5f);

    const auto Rules = MakeRules();
    const FBwTowerSpec Eater = MakeSpec({{EBwTrait::Summon, Primary}, {EBwTrait::Eat, Secondary}}, EBwDelivery::None);
    const FBwTowerDps Eating = Evaluate(Eater, Target(), Rules.Get());
    // Eating doubles the 30 of the plain summoner, for one enemy and for the group alike.
    EXPECT_FLOAT_EQ(Eating.Single, 60.0f);
    EXPECT_FLOAT_EQ(Eating.Group, 60.0f);
}

TEST_F(BwEffectiveDamageTest, NothingCombustsWithoutRules)
{
    FBwTowerSpec Spec = MakeSpec({{EBwTrait::Burn, Primary}, {EBwTrait::Poison, Secondary}});
    Spec.Stats.FireInterval = 0.5f;
    // Combustion needs both a rules object and its switch; fresh rules have the switch off, so
    // they give 0 just as null does.
    const auto Rules = MakeRules();
    EXPECT_FLOAT_EQ(Spec.GetCombustDamage(Spec.Stats, 1.0f, 1.0f, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(Spec.GetCombustDamage(Spec.Stats, 1.0f, 1.0f, Rules.Get()), 0.0f);
    Rules->bBurnPoisonCombust = true;
    // One stack a hit, 8 a second for 3 seconds, a fifth of it.
    EXPECT_FLOAT_EQ(Spec.GetCombustDamage(Spec.Stats, 1.0f, 1.0f, Rules.Get()), 4.8f);
    // Only the direction is checked here, since the estimate also depends on how often the stacks
    // combust.
    EXPECT_GT(Evaluate(Spec, Target(), Rules.Get()).Single, Evaluate(Spec, Target()).Single);
}

TEST_F(BwEffectiveDamageTest, TheEstimateUsesAGroupOfFiveAndTheCrowd)
{
    FBwTowerSpec Short = MakeSpec(EBwTrait::Chain);
    Short.Stats.ChainJumps = 2;
    ASSERT_EQ(Short.GetCrowdSize(Short.Stats), 3);
    const FBwTowerDps Estimate = BwEstimateTowerDps(Short, Short.Stats, Target(), 1.0f, nullptr);
    // Two jumps reach three enemies, but the crowd is never counted smaller than the group of
    // five, so both totals agree.
    EXPECT_EQ(Estimate.CrowdSize, 5);
    EXPECT_FLOAT_EQ(Estimate.Crowd, Estimate.Group);
    EXPECT_FLOAT_EQ(Estimate.Start, Estimate.Single);

    FBwTowerSpec Long = Short;
    Long.Stats.ChainJumps = 7;
    Long.Stats.ChainDamageFalloff = 1.0f;
    const FBwTowerDps Crowd = BwEstimateTowerDps(Long, Long.Stats, Target(), 1.0f, nullptr);
    // Seven jumps reach eight enemies. Without falloff each takes 10: 80 for the crowd, 50 for the
    // five of the group.
    EXPECT_EQ(Crowd.CrowdSize, 8);
    EXPECT_FLOAT_EQ(Crowd.Crowd, 80.0f);
    EXPECT_FLOAT_EQ(Crowd.Group, 50.0f);
    EXPECT_EQ(Crowd.CascadeSingle, 0.0f);

    // A ramping tower starts cold.
    const FBwTowerSpec Ramp = MakeSpec(EBwTrait::Ramp);
    const FBwTowerDps Ramped = BwEstimateTowerDps(Ramp, Ramp.Stats, Target(), 1.0f, nullptr);
    // Single is the rate once the ramp has built up, Start the rate before it, so a ramp of double
    // damage shows as 20 and 10.
    EXPECT_FLOAT_EQ(Ramped.Single, 20.0f);
    EXPECT_FLOAT_EQ(Ramped.Start, 10.0f);
}

TEST_F(BwEffectiveDamageTest, CrowdSizesFollowTheAttack)
{
    FBwTowerStats Stats;
    Stats.ChainJumps = 3;
    Stats.ShotCount = 6;
    Stats.ThrowHits = 9;
    // The larger reach wins: a chain of 1 + 3 enemies against 6 shots. A pulse ignores its chain
    // jumps and reports 1, while summons carry a chain and report 4.
    EXPECT_EQ(MakeSpec({{EBwTrait::Chain, Primary}, {EBwTrait::Poison, Secondary}}).GetCrowdSize(Stats), 6);
    EXPECT_EQ(MakeSpec(EBwTrait::Boomerang).GetCrowdSize(Stats), 9);
    EXPECT_EQ(MakeSpec(EBwTrait::Chain, EBwDelivery::Pulse).GetCrowdSize(Stats), 1);
    EXPECT_EQ(
        MakeSpec({{EBwTrait::Summon, Primary}, {EBwTrait::Chain, Secondary}}, EBwDelivery::None).GetCrowdSize(Stats),
        4);
}

TEST_F(BwEffectiveDamageTest, DamageSharesListEveryEnemyAnAttackHits)
{
    FBwTowerStats Stats;
    Stats.ChainJumps = 3;
    Stats.ChainDamageFalloff = 0.5f;
    const FBwTowerSpec Chain = MakeSpec(EBwTrait::Chain);
    // One entry per enemy hit, the first being the direct target. The list ends at the enemies
    // present (3 in the next case) or at the chain's reach (4 of 5 here).
    EXPECT_EQ(BwTargetDamageShares(Chain, Stats, 5, 0, false), (TArray<float>{1.0f, 0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(BwTargetDamageShares(Chain, Stats, 3, 1, true), (TArray<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(BwTargetDamageShares(Chain, Stats, 0, 0, false).empty());
    EXPECT_EQ(BwTargetDamageShares(MakeSpec(EBwTrait::Splash), Stats, 4, 0, false), TArray<float>(4, 1.0f));
    // An attack without an area trait gives one share, however many enemies stand near.
    EXPECT_EQ(BwTargetDamageShares(MakeSpec(EBwTrait::Crit), Stats, 4, 2, false), TArray<float>{1.0f});
}
