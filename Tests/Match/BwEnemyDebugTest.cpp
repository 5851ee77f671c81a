#include "BwMatchTestWorld.h"
#include "EngineUtils.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwSimSubsystem.h"

#include <algorithm>

namespace BwEnemyDebugTest
{
// An enemy of the first wave's kind, spawned by name.
ABwEnemy* SpawnFirstWaveEnemy(FBwMatchTestWorld& Match)
{
    const UBwEnemyDefinition* const Kind = Match.Rules->Waves.front().Groups.front().Enemy.Get();
    Match.GameMode->SpawnEnemiesByName(Kind->DisplayName.ToString(), 1, 1.0f, false);
    TActorIterator<ABwEnemy> It(Match.GetWorld());
    return It ? *It : nullptr;
}
} // namespace BwEnemyDebugTest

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
    Enemy->DebugApplyPairSlow(-1, 0, 3.0f, 60.0);
    Enemy->DebugStep(1.0f, 1.0);
    EXPECT_FLOAT_EQ(Enemy->Health, Before - Dealt);
    EXPECT_EQ(Enemy->Sundered, 0.0f);
    Enemy->SetRole(ROLE_Authority);
}

TEST(BwEnemyDebug, APairSunderKeepsOneEntryAPairAndShowsTheStackAtOnce)
{
    FBwMatchTestWorld Match;
    Match.Rules->AuraStackFalloff = 0.5f;
    const UBwEnemyDefinition* const Kind = Match.Rules->Waves.front().Groups.front().Enemy.Get();
    Match.GameMode->SpawnEnemiesByName(Kind->DisplayName.ToString(), 1, 1.0f, false);
    TActorIterator<ABwEnemy> It(Match.GetWorld());
    ASSERT_TRUE(static_cast<bool>(It));
    ABwEnemy* const Enemy = *It;
    const FBwSimState* const Sim = BwGetSimState(Enemy);
    ASSERT_NE(Sim, nullptr);
    const double Until = Sim->SimTime + 60.0;

    // Made-up tower ids, as the self tests use: nothing of a tower is looked up.
    Enemy->DebugApplyPairSlow(-1, 0, 3.0f, Until);
    EXPECT_FLOAT_EQ(Enemy->Sundered, 3.0f);
    // A second pair stacks at the falloff; the first pair again takes its new strength, keeping one entry.
    Enemy->DebugApplyPairSlow(-2, 0, 2.0f, Until);
    EXPECT_FLOAT_EQ(Enemy->Sundered, 3.0f + 0.5f * 2.0f);
    Enemy->DebugApplyPairSlow(-1, 0, 1.0f, Sim->SimTime + 1.0);
    EXPECT_FLOAT_EQ(Enemy->Sundered, 2.0f + 0.5f * 1.0f);
    const FBwSimEnemy* const Record = Sim->FindEnemy(Enemy->SimId);
    ASSERT_NE(Record, nullptr);
    ASSERT_EQ(Record->TowerSunders.size(), 2u);
    EXPECT_DOUBLE_EQ(Record->TowerSunders[0].EndTime, Until) << "the later end is kept";
}

TEST(BwEnemyDebug, PlacedAtAPointTheActorAndItsRecordStandThere)
{
    FBwMatchTestWorld Match;
    ABwEnemy* const Enemy = BwEnemyDebugTest::SpawnFirstWaveEnemy(Match);
    ASSERT_NE(Enemy, nullptr);
    const FVector Point(90000.0, -90000.0, -500.0);
    Enemy->PlaceAt(Point);
    EXPECT_EQ(Enemy->GetActorLocation(), Point);
    const FBwSimState* const Sim = BwGetSimState(Enemy);
    ASSERT_NE(Sim, nullptr);
    const FBwSimEnemy* const Record = Sim->FindEnemy(Enemy->SimId);
    ASSERT_NE(Record, nullptr);
    EXPECT_EQ(Record->Location, Point);
    // Filed under its new place: a search there finds it.
    TArray<int32> Found;
    Sim->QueryEnemies(Point, 100.0f, Found);
    EXPECT_NE(std::find(Found.begin(), Found.end(), Enemy->SimId), Found.end());
}
