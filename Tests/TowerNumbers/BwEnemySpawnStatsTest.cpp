/*
 * Checks how BwMakeSpawnEnemyStats turns an enemy kind, a wave context and a set of spawn scales
 * into the stats of one enemy. The fixture fills a kind with round numbers, and the tests then
 * change the rules, the context or the scales and spawn again. Every spawn reads that shared state
 * as it stands at the call, so the order of the assignments inside a test matters. Rolled resists
 * are also tested directly through BwApplyRolledResists.
 */
#include "TowerNumbers/BwEnemySpawnStats.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwWaveContext.h"
#include "TowerNumbers/BwMutatorNames.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwEnemySpawnStatsTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test and runs this first, so a test may
    // overwrite Context or Kind without upsetting the next one.
    void SetUp() override
    {
        Rules = MakeRules();
        Kind.Reset(NewObject<UBwEnemyDefinition>());
        Kind->MaxHealth = 100.0f;
        Kind->Bounty = 10;
        Kind->ScoreValue = 5;
        // One resistance lies below and one above the floor of 0.3 used in the tuning test, so the
        // same kind shows a value being raised and a value being left alone.
        Kind->FreezeResistance = 0.1f;
        Kind->SlowResistance = 0.6f;
        Context.Rules = Rules.Get();
    }

    // The fourth argument stays at 1, so differences between two results come from the scales, the
    // context, the rules or the arguments given here.
    FBwEnemyStats Spawn(const FBwSpawnScales& Scales, const TArray<FName>& Affixes = {},
                        const TArray<EBwDamageType>& Resists = {}, const bool bBoss = false) const
    {
        return BwMakeSpawnEnemyStats(Context, Scales, Kind.Get(), 1.0f, bBoss, Affixes, Resists);
    }

    // The strong pointers keep both objects from being garbage collected while Context and the
    // tests refer to them.
    TStrongObjectPtr<UBwGameRules> Rules;
    TStrongObjectPtr<UBwEnemyDefinition> Kind;
    FBwWaveContext Context;
};

TEST_F(BwEnemySpawnStatsTest, ExtraPlayersAddHealth)
{
    Rules->HealthPerExtraPlayer = 0.5f;
    FBwSpawnScales Scales;
    // One extra player at a share of 0.5 gives 100 × (1 + 1 × 0.5) = 150; a single player adds
    // nothing.
    Scales.Players = 2;
    EXPECT_FLOAT_EQ(Spawn(Scales).MaxHealth, 150.0f);
    Scales.Players = 1;
    EXPECT_FLOAT_EQ(Spawn(Scales).MaxHealth, 100.0f);
    // The context's own share wins over the rules'; without either the health stands.
    Scales.Players = 3;
    // Two extra players at 0.25 give 100 × (1 + 2 × 0.25) = 150, where the rules' 0.5 would have
    // given 200.
    Context.HealthPerExtraPlayer = 0.25f;
    EXPECT_FLOAT_EQ(Spawn(Scales).MaxHealth, 150.0f);
    Context.Rules = nullptr;
    // A negative share means the context has none of its own. Used as a number it would take
    // health away from three players' enemies.
    Context.HealthPerExtraPlayer = -1.0f;
    EXPECT_FLOAT_EQ(Spawn(Scales).MaxHealth, 100.0f);
}

TEST_F(BwEnemySpawnStatsTest, TheSpawnTuningScalesAndRounds)
{
    FBwSpawnScales Scales;
    // The floor works as a maximum: freeze goes from 0.1 up to 0.3, slow keeps its 0.6.
    Scales.ResistanceFloor = 0.3f;
    Scales.ScoreScale = 0.5f;
    Scales.BountyScale = 1.25f;
    Scales.SpeedScale = 2.0f;
    Scales.ArmorAdd = 4.0f;
    const FBwEnemyStats Stats = Spawn(Scales);
    EXPECT_FLOAT_EQ(Stats.FreezeResistance, 0.3f);
    EXPECT_FLOAT_EQ(Stats.SlowResistance, 0.6f);
    // 2.5 rounds up.
    EXPECT_EQ(Stats.ScoreValue, 3);
    // 10 × 1.25 = 12.5 also goes up; rounding halves to the even number would give 12.
    EXPECT_EQ(Stats.Bounty, 13);
    // The kind sets no speed, so this is its default of 300 doubled.
    EXPECT_FLOAT_EQ(Stats.Speed, 600.0f);
    EXPECT_FLOAT_EQ(Stats.Armor, 4.0f);
    EXPECT_EQ(Stats.LivesCost, 1);
}

TEST_F(BwEnemySpawnStatsTest, RolledResistsCountEachTypeOnce)
{
    FBwSpawnScales Scales;
    Scales.Wave = 95;
    const FBwEnemyStats Stats = Spawn(Scales, {}, {EBwDamageType::Fire, EBwDamageType::Fire, EBwDamageType::Frost});
    // The second Fire is dropped and the order of first appearance is kept.
    EXPECT_EQ(Stats.Resists, (TArray<EBwDamageType>{EBwDamageType::Fire, EBwDamageType::Frost}));
    EXPECT_FLOAT_EQ(Stats.ResistAmount, 0.5f);

    FBwEnemyStats Early;
    // A wave below zero still gives a small positive share, about 0.048.
    BwApplyRolledResists(Early, {EBwDamageType::Blast}, -3);
    EXPECT_NEAR(Early.ResistAmount, 0.05f / 1.05f, 1e-6f);
    FBwEnemyStats Untouched;
    Untouched.Resists = {EBwDamageType::Poison};
    // An empty roll leaves the resists that are already there instead of clearing them.
    BwApplyRolledResists(Untouched, {}, 50);
    EXPECT_EQ(Untouched.Resists, (TArray<EBwDamageType>{EBwDamageType::Poison}));
}

TEST_F(BwEnemySpawnStatsTest, MutatorsChangeTheStatsOnlyWithRules)
{
    const TArray<FName> Mutators = {BwMutatorSecondWind(), BwHardenedByVictoryId(), BwMutatorGoldDust()};
    Context.Mutators = Mutators;
    const FBwEnemyStats Stats = Spawn(FBwSpawnScales());
    EXPECT_FLOAT_EQ(Stats.SecondWindShare, 0.25f);
    EXPECT_FLOAT_EQ(Stats.ShieldMax, 10.0f);
    EXPECT_FLOAT_EQ(Stats.ShieldRefillSeconds, 3.0f);
    // 10 × 0.75, rounded half up.
    EXPECT_EQ(Stats.Bounty, 8);

    // The mutators stay in the context, so the missing rules alone bring the bounty back to 10.
    Context.Rules = nullptr;
    const FBwEnemyStats WithoutRules = Spawn(FBwSpawnScales());
    EXPECT_FLOAT_EQ(WithoutRules.SecondWindShare, 0.0f);
    EXPECT_EQ(WithoutRules.Bounty, 10);
}

TEST_F(BwEnemySpawnStatsTest, BossesTakeTheirAffixesAndTheEnemiesSkills)
{
    FBwSpawnScales Scales;
    Scales.Wave = 10;
    const FBwEnemyStats Boss = Spawn(Scales, {FName("Hardened")}, {}, true);
    EXPECT_TRUE(Boss.bBoss);
    EXPECT_EQ(Boss.LivesCost, 10);
    EXPECT_EQ(Boss.Affixes, (TArray<FName>{FName("Hardened")}));
    // The boss version's armour (0) plus 8 + 10 × 0.3.
    EXPECT_FLOAT_EQ(Boss.Armor, 11.0f);
    // Compared with the rule rather than a fixed number, so a new default for the rule doesn't
    // break the test.
    EXPECT_GE(Boss.FreezeResistance, Rules->BossMinFreezeResistance);

    FBwEnemySkillScales Skills;
    Skills.bHasSkills = true;
    Skills.SetScale({EBwEnemySkill::Health, FName()}, 2.0f);
    // The context stores the address of a local, so Skills has to live until the spawn below is
    // done.
    Context.EnemySkills = &Skills;
    EXPECT_GT(Spawn(FBwSpawnScales()).MaxHealth, 100.0f);
}
