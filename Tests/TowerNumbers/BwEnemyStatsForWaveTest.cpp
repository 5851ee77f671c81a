/*
 * Checks the making of enemy stats at three levels: the base stats of a kind, the same with a
 * difficulty applied, and the stats for a wave, which also take the game rules and the boss
 * affixes. The expected numbers are mostly products of the kind's values, the boss multipliers and
 * the difficulty's factors. Several inputs lie outside their range on purpose, to show where they
 * are clamped.
 */
#include "TowerNumbers/BwEnemyStatsForWave.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

// The same Kind is changed step by step, first into a miniboss and then into a boss of its own, so
// the later checks depend on the flags set before them.
TEST(BwEnemyStatsForWave, AKindMadeABossTakesItsBossVersion)
{
    TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
    Kind->MaxHealth = 80.0f;
    Kind->Bounty = 7;
    Kind->ScoreValue = 3;
    // The sprint is set longer than its period on purpose, so that the clamp has something to cut:
    // min(5, 2) = 2.
    Kind->Boss.SprintEvery = 2.0f;
    Kind->Boss.SprintSeconds = 5.0f;
    const FBwLifeCosts Costs;
    // Unclamped, the scale of 0.01 would give 0.8 health; at 0.1 it gives 80 × 0.1 = 8. The least
    // freeze resistance of 0.5 is passed here too, but an ordinary enemy doesn't take it.
    const FBwEnemyStats Plain = BwMakeBaseEnemyStats(Kind.Get(), 0.01f, false, 0.5f, Costs);
    // The health scale is at least 0.1.
    EXPECT_FLOAT_EQ(Plain.MaxHealth, 8.0f);
    EXPECT_EQ(Plain.LivesCost, 1);
    EXPECT_FLOAT_EQ(Plain.FreezeResistance, 0.0f);

    const FBwEnemyStats Boss = BwMakeBaseEnemyStats(Kind.Get(), 1.0f, true, 0.5f, Costs);
    EXPECT_TRUE(Boss.bBoss);
    EXPECT_EQ(Boss.LivesCost, 10);
    // The default boss version multiplies health, bounty and score by 10: 80 to 800, 7 to 70 and 3
    // to 30.
    EXPECT_FLOAT_EQ(Boss.MaxHealth, 800.0f);
    EXPECT_EQ(Boss.Bounty, 70);
    EXPECT_EQ(Boss.ScoreValue, 30);
    EXPECT_FLOAT_EQ(Boss.Size, 2.0f);
    EXPECT_FLOAT_EQ(Boss.FreezeResistance, 0.5f);
    // A sprint never lasts longer than its period.
    EXPECT_FLOAT_EQ(Boss.SprintSeconds, 2.0f);

    // With the default life costs a miniboss takes 3 lives, between the 1 of an ordinary enemy and
    // the 10 of a boss.
    Kind->bMiniboss = true;
    EXPECT_EQ(BwMakeBaseEnemyStats(Kind.Get(), 1.0f, false, 0.5f, Costs).LivesCost, 3);
    // A boss by itself keeps its own numbers, with the bosses' least freeze resistance.
    Kind->bIsBoss = true;
    // The boss argument is false, so nothing is multiplied and the health stays 80. Kind still has
    // bMiniboss set, yet the stats don't: being a boss wins.
    const FBwEnemyStats OwnBoss = BwMakeBaseEnemyStats(Kind.Get(), 1.0f, false, 0.5f, Costs);
    EXPECT_FLOAT_EQ(OwnBoss.MaxHealth, 80.0f);
    EXPECT_FALSE(OwnBoss.bMiniboss);
    EXPECT_FLOAT_EQ(OwnBoss.FreezeResistance, 0.5f);
}

TEST(BwEnemyStatsForWave, TheDifficultyScalesHealthSpeedArmourAndGold)
{
    // Health and speed are left at the kind's defaults, 50 and 300, which the expected values
    // below build on.
    TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
    Kind->Armor = 2.0f;
    Kind->Bounty = 10;
    FBwDifficulty Difficulty;
    Difficulty.EnemyHealth = 2.0f;
    // Has no effect on the ordinary enemy, whose health is 50 × 2 = 100 without this factor.
    Difficulty.BossStrength = 3.0f;
    Difficulty.EnemySpeed = 0.5f;
    Difficulty.Armor = 1.5f;
    Difficulty.KillGold = 0.25f;
    const FBwEnemyStats Stats = BwMakeEnemyStats(Kind.Get(), 1.0f, false, 0.0f, FBwLifeCosts(), Difficulty);
    EXPECT_FLOAT_EQ(Stats.MaxHealth, 100.0f);
    EXPECT_FLOAT_EQ(Stats.Speed, 150.0f);
    EXPECT_FLOAT_EQ(Stats.Armor, 3.0f);
    // 2.5 rounds up.
    EXPECT_EQ(Stats.Bounty, 3);
    // A boss takes both factors on top of its own multiplier: 50 × 10 × 2 × 3 = 3000.
    EXPECT_FLOAT_EQ(BwMakeEnemyStats(Kind.Get(), 1.0f, true, 0.0f, FBwLifeCosts(), Difficulty).MaxHealth, 3000.0f);
    // Without a kind the result has zero health, even when a boss is asked for.
    EXPECT_FLOAT_EQ(BwMakeEnemyStats(nullptr, 1.0f, true, 0.0f, FBwLifeCosts(), Difficulty).MaxHealth, 0.0f);
}

TEST(BwEnemyStatsForWave, AWavesStatsTakeTheRulesAndTheAffixes)
{
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
    Kind->MaxHealth = 100.0f;
    Kind->Bounty = 8;
    TStrongObjectPtr<UBwEnemyDefinition> Grunt(NewObject<UBwEnemyDefinition>());
    Grunt->VisualId = FName("Grunt");
    // Grunt is the one enemy in the rules' endless list, and the boss's SummonEnemy is expected to
    // point to this very object.
    Rules->Endless.Enemies.emplace_back().Enemy = Grunt.Get();
    Rules->BossMinFreezeResistance = 0.4f;
    // Differs from the default cost of 10, so a 7 in the result must have come from these rules.
    Rules->LifeCosts.Boss = 7;
    FBwDifficulty Difficulty;
    Difficulty.EnemyHealth = 2.0f;

    const TArray<FName> Affixes = {FName("Hardened"), FName("Escorted")};
    // At wave 20 the Hardened affix adds 8 + 20 × 0.3 = 14 armour to the boss version's own.
    const FBwEnemyStats Boss = BwMakeWaveEnemyStats(*Rules, Kind.Get(), 1.0f, true, Affixes, 20, Difficulty);
    EXPECT_EQ(Boss.LivesCost, 7);
    EXPECT_FLOAT_EQ(Boss.FreezeResistance, 0.4f);
    // Reads the multiplier from the kind, so the check follows a change of its default; the 2 is
    // the difficulty's EnemyHealth.
    EXPECT_FLOAT_EQ(Boss.MaxHealth, 100.0f * Kind->Boss.HealthMultiplier * 2.0f);
    EXPECT_EQ(Boss.Affixes, Affixes);
    // Hardened: 8 and 0.3 a wave.
    EXPECT_FLOAT_EQ(Boss.Armor, Kind->Boss.ArmorAdd + 8.0f + 6.0f);
    EXPECT_EQ(Boss.SummonEnemy.Get(), Grunt.Get());

    // The same affixes are passed for an ordinary enemy and are dropped, since they belong to
    // bosses.
    const FBwEnemyStats Plain = BwMakeWaveEnemyStats(*Rules, Kind.Get(), 1.0f, false, Affixes, 20, Difficulty);
    EXPECT_TRUE(Plain.Affixes.empty());
    EXPECT_EQ(Plain.Bounty, 8);
}
