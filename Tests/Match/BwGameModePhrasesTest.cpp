/*
 * Checks the one-line text that the game mode writes for the groups of a wave.
 */
#include "BwEconomyTestWorld.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"

namespace BwGameModePhrasesTest
{
using BwEconomyTest::EconomyWorld;

class PhrasesTest : public EconomyWorld
{
};
} // namespace BwGameModePhrasesTest

using BwGameModePhrasesTest::PhrasesTest;

TEST_F(PhrasesTest, AWavesGroupsShowTheirCountKindAndHealthFactor)
{
    const TStrongObjectPtr<UBwEnemyDefinition> Grunt(NewObject<UBwEnemyDefinition>());
    Grunt->DisplayName = FText::FromString("Grunt");
    const TStrongObjectPtr<UBwEnemyDefinition> Ogre(NewObject<UBwEnemyDefinition>());
    Ogre->DisplayName = FText::FromString("Ogre");
    Ogre->bIsBoss = true;
    FBwWave Wave;
    Wave.HealthMultiplier = 1.5f;
    FBwWaveGroup Group;
    Group.Enemy = Grunt.Get();
    Group.Count = 12;
    Wave.Groups.push_back(Group);
    // push_back stores a copy, so one Group is edited and pushed again: earlier entries keep their
    // values and later ones inherit what isn't changed, such as the health scale of 2.
    Group.Count = 1;
    Group.HealthScale = 2.0f;
    Group.bBoss = true;
    Wave.Groups.push_back(Group);
    Group.Enemy = Ogre.Get();
    Group.bBoss = false;
    Wave.Groups.push_back(Group);
    Group.Enemy = nullptr;
    Wave.Groups.push_back(Group);
    // The factor is the wave's times the group's: 1.5 x 2 = 3. Either the group or the enemy's
    // definition makes a boss, and a group without an enemy shows a question mark.
    EXPECT_EQ(GameMode->DescribeWaveGroups(Wave),
              "12 Grunt x1.500, 1 Grunt boss x3.000, 1 Ogre boss x3.000, 1 ? x3.000");
    EXPECT_EQ(GameMode->DescribeWaveGroups(FBwWave()), "");
}
