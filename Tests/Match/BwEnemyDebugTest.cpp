#include "BwMatchTestWorld.h"
#include "EngineUtils.h"
#include "Rules/BwEnemyDefinition.h"
#include "WorldActors/BwEnemy.h"

// The enemy debug commands live with the enemy actor; they need a match to stand in, so their test stands here.
TEST(BwEnemyDebug, TheHostsCommandsShowAtOnceAndAClientsDoNothing)
{
    FBwMatchTestWorld Match;
    const UBwEnemyDefinition* const Kind = Match.Rules->Waves.front().Groups.front().Enemy.Get();
    Match.GameMode->SpawnEnemiesByName(Kind->DisplayName.ToString(), 1, 1.0f, false);
    TActorIterator<ABwEnemy> It(Match.GetWorld());
    ASSERT_TRUE(static_cast<bool>(It));
    ABwEnemy* const Enemy = *It;
    const float Before = Enemy->Health;
    ASSERT_GT(Before, 10.0f);

    const float Dealt = Enemy->DebugApplyDamage(10.0f, EBwDamageKind::Hit, nullptr, 0);
    EXPECT_GT(Dealt, 0.0f);
    // The actor shows the record's health without waiting for the next frame.
    EXPECT_FLOAT_EQ(Enemy->Health, Before - Dealt);

    Enemy->SetRole(ROLE_SimulatedProxy);
    EXPECT_EQ(Enemy->DebugApplyDamage(10.0f, EBwDamageKind::Hit, nullptr, 0), 0.0f);
    Enemy->DebugApplySlow(0.5f, 3.0f);
    Enemy->DebugStep(1.0f, 1.0);
    EXPECT_FLOAT_EQ(Enemy->Health, Before - Dealt);
    Enemy->SetRole(ROLE_Authority);
}
