#include "BwSimTestBoard.h"
#include "Engine/TestWorld.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTraining.h"
#include "Sim/State/BwSimState.h"
#include "Text/Text.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwSimSubsystem.h"

#include <gtest/gtest.h>

// The road of a kill through a game world: a tower of the world's simulation shoots an enemy walking past it
// until it dies, and the match flow hears of the kill from the subsystem, once.
TEST(BwSimKillRoad, ATowersKillReachesTheMatchFlowThroughTheSubsystem)
{
    {
        FTestWorld World;
        UBwSimSubsystem* const Subsystem = World->GetSubsystem<UBwSimSubsystem>();
        ASSERT_NE(Subsystem, nullptr);
        const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
        const TStrongObjectPtr<UBwEnemyDefinition> Definition(NewObject<UBwEnemyDefinition>());
        Definition->DisplayName = FText::FromString("Grunt");
        FBwSimState& Sim = Subsystem->Sim;
        Sim.Rules = Rules.Get();
        Sim.Lanes.push_back(MakeShared<FBwStraightTestRoute>(FBwSimTestBoard::LaneLength));

        TArray<int32> Killed;
        TArray<int32> Damaged;
        Subsystem->EnemyKilled.AddLambda([&Killed](const FBwSimEnemy& Enemy) { Killed.push_back(Enemy.Id); });
        Subsystem->EnemyDamaged.AddLambda([&Damaged](const FBwSimEnemy&, const int32 TowerId, float)
                                          { Damaged.push_back(TowerId); });

        const int32 TowerId = Sim.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn}),
                                           FVector(1500.0, 300.0, 0.0), 1, FBwTraining(), 100);
        const int32 EnemyId = Subsystem->SpawnEnemy(nullptr, Definition.Get(), BwMakeTestEnemyStats(60.0f, 200.0f),
                                                    0.0f, 1, true, nullptr, 0);
        double Time = 0.0;
        for (int32 Step = 0; Step < 1200 && Killed.empty(); ++Step)
        {
            Sim.PurgeRemovedEnemies();
            Time += FBwSimTestBoard::StepSeconds;
            Sim.Step(FBwSimTestBoard::StepSeconds, Time);
        }
        ASSERT_EQ(Killed, TArray<int32>{EnemyId});
        ASSERT_FALSE(Damaged.empty());
        for (const int32 Source : Damaged)
        {
            EXPECT_EQ(Source, TowerId);
        }
        // The dead record stays, marked dead, until the next step's purge; then it is gone and heard of no more.
        ASSERT_NE(Sim.FindEnemy(EnemyId), nullptr);
        EXPECT_TRUE(Sim.FindEnemy(EnemyId)->bDead);
        Sim.PurgeRemovedEnemies();
        Sim.Step(FBwSimTestBoard::StepSeconds, Time + FBwSimTestBoard::StepSeconds);
        EXPECT_EQ(Sim.FindEnemy(EnemyId), nullptr);
        EXPECT_EQ(Killed.size(), 1u);
    }
    CollectGarbage();
}
