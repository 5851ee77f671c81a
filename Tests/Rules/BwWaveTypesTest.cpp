#include "Rules/BwWaveTypes.h"

#include "BwReflectedFieldText.h"
#include "Rules/BwEnemyDefinition.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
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
    const FBwWave Original = MakeWaveWithAffixedGroup();
    FBwWave Copy = Original;
    Copy.Groups[0].Affixes.push_back(FName("Affix.Third"));
    Copy.Groups[0].Count = 1;
    EXPECT_EQ(Original.Groups[0].Affixes.size(), 2u);
    EXPECT_EQ(Original.Groups[0].Count, 7);

    FBwWave Source = MakeWaveWithAffixedGroup();
    const FBwWave Moved = std::move(Source);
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
