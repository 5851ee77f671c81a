#include "TowerNumbers/BwBossAffixes.h"

#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"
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
        ApplyBossAffixes(Stats, Ids, Wave, Endless);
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

TEST(BwBossAffixes, TheCountGrowsWithTheBossLevel)
{
    const struct
    {
        int32 Level;
        int32 Count;
    } Cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {1000, 3}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwBossAffixCount(Case.Level), Case.Count) << Case.Level;
        const TArray<FName> Picked = BwPickBossAffixes(99, Case.Level, 0);
        EXPECT_EQ(static_cast<int32>(Picked.size()), Case.Count) << Case.Level;
    }
}

TEST(BwBossAffixes, PicksReplayFromTheSeedLevelAndSalt)
{
    // Worked out by hand from the hash combine and the random stream.
    EXPECT_EQ(BwPickBossAffixes(1234, 6, 0), (TArray<FName>{FName("Warding"), FName("Swift"), FName("Regenerating")}));
    EXPECT_EQ(BwPickBossAffixes(1234, 1, 1000), (TArray<FName>{FName("Cleansing")}));
    EXPECT_EQ(BwPickBossAffixes(-7, 3, 2000), (TArray<FName>{FName("Cleansing"), FName("Swift")}));
    // A level of 0 or less counts as 1.
    EXPECT_EQ(BwPickBossAffixes(1234, 0, 1000), BwPickBossAffixes(1234, 1, 1000));
    for (int32 Seed = 0; Seed < 50; ++Seed)
    {
        const TArray<FName> Picked = BwPickBossAffixes(Seed, 9, 3);
        EXPECT_EQ(Picked, BwPickBossAffixes(Seed, 9, 3));
        EXPECT_NE(Picked[0], Picked[1]);
        EXPECT_NE(Picked[1], Picked[2]);
        EXPECT_NE(Picked[0], Picked[2]);
    }
}

TEST_F(BwBossAffixesTest, AWaveGivesItsBossesAndMinibossesTheirAffixes)
{
    TStrongObjectPtr<UBwEnemyDefinition> Mini = MakeKind("Mini");
    Mini->bMiniboss = true;
    TStrongObjectPtr<UBwEnemyDefinition> King = MakeKind("King");
    King->bIsBoss = true;
    FBwWave Wave;
    const auto Add = [&Wave](UBwEnemyDefinition* const Kind, const bool bBoss)
    {
        FBwWaveGroup& Group = Wave.AddGroup();
        Group.Enemy = Kind;
        Group.bBoss = bBoss;
        Group.Affixes = {FName("Stale")};
    };
    Add(Grunt.Get(), false);
    Add(Mini.Get(), false);
    Add(Brute.Get(), true);
    Add(King.Get(), false);
    Add(Mini.Get(), false);
    Add(nullptr, true);
    Endless.BossEvery = 10;
    BwAddBossAffixes(Wave, 30, 1234, Endless);
    const TArray<FName> None;
    EXPECT_EQ(Wave.Groups[0].Affixes, None);
    // Level 3: two each; bosses count their salts from 0, minibosses from 2000.
    EXPECT_EQ(Wave.Groups[1].Affixes, BwPickBossAffixes(1234, 3, 2000));
    EXPECT_EQ(Wave.Groups[2].Affixes, BwPickBossAffixes(1234, 3, 0));
    EXPECT_EQ(Wave.Groups[3].Affixes, BwPickBossAffixes(1234, 3, 1));
    EXPECT_EQ(Wave.Groups[4].Affixes, BwPickBossAffixes(1234, 3, 2001));
    EXPECT_EQ(Wave.Groups[5].Affixes, None) << "a group without an enemy gets nothing";
    EXPECT_EQ(Wave.Groups[2].Affixes.size(), 2u);

    // Before the first boss wave, the bosses' salts start at 1000.
    BwAddBossAffixes(Wave, 5, 1234, Endless);
    EXPECT_EQ(Wave.Groups[2].Affixes, BwPickBossAffixes(1234, 1, 1000));
    EXPECT_EQ(Wave.Groups[1].Affixes, BwPickBossAffixes(1234, 1, 2000));
}

TEST(BwBossAffixes, HealthAndNamesOfAList)
{
    EXPECT_FLOAT_EQ(BwAffixesHealthMultiplier({}), 1.0f);
    EXPECT_FLOAT_EQ(BwAffixesHealthMultiplier({FName("Bulky"), FName("Nonesuch"), FName("Bulky")}), 2.25f);
    const struct
    {
        TArray<FName> Ids;
        const char* Text;
    } Cases[] = {
        {{}, ""},
        {{FName("Swift")}, "Swift"},
        {{FName("Swift"), FName("Nonesuch")}, "Swift and Nonesuch"},
        {{FName("Hardened"), FName("Bulky"), FName("Brood")}, "Hardened, Bulky and Brood"},
        {{FName("Hardened"), FName("Bulky"), FName("Brood"), FName("Swift")}, "Hardened, Bulky, Brood and Swift"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwJoinAffixNames(Case.Ids), FString(Case.Text));
    }
}
