/*
 * Checks what the subsystem passes on from the simulation to its listeners, and how it ties
 * simulation ids to actors. The fixture binds lambdas that write each broadcast as a line of text
 * into Heard, so a test compares content and order in one go. No test here steps the simulation:
 * enemies are spawned through the subsystem and its handlers are then called directly with their
 * records. The tests outside the fixture build their own worlds, to look at world types, at
 * shutdown and at the starting values of the clock and the registries.
 */
#include "WorldActors/BwSimSubsystem.h"

#include "BwSimTestBoard.h"
#include "Engine/TestWorld.h"
#include "FrameProfile/BwFrameProfile.h"
#include "GameFramework/Actor.h"
#include "LogCapture.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "Text/Text.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

namespace BwSimSubsystemTestPrivate
{
// A game world's simulation with one straight lane, and what the match flow would hear from it.
class BwSimSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Subsystem = World->GetSubsystem<UBwSimSubsystem>();
        ASSERT_NE(Subsystem, nullptr);
        Definition->DisplayName = FText::FromString("Grunt");
        // The lane has to be there before enemies are noted for the reach log, which gives their
        // distance as a share of the lane's length.
        Subsystem->Sim.Lanes.push_back(MakeShared<FBwStraightTestRoute>(FBwSimTestBoard::LaneLength));
        // Makes a listener for the broadcasts that carry just an enemy. What is kept as a bare
        // pointer, which holds because it is only given string literals.
        const auto Note = [this](const char* What) {
            return [this, What](const FBwSimEnemy& Enemy)
            { Heard.push_back(FString::Printf("%s %d", What, Enemy.Id)); };
        };
        Subsystem->EnemyKilled.AddLambda(Note("Killed"));
        Subsystem->EnemyReachedEnd.AddLambda(Note("ReachedEnd"));
        Subsystem->EnemyVanished.AddLambda(Note("Vanished"));
        Subsystem->EnemySpawnsEnemies.AddLambda(
            [this](const FBwSimEnemy& Enemy, UBwEnemyDefinition*, const int32 Count, const bool bPeriodic) {
                Heard.push_back(
                    FString::Printf("SpawnsEnemies %d x%d%s", Enemy.Id, Count, bPeriodic ? " periodic" : ""));
            });
        // The victim may be null, which is written as id 0, so a digestion without a victim's
        // record still leaves a line to compare.
        Subsystem->EnemyDigested.AddLambda(
            [this](const FBwSimEnemy& Swallower, const FBwSimEnemy* Victim)
            { Heard.push_back(FString::Printf("Digested %d %d", Swallower.Id, Victim ? Victim->Id : 0)); });
        Subsystem->EnemyBrokeThrough.AddLambda(
            [this](const FBwSimEnemy& Enemy, const uint64 Key, const bool bTracked)
            {
                // The cast makes the argument fit %llu on platforms where uint64 is another type
                // of the same size.
                Heard.push_back(FString::Printf("BrokeThrough %d %llu%s", Enemy.Id,
                                                static_cast<unsigned long long>(Key), bTracked ? " tracked" : ""));
            });
        Subsystem->EnemyDamaged.AddLambda(
            [this](const FBwSimEnemy& Enemy, const int32 TowerId, const float Amount)
            { Heard.push_back(FString::Printf("Damaged %d by %d %g", Enemy.Id, TowerId, Amount)); });
        Subsystem->ExtraBounty.AddLambda(
            [this](const FBwSimEnemy& Enemy, const int32 TowerId, const float Amount)
            { Heard.push_back(FString::Printf("ExtraBounty %d by %d %g", Enemy.Id, TowerId, Amount)); });
        Subsystem->LivesEarned.AddLambda([this](const int32 TowerId, const int32 Lives)
                                         { Heard.push_back(FString::Printf("LivesEarned %d %d", TowerId, Lives)); });
    }
    // The world is still alive during this collection; it goes with the fixture's members, after
    // TearDown.
    void TearDown() override { CollectGarbage(); }

    // Without an actor the enemy is a simulation record alone, which is enough for the handlers.
    // The returned id is what the tests use to look the record up again.
    int32 Spawn(const bool bTracked, const float Distance = 0.0f, AActor* Actor = nullptr)
    {
        return Subsystem->SpawnEnemy(Actor, Definition.Get(), BwMakeTestEnemyStats(), Distance, 1, bTracked, nullptr,
                                     0);
    }
    // Dereferences unchecked, so the id must still have a record. A killed enemy keeps its record
    // until the purge and can be read until then.
    const FBwSimEnemy& GetEnemy(const int32 EnemyId) { return *Subsystem->Sim.FindEnemy(EnemyId); }

    FTestWorld World;
    // Held by a strong pointer, as a bare one would not keep the new object through a garbage
    // collection.
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
    UBwSimSubsystem* Subsystem = nullptr;
    TArray<FString> Heard;
};
} // namespace BwSimSubsystemTestPrivate

using BwSimSubsystemTestPrivate::BwSimSubsystemTest;

TEST(BwSimSubsystemWorlds, OnlyGameAndPlayInEditorWorldsSimulate)
{
    const EWorldType::Type Simulated[] = {EWorldType::Game, EWorldType::PIE};
    const EWorldType::Type NotSimulated[] = {EWorldType::Editor, EWorldType::EditorPreview, EWorldType::GamePreview,
                                             EWorldType::Inactive};
    for (const EWorldType::Type Type : Simulated)
    {
        // The world lives inside the loop's body, so each one is gone before the next type's world
        // is made.
        FWorldCreationParams Params;
        Params.WorldType = Type;
        FTestWorld World(Params);
        EXPECT_NE(UBwSimSubsystem::GetForWorld(World.Get()), nullptr) << static_cast<int32>(Type);
        EXPECT_NE(UBwSimSubsystem::Get(World.Get()), nullptr) << static_cast<int32>(Type);
    }
    for (const EWorldType::Type Type : NotSimulated)
    {
        FWorldCreationParams Params;
        Params.WorldType = Type;
        FTestWorld World(Params);
        EXPECT_EQ(UBwSimSubsystem::Get(World.Get()), nullptr) << static_cast<int32>(Type);
    }
    EXPECT_EQ(UBwSimSubsystem::Get(nullptr), nullptr);
    // An object outside any world has no simulation.
    const TStrongObjectPtr<UBwEnemyDefinition> Loose(NewObject<UBwEnemyDefinition>());
    EXPECT_EQ(UBwSimSubsystem::Get(Loose.Get()), nullptr);
    // Loose is still held at this point, so the collection is for what the worlds of the two loops
    // left behind.
    CollectGarbage();
}

TEST_F(BwSimSubsystemTest, AnActorsObjectsFindTheirWorldsSimulation)
{
    AActor* const Actor = World->SpawnActor<AActor>();
    ASSERT_NE(Actor, nullptr);
    EXPECT_EQ(UBwSimSubsystem::Get(Actor), Subsystem);
}

TEST_F(BwSimSubsystemTest, SpawningMapsTheActorAndListensToTheSimulation)
{
    AActor* const Actor = World->SpawnActor<AActor>();
    // The simulation has no listener at first. The subsystem attaches itself when an enemy is
    // spawned or a tower registered, not when it is created.
    EXPECT_EQ(Subsystem->Sim.Events, nullptr);
    const int32 EnemyId = Spawn(true, 250.0f, Actor);
    // The cast gives the address of the subsystem's IBwSimEvents part, which is what the
    // simulation holds and which can differ from the address of the whole object.
    EXPECT_EQ(Subsystem->Sim.Events, static_cast<IBwSimEvents*>(Subsystem));
    EXPECT_EQ(GetEnemy(EnemyId).Distance, 250.0f);
    EXPECT_TRUE(Subsystem->IsTracked(GetEnemy(EnemyId)));
    EXPECT_EQ(Subsystem->FindActorBySimId(EnemyId), Actor);
    // Only one enemy was spawned, so the next id belongs to nobody and must give null instead of a
    // neighbour's actor.
    EXPECT_EQ(Subsystem->FindActorBySimId(EnemyId + 1), nullptr);

    // A destroyed actor whose id is still mapped is not found.
    World->DestroyActor(Actor);
    EXPECT_EQ(Subsystem->FindActorBySimId(EnemyId), nullptr);
}

TEST_F(BwSimSubsystemTest, TheRecordCountsAreThoseOfTheWorldsSimulation)
{
    // Takes any object and counts in the world that object belongs to; the order is enemies,
    // towers, summons.
    const auto Counts = [](const UObject* Object)
    {
        const FBwSimRecordCounts Records = BwCountSimRecords(Object);
        return TArray<int64>{Records.Enemies, Records.Towers, Records.Summons};
    };
    AActor* const Actor = World->SpawnActor<AActor>();
    EXPECT_EQ(Counts(Actor), (TArray<int64>{0, 0, 0}));

    const int32 Doomed = Spawn(false);
    Spawn(false);
    Subsystem->Sim.AddTower(FBwTowerSpec(), FVector(100.0, 200.0, 0.0), 0, FBwTraining(), 0);
    // The summon is put straight into the simulation's list, as only the number of records matters
    // here.
    Subsystem->Sim.Summons.emplace_back();
    EXPECT_EQ(Counts(Actor), (TArray<int64>{2, 1, 1}));
    // A killed enemy's record counts until the purge.
    Subsystem->Sim.RemoveEnemyById(Doomed);
    EXPECT_EQ(Counts(Actor), (TArray<int64>{2, 1, 1}));
    // The purge is what takes the marked record out: two enemies become one, while the tower and
    // the summon stay.
    Subsystem->Sim.PurgeRemovedEnemies();
    EXPECT_EQ(Counts(Actor), (TArray<int64>{1, 1, 1}));

    // With no object, or an object outside any world, there is no simulation to count, and the
    // answer is zeros.
    EXPECT_EQ(Counts(nullptr), (TArray<int64>{0, 0, 0}));
    const TStrongObjectPtr<UBwEnemyDefinition> Loose(NewObject<UBwEnemyDefinition>());
    EXPECT_EQ(Counts(Loose.Get()), (TArray<int64>{0, 0, 0}));
}

TEST_F(BwSimSubsystemTest, TowersRegisterAndUnregister)
{
    AActor* const Tower = World->SpawnActor<AActor>();
    // The id is chosen by the test and no tower record is added to the simulation: registering
    // maps an id to an actor and needs no more than that.
    Subsystem->RegisterTower(Tower, 4);
    EXPECT_EQ(Subsystem->Sim.Events, static_cast<IBwSimEvents*>(Subsystem));
    EXPECT_EQ(Subsystem->FindTowerBySimId(4), Tower);
    Subsystem->UnregisterTower(4);
    EXPECT_EQ(Subsystem->FindTowerBySimId(4), nullptr);

    // Here the id is never unregistered, so the null below comes from the actor being gone, not
    // from a missing entry.
    Subsystem->RegisterTower(Tower, 5);
    World->DestroyActor(Tower);
    EXPECT_EQ(Subsystem->FindTowerBySimId(5), nullptr);
}

TEST_F(BwSimSubsystemTest, OnlyTrackedEnemiesReachTheMatchFlow)
{
    const int32 Tracked = Spawn(true);
    const int32 Untracked = Spawn(false);
    // Both enemies go through the same six handlers, yet only six lines are expected in all. A
    // line from the untracked one would show up as a surplus at the end.
    for (const int32 EnemyId : {Tracked, Untracked})
    {
        const FBwSimEnemy& Enemy = GetEnemy(EnemyId);
        Subsystem->OnEnemyKilled(Enemy);
        Subsystem->OnEnemyReachedEnd(Enemy);
        Subsystem->OnEnemyVanished(Enemy);
        Subsystem->OnEnemySpawnsEnemies(Enemy, Definition.Get(), 3, true);
        // With a null victim the broadcast carries null as well, hence the 0 in the expected line;
        // the 77 does not appear in it.
        Subsystem->OnEnemyDigested(Enemy, nullptr, 77);
        Subsystem->OnEnemyDamaged(Enemy, 2, 12.5f, 0);
    }
    const TArray<FString> Expected = {
        FString::Printf("Killed %d", Tracked),     FString::Printf("ReachedEnd %d", Tracked),
        FString::Printf("Vanished %d", Tracked),   FString::Printf("SpawnsEnemies %d x3 periodic", Tracked),
        FString::Printf("Digested %d 0", Tracked), FString::Printf("Damaged %d by 2 12.5", Tracked),
    };
    EXPECT_EQ(Heard, Expected);
}

TEST_F(BwSimSubsystemTest, DamageWithoutATowerIsNotBroadcast)
{
    const FBwSimEnemy& Enemy = GetEnemy(Spawn(true));
    // The enemy is tracked, so it is the tower id 0 alone that keeps this damage from the
    // listeners.
    Subsystem->OnEnemyDamaged(Enemy, 0, 40.0f, 1);
    EXPECT_TRUE(Heard.empty());
}

TEST_F(BwSimSubsystemTest, BreakThroughsLivesAndBountiesAreBroadcast)
{
    const int32 Tracked = Spawn(true);
    const int32 Untracked = Spawn(false);
    // This tower is not in the simulation; the lines below take their tower id from the record
    // passed in.
    FBwSimTower Tower;
    Tower.Id = 6;

    // The key is 2^40 + 1, too large for 32 bits: cut down on its way it would arrive as 1. An
    // untracked enemy's break-through is broadcast too, only without the tracked mark.
    Subsystem->OnEnemyBrokeThrough(GetEnemy(Untracked), 1099511627777ull);
    Subsystem->OnEnemyBrokeThrough(GetEnemy(Tracked), 6);
    Subsystem->OnTowerEarnedLives(Tower, 2);
    // Unlike a break-through, a bounty for an untracked enemy is dropped, so the 5 is missing from
    // the expected lines.
    Subsystem->OnEnemyExtraBounty(Tower, GetEnemy(Untracked), 5.0f);
    Subsystem->OnEnemyExtraBounty(Tower, GetEnemy(Tracked), 7.5f);

    const TArray<FString> Expected = {
        FString::Printf("BrokeThrough %d 1099511627777", Untracked),
        FString::Printf("BrokeThrough %d 6 tracked", Tracked),
        "LivesEarned 6 2",
        FString::Printf("ExtraBounty %d by 6 7.5", Tracked),
    };
    EXPECT_EQ(Heard, Expected);
}

TEST_F(BwSimSubsystemTest, ARemovedEnemyIsNoLongerTracked)
{
    const int32 EnemyId = Spawn(true);
    // Killing marks the record but leaves it in place until a purge, so GetEnemy still works in
    // the lines below.
    Subsystem->Sim.KillEnemy(*Subsystem->Sim.FindEnemy(EnemyId));
    EXPECT_FALSE(Subsystem->IsTracked(GetEnemy(EnemyId)));
    Subsystem->OnEnemyKilled(GetEnemy(EnemyId));
    // Heard is not cleared on the way, so this also shows that KillEnemy itself told the listeners
    // nothing.
    EXPECT_TRUE(Heard.empty());
}

TEST_F(BwSimSubsystemTest, EveryHandlerCountsAsAListenerCall)
{
    // The enemy is untracked and the tower is a default record that was never registered: a call
    // counts even when there is nobody to tell and no actor to show it on.
    const FBwSimEnemy& Enemy = GetEnemy(Spawn(false));
    FBwSimTower Tower;
    const TArray<FVector> Points{FVector::ZeroVector};
    // Read after the spawn and compared as a difference, so that counts from the spawn or from
    // earlier tests do not matter.
    const int64 Before = BwGetLagLedger().Counters[10];

    Subsystem->OnEnemyKilled(Enemy);
    Subsystem->OnEnemySwallowed(Enemy, Enemy);
    Subsystem->OnEnemyThrew(Enemy, Points);
    Subsystem->OnEnemyCured(Enemy, Points);
    Subsystem->OnTowerFired(Tower, Points, 1);
    Subsystem->OnTowerPierce(Tower, FVector::ZeroVector, Points, 0);
    Subsystem->OnTowerBoomerang(Tower, FBwThrowPath(), Points, 0);
    Subsystem->OnTowerIncome(Tower, 25, false);
    Subsystem->OnTowerSummoned(Tower, FVector::ZeroVector);
    Subsystem->OnTowerEat(Tower, Enemy.Id, FVector::ZeroVector, 0);
    Subsystem->OnSummonEat(Tower, FVector::ZeroVector, Enemy.Id, FVector::ZeroVector, 2);
    Subsystem->OnSummonClash(Tower, FVector::ZeroVector, 1);
    Subsystem->OnSummonBump(Tower, FVector::ZeroVector);
    Subsystem->OnNovaFusion(Tower, Points, Points);
    Subsystem->OnFusion(Tower, 3, Points, 1.0f);
    Subsystem->OnCascadeLink(Tower, 4, FVector::ZeroVector, Points, Points, Points);

    // One for each of the sixteen handler calls above; a call added to the list raises this number
    // by one.
    EXPECT_EQ(BwGetLagLedger().Counters[10] - Before, 16);
}

TEST_F(BwSimSubsystemTest, TheReachLogSumsUpAWaveWhenTheNextBegins)
{
    // The lane is 10000 long by the shares expected below: 4000 and 8000 are 40% and 80% of it, so
    // the wave's best is 80% and its average 60%.
    const int32 Near = Spawn(false, 4000.0f);
    const int32 Far = Spawn(false, 8000.0f);
    FBwEnemyStats BossStats = BwMakeTestEnemyStats();
    BossStats.bBoss = true;
    // A boss is summed up as a kind of its own although it shares the Grunt's definition.
    // Otherwise its 10% would pull the average down to about 43%.
    const int32 Boss = Subsystem->SpawnEnemy(nullptr, Definition.Get(), BossStats, 1000.0f, 3, false, nullptr, 0);
    const int32 NextWave = Spawn(false, 100.0f);
    const FLogCapture Log;

    // Notes for the same wave are only gathered. The sums are logged once an enemy is noted for
    // another wave, as with the 4 below.
    Subsystem->NoteReach(GetEnemy(Near), 3);
    Subsystem->NoteReach(GetEnemy(Far), 3);
    Subsystem->NoteReach(GetEnemy(Boss), 3);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Reach wave"), 0);
    Subsystem->NoteReach(GetEnemy(NextWave), 4);

    // One line for each kind noted in wave 3, the Grunt and the Grunt boss. Wave 4 has just begun
    // and has no line yet.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Reach wave"), 2);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Reach wave 3: Grunt got 80% of the way at most, 60% on average (2)."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Reach wave 3: Grunt boss got 10% of the way at most, 10% on average (1)."),
              1);
    EXPECT_EQ(Subsystem->ReachWave, 4);
    // Wave 3's kinds were dropped with its log lines, so the single entry left, with a count of 1,
    // is the enemy of wave 4.
    ASSERT_EQ(Subsystem->ReachByKind.size(), 1u);
    EXPECT_EQ(Subsystem->ReachByKind.begin()->second.Count, 1);
}

TEST_F(BwSimSubsystemTest, ReachKindsMatchWithoutRegardToCase)
{
    const TStrongObjectPtr<UBwEnemyDefinition> Shouting(NewObject<UBwEnemyDefinition>());
    Shouting->DisplayName = FText::FromString("GRUNT");
    const int32 First = Spawn(false, 5000.0f);
    // A second definition whose name differs only in case. It is noted last and with the smaller
    // share, 0.1 after 0.5, so the maximum checked below must survive a later, lower value.
    const int32 Second =
        Subsystem->SpawnEnemy(nullptr, Shouting.Get(), BwMakeTestEnemyStats(), 1000.0f, 2, false, nullptr, 0);
    Subsystem->NoteReach(GetEnemy(First), 1);
    Subsystem->NoteReach(GetEnemy(Second), 1);
    ASSERT_EQ(Subsystem->ReachByKind.size(), 1u);
    EXPECT_EQ(Subsystem->ReachByKind.begin()->second.Count, 2);
    EXPECT_FLOAT_EQ(Subsystem->ReachByKind.begin()->second.Max, 0.5f);
}

TEST(BwSimSubsystemWorlds, AnEndingWorldStopsTheEvents)
{
    FTestWorld World;
    UBwSimSubsystem* const Subsystem = World->GetSubsystem<UBwSimSubsystem>();
    ASSERT_NE(Subsystem, nullptr);
    // Registering is used just to attach the subsystem to the simulation; a null actor will do for
    // that.
    Subsystem->RegisterTower(nullptr, 1);
    // Makes sure the events were attached, as the null check after the world's end would otherwise
    // prove nothing.
    ASSERT_NE(Subsystem->Sim.Events, nullptr);
    World.Destroy(EEndPlayReason::EndPlayInEditor);
    // Objects are freed only by the next collection: the ended subsystem can still be read.
    EXPECT_EQ(Subsystem->Sim.Events, nullptr);
    // Nothing may read Subsystem from here on, since the collection can free it.
    CollectGarbage();
}

TEST(BwSimSubsystemWorlds, TheClockAndTheRegistriesStartEmpty)
{
    // Without a world there is no clock to ask, and the time reads as 0.
    EXPECT_EQ(UBwSimulationClock::GetSimTime(nullptr), 0.0);
    FTestWorld World;
    UBwSimulationClock* const Clock = World->GetSubsystem<UBwSimulationClock>();
    ASSERT_NE(Clock, nullptr);
    EXPECT_EQ(UBwSimulationClock::GetSimTime(World.Get()), 0.0);
    // The static getter must find this very clock through the world. 12.25 is exact in binary, so
    // plain equality is enough.
    Clock->SimTime = 12.25;
    EXPECT_EQ(UBwSimulationClock::GetSimTime(World.Get()), 12.25);

    const UBwEnemyRegistry* const Enemies = World->GetSubsystem<UBwEnemyRegistry>();
    ASSERT_NE(Enemies, nullptr);
    EXPECT_TRUE(Enemies->Enemies.empty());

    const UBwTowerRegistry* const Towers = World->GetSubsystem<UBwTowerRegistry>();
    ASSERT_NE(Towers, nullptr);
    EXPECT_TRUE(Towers->Placed.empty());
    // The registry starts at version 1 and the context's BuiltAtVersion at 0, so the two do not
    // match while the context is still empty.
    EXPECT_EQ(Towers->TowerVersion, 1);
    EXPECT_TRUE(Towers->TowerContext.Towers.empty());
    EXPECT_EQ(Towers->TowerContext.BuiltAtVersion, 0);
    // The end time of -1 lies before the clock's start at 0, and a multiplier of 1 leaves whatever
    // it multiplies unchanged.
    EXPECT_EQ(Towers->TowerContext.SurgeUntil, -1.0);
    EXPECT_EQ(Towers->TowerContext.SurgeMultiplier, 1.0f);
    CollectGarbage();
}
