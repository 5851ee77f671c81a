/*
 * Checks the text lists that describe a tower's branches: one branch alone, and what differs once
 * a branch is chosen. Specs are built by hand and whole lists are compared, so wording and order
 * both count.
 */
#include "TowerNumbers/BwBranchTexts.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

namespace BwBranchTextsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

FBwTowerBranch MakeBranch(const char* const Summary, const EBwStat Stat, const EBwWayOp Op)
{
    FBwTowerBranch Branch;
    Branch.Summary = FText::FromString(Summary);
    FBwWayChange Change;
    Change.Stat = Stat;
    Change.Op = Op;
    Branch.Changes = {Change};
    return Branch;
}

TEST(BwBranchTexts, ABranchIsItsSummaryAndWhetherItOverridesTheAttack)
{
    FBwTowerSpec Spec = MakeSpec(T::Poison);
    Spec.Branches = {MakeBranch("  deals splash damage ", EBwStat::Damage, EBwWayOp::Multiply),
                     MakeBranch("   ", EBwStat::ShotCount, EBwWayOp::Set)};
    // The summary is trimmed and gets a capital; a blank one adds no line.
    EXPECT_EQ(DescribeBranch(Spec, 0), (TArray<FString>{"Deals splash damage"}));
    EXPECT_EQ(DescribeBranch(Spec, 1), (TArray<FString>{"Attack override: Yes"}));
    // Two branches exist, so 2 is one past the end; it and -1 give an empty list.
    EXPECT_TRUE(DescribeBranch(Spec, 2).empty());
    EXPECT_TRUE(DescribeBranch(Spec, -1).empty());
}

TEST(BwBranchTexts, ChoosingABranchListsWhatItChanged)
{
    FBwTowerSpec Before = MakeSpec(T::FrostNova);
    Before.Branches = {MakeBranch("", EBwStat::ShotCount, EBwWayOp::Set)};
    FBwTowerSpec After = Before;
    After.Traits = {MakeTrait(T::Burn)};
    After.ChosenBranch = 0;
    FBwTowerStats AfterStats;
    AfterStats.BurnDamagePerSecond = 12.0f;
    AfterStats.NovaRadius = 0.0f;
    AfterStats.NovaDamage = 0.0f;
    // The old figures 8, 1400 and 20 are the defaults in Before.Stats.
    EXPECT_EQ(BwDescribeBranchChanges(Before, Before.Stats, After, AfterStats, nullptr),
              (TArray<FString>{"Attack override: Yes", "loses Frost nova", "gains Burn", "burn 8/s > 12/s",
                               "nova size (cm) 1400 > 0", "nova damage 20 > 0"}));
    // Same branch and traits on both sides leave just figures. The nova figures still differ, but
    // neither spec has Frost nova, so they go unlisted.
    EXPECT_EQ(BwDescribeBranchChanges(After, Before.Stats, After, AfterStats, nullptr),
              (TArray<FString>{"burn 8/s > 12/s"}));
    EXPECT_TRUE(BwDescribeBranchChanges(After, AfterStats, After, AfterStats, nullptr).empty());
}
} // namespace BwBranchTextsTestPrivate
