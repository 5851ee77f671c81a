#include "TowerNumbers/BwMergeTowerSpecs.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergedTraits.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwMergeTowerSpecsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

class BwMergeTowerSpecsTest : public ::testing::Test
{
protected:
    BwMergeTowerSpecsTest() { Rules.bMergesAddUp = false; }

    FBwTowerSpec Merge(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder, const bool bWithLevels = false)
    {
        return BwMergeTowerSpecs(Leader, Feeder, Rules, nullptr, bWithLevels ? &Levels : nullptr);
    }

    FBwMergeRules Rules;
    FBwLevelRules Levels;
};

TEST_F(BwMergeTowerSpecsTest, TwoUnmergedTowersMakeAFirstGeneration)
{
    FBwTowerSpec Mortar = MakeSpec(T::Splash);
    Mortar.Look = EBwTowerRole::Splash;
    Mortar.ChosenBranch = 1;
    FBwTowerSpec Tempest = MakeSpec(T::Chain);
    Tempest.Look = EBwTowerRole::Chain;

    const FBwTowerSpec Merged = Merge(MakeLevelledTower(Mortar, 150, 3), MakeLevelledTower(Tempest, 120, 2));
    EXPECT_EQ(Merged.Generation, 1);
    EXPECT_EQ(Merged.Recipe, (TArray<EBwTowerRole>{EBwTowerRole::Splash, EBwTowerRole::Chain}));
    ASSERT_EQ(Merged.MergedParts.size(), 2u);
    EXPECT_EQ(Merged.MergedParts[0].Role, EBwTowerRole::Splash);
    EXPECT_EQ(Merged.MergedParts[0].Level, 3);
    EXPECT_EQ(Merged.MergedParts[0].Branch, 1);
    EXPECT_EQ(Merged.MergedParts[0].Spent, 150);
    EXPECT_EQ(Merged.MergedParts[1].Role, EBwTowerRole::Chain);
    EXPECT_EQ(Merged.MergedParts[1].Spent, 120);
    EXPECT_EQ(Merged.Look, EBwTowerRole::Splash);
    EXPECT_EQ(Merged.SecondaryLook, EBwTowerRole::Chain);
    EXPECT_TRUE(Merged.bHasSecondaryLook);
    EXPECT_EQ(Merged.Delivery, EBwDelivery::Projectile);
    // The merged tower is worth the gold spent on both, not their kinds' prices (100 each).
    EXPECT_EQ(Merged.Cost, 270);
    EXPECT_EQ(Merged.ChosenBranch, -1);
    EXPECT_EQ(Merged.Lineage, (TArray<EBwTrait>{T::Splash, T::Chain}));
    EXPECT_EQ(Merged.DisplayName.ToString(), FString("Crackling Mortar"));
    // The feeder's hat; no crown without a shared lead.
    ASSERT_EQ(Merged.Hats.size(), 1u);
    EXPECT_EQ(Merged.Hats[0].Look, EBwTowerRole::Chain);
    EXPECT_EQ(Merged.Hats[0].Trait, T::Chain);
    EXPECT_EQ(Merged.Hats[0].CrownRank, 0);
}

TEST_F(BwMergeTowerSpecsTest, TwoShootersWithoutASharedLeadAverageAndGainTheMergeBonus)
{
    const FBwTowerSpec Merged = Merge(MakeLevelledTower(MakeSpec(T::Splash)), MakeLevelledTower(MakeSpec(T::Chain)));
    // g = 1 + 0.1 / 1.
    EXPECT_NEAR(Merged.Stats.Damage, 11.0f, 1e-4f);
    EXPECT_NEAR(Merged.Stats.FireInterval, 1.0f / 1.1f, 1e-5f);
    EXPECT_NEAR(Merged.Stats.Range, 880.0f, 1e-3f);
    ASSERT_EQ(Merged.Traits.size(), 2u);
    EXPECT_EQ(Merged.Traits[0].Trait, T::Splash);
    EXPECT_EQ(Merged.Traits[0].Tier, Primary);
    EXPECT_EQ(Merged.Traits[1].Trait, T::Chain);
    EXPECT_EQ(Merged.Traits[1].Tier, Secondary);
    // The chain lands second: 4 jumps at 0.6 strength, its full 4 kept.
    EXPECT_EQ(Merged.Stats.ChainJumps, 2);
    EXPECT_EQ(Merged.Traits[1].Full, (TArray<float>{4.0f}));
    EXPECT_EQ(Merged.Stats.SplashRadius, 250.0f);
    EXPECT_EQ(Merged.Stats.BurnStacksPerHit, 1);
}

TEST_F(BwMergeTowerSpecsTest, WhatTheIdentityTakesFromWhichPart)
{
    // A leader whose part record doesn't match its recipe: no parts, every role in the recipe.
    FBwTowerSpec Legacy = MakeSpec(T::Splash);
    Legacy.Recipe = {EBwTowerRole::Splash, EBwTowerRole::Chain, EBwTowerRole::Burn};
    Legacy.MergedParts.resize(2);
    Legacy.Generation = 2;
    FBwTowerSpec Merged = Merge(MakeLevelledTower(Legacy), MakeLevelledTower(MakeSpec(T::Burn)));
    EXPECT_TRUE(Merged.MergedParts.empty());
    EXPECT_EQ(Merged.Recipe.size(), 4u);
    EXPECT_EQ(Merged.Generation, 3);

    // A Gourmand leader doesn't shoot even when its feeder does.
    FBwTowerSpec Gourmand = MakeSpec(T::Eat, EBwDelivery::None);
    Gourmand.Look = EBwTowerRole::Gourmand;
    EXPECT_EQ(Merge(MakeLevelledTower(Gourmand), MakeLevelledTower(MakeSpec(T::Crit))).Delivery, EBwDelivery::None);

    // The gold spent adds up to the int64 limit, no further.
    EXPECT_EQ(Merge(MakeLevelledTower(MakeSpec(T::Crit), std::numeric_limits<int64>::max() - 10),
                    MakeLevelledTower(MakeSpec(T::Splash)))
                  .Cost,
              std::numeric_limits<int64>::max());

    // A feeder without traits still leaves a hat: Crit.
    FBwTowerSpec Plain;
    Plain.Look = EBwTowerRole::Economy;
    Merged = Merge(MakeLevelledTower(MakeSpec(T::Splash)), MakeLevelledTower(Plain));
    ASSERT_EQ(Merged.Hats.size(), 1u);
    EXPECT_EQ(Merged.Hats[0].Look, EBwTowerRole::Economy);
    EXPECT_EQ(Merged.Hats[0].Trait, T::Crit);
}

TEST_F(BwMergeTowerSpecsTest, ASharedLeadWithoutLevelRulesIsNoMegaMergeButRaisesTheRank)
{
    FBwTowerSpec Big = MakeSpec(T::Splash);
    Big.Stats.Damage = 20.0f;
    Big.Stats.FireInterval = 0.5f;
    Big.Stats.Range = 600.0f;
    FBwTowerSpec Small = MakeSpec(T::Splash);
    Small.Stats.SplashRadius = 200.0f;
    Small.MegaRank = 1;
    const FBwTowerSpec Merged = Merge(MakeLevelledTower(Big), MakeLevelledTower(Small));
    EXPECT_EQ(Merged.LevelCostBase, 0);
    EXPECT_EQ(Merged.ValueLevels, 0.0f);
    EXPECT_EQ(Merged.MegaRank, 2);
    // The shared lead's radius: the larger plus (2.5 - 1) x the smaller, not weakened by its place.
    EXPECT_NEAR(Merged.Stats.SplashRadius, 550.0f, 1e-3f);
    // Damage: min x the Splash share 1 + max; rates 2 and 1 with the base share 0.1; the larger range.
    EXPECT_NEAR(Merged.Stats.Damage, 30.0f, 1e-4f);
    EXPECT_NEAR(Merged.Stats.FireInterval, 1.0f / 2.1f, 1e-5f);
    EXPECT_NEAR(Merged.Stats.Range, 800.0f, 1e-3f);
    EXPECT_EQ(Merged.DisplayName.ToString(), FString("Giga Mortar"));
    ASSERT_EQ(Merged.Hats.size(), 2u);
    EXPECT_EQ(Merged.Hats[1].Trait, T::Splash);
    EXPECT_EQ(Merged.Hats[1].CrownRank, 2);

    Rules.bMegaByValue = false;
    EXPECT_EQ(Merge(MakeLevelledTower(Big), MakeLevelledTower(Small), true).LevelCostBase, 0);
}

TEST_F(BwMergeTowerSpecsTest, AMegaMergeStartsFromItsBaseAndCountsItsWorthInLevels)
{
    // Equal worth: the leader is the base, whatever the feeder's spec costs.
    FBwTowerSpec Leader = MakeSpec(T::Splash);
    FBwTowerStats Top;
    Top.Damage = 40.0f;
    Leader.Upgrades = {MakeUpgrade(100, Top)};
    FBwTowerSpec Feeder = MakeSpec({{T::Splash, Primary}, {T::Chain, Secondary}});
    Feeder.Cost = 300;
    const FBwTowerSpec Merged = Merge(MakeLevelledTower(Leader, 200, 2), MakeLevelledTower(Feeder, 200), true);
    EXPECT_EQ(Merged.LevelCostBase, 200);
    EXPECT_EQ(Merged.ValueTiers, 2);
    // U = 1.2 x 200 + 200 over the base 200: ln(0.5 x 240 / 100 + 1) / ln 1.5.
    EXPECT_NEAR(Merged.ValueLevels, 1.944572f, 1e-5f);
    EXPECT_EQ(Merged.ValueShort, 0.0f);
    // The base's top tier, and a side trait never below what a part had.
    EXPECT_EQ(Merged.Stats.Damage, 40.0f);
    EXPECT_EQ(Merged.Stats.ChainJumps, 4);
    EXPECT_EQ(Merged.Traits[0].Full, (TArray<float>{250.0f}));
}

TEST_F(BwMergeTowerSpecsTest, WithEqualWorthEveryMergeOfALeadIsMegaAndAShortfallIsKept)
{
    Rules.bEqualWorth = true;
    // The leader took 50 gold for a spec worth 100: U = 50 + 10 falls 40 short of the base.
    const FBwTowerSpec Merged =
        Merge(MakeLevelledTower(MakeSpec(T::Crit), 50), MakeLevelledTower(MakeSpec(T::Crit), 10), true);
    EXPECT_EQ(Merged.LevelCostBase, 100);
    EXPECT_EQ(Merged.ValueLevels, 0.0f);
    // -ln(0.5 x -40 / 50 + 1) / ln 1.5.
    EXPECT_NEAR(Merged.ValueShort, 1.2598566f, 1e-5f);
    // The base's damage shrunk by those levels: 10 x 1.2^-1.2598566.
    EXPECT_NEAR(Merged.Stats.Damage, 7.94782f, 1e-4f);
}

TEST_F(BwMergeTowerSpecsTest, MasteriesPassWhileTheirLevelIsAheadAndOnlyOnce)
{
    FBwStatModifier Modifier;
    FBwTowerSpec Leader = MakeSpec(T::Splash);
    Leader.Mastery.SkillNode = FName("SplashMastery");
    Leader.Mastery.Modifiers = {Modifier};
    FBwTowerSpec Feeder = MakeSpec(T::Chain);
    Feeder.Mastery = Leader.Mastery;

    FBwTowerSpec Merged = Merge(MakeLevelledTower(Leader, 100, 2), MakeLevelledTower(Feeder, 100, 1));
    ASSERT_EQ(Merged.MergedMasteries.size(), 1u);
    EXPECT_EQ(Merged.MergedMasteries[0].Mastery.SkillNode, FName("SplashMastery"));
    EXPECT_EQ(Merged.MergedMasteries[0].RankScale, 0.0f);

    // At its mastery's level a tower keeps the mastery to itself.
    Merged = Merge(MakeLevelledTower(Leader, 100, 3), MakeLevelledTower(MakeSpec(T::Chain)));
    EXPECT_TRUE(Merged.MergedMasteries.empty());
    // Unless the merge is a mega merge.
    FBwTowerSpec Twin = MakeSpec(T::Splash);
    Merged = Merge(MakeLevelledTower(Leader, 100, 3), MakeLevelledTower(Twin), true);
    EXPECT_EQ(Merged.MergedMasteries.size(), 1u);
}

TEST_F(BwMergeTowerSpecsTest, LaterPlacesAreWeakenedAndTiesGoToTheLeader)
{
    EXPECT_FLOAT_EQ(BwTraitPlaceFactorAt(3, Tertiary, Rules), 0.15f);
    EXPECT_FLOAT_EQ(BwTraitPlaceFactorAt(4, Tertiary, Rules), 0.075f);

    FBwTowerSpec Leader = MakeSpec({{T::Crit, Primary}, {T::Splash, Secondary}, {T::Chain, Tertiary}});
    Leader.Stats.ChainJumps = 40;
    const FBwTowerSpec Feeder = MakeSpec({{T::Burn, Primary}, {T::Slow, Secondary}});
    const FBwTowerSpec Merged = Merge(MakeLevelledTower(Leader), MakeLevelledTower(Feeder));
    ASSERT_EQ(Merged.Traits.size(), 5u);
    const EBwTrait Order[] = {T::Crit, T::Burn, T::Splash, T::Slow, T::Chain};
    const EBwTraitTier Tiers[] = {Primary, Secondary, Tertiary, Tertiary, Tertiary};
    for (size_t Place = 0; Place < 5; ++Place)
    {
        EXPECT_EQ(Merged.Traits[Place].Trait, Order[Place]) << Place;
        EXPECT_EQ(Merged.Traits[Place].Tier, Tiers[Place]) << Place;
    }
    EXPECT_NEAR(Merged.Stats.BurnDamagePerSecond, 8.0f * 0.6f, 1e-5f);
    EXPECT_NEAR(Merged.Stats.SplashRadius, 250.0f * 0.3f, 1e-4f);
    EXPECT_NEAR(Merged.Stats.SlowMultiplier, 1.0f - 0.5f * 0.15f, 1e-5f);
    EXPECT_EQ(Merged.Stats.ChainJumps, 3);

    // Equal scores keep the leader's traits first.
    Rules.bBaseKeepsPrimary = false;
    const FBwTowerSpec Tie = Merge(MakeLevelledTower(MakeSpec(T::Chain)), MakeLevelledTower(MakeSpec(T::Splash)));
    EXPECT_EQ(Tie.Traits[0].Trait, T::Chain);
}

TEST_F(BwMergeTowerSpecsTest, ASharedSideTraitAddsItsDuplicateShareBeforeItsPlace)
{
    const FBwTowerSpec Merged = Merge(MakeLevelledTower(MakeSpec({{T::Splash, Primary}, {T::Burn, Secondary}})),
                                      MakeLevelledTower(MakeSpec({{T::Chain, Primary}, {T::Burn, Secondary}})));
    ASSERT_EQ(Merged.Traits[1].Trait, T::Burn);
    // 8 + 0.5 x 8 at full strength, 0.6 of it in second place.
    EXPECT_EQ(Merged.Traits[1].Full, (TArray<float>{12.0f, 0.0f}));
    EXPECT_NEAR(Merged.Stats.BurnDamagePerSecond, 7.2f, 1e-5f);
}

TEST_F(BwMergeTowerSpecsTest, ASummonerLeadsUnlessAGourmandDoes)
{
    const FBwTowerSpec Summoner = MakeSpec(T::Summon, EBwDelivery::None);
    FBwTowerSpec Merged = Merge(MakeLevelledTower(MakeSpec(T::Crit)), MakeLevelledTower(Summoner));
    EXPECT_EQ(Merged.Traits[0].Trait, T::Summon);
    // The shooter's numbers times g, and then no delivery: the summons do the fighting.
    EXPECT_NEAR(Merged.Stats.Damage, 11.0f, 1e-4f);
    EXPECT_NEAR(Merged.Stats.Range, 880.0f, 1e-3f);
    EXPECT_EQ(Merged.Delivery, EBwDelivery::None);

    FBwTowerSpec Gourmand = MakeSpec(T::Eat, EBwDelivery::None);
    Gourmand.Look = EBwTowerRole::Gourmand;
    Merged = Merge(MakeLevelledTower(Gourmand), MakeLevelledTower(Summoner));
    EXPECT_EQ(Merged.Traits[0].Trait, T::Eat);
}

TEST_F(BwMergeTowerSpecsTest, TheLeaderKeepsItsHitWhenTheAverageWouldDealLess)
{
    FBwTowerSpec Heavy = MakeSpec(T::Splash);
    Heavy.Stats.Damage = 100.0f;
    Heavy.Stats.FireInterval = 2.0f;
    FBwTowerSpec Quick = MakeSpec(T::Chain);
    Quick.Stats.Damage = 5.0f;
    Quick.Stats.FireInterval = 0.25f;
    const FBwTowerSpec Merged = Merge(MakeLevelledTower(Heavy), MakeLevelledTower(Quick));
    EXPECT_NEAR(Merged.Stats.Damage, 110.0f, 1e-3f);
    EXPECT_NEAR(Merged.Stats.FireInterval, 2.0f / 1.1f, 1e-5f);

    Rules.bBaseKeepsHit = false;
    EXPECT_NEAR(Merge(MakeLevelledTower(Heavy), MakeLevelledTower(Quick)).Stats.Damage, 52.5f * 1.1f, 1e-3f);
}

TEST_F(BwMergeTowerSpecsTest, EatersAddMouthsFromWhatTheySwallow)
{
    // Two eaters leading alike add their mouths, and the better chew gains a share of the other.
    FBwTowerSpec Big = MakeSpec(T::Eat, EBwDelivery::None);
    Big.Stats.EatCount = 3;
    FBwTowerSpec Small = MakeSpec(T::Eat, EBwDelivery::None);
    Small.Stats.EatCount = 2;
    Small.Stats.EatDamagePerSecond = 20.0f;
    FBwTowerSpec Merged = Merge(MakeLevelledTower(Big), MakeLevelledTower(Small));
    EXPECT_EQ(Merged.Stats.EatCount, 5);
    EXPECT_NEAR(Merged.Stats.EatDamagePerSecond, 32.0f, 1e-4f);
    Big.Stats.EatCount = 5;
    EXPECT_EQ(Merge(MakeLevelledTower(Big), MakeLevelledTower(Small)).Stats.EatCount, 6);

    // A Gourmand swallowing a two-dart poisoner with a chain: two mouths, and the chain's rope twice.
    FBwTowerSpec Gourmand = MakeSpec(T::Eat, EBwDelivery::None);
    Gourmand.Look = EBwTowerRole::Gourmand;
    FBwTowerSpec Poisoner = MakeSpec({{T::Poison, Primary}, {T::Chain, Secondary}});
    Poisoner.Stats.ShotCount = 2;
    Poisoner.Stats.Damage = 20.0f;
    Merged = Merge(MakeLevelledTower(Gourmand), MakeLevelledTower(Poisoner));
    EXPECT_EQ(Merged.Stats.EatCount, 5);
    // It chews about as hard as the poisoner shot: (2 x 20 x 0.5 + 30 x 0.5) x 1.1.
    EXPECT_NEAR(Merged.Stats.EatDamagePerSecond, 38.5f, 1e-4f);
    // Full follows the mouths and the chew added after the trait numbers were set.
    EXPECT_EQ(Merged.Traits[0].Trait, T::Eat);
    EXPECT_NEAR(Merged.Traits[0].Full[0], 38.5f, 1e-4f);
    EXPECT_NEAR(Merged.Traits[0].Full[1], 5.0f, 1e-5f);

    Rules.bEaterRopes = false;
    EXPECT_EQ(Merge(MakeLevelledTower(Gourmand), MakeLevelledTower(Poisoner)).Stats.EatCount, 3);
}

TEST_F(BwMergeTowerSpecsTest, BurnStacksAHitGrowOnlyForABurnLead)
{
    FBwTowerSpec Burner = MakeSpec(T::Burn);
    Burner.Stats.BurnStacksPerHit = 2;
    EXPECT_EQ(Merge(MakeLevelledTower(Burner), MakeLevelledTower(Burner)).Stats.BurnStacksPerHit, 3);
    FBwTowerSpec SideBurner = MakeSpec({{T::Chain, Primary}, {T::Burn, Secondary}});
    SideBurner.Stats.BurnStacksPerHit = 3;
    EXPECT_EQ(Merge(MakeLevelledTower(MakeSpec(T::Splash)), MakeLevelledTower(SideBurner)).Stats.BurnStacksPerHit, 1);
    // Without a shared lead, both parents burning add one.
    EXPECT_EQ(Merge(MakeLevelledTower(Burner), MakeLevelledTower(SideBurner)).Stats.BurnStacksPerHit, 4);
}

TEST_F(BwMergeTowerSpecsTest, NumbersThatOverflowComeOutFiniteAndBounded)
{
    FBwTowerSpec Wild = MakeSpec({{T::Burn, Primary}, {T::Poison, Secondary}});
    Wild.Stats.Damage = std::numeric_limits<float>::quiet_NaN();
    Wild.Stats.BurnDamagePerSecond = std::numeric_limits<float>::infinity();
    Wild.Stats.FireInterval = std::numeric_limits<float>::max();
    Wild.ValueLevels = 3e38f;
    FBwTowerSpec Other = MakeSpec(T::Burn);
    Other.ValueLevels = 1e30f;
    Other.Stats.PoisonDamagePerSecond = -std::numeric_limits<float>::infinity();
    Rules.bMergesAddUp = true;
    // A mega merge by value, one by equal worth, and an added-up merge without level rules.
    for (const int32 Case : {0, 1, 2})
    {
        Rules.bEqualWorth = Case == 1;
        const FBwTowerSpec Merged = Merge(MakeLevelledTower(Wild, std::numeric_limits<int64>::max(), 2000000000),
                                          MakeLevelledTower(Other, 1), Case < 2);
        for (const FProperty* const Property : StaticStruct<FBwTowerStats>()->GetProperties())
        {
            if (Property->GetKind() == EPropertyKind::Float)
            {
                EXPECT_TRUE(std::isfinite(*static_cast<const float*>(Property->ContainerPtrToValuePtr(&Merged.Stats))))
                    << *Property->GetName();
            }
        }
        for (const FBwTowerTrait& Entry : Merged.Traits)
        {
            for (const float Full : Entry.Full)
            {
                EXPECT_TRUE(std::isfinite(Full));
            }
        }
        EXPECT_TRUE(std::isfinite(Merged.ValueLevels));
        EXPECT_TRUE(std::isfinite(Merged.ValueShort));
    }
}
} // namespace BwMergeTowerSpecsTestPrivate

TEST(BwMergeWeightBonus, WeightMovesTheBonusWithinItsBounds)
{
    // The default rules: bonus 0.2, 0.05 a weight, at most 0.4.
    const FBwMergeRules Rules;
    const struct
    {
        int32 Base;
        int32 Lesser;
        double Bonus;
    } Cases[] = {
        {0, 0, 0.2}, {3, 3, 0.2}, {0, 2, 0.3}, {0, 4, 0.4}, {0, 40, 0.4}, {2, 0, 0.1}, {4, 0, 0.0}, {40, 0, 0.0},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_NEAR(BwMergeWeightBonus(Rules, Case.Base, Case.Lesser), Case.Bonus, 1e-6)
            << Case.Base << " against " << Case.Lesser;
    }
    FBwMergeRules Equal;
    Equal.bEqualWorth = true;
    Equal.EqualWorthBonus = 0.6f;
    EXPECT_NEAR(BwMergeWeightBonus(Equal, 0, 0), 0.6, 1e-6) << "a starting bonus above the most is its own bound";
    EXPECT_NEAR(BwMergeWeightBonus(Equal, 0, 4), 0.6, 1e-6);
}
