/*
 * Tests the extra damage a tower's cascades bring, which is measured in trials, cached under a key
 * and then added to the modelled estimate. The fixture replaces the trial runner with a formula
 * that counts its calls, so a test can tell a fresh measurement from a cached one. The last test
 * needs no runner, because it joins two hand-made results.
 */
#include "TowerNumbers/BwCascadeDps.h"

#include "BwTowerNumbersTestSupport.h"
#include "TowerNumbers/BwTowerDps.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace BwTowerNumbersTest;

// Not in an anonymous namespace: a unity build warns about tests derived from one. The cache lives as long as
// the process: each test keeps its keys apart by a rate scale of its own.
class BwCascadeDpsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rules = MakeRules();
        Trials = 0;
        BwSetTowerTrialRunner(
            [this](const TArray<FBwTrialTower>& Towers, float, float, const UBwGameRules*, const int32 EnemyCount,
                   const bool bCascades)
            {
                // The count is how the tests see the cache: a cached answer leaves it unchanged.
                ++Trials;
                EXPECT_EQ(Towers.size(), 1u);
                // The base of 10 per enemy cancels out when the run without cascades is subtracted
                // from the run with them. One enemy gives 12 - 10 = 2, five give 60 - 50 = 10.
                const double Base = 10.0 * EnemyCount;
                return bCascades ? Base + CascadeGain * EnemyCount : Base;
            });
    }

    // The runner captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { BwSetTowerTrialRunner(nullptr); }

    // Signature and enemy stay fixed here, so calls differ by rate scale, crowd and rules object
    // alone. Without InRules the fixture's own rules are used.
    FBwTowerDps Estimate(const float RateScale, const int32 Crowd = 5, const UBwGameRules* const InRules = nullptr)
    {
        return BwEstimateCascadeDps(Signature, Signature.Stats, FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, RateScale,
                                    InRules ? InRules : Rules.Get(), Crowd);
    }

    // Splash, Burn and Chain make the cascade signature Thunderhead.
    const FBwTowerSpec Signature =
        MakeSpec({{EBwTrait::Splash, Primary}, {EBwTrait::Burn, Secondary}, {EBwTrait::Chain, Tertiary}});
    TStrongObjectPtr<UBwGameRules> Rules;
    std::atomic<int32> Trials = 0;
    // Damage added per enemy when cascades are on; the runner reads it at each call, so a test may
    // set it before estimating.
    double CascadeGain = 2.0;
};

TEST_F(BwCascadeDpsTest, NoCascadesNoTrials)
{
    // Four cases that must return zeros without a trial: cascades switched off, no rules, traits
    // that make no signature, and a signature tower with no delivery. The zero count at the end
    // covers them all.
    Rules->SignatureFusions.bCascades = false;
    const FBwTowerDps Off = Estimate(1.01f);
    EXPECT_EQ(Off.Single, 0.0f);
    EXPECT_EQ(Off.CrowdSize, 0);
    EXPECT_EQ(BwEstimateCascadeDps(Signature, Signature.Stats, FBwDpsTarget(), 1.01f, nullptr, 5).Group, 0.0f);
    Rules->SignatureFusions.bCascades = true;
    const FBwTowerSpec Plain = MakeSpec(EBwTrait::Crit);
    EXPECT_EQ(BwEstimateCascadeDps(Plain, Plain.Stats, FBwDpsTarget(), 1.01f, Rules.Get(), 5).Single, 0.0f);
    const FBwTowerSpec Idle = MakeSpec(
        {{EBwTrait::Splash, Primary}, {EBwTrait::Burn, Secondary}, {EBwTrait::Chain, Tertiary}}, EBwDelivery::None);
    EXPECT_EQ(BwEstimateCascadeDps(Idle, Idle.Stats, FBwDpsTarget(), 1.01f, Rules.Get(), 5).Single, 0.0f);
    EXPECT_EQ(Trials, 0);
}

TEST_F(BwCascadeDpsTest, EqualInputsAreMeasuredOncePerRulesObject)
{
    const FBwTowerDps First = Estimate(1.02f);
    EXPECT_FLOAT_EQ(First.Single, 2.0f);
    EXPECT_FLOAT_EQ(First.Group, 10.0f);
    EXPECT_FLOAT_EQ(First.Start, 2.0f);
    // One enemy and a crowd of five, each run with and without cascades, make four trials.
    EXPECT_EQ(Trials, 4);
    const FBwTowerDps Again = Estimate(1.02f);
    EXPECT_FLOAT_EQ(Again.Group, 10.0f);
    EXPECT_EQ(Trials, 4);

    // The copy holds equal values but is another object, so its figures are measured anew and the
    // count goes from 4 to 8.
    const auto Copy = MakeRules();
    Estimate(1.02f, 5, Copy.Get());
    EXPECT_EQ(Trials, 8);
}

TEST_F(BwCascadeDpsTest, ANegativeGainCountsAsNone)
{
    // One enemy gives 10 - 3 = 7 against a base of 10; the difference of -3 is raised to 0.
    CascadeGain = -3.0;
    EXPECT_EQ(Estimate(1.03f).Single, 0.0f);
}

TEST_F(BwCascadeDpsTest, TheCrowdIsAtLeastFive)
{
    // A crowd of 3 is raised to 5, the size Group is measured at, so both figures agree. Nine
    // enemies are kept as asked and give 9 * 2 = 18.
    const FBwTowerDps Small = Estimate(1.04f, 3);
    EXPECT_EQ(Small.CrowdSize, 5);
    EXPECT_FLOAT_EQ(Small.Crowd, Small.Group);
    const FBwTowerDps Large = Estimate(1.04f, 9);
    EXPECT_EQ(Large.CrowdSize, 9);
    EXPECT_FLOAT_EQ(Large.Crowd, 18.0f);
}

TEST_F(BwCascadeDpsTest, TheCacheIsEmptiedRatherThanGrownPastItsBound)
{
    int32 Next = 0;
    // Keys start at a rate scale of 2 and rise by 0.001, which keeps them distinct and clear of
    // the scales near 1 in the other tests.
    const auto Fresh = [&Next] { return 2.0f + static_cast<float>(Next++) * 0.001f; };
    const float First = Fresh();
    Estimate(First);
    // Other tests share the cache: fill it until it empties, which leaves the newest key and the first one.
    for (;;)
    {
        Estimate(Fresh());
        // Read after the new key's own trials, so a rise can come from the first key alone: it was
        // dropped and had to be measured again.
        const int32 Before = Trials;
        Estimate(First);
        if (Trials != Before)
        {
            break;
        }
        // Ends the loop with a failure if the cache never empties.
        ASSERT_LT(Next, 10000);
    }
    // Two entries are left from the loop, and 4094 more fill the cache to exactly 4096.
    for (int32 Key = 0; Key < 4094; ++Key)
    {
        Estimate(Fresh());
    }
    int32 Before = Trials;
    Estimate(First);
    EXPECT_EQ(Trials, Before) << "4096 entries are kept";
    // The 4097th key empties the cache before it is stored: the first is measured again.
    Estimate(Fresh());
    // Read again because the fresh key has just cost trials of its own.
    Before = Trials;
    Estimate(First);
    EXPECT_EQ(Trials, Before + 4);
}

TEST_F(BwCascadeDpsTest, KeysFollowEverythingThatDecidesATrial)
{
    const FBwDpsTarget Enemy{0.0f, 0.2f, 0.0f, 1.0f};
    const uint64 Key = BwCascadeKey(Signature, Signature.Stats, Enemy, 1.0f, Rules.Get(), 5);
    EXPECT_EQ(Key, BwCascadeKey(Signature, Signature.Stats, Enemy, 1.0f, Rules.Get(), 5));
    FBwTowerStats Stronger = Signature.Stats;
    Stronger.bAuraGlobal = true;
    EXPECT_NE(Key, BwCascadeKey(Signature, Stronger, Enemy, 1.0f, Rules.Get(), 5));
    EXPECT_NE(Key,
              BwCascadeKey(Signature, Signature.Stats, FBwDpsTarget{1.0f, 0.2f, 0.0f, 1.0f}, 1.0f, Rules.Get(), 5));
    // The health and status share of the model enemy don't enter a trial.
    EXPECT_EQ(Key,
              BwCascadeKey(Signature, Signature.Stats, FBwDpsTarget{0.0f, 0.2f, 50.0f, 0.5f}, 1.0f, Rules.Get(), 5));
    EXPECT_NE(Key, BwCascadeKey(Signature, Signature.Stats, Enemy, 1.0f, Rules.Get(), 6));
    // The traits are the same but in another order, and the order is part of the key.
    FBwTowerSpec Reordered = Signature;
    std::swap(Reordered.Traits[1], Reordered.Traits[2]);
    EXPECT_NE(Key, BwCascadeKey(Reordered, Signature.Stats, Enemy, 1.0f, Rules.Get(), 5));
    // The rules object is the same but one value was edited in place. The key must change, or
    // figures measured under the old value would be returned.
    Rules->SignatureFusions.ThermalShockSeconds = 3.0f;
    EXPECT_NE(Key, BwCascadeKey(Signature, Signature.Stats, Enemy, 1.0f, Rules.Get(), 5));
}

TEST_F(BwCascadeDpsTest, TowerDpsAddsTheCascadeToTheEstimate)
{
    const FBwDpsTarget Enemy{0.0f, 0.2f, 0.0f, 1.0f};
    const FBwTowerDps Model = BwEstimateTowerDps(Signature, Signature.Stats, Enemy, 1.05f, Rules.Get());
    const FBwTowerDps Figures = BwTowerDps(Signature, Signature.Stats, Enemy, 1.05f, Rules.Get());
    EXPECT_FLOAT_EQ(Figures.CascadeSingle, 2.0f);
    EXPECT_FLOAT_EQ(Figures.CascadeGroup, 10.0f);
    EXPECT_FLOAT_EQ(Figures.Single, Model.Single + 2.0f);
    EXPECT_FLOAT_EQ(Figures.Group, Model.Group + 10.0f);
    // The start gets the cascade in the proportion Start has to Single, not the full 2.
    EXPECT_FLOAT_EQ(Figures.Start, Model.Start + 2.0f * Model.Start / Model.Single);

    BwSetTowerTrialRunner(nullptr);
    // The new rate scale matters: at 1.05 a cached measurement could answer although the runner is
    // gone.
    const FBwTowerDps Unmeasured = BwTowerDps(Signature, Signature.Stats, Enemy, 1.06f, Rules.Get());
    EXPECT_FLOAT_EQ(Unmeasured.Single,
                    BwEstimateTowerDps(Signature, Signature.Stats, Enemy, 1.06f, Rules.Get()).Single);
    EXPECT_EQ(Unmeasured.CascadeSingle, 0.0f);
}

TEST(BwTowerDps, TheCascadeJoinsTheEstimatesFigures)
{
    FBwTowerDps Estimate;
    Estimate.Single = 10.0f;
    Estimate.Group = 30.0f;
    Estimate.Start = 5.0f;
    Estimate.Crowd = 40.0f;
    Estimate.CrowdSize = 8;
    FBwTowerDps Cascade;
    Cascade.Single = 4.0f;
    Cascade.Group = 6.0f;
    Cascade.Crowd = 7.0f;
    // Single, group and crowd are plain sums. The start takes 4 * 5 / 10 = 2 and becomes 7. The
    // crowd size stays the estimate's 8, although the cascade's was left unset.
    const FBwTowerDps Joined = BwAddCascadeDps(Estimate, Cascade);
    EXPECT_FLOAT_EQ(Joined.Single, 14.0f);
    EXPECT_FLOAT_EQ(Joined.Group, 36.0f);
    EXPECT_FLOAT_EQ(Joined.Crowd, 47.0f);
    EXPECT_FLOAT_EQ(Joined.Start, 7.0f);
    EXPECT_EQ(Joined.CrowdSize, 8);
    EXPECT_FLOAT_EQ(Joined.CascadeSingle, 4.0f);
    EXPECT_FLOAT_EQ(Joined.CascadeGroup, 6.0f);

    // Without a single figure the start takes the whole cascade; a cascade of nothing leaves the figures.
    Estimate.Single = 0.0f;
    EXPECT_FLOAT_EQ(BwAddCascadeDps(Estimate, Cascade).Start, 9.0f);
    const FBwTowerDps Unchanged = BwAddCascadeDps(Estimate, FBwTowerDps());
    EXPECT_FLOAT_EQ(Unchanged.Group, 30.0f);
    EXPECT_EQ(Unchanged.CascadeGroup, 0.0f);
}
