/*
 * Checks how a leader takes in its feeders one after another, and which numbers each merge starts
 * from. The merge works on whole levelled towers: costs add up, the level returns to 1 and the
 * branch stats are dropped, with each intermediate tower handed out on request. The other tests
 * cover where the merged name's words come from and how a tower's branch stats enter the merge.
 */
#include "TowerNumbers/BwMergeIntoLevelled.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwNamingRules.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwMergeIntoLevelledTestPrivate
{
using namespace BwTowerNumbersTest;

TEST(BwMergeIntoLevelled, MergesEachFeederInTurnIntoALevelOneTower)
{
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    FBwLevelledTower Leader = MakeLevelledTower(MakeSpec(EBwTrait::Splash), 300, 4);
    Leader.Weight = 2;
    Leader.bHasBranchStats = true;
    const TArray<FBwLevelledTower> Feeders = {MakeLevelledTower(MakeSpec(EBwTrait::Chain), 200, 3),
                                              MakeLevelledTower(MakeSpec(EBwTrait::Burn), 100, 2)};
    TArray<FBwLevelledTower> Steps;
    TArray<FName> Asked;
    // Stands in for the skill tree: it answers rank 3 for whatever node it is asked about and
    // records the question, so the test can count two lookups for the two feeders.
    const auto RankOf = [&Asked](const FName Node)
    {
        Asked.push_back(Node);
        return 3;
    };
    const FBwLevelledTower Merged = BwMergeIntoLevelled(Leader, Feeders, *Rules, nullptr, RankOf, &Steps);
    EXPECT_EQ(Merged.Spec.Generation, 2);
    EXPECT_EQ(Merged.Level, 1);
    EXPECT_EQ(Merged.Cost, 600);
    EXPECT_EQ(Merged.Weight, 2);
    EXPECT_FALSE(Merged.bHasBranchStats);
    EXPECT_EQ(Merged.Spec.Recipe.size(), 3u);
    EXPECT_EQ(Asked.size(), 2u);
    // Stops the test here on a wrong count, since the lines below index both steps.
    ASSERT_EQ(Steps.size(), 2u);
    EXPECT_EQ(Steps[0].Spec.Generation, 1);
    // The running cost after the first feeder is 300 + 200; the second adds 100 for the final 600.
    EXPECT_EQ(Steps[0].Cost, 500);
    EXPECT_EQ(Steps[0].Level, 1);
    EXPECT_FALSE(Steps[0].bHasBranchStats);
    EXPECT_EQ(Steps[1].Spec.DisplayName.ToString(), Merged.Spec.DisplayName.ToString());
    // The stats must match the merged spec read at level 1 with the rank 3 that RankOf gave, not
    // the leader's level 4.
    EXPECT_EQ(Merged.Stats.Damage, BwGetTowerStats(Merged.Spec, 1, 3, Rules.Get()).Damage);

    // No feeders: the leader as it came.
    const FBwLevelledTower Alone = BwMergeIntoLevelled(Leader, {}, *Rules, nullptr, {});
    // Nothing was merged, so the level and branch flag that a merge resets stay as they were.
    EXPECT_EQ(Alone.Level, 4);
    EXPECT_TRUE(Alone.bHasBranchStats);
}

TEST(BwMergeIntoLevelled, APairForTheCurvesIgnoresTheTheme)
{
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    // The rules and the theme get different words for the same trait, so the name shows which of
    // them was used.
    Rules->Merge.Naming.Words[EBwTrait::Chain] = "Sparky";
    FBwNamingRules Theme;
    Theme.Words[EBwTrait::Chain] = "Themed";
    const FBwLevelledTower Mortar = MakeLevelledTower(MakeSpec(EBwTrait::Splash), 150, 3);
    const FBwLevelledTower Tempest = MakeLevelledTower(MakeSpec(EBwTrait::Chain), 120, 3);
    const FBwLevelledTower Pair = BwMakeMergedLevelledTower(Mortar, Tempest, *Rules);
    EXPECT_EQ(Pair.Spec.DisplayName.ToString(), FString("Sparky Mortar"));
    EXPECT_EQ(Pair.Cost, 270);
    EXPECT_EQ(Pair.Level, 1);
    // The same two towers with a theme passed in: its word wins over the rules' word. The empty
    // rank function shows that a merge can do without one.
    EXPECT_EQ(BwMergeIntoLevelled(Mortar, {Tempest}, *Rules, &Theme, {}).Spec.DisplayName.ToString(),
              FString("Themed Mortar"));
}

TEST(BwMergeIntoLevelled, InputStatsTakeTheBranchAndSpeedUpANovaForEachSlowPart)
{
    FBwLevelledTower Tower = MakeLevelledTower(MakeSpec(EBwTrait::FrostNova), 100, 5);
    Tower.Spec.Recipe = {EBwTowerRole::Slow, EBwTowerRole::Slow, EBwTowerRole::Slow, EBwTowerRole::Chain};
    Tower.BranchStats.Damage = 77.0f;
    Tower.BranchStats.SplashRadius = 999.0f;
    EXPECT_FLOAT_EQ(BwMergeInputStats(Tower).NovaSeconds, 12.0f * std::sqrt(2.0f));
    // The branch damage of 77 is already set, but counts only once bHasBranchStats is true.
    EXPECT_EQ(BwMergeInputStats(Tower).Damage, 10.0f);
    Tower.bHasBranchStats = true;
    const FBwTowerStats Stats = BwMergeInputStats(Tower);
    EXPECT_EQ(Stats.Damage, 77.0f);
    // The branch's damage is taken but its radius of 999 is not, so the branch stats don't replace
    // the tower's stats wholesale.
    EXPECT_EQ(Stats.SplashRadius, 250.0f);
}
} // namespace BwMergeIntoLevelledTestPrivate
