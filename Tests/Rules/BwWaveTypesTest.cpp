/*
 * Checks the wave structures and the arithmetic that changes them. Text tables pin the defaults,
 * and small waves built with AddGroup show what copying, moving and boss marking do. Pacts and
 * twists are then applied to such waves, and both rely on the rounding rule that BwScaleGroupCount
 * is tested for on its own. The last tests cover resists, which are rolled from the seed, the wave
 * number and the group's index alone, so the same three numbers must give the same list again.
 */
#include "Rules/BwWaveTypes.h"

#include "BwReflectedFieldText.h"
#include "Rules/BwEnemyDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <utility>

namespace
{
// Used twice: for a group built directly, and for one returned by AddGroup.
const FBwFieldText BwWaveGroupDefaults[] = {
    {"Enemy", "None"},    {"Count", "5"},     {"SpawnInterval", "1"}, {"StartDelay", "0"},
    {"HealthScale", "1"}, {"bBoss", "false"}, {"Affixes", "[]"},      {"Resists", "[]"},
};

const FBwFieldText BwWaveDefaults[] = {
    {"Groups", "[]"},          {"ClearBonus", "25"},         {"HealthMultiplier", "1"},
    {"BountyMultiplier", "1"}, {"KillScoreMultiplier", "1"}, {"Twist", "None"},
};

const FBwFieldText BwWaveTwistDefaults[] = {
    {"Id", "None"},
    {"DisplayName", ""},
    {"Description", ""},
    {"CountMultiplier", "1"},
    {"HealthMultiplier", "1"},
    {"SpeedMultiplier", "1"},
    {"ArmorAdd", "0"},
    {"ArmorPerWave", "0"},
    {"SpawnIntervalMultiplier", "1"},
    {"BountyMultiplier", "1"},
};

const FBwFieldText BwForecastWaveDefaults[] = {
    {"WaveNumber", "0"},
    {"Wave", nullptr},
};

FBwWave MakeWaveWithAffixedGroup()
{
    FBwWave Wave;
    FBwWaveGroup& Group = Wave.AddGroup();
    Group.Count = 7;
    Group.Affixes = {FName("Affix.Swift"), FName("Affix.Stout")};
    return Wave;
}

TStrongObjectPtr<UBwEnemyDefinition> MakeWaveTestEnemy(const bool bIsBoss)
{
    TStrongObjectPtr<UBwEnemyDefinition> Enemy(NewObject<UBwEnemyDefinition>());
    Enemy->bIsBoss = bIsBoss;
    return Enemy;
}
} // namespace

TEST(BwWaveTypes, DefaultsOfEveryStructure)
{
    const FBwWaveGroup Group;
    BwExpectDefaultsTable(*StaticStruct<FBwWaveGroup>(), &Group, BwWaveGroupDefaults);
    const FBwWave Wave;
    BwExpectDefaultsTable(*StaticStruct<FBwWave>(), &Wave, BwWaveDefaults);
    const FBwWaveTwist Twist;
    BwExpectDefaultsTable(*StaticStruct<FBwWaveTwist>(), &Twist, BwWaveTwistDefaults);
    const FBwForecastWave Forecast;
    BwExpectDefaultsTable(*StaticStruct<FBwForecastWave>(), &Forecast, BwForecastWaveDefaults);
    BwExpectFieldTexts(*StaticStruct<FBwForecastWave>(), &Forecast, BwWaveDefaults, "Wave.");
}

TEST(BwWaveTypes, AddGroupAppendsADefaultGroup)
{
    FBwWave Wave;
    Wave.AddGroup().Count = 2;
    const FBwWaveGroup& Added = Wave.AddGroup();
    ASSERT_EQ(Wave.Groups.size(), 2u);
    EXPECT_EQ(Wave.Groups[0].Count, 2);
    BwExpectFieldTexts(*StaticStruct<FBwWaveGroup>(), &Added, BwWaveGroupDefaults);
}

TEST(BwWaveTypes, CopyIsDeepAndMoveTakesTheGroups)
{
    // Affixes is an array inside an array, so changing the copy's inner list shows that both
    // levels were copied.
    const FBwWave Original = MakeWaveWithAffixedGroup();
    FBwWave Copy = Original;
    Copy.Groups[0].Affixes.push_back(FName("Affix.Third"));
    Copy.Groups[0].Count = 1;
    EXPECT_EQ(Original.Groups[0].Affixes.size(), 2u);
    EXPECT_EQ(Original.Groups[0].Count, 7);

    FBwWave Source = MakeWaveWithAffixedGroup();
    const FBwWave Moved = std::move(Source);
    // Source is read after the move on purpose: its groups must be gone, not duplicated.
    EXPECT_TRUE(Source.Groups.empty());
    ASSERT_EQ(Moved.Groups.size(), 1u);
    EXPECT_EQ(Moved.Groups[0].Affixes.size(), 2u);
}

TEST(BwWaveTypes, BossGroupsAreMarkedOrSendABossKind)
{
    const TStrongObjectPtr<UBwEnemyDefinition> Grunt = MakeWaveTestEnemy(false);
    const TStrongObjectPtr<UBwEnemyDefinition> Boss = MakeWaveTestEnemy(true);
    FBwWave Wave;
    EXPECT_FALSE(Wave.HasBoss());
    Wave.AddGroup().Enemy = Grunt.Get();
    // This group has no enemy set, so the boss check has to cope with an empty Enemy. Either the
    // flag or a boss enemy is enough, and the two are tried separately below.
    Wave.AddGroup();
    EXPECT_FALSE(Wave.Groups[0].IsBossGroup());
    EXPECT_FALSE(Wave.HasBoss());

    Wave.Groups[1].bBoss = true;
    EXPECT_TRUE(Wave.Groups[1].IsBossGroup());
    EXPECT_TRUE(Wave.HasBoss());

    Wave.Groups[1].bBoss = false;
    Wave.Groups[1].Enemy = Boss.Get();
    EXPECT_TRUE(Wave.Groups[1].IsBossGroup());
    EXPECT_TRUE(Wave.HasBoss());
}

TEST(BwWaveTypes, CountsScaleHalfUpAndKeepOneEnemy)
{
    const struct
    {
        int32 Count;
        double Multiplier;
        int32 Scaled;
    } Cases[] = {
        {1, 0.3, 1}, {5, 0.5, 3}, {4, 1.5, 6}, {3, 1.5, 5}, {0, 2.0, 1}, {7, -1.0, 1}, {1000000, 1e6, INT32_MAX}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwScaleGroupCount(Case.Count, Case.Multiplier), Case.Scaled)
            << Case.Count << " x " << Case.Multiplier;
    }
    // NaN fails every ordered comparison, so it can slip through a simple range check; it must
    // still end as one enemy.
    EXPECT_EQ(BwScaleGroupCount(5, std::nan("")), 1);
}

TEST(BwWaveTypes, PactsScaleCountsAndKeepTheWavesWorth)
{
    TStrongObjectPtr<UBwEnemyDefinition> King(NewObject<UBwEnemyDefinition>());
    King->bIsBoss = true;
    FBwWave Wave;
    Wave.AddGroup().Count = 3;
    Wave.AddGroup().Count = 4;
    FBwWaveGroup& Boss = Wave.AddGroup();
    Boss.Enemy = King.Get();
    Boss.Count = 1;
    FBwPactScales Scales;
    Scales.SpeedMultiplier = 1.2f;
    // A copy takes the default pact, so the wave itself still has its first counts for the real
    // one. Default scales must change no count.
    FBwWave Unscaled = Wave;
    Unscaled.ApplyPactScales(FBwPactScales());
    EXPECT_EQ(Unscaled.Groups[0].Count, 3);

    Scales.CountMultiplier = 1.5f;
    Scales.HealthMultiplier = 2.0f;
    Wave.ApplyPactScales(Scales);
    // 3 x 1.5 = 4.5 rounds up to 5, and 4 x 1.5 is exactly 6.
    EXPECT_EQ(Wave.Groups[0].Count, 5);
    EXPECT_EQ(Wave.Groups[1].Count, 6);
    EXPECT_EQ(Wave.Groups[2].Count, 1) << "boss groups keep their count";
    EXPECT_FLOAT_EQ(Wave.HealthMultiplier, 2.0f);
    // Bounty and score shrink by the counts before and after rounding: 3 + 4 = 7 ordinary enemies
    // became 5 + 6 = 11. Dividing by the multiplier would give 1 / 1.5 instead, and counting the
    // boss would give 8 / 12.
    EXPECT_FLOAT_EQ(Wave.BountyMultiplier, 7.0f / 11.0f);
    EXPECT_FLOAT_EQ(Wave.KillScoreMultiplier, 7.0f / 11.0f);

    // The product would be 1e35, which a float can hold, so the result shows a limit of 1e30 and
    // not an overflow.
    Wave.HealthMultiplier = 1e25f;
    Scales.HealthMultiplier = 1e10f;
    Wave.ApplyPactScales(Scales);
    EXPECT_FLOAT_EQ(Wave.HealthMultiplier, 1e30f);
}

TEST(BwWaveTypes, ATwistScalesCountsIntervalsHealthAndBounty)
{
    FBwWave Wave;
    Wave.HealthMultiplier = 2.0f;
    Wave.AddGroup().Count = 5;
    Wave.AddGroup().Count = 1;
    FBwWaveTwist Twist;
    Twist.CountMultiplier = 0.3f;
    Twist.SpawnIntervalMultiplier = 0.5f;
    Twist.HealthMultiplier = 1.5f;
    Twist.BountyMultiplier = 2.0f;
    Twist.SpeedMultiplier = 3.0f;
    EXPECT_FLOAT_EQ(Twist.ApplyToWave(Wave), 3.0f);
    // 1.5 rounds up; 0.3 keeps the one enemy.
    EXPECT_EQ(Wave.Groups[0].Count, 2);
    EXPECT_EQ(Wave.Groups[1].Count, 1);
    EXPECT_FLOAT_EQ(Wave.Groups[0].SpawnInterval, 0.5f);
    // A twist's bounty is applied as given. Unlike a pact, it makes no correction for the count,
    // though the wave fell from 6 enemies to 3.
    EXPECT_FLOAT_EQ(Wave.BountyMultiplier, 2.0f);
}

TEST(BwWaveTypes, AGroupResistsOneTypeToWave24TwoToWave59ThenThree)
{
    struct FCase
    {
        int32 Wave;
        int32 Count;
    };
    // The cases sit on both sides of each step, at 24 and 25 and at 59 and 60. Numbers below 1
    // count as the first step, and the count stays at 3 however far the waves go.
    for (const FCase& Case : TArray<FCase>{{-3, 1}, {1, 1}, {24, 1}, {25, 2}, {59, 2}, {60, 3}, {100000, 3}})
    {
        EXPECT_EQ(BwWaveResistCount(Case.Wave), Case.Count) << Case.Wave;
    }
}

TEST(BwWaveTypes, ResistsRollFromTheSeedWaveAndGroup)
{
    using D = EBwDamageType;
    // Worked out by hand from the hash combine and the random stream.
    EXPECT_EQ(BwRollGroupResists(1234, 24, 0), (TArray<D>{D::Frost}));
    EXPECT_EQ(BwRollGroupResists(1234, 25, 1), (TArray<D>{D::Fire, D::Physical}));
    EXPECT_EQ(BwRollGroupResists(1234, 60, 2), (TArray<D>{D::Frost, D::Fire, D::Poison}));
    // A wave below 1 rolls as wave 1.
    EXPECT_EQ(BwRollGroupResists(-5, 0, 0), (TArray<D>{D::Blast}));
    EXPECT_EQ(BwRollGroupResists(-5, 1, 0), BwRollGroupResists(-5, 0, 0));
    EXPECT_EQ(BwRollGroupResists(7, 59, 0).size(), 2u);
    EXPECT_EQ(BwRollGroupResists(7, 100000, 0).size(), 3u);

    TArray<FBwWaveGroup> Groups(3);
    // The index in the array serves as the group number, so moving a group changes its resists.
    // Mind the argument order: the wave comes before the seed here, but after it in
    // BwRollGroupResists.
    BwRollWaveResists(Groups, 60, 1234);
    EXPECT_EQ(Groups[2].Resists, BwRollGroupResists(1234, 60, 2));
    EXPECT_EQ(Groups[0].Resists, BwRollGroupResists(1234, 60, 0));
}

TEST(BwWaveTypes, RolledResistsNeverRepeatATypeAndVaryWithTheSeed)
{
    TSet<TArray<EBwDamageType>> Seen;
    for (int32 Seed = 1; Seed <= 40; ++Seed)
    {
        for (const int32 Wave : {24, 25, 59, 60, 200})
        {
            TArray<EBwDamageType> Resists = BwRollGroupResists(Seed, Wave, Seed % 3);
            const size_t Expected = Wave > 59 ? 3u : Wave > 24 ? 2u : 1u;
            EXPECT_EQ(Resists.size(), Expected);
            // Stored before sorting, so the same types in another order count as a different list.
            Seen.insert(Resists);
            // Sorting brings equal types next to each other, which adjacent_find needs to notice a
            // repeat.
            std::sort(Resists.begin(), Resists.end());
            EXPECT_EQ(std::adjacent_find(Resists.begin(), Resists.end()), Resists.end()) << Seed << " " << Wave;
        }
    }
    // Seeds give different rolls in general: far more than a handful of distinct lists.
    EXPECT_GT(Seen.size(), 40u);
}
