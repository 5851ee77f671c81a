/*
 * Checks the merge self test's own arithmetic and flaw finding on towers built by hand, with no
 * match running and no rules loaded. MakeTower gives a tower its traits and its delivery, and the
 * tests then set the few numbers that matter on it, or on a bare spec, stats or rules.
 * CollectMergeFlaws adds to a list and a count that belong to the caller, so each test that uses
 * it brings its own pair and reads both afterwards.
 */
#include "SelfTests/BwMergeSelfTest.h"

#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "TowerNumbers/BwLevelledTower.h"

#include <gtest/gtest.h>

namespace BwMergeSelfTestTest
{
FBwLevelledTower MakeTower(const std::initializer_list<EBwTrait> Traits, const EBwDelivery Delivery)
{
    FBwLevelledTower Tower;
    for (const EBwTrait Trait : Traits)
    {
        Tower.Spec.Traits.emplace_back().Trait = Trait;
    }
    Tower.Spec.Delivery = Delivery;
    // A crit's strength is its multiplier less 1, so a Crit built here has 2 - 1 = 1. At 0 it
    // could be taken for a trait whose number does nothing, and tests that expect no flaw would
    // depend on the default.
    Tower.Spec.Stats.CritMultiplier = 2.0f;
    return Tower;
}

TEST(BwMergeSelfTestTest, TheComparisonsAndTheGoldRoundingHoldAtTheirEdges)
{
    using namespace BwMergeSelfTest;
    struct FCase
    {
        const char* Name;
        bool bActual;
        bool bExpected;
    };
    // The pairs stand close on either side of each limit, so a tolerance that is widened or
    // narrowed by mistake fails a named row. Against 100 about 1 is allowed: 0.9 passes and 1.1
    // doesn't. Against 0 the allowance stays at 0.01 instead of shrinking to nothing, so 0.004
    // passes and 0.02 doesn't.
    const FCase Cases[] = {
        {"half a thousandth off is within", WithinHalfThousandth(1.0005, 1.0), true},
        {"six ten-thousandths off is not", WithinHalfThousandth(1.0006, 1.0), false},
        {"two thousandths off is within", WithinTwoThousandths(7.802, 7.8), true},
        {"three thousandths off is not", WithinTwoThousandths(7.803, 7.8), false},
        {"0.9% above 100 is near", NearlyEqual(100.9, 100.0), true},
        {"1.1% above 100 is not", NearlyEqual(101.1, 100.0), false},
        {"near 0 the tolerance is 0.01", NearlyEqual(0.004, 0.0), true},
        {"near 0 0.02 is not near", NearlyEqual(0.02, 0.0), false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.bActual, Case.bExpected) << Case.Name;
    }
    // An odd value at half: level 4 of a Marksman worth 175 costs 88, rounded half up.
    EXPECT_EQ(RoundGold(175.0f * 0.5f), 88);
    // 87.5 is exact as a float, so the call above meets the half itself, and 87.49 lies just under
    // it and goes down.
    EXPECT_EQ(RoundGold(87.49f), 87);
}

TEST(BwMergeSelfTestTest, TheCritStepIsItsMultiplierValueOrNothing)
{
    FBwMergeRules Merge;
    // The order matters: a lookup that took the first entry would give 0.04, and one that took the
    // first Crit would give 0.7. Only the Crit entry with 0 in the middle is the step.
    Merge.MultiplierValues = {{EBwTrait::Burn, 1, 0.04f}, {EBwTrait::Crit, 1, 0.7f}, {EBwTrait::Crit, 0, 0.25f}};
    EXPECT_FLOAT_EQ(BwMergeSelfTest::CritStep(Merge), 0.25f);
    // The Crit entry left has 1 in the middle, so the step is 0 and doesn't fall back on 0.7.
    Merge.MultiplierValues = {{EBwTrait::Crit, 1, 0.7f}};
    EXPECT_FLOAT_EQ(BwMergeSelfTest::CritStep(Merge), 0.0f);
}

TEST(BwMergeSelfTestTest, TraitNumbersAgreeWithinOnePercentAndNoteTheFirstThatDoesNot)
{
    FBwTowerSpec Spec;
    Spec.Traits.emplace_back().Trait = EBwTrait::Crit;
    FBwTowerStats A;
    FBwTowerStats B;
    // A and B differ in nothing but this multiplier throughout the test, so a disagreement can
    // come from the crit alone.
    A.CritMultiplier = 3.5f;
    B.CritMultiplier = 3.5f;
    FString Note;
    EXPECT_TRUE(FBwMergeSelfTest::TraitNumbersAgree(Spec, A, B, &Note));
    EXPECT_TRUE(Note.IsEmpty());
    // The crit's key number is its multiplier less 1: 2.6 against 2.5 is 4% off.
    A.CritMultiplier = 3.6f;
    EXPECT_FALSE(FBwMergeSelfTest::TraitNumbersAgree(Spec, A, B, &Note));
    // The note gives A's number first and B's second: 3.6 - 1 = 2.600 and 3.5 - 1 = 2.500.
    EXPECT_EQ(Note, FString("Crit strength 0 is 2.600, not 2.500"));
    // 0.004 against 0 counts as the same (1% of at least 1).
    A.CritMultiplier = 1.004f;
    B.CritMultiplier = 1.0f;
    // The note is optional, and a caller who wants only the answer passes null.
    EXPECT_TRUE(FBwMergeSelfTest::TraitNumbersAgree(Spec, A, B, nullptr));
}

TEST(BwMergeSelfTestTest, AMergeThatKeepsEverythingIsCountedWithoutAFlaw)
{
    const FBwLevelledTower Leader = MakeTower({EBwTrait::Crit}, EBwDelivery::Projectile);
    const FBwLevelledTower Partner = MakeTower({EBwTrait::Burn}, EBwDelivery::Projectile);
    const FBwLevelledTower Result = MakeTower({EBwTrait::Crit, EBwTrait::Burn}, EBwDelivery::Projectile);
    TArray<std::pair<FString, FString>> Flaws;
    int32 Merges = 0;
    FBwMergeSelfTest::CollectMergeFlaws("Marksman + Blaze", Leader, Partner, Result, Flaws, Merges);
    // The merge is counted even though it adds no flaw, so the count tells how many merges were
    // looked at.
    EXPECT_EQ(Merges, 1);
    EXPECT_TRUE(Flaws.empty());
}

TEST(BwMergeSelfTestTest, EachFlawOfAMergeIsNotedUnderItsNameInOrder)
{
    const FBwLevelledTower Leader = MakeTower({EBwTrait::Crit, EBwTrait::Splash}, EBwDelivery::Projectile);
    const FBwLevelledTower Partner = MakeTower({EBwTrait::Pierce, EBwTrait::Burn}, EBwDelivery::Projectile);
    // The attack changed, two shots without a poison, the splash and the burn lost, a pierce that pierces nothing.
    FBwLevelledTower Result = MakeTower({EBwTrait::Crit, EBwTrait::Pierce}, EBwDelivery::Pulse);
    Result.Spec.Stats.ShotCount = 2;
    Result.Spec.Stats.PierceCount = 1;
    TArray<std::pair<FString, FString>> Flaws;
    // Starting from 3 shows that the count is added to and not set: 3 + 1 = 4.
    int32 Merges = 3;
    FBwMergeSelfTest::CollectMergeFlaws("M", Leader, Partner, Result, Flaws, Merges);
    EXPECT_EQ(Merges, 4);
    const TArray<std::pair<FString, FString>> Expected = {
        {"M", "the base's attack is lost"},           {"M", "2 shots without a Poison"},
        {"M", "a trait of the base is lost: Splash"}, {"M", "a trait of the partner is lost: Burn"},
        {"M", "a trait's number does nothing"},
    };
    // This has to stop the test on a mismatch, because the loop reads Flaws by Expected's indices
    // and would run past the end of a shorter list.
    ASSERT_EQ(Flaws.size(), Expected.size());
    for (size_t Index = 0; Index < Expected.size(); ++Index)
    {
        EXPECT_TRUE(Flaws[Index].first.Equals(Expected[Index].first)) << Index;
        EXPECT_TRUE(Flaws[Index].second.Equals(Expected[Index].second)) << *Flaws[Index].second;
    }
}

TEST(BwMergeSelfTestTest, ASummonResultMayChangeTheAttackAndAPoisonMayThrowDarts)
{
    const FBwLevelledTower Leader = MakeTower({EBwTrait::Crit}, EBwDelivery::Projectile);
    const FBwLevelledTower Partner = MakeTower({EBwTrait::Summon, EBwTrait::Poison}, EBwDelivery::None);
    // The leader's Projectile has become None, which would be a lost attack but for the Summon in
    // the result. Its three shots, set below, would be a flaw too but for the Poison.
    FBwLevelledTower Result = MakeTower({EBwTrait::Summon, EBwTrait::Crit, EBwTrait::Poison}, EBwDelivery::None);
    Result.Spec.Stats.ShotCount = 3;
    TArray<std::pair<FString, FString>> Flaws;
    int32 Merges = 0;
    FBwMergeSelfTest::CollectMergeFlaws("Marksman + Summoner", Leader, Partner, Result, Flaws, Merges);
    EXPECT_TRUE(Flaws.empty());
}
} // namespace BwMergeSelfTestTest
