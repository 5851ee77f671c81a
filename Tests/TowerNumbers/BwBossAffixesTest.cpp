#include "TowerNumbers/BwBossAffixes.h"

#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwBossAffixesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Grunt = MakeKind("Grunt");
        Runner = MakeKind("Runner");
        Brute = MakeKind("Brute");
        FBwEndlessEnemy GruntEntry;
        GruntEntry.Enemy = Grunt.Get();
        FBwEndlessEnemy RunnerEntry;
        RunnerEntry.Enemy = Runner.Get();
        Endless.Enemies = {GruntEntry, RunnerEntry};
    }

    static TStrongObjectPtr<UBwEnemyDefinition> MakeKind(const char* const VisualId)
    {
        TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
        Kind->VisualId = FName(VisualId);
        return Kind;
    }

    static FBwEnemyStats MakeBoss()
    {
        FBwEnemyStats Stats;
        Stats.bBoss = true;
        Stats.MaxHealth = 1000.0f;
        Stats.Bounty = 100;
        Stats.ScoreValue = 10;
        return Stats;
    }

    void Apply(FBwEnemyStats& Stats, const TArray<FName>& Ids, const int32 Wave = 10) const
    {
        BwApplyBossAffixes(Stats, Ids, Wave, Endless);
    }

    TStrongObjectPtr<UBwEnemyDefinition> Grunt;
    TStrongObjectPtr<UBwEnemyDefinition> Runner;
    TStrongObjectPtr<UBwEnemyDefinition> Brute;
    FBwEndlessRules Endless;
};

TEST_F(BwBossAffixesTest, TheBuiltInListHasItsTenAffixesInOrder)
{
    const char* const Ids[] = {"Hardened",     "Bulky",    "Resilient", "Swift",   "Charging",
                               "Regenerating", "Escorted", "Brood",     "Warding", "Cleansing"};
    const std::span<const FBwBossAffix> Affixes = BwGetBossAffixes();
    ASSERT_EQ(Affixes.size(), 10u);
    for (size_t Index = 0; Index < Affixes.size(); ++Index)
    {
        EXPECT_EQ(Affixes[Index].Id, FName(Ids[Index]));
        EXPECT_EQ(Affixes[Index].DisplayName.ToString(), Ids[Index]);
        EXPECT_EQ(Affixes[Index].Code.Len(), 2);
    }
    EXPECT_EQ(BwFindBossAffix(FName("Swift"))->SpeedMultiplier, 1.3f);
    EXPECT_EQ(BwFindBossAffix(FName("Nonesuch")), nullptr);
}

TEST_F(BwBossAffixesTest, ThreeAffixesRaiseTheWorthByThreeQuarters)
{
    FBwEnemyStats Stats = MakeBoss();
    Apply(Stats, {FName("Hardened"), FName("Bulky"), FName("Bulky"), FName("Nonesuch"), FName("Swift")});
    EXPECT_EQ(Stats.Affixes, (TArray<FName>{FName("Hardened"), FName("Bulky"), FName("Swift")}));
    EXPECT_FLOAT_EQ(Stats.MaxHealth, 1500.0f);
    EXPECT_FLOAT_EQ(Stats.Armor, 8.0f + 3.0f);
    EXPECT_EQ(Stats.Bounty, 175);
    // 17.5 rounds up.
    EXPECT_EQ(Stats.ScoreValue, 18);
}

TEST_F(BwBossAffixesTest, AnOrdinaryEnemyKeepsNoAffixes)
{
    FBwEnemyStats Stats = MakeBoss();
    Stats.bBoss = false;
    Stats.Affixes = {FName("Bulky")};
    Apply(Stats, Stats.Affixes);
    EXPECT_TRUE(Stats.Affixes.empty());
    EXPECT_FLOAT_EQ(Stats.MaxHealth, 1000.0f);
}

TEST_F(BwBossAffixesTest, SummonsSprintsAndSplitsJoinWhatTheBossHas)
{
    FBwEnemyStats Fresh = MakeBoss();
    Apply(Fresh, {FName("Escorted"), FName("Brood"), FName("Charging")});
    EXPECT_EQ(Fresh.SummonEnemy.Get(), Grunt.Get());
    EXPECT_EQ(Fresh.SummonCount, 2);
    EXPECT_EQ(Fresh.SplitEnemy.Get(), Runner.Get());
    EXPECT_EQ(Fresh.SplitCount, 4);
    EXPECT_FLOAT_EQ(Fresh.SprintEvery, 7.0f);

    FBwEnemyStats Summoner = MakeBoss();
    Summoner.SummonEnemy = Brute.Get();
    Summoner.SummonEvery = 5.0f;
    Summoner.SummonCount = 1;
    Summoner.SplitEnemy = Brute.Get();
    Summoner.SplitCount = 2;
    Summoner.SprintEvery = 3.0f;
    Summoner.SprintSeconds = 1.0f;
    Apply(Summoner, {FName("Escorted"), FName("Brood"), FName("Charging")});
    EXPECT_EQ(Summoner.SummonEnemy.Get(), Brute.Get());
    EXPECT_FLOAT_EQ(Summoner.SummonEvery, 5.0f);
    EXPECT_EQ(Summoner.SummonCount, 3);
    // Splitting into another kind than Runner: unchanged.
    EXPECT_EQ(Summoner.SplitCount, 2);
    EXPECT_FLOAT_EQ(Summoner.SprintEvery, 3.0f);

    FBwEnemyStats RunnerSplitter = MakeBoss();
    RunnerSplitter.SplitEnemy = Runner.Get();
    RunnerSplitter.SplitCount = 1;
    Apply(RunnerSplitter, {FName("Brood")});
    EXPECT_EQ(RunnerSplitter.SplitCount, 5);
}

TEST_F(BwBossAffixesTest, GuardAndCureAreGivenOnce)
{
    FBwEnemyStats Stats = MakeBoss();
    Apply(Stats, {FName("Warding"), FName("Cleansing")});
    EXPECT_TRUE(Stats.Guard.bGuards);
    EXPECT_FLOAT_EQ(Stats.Guard.Share, 0.5f);
    EXPECT_TRUE(Stats.Cure.bCures);
    EXPECT_FLOAT_EQ(Stats.Cure.Cooldown, 6.0f);
}
