/*
 * Runs enemy actors in test worlds from both ends of the network. On the host's side a test
 * changes an enemy's simulation record, syncs it, and reads what the actor copied: health,
 * statuses, progress, route and place. On the joiner's side a simulated proxy gets its replicated
 * fields by hand, has their notify functions called, and is moved along its path frame by frame. A
 * third group swaps themes and checks the meshes, crowns and gaits that enemies wear. The record
 * is the source on the host, so a change to it shows on the actor after a sync or one of the
 * subsystem's event handlers.
 */
#include "WorldActors/BwEnemy.h"

#include "BwLog.h"
#include "BwSimTestBoard.h"
#include "BwThemedWorldTest.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "LogCapture.h"
#include "Maps/MapLoader.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Net/UnrealNetwork.h"
#include "Players/BwGameState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Movement/BwPointsRoute.h"
#include "Sim/State/BwSimState.h"
#include "Text/Text.h"
#include "Theme/BwEnemyVisuals.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Property.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwSimSubsystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace BwEnemyTestPrivate
{
// A game world whose simulation has one straight lane along +X, and an enemy kind to spawn on it.
class BwEnemyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Subsystem = World->GetSubsystem<UBwSimSubsystem>();
        ASSERT_NE(Subsystem, nullptr);
        // Spawning without a route of its own needs a lane, so this one has to exist before the
        // first Spawn.
        Subsystem->Sim.Lanes.push_back(MakeShared<FBwStraightTestRoute>(FBwSimTestBoard::LaneLength));
        Definition->DisplayName = FText::FromString("Grunt");
        Stats.MaxHealth = 100.0f;
        Stats.Speed = 120.0f;
    }
    void TearDown() override
    {
        // The world goes first and the collection after it, so that its actors are no longer held
        // by it and don't linger into the next test.
        World.Destroy(EEndPlayReason::EndPlayInEditor);
        CollectGarbage();
    }

    // The enemy gets spawn number 1 and no route of its own, which puts it on the straight lane:
    // its distance is then also its X coordinate.
    ABwEnemy* Spawn(const float Distance = 0.0f, const bool bTracked = true)
    {
        return Subsystem->SpawnEnemyActor(Definition.Get(), Stats, Distance, 1, bTracked, nullptr, 0);
    }
    // Looks the record up by the actor's id and dereferences it unchecked, so the enemy must have
    // been spawned into the simulation and not yet purged from it.
    FBwSimEnemy& RecordOf(const ABwEnemy& Enemy) { return *Subsystem->Sim.FindEnemy(Enemy.SimId); }
    // Asks for exactly one entry, so an enemy registered twice fails as well as one that is
    // absent.
    bool IsListed(const ABwEnemy* Enemy) const
    {
        const TArray<TObjectPtr<AActor>>& Listed = World->GetSubsystem<UBwEnemyRegistry>()->Enemies;
        return std::count(Listed.begin(), Listed.end(), Enemy) == 1;
    }

    FTestWorld World;
    UBwSimSubsystem* Subsystem = nullptr;
    // A strong pointer, because this object isn't owned by the world and a garbage collection
    // could otherwise take it during a test.
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
    FBwEnemyStats Stats;
};

// A joiner's copy of an enemy in a world holding the test map's two paths (lane 0 runs from (0, -1000) along +X
// for 1000, then along +Y).
class BwEnemyJoinerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FString Error;
        ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), "L_EnemyPathTest", Error)) << *Error;
        // Spawning is deferred so that the role is already that of a simulated proxy when play
        // begins; set afterwards, the actor would have started up as the host's.
        Enemy = World->SpawnActorDeferred<ABwEnemy>(ABwEnemy::StaticClass(), FTransform::Identity);
        Enemy->SetRole(ROLE_SimulatedProxy);
        Enemy->FinishSpawning(FTransform::Identity);
    }
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::EndPlayInEditor);
        CollectGarbage();
    }

    // The host's next progress arrives.
    void Receive(const float Distance, const float Speed, const uint16 RouteRevision = 0, const uint8 Lane = 0)
    {
        // Stands in for replication: the fields are written first, the sequence moves on as it
        // would on the host, and the notify function runs last because it reads the finished
        // progress.
        Enemy->Progress.Distance = Distance;
        Enemy->Progress.Speed = Speed;
        Enemy->Progress.RouteRevision = RouteRevision;
        Enemy->Progress.Lane = Lane;
        Enemy->Progress.Sequence = BwNextProgressSequence(Enemy->Progress.Sequence);
        Enemy->OnRep_Progress();
    }
    // Steps the movement directly at 60 frames a second, so the caller says whether the match is
    // held and the world's own tick plays no part.
    void Frames(const int32 Count, const bool bHeld = false)
    {
        for (int32 Frame = 0; Frame < Count; ++Frame)
        {
            Enemy->MoveAlongWay(1.0f / 60.0f, bHeld);
        }
    }

    FTestWorld World;
    ABwEnemy* Enemy = nullptr;
};
} // namespace BwEnemyTestPrivate

using BwEnemyTestPrivate::BwEnemyJoinerTest;
using BwEnemyTestPrivate::BwEnemyTest;

TEST_F(BwEnemyTest, ASpawnedEnemyStandsWhereItsRecordDoesAndJoinsTheRegistry)
{
    const ABwEnemy* const Enemy = Spawn(250.0f);
    ASSERT_NE(Enemy, nullptr);
    EXPECT_NE(Enemy->SimId, 0);
    EXPECT_EQ(Subsystem->FindActorBySimId(Enemy->SimId), Enemy);
    EXPECT_EQ(Enemy->Definition, Definition.Get());
    EXPECT_EQ(Enemy->Stats.MaxHealth, 100.0f);
    EXPECT_EQ(Enemy->Health, 100.0f);
    EXPECT_EQ(Enemy->ShownDistance, 250.0f);
    EXPECT_TRUE(Enemy->GetActorLocation().Equals(FVector(250.0, 0.0, 0.0)));
    EXPECT_TRUE(IsListed(Enemy));
    EXPECT_TRUE(Enemy->GetIsReplicated());
    EXPECT_FALSE(Enemy->IsReplicatingMovement());
    EXPECT_EQ(Enemy->GetNetUpdateFrequency(), 30.0f);
    // The host moves nothing itself.
    EXPECT_FALSE(Enemy->IsActorTickEnabled());

    // Spawning gives null, not a half-made actor, without a definition, and also without a lane
    // when no route is handed in.
    EXPECT_EQ(Subsystem->SpawnEnemyActor(nullptr, Stats, 0.0f, 2, true, nullptr, 0), nullptr);
    Subsystem->Sim.Lanes.clear();
    EXPECT_EQ(Subsystem->SpawnEnemyActor(Definition.Get(), Stats, 0.0f, 2, true, nullptr, 0), nullptr);
    // Its own route needs no lane.
    TSharedPtr<IBwSimRoute> Own = MakeShared<FBwPointsRoute>(TArray<FVector>{{0, 0, 0}, {0, 500, 0}});
    EXPECT_NE(Subsystem->SpawnEnemyActor(Definition.Get(), Stats, 0.0f, 2, true, Own, 0), nullptr);
}

TEST_F(BwEnemyTest, ItsFieldsAreListedForReplicationInTheirOrder)
{
    FLogCapture Log;
    const ABwEnemy* const Enemy = World->SpawnActor<ABwEnemy>();
    TArray<FLifetimeProperty> Listed;
    Enemy->GetLifetimeReplicatedProps(Listed);
    TArray<FLifetimeProperty> OfActor;
    // The qualified call lists only what the base actor replicates. The enemy's list begins with
    // those entries, so skipping as many leaves its own fields.
    Enemy->AActor::GetLifetimeReplicatedProps(OfActor);
    TArray<FString> Names;
    for (size_t Index = OfActor.size(); Index < Listed.size(); ++Index)
    {
        // An entry without a property gets a placeholder name, so the comparison below fails with
        // readable output and no null is dereferenced.
        Names.push_back(Listed[Index].Property ? Listed[Index].Property->GetName() : FString("(refused)"));
    }
    const TArray<FString> Expected = {
        "Definition",   "Stats",     "Health",    "ShieldLeft", "bRevived",   "GuardedBy",
        "bSlowed",      "bFrozen",   "bGooed",    "bBleeding",  "BurnStacks", "PoisonStacks",
        "bDied",        "bCritKill", "MarkedBy",  "bSwallowed", "bDigesting", "SwallowReadiness",
        "SwallowsLeft", "Sundered",  "ArmorLost", "Progress",   "Route"};
    // Order counts as well as content: a field added, dropped or moved in the enemy's list has to
    // be changed here too.
    EXPECT_EQ(Names, Expected);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning) + Log.Count(ELogVerbosity::Error), 0);
}

TEST_F(BwEnemyTest, AnActorPlacedByHandSetsItselfUpUntracked)
{
    ABwEnemy* const Enemy = World->SpawnActor<ABwEnemy>();
    // Calls Setup directly on a plainly spawned actor. It creates the record itself, with the
    // distance and spawn number passed in, but the subsystem doesn't track that record.
    Enemy->Setup(Definition.Get(), Stats, 400.0f, 9);
    ASSERT_NE(Enemy->SimId, 0);
    const FBwSimEnemy& Record = RecordOf(*Enemy);
    EXPECT_EQ(Record.SpawnNumber, 9);
    EXPECT_EQ(Record.Distance, 400.0f);
    EXPECT_EQ(Record.Route, nullptr);
    EXPECT_FALSE(Subsystem->IsTracked(Record));
    EXPECT_EQ(Enemy->SpawnNumber, 9);

    // Without a simulation (an editor world has none) nothing happens.
    FWorldCreationParams Editor;
    Editor.WorldType = EWorldType::Editor;
    FTestWorld EditorWorld(Editor);
    ABwEnemy* const Loose = EditorWorld->SpawnActor<ABwEnemy>();
    Loose->Setup(Definition.Get(), Stats, 0.0f, 1);
    // The id stays 0, the value for an enemy without a record, so code can tell such an actor from
    // a simulated one.
    EXPECT_EQ(Loose->SimId, 0);
}

TEST_F(BwEnemyTest, TheCopyCarriesTheRecordsStatusesAsTheJoinersSeeThem)
{
    Stats.ShieldMax = 100.0f;
    ABwEnemy* const Guardian = Spawn(0.0f);
    ABwEnemy* const Enemy = Spawn(100.0f);
    FBwSimEnemy& Record = RecordOf(*Enemy);
    Record.Shield = 0.3f;
    // One slow entry is enough for the flag: the copy carries whether the enemy is slowed, not the
    // list of slows.
    Record.TimedSlows.emplace_back();
    Record.bChilled = true;
    Record.BleedPerMetre = 0.5f;
    Record.Burn.Stacks = 3;
    Record.TowerSunder = 12.0f;
    Record.LostSegmentArmor = 4.0f;
    // The record names its guardian by id, and the sync turns that id into the guardian's actor.
    // That actor must therefore exist already, which is why the guardian is spawned first.
    Record.GuardianId = Guardian->SimId;
    Record.KillerTowerId = 5;
    Record.MarkPlayer = 2;
    // The mark ends at 10 and the clock stands at 4, so the first sync still shows player 2.
    Record.MarkEndTime = 10.0;
    Subsystem->Sim.SimTime = 4.0;
    Enemy->SyncFromSim(Record);

    EXPECT_EQ(Enemy->ShieldLeft, 1);
    EXPECT_TRUE(Enemy->bSlowed);
    EXPECT_TRUE(Enemy->bFrozen);
    EXPECT_TRUE(Enemy->bBleeding);
    EXPECT_EQ(Enemy->BurnStacks, 3);
    EXPECT_EQ(Enemy->Sundered, 12.0f);
    EXPECT_EQ(Enemy->ArmorLost, 4.0f);
    EXPECT_EQ(Enemy->GuardedBy, Guardian);
    EXPECT_EQ(Enemy->KilledBy, 5);
    EXPECT_EQ(Enemy->MarkedBy, 2);

    Record.Shield = 100.0f;
    // The clock now equals the end time exactly, and the mark is already over: the end itself is
    // excluded. An unmarked enemy carries -1, as 0 or above could be a player.
    Subsystem->Sim.SimTime = 10.0;
    Record.GuardianId = 0;
    Enemy->SyncFromSim(Record);
    EXPECT_EQ(Enemy->ShieldLeft, 255);
    EXPECT_EQ(Enemy->MarkedBy, -1);
    EXPECT_EQ(Enemy->GuardedBy, nullptr);
}

TEST_F(BwEnemyTest, AWalkingEnemySendsProgressAboutEveryTwoSecondsAndAtOnceOnAChange)
{
    ABwEnemy* const Enemy = Spawn(0.0f);
    FBwSimEnemy& Record = RecordOf(*Enemy);
    Record.Speed = 120.0f;
    TArray<double> SentAt;
    // Remembers the sequence left by the spawn, so that a progress sent by the first walking step
    // is noticed as a change.
    uint8 Sequence = Enemy->Progress.Sequence;
    // Ten seconds at 60 steps a second. The distance is computed afresh from the step, so it stays
    // on the joiners' guess and age alone causes the later sends. They fall near 0.02, 2.02, 4.02,
    // 6.02 and 8.02 seconds; a sixth would come after the loop.
    for (int32 Step = 1; Step <= 600; ++Step)
    {
        Subsystem->Sim.SimTime = Step / 60.0;
        Record.Distance = static_cast<float>(120.0 * Step / 60.0);
        Enemy->SyncFromSim(Record);
        if (Enemy->Progress.Sequence != Sequence)
        {
            SentAt.push_back(Subsystem->Sim.SimTime);
            Sequence = Enemy->Progress.Sequence;
        }
    }
    // The spawn's progress stood still; walking sends at once, then each time the last one turned two seconds
    // old.
    ASSERT_EQ(SentAt.size(), 5u);
    EXPECT_NEAR(SentAt[0], 1.0 / 60.0, 1e-9);
    for (size_t Index = 1; Index < SentAt.size(); ++Index)
    {
        EXPECT_GE(SentAt[Index] - SentAt[Index - 1], 2.0 - 1e-9) << Index;
        // A sync can notice the age only when a step comes round, so a send may be late by one
        // step of 1/60 s but not by more.
        EXPECT_LE(SentAt[Index] - SentAt[Index - 1], 2.0 + 1.0 / 60.0 + 1e-9) << Index;
    }
    EXPECT_EQ(Enemy->Progress.Speed, 120.0f);
    EXPECT_EQ(Enemy->Progress.Lane, 0);

    // A stun changes the speed: sent at once.
    Record.Speed = 0.0f;
    // Only one step has passed since the loop and the distance is unchanged, so the new speed is
    // what makes the old progress invalid.
    Subsystem->Sim.SimTime += 1.0 / 60.0;
    Enemy->SyncFromSim(Record);
    EXPECT_NE(Enemy->Progress.Sequence, Sequence);
    EXPECT_EQ(Enemy->Progress.Speed, 0.0f);

    // A throw sends its flight.
    Record.FlightStartTime = Subsystem->Sim.SimTime - 0.25;
    Record.FlightEndTime = Subsystem->Sim.SimTime + 0.75;
    Enemy->SyncFromSim(Record);
    EXPECT_FLOAT_EQ(Enemy->Progress.FlightElapsed, 0.25f);
    EXPECT_FLOAT_EQ(Enemy->Progress.FlightSeconds, 1.0f);

    // After 255 comes 1.
    Enemy->Progress.Sequence = 255;
    Record.Speed = 60.0f;
    Enemy->SyncFromSim(Record);
    EXPECT_EQ(Enemy->Progress.Sequence, 1);
}

TEST_F(BwEnemyTest, ARouteOfItsOwnTravelsWithItsRevisionAndItsProgressFollows)
{
    ABwEnemy* const Enemy = Spawn(0.0f);
    FBwSimEnemy& Record = RecordOf(*Enemy);
    EXPECT_EQ(Enemy->Route.Revision, 0);
    Record.Route = MakeShared<FBwPointsRoute>(TArray<FVector>{{0, 0, 0}, {0, 300.04, 0}});
    Record.RouteRevision = 3;
    Record.Travelled = 80.0f;
    Enemy->SyncFromSim(Record);
    // The actor's revision is the record's plus one, 3 giving 4. That keeps 0 free to mean that
    // the enemy follows its lane, even for a first route with revision 0.
    EXPECT_EQ(Enemy->Route.Revision, 4);
    ASSERT_EQ(Enemy->Route.Points.size(), 2u);
    EXPECT_TRUE(Enemy->Route.Points[1].Equals(FVector(0.0, 300.04, 0.0)));
    // Progress names the same revision as the route, so a joiner can tell which way the distance
    // is measured along, whichever of the two arrives first.
    EXPECT_EQ(Enemy->Progress.RouteRevision, 4);
    EXPECT_EQ(Enemy->Progress.Travelled, 80.0f);
    EXPECT_EQ(Enemy->TravelledBefore, 80.0f);

    // Dropping the route returns both revisions to 0 although the record's own revision still
    // reads 3: without a route that number isn't used.
    Record.Route = nullptr;
    Enemy->SyncFromSim(Record);
    EXPECT_EQ(Enemy->Route.Revision, 0);
    EXPECT_TRUE(Enemy->Route.Points.empty());
    EXPECT_EQ(Enemy->Progress.RouteRevision, 0);
}

TEST_F(BwEnemyTest, AHeldEnemyLeavesTheRegistryAndComesBackWhenLetOutAlive)
{
    ABwEnemy* const Enemy = Spawn(0.0f);
    FBwSimEnemy& Record = RecordOf(*Enemy);
    Record.bHeld = true;
    // Being held hides the actor and unlists it but keeps the actor and its record, so the same
    // pair can be shown again after the release below.
    Enemy->SyncFromSim(Record);
    EXPECT_TRUE(Enemy->bSwallowed);
    EXPECT_TRUE(Enemy->IsHidden());
    EXPECT_FALSE(IsListed(Enemy));

    Record.bHeld = false;
    Enemy->SyncFromSim(Record);
    EXPECT_FALSE(Enemy->bSwallowed);
    EXPECT_FALSE(Enemy->IsHidden());
    EXPECT_TRUE(IsListed(Enemy));
}

TEST_F(BwEnemyTest, ARemovedEnemysActorGoesHalfASecondLater)
{
    // A weak pointer, since the actor is destroyed within this test and a raw one would dangle.
    // The id is copied out for the same reason.
    TWeakObjectPtr<ABwEnemy> Enemy = Spawn(0.0f);
    const int32 SimId = Enemy->SimId;
    Subsystem->Sim.RemoveEnemyById(SimId);
    ASSERT_TRUE(Enemy.IsValid());
    // These hold before a single frame has run: the removal itself marks the actor dead, hides it
    // and unlists it. Only the destruction waits.
    EXPECT_TRUE(Enemy->bDied);
    EXPECT_TRUE(Enemy->IsHidden());
    EXPECT_FALSE(IsListed(Enemy.Get()));
    // 20 frames of 0.05 s make one second, twice the half second the actor stays after its
    // removal.
    World.TickFrames(20, 0.05f);
    EXPECT_FALSE(Enemy.IsValid());
    // Its id is forgotten with it.
    EXPECT_EQ(Subsystem->FindActorBySimId(SimId), nullptr);
    EXPECT_TRUE(Subsystem->EnemyActors.empty());
}

TEST_F(BwEnemyTest, AnActorThatEndsPlayTakesItsEnemyOutOfTheSimulation)
{
    ABwEnemy* const Enemy = Spawn(0.0f);
    const int32 SimId = Enemy->SimId;
    Enemy->Destroy();
    // The record is still found but marked dead, so ending play doesn't erase it at once. The
    // actor's entry in the subsystem's map goes immediately.
    EXPECT_TRUE(Subsystem->Sim.FindEnemy(SimId)->bDead);
    EXPECT_FALSE(Subsystem->EnemyActors.contains(SimId));
}

TEST_F(BwEnemyTest, SyncingActorsCopiesEveryRecordAndForgetsWhatIsGone)
{
    ABwEnemy* const Kept = Spawn(0.0f);
    ABwEnemy* const Purged = Spawn(0.0f);
    RecordOf(*Kept).Health = 42.0f;
    RecordOf(*Kept).Location = FVector(5.0, 6.0, 0.0);
    const int32 PurgedId = Purged->SimId;
    Subsystem->Sim.RemoveEnemyById(PurgedId);
    // Purging erases the removed record, so the sync that follows meets an actor entry without a
    // record and has to drop it instead of copying from it.
    Subsystem->Sim.PurgeRemovedEnemies();
    Subsystem->SyncActors();
    EXPECT_EQ(Kept->Health, 42.0f);
    EXPECT_TRUE(Kept->GetActorLocation().Equals(FVector(5.0, 6.0, 0.0)));
    EXPECT_FALSE(Subsystem->EnemyActors.contains(PurgedId));
    EXPECT_TRUE(Subsystem->EnemyActors.contains(Kept->SimId));
}

// The frame's sync of every enemy goes by the simulation's clock as the sync of one does: a mark holds until its end
// time, and progress sent is stamped with the time of the sync. The guard is found among the actors it walks.
TEST_F(BwEnemyTest, TheFramesSyncGoesByTheSimulationsClock)
{
    ABwEnemy* const Guardian = Spawn(0.0f);
    ABwEnemy* const Enemy = Spawn(100.0f);
    FBwSimEnemy& Record = RecordOf(*Enemy);
    Record.GuardianId = Guardian->SimId;
    Record.MarkPlayer = 2;
    Record.MarkEndTime = 10.0;
    Record.Speed = 120.0f;
    const struct
    {
        double SimTime;
        int32 MarkedBy;
    } Steps[] = {{4.0, 2}, {9.5, 2}, {10.0, -1}, {12.0, -1}};
    // The steps at 9.5 and 10.0 lie either side of the mark's end and only half a second apart.
    // That is too short for progress to age out, so the send there rests on the distance: the
    // guess would add 60 where the record adds 500.
    for (const auto& Step : Steps)
    {
        Subsystem->Sim.SimTime = Step.SimTime;
        // Far beyond what the joiners' guess would make of the last progress: sent again.
        Record.Distance += 500.0f;
        Subsystem->SyncActors();
        EXPECT_EQ(Enemy->MarkedBy, Step.MarkedBy) << Step.SimTime;
        EXPECT_EQ(Enemy->LastProgressTime, Step.SimTime) << Step.SimTime;
        EXPECT_EQ(Enemy->Progress.Distance, Record.Distance) << Step.SimTime;
        EXPECT_EQ(Enemy->GuardedBy, Guardian) << Step.SimTime;
    }
}

// Walking on, turning where it stands, both or neither: the host's actor stands and faces as its record does
// after every sync, and its mesh goes along.
TEST_F(BwEnemyTest, TheActorWalksAndTurnsAsItsRecordDoes)
{
    ABwEnemy* const Enemy = Spawn(0.0f);
    FBwSimEnemy& Record = RecordOf(*Enemy);
    const struct
    {
        const char* Name;
        FVector Location;
        FRotator Facing;
    } Steps[] = {
        {"walks", FVector(40.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0)},
        {"turns", FVector(40.0, 0.0, 0.0), FRotator(0.0, 90.0, 0.0)},
        {"walks on, turned", FVector(40.0, 30.0, 0.0), FRotator(0.0, 90.0, 0.0)},
        {"walks and turns", FVector(10.0, 30.0, 0.0), FRotator(0.0, 180.0, 0.0)},
        {"stands", FVector(10.0, 30.0, 0.0), FRotator(0.0, 180.0, 0.0)},
    };
    for (const auto& Step : Steps)
    {
        Record.Location = Step.Location;
        Record.Facing = Step.Facing;
        Subsystem->SyncActors();
        EXPECT_TRUE(Enemy->GetActorLocation().Equals(Step.Location)) << Step.Name;
        EXPECT_TRUE(Enemy->GetActorRotation().Equals(Step.Facing, 1e-3)) << Step.Name;
        // The offset is relative to the actor, so it has to be turned by the facing before it is
        // added to the location. A mesh left behind by the actor's move or turn would miss this
        // point.
        const FVector MeshOffset = Enemy->MeshComponent->GetRelativeLocation();
        EXPECT_TRUE(Enemy->MeshComponent->GetComponentLocation().Equals(
            Step.Location + Step.Facing.RotateVector(MeshOffset), 1e-3))
            << Step.Name;
    }
}

TEST_F(BwEnemyTest, TheDefaultLooksScaleTheBodyAndCrownBossesAndMinibosses)
{
    // The default rules draw enemies 3 times their size.
    const ABwEnemy* const Plain = Spawn(0.0f);
    EXPECT_FLOAT_EQ(Plain->GetDisplayScale(), 3.0f);
    // At display scale 3 the body's centre stands at 50 * 3 = 150 and its mesh is scaled by 0.6 *
    // 3 = 1.8. With a radius of 50 * 1.8 = 90 the top is at 240.
    EXPECT_TRUE(Plain->MeshComponent->GetRelativeTransform().GetLocation().Equals(FVector(0.0, 0.0, 150.0), 1e-4));
    EXPECT_TRUE(Plain->MeshComponent->GetRelativeTransform().GetScale3D().Equals(FVector(1.8), 1e-5));
    EXPECT_NEAR(Plain->BodyCentreHeight, 150.0f, 1e-3f);
    EXPECT_NEAR(Plain->TopHeight, 240.0f, 1e-3f);
    EXPECT_EQ(Plain->CrownComponent, nullptr);
    EXPECT_EQ(Plain->CrownHeight, 0.0f);
    EXPECT_FALSE(Plain->MeshComponent->IsCollisionEnabled());

    struct FCase
    {
        const char* Name;
        bool bBoss;
        bool bMiniboss;
        bool bDigesting;
        float Width;
        float Height;
        FLinearColor Color;
    };
    const FLinearColor Gold(1.0f, 0.8f, 0.2f, 1.0f);
    const FLinearColor Silver(0.62f, 0.66f, 0.72f, 1.0f);
    // Boss wins over miniboss when both are set. Digesting enlarges the crown with the body by
    // 1.3: 0.5 becomes 0.65 wide and 0.3 becomes 0.39 high, and likewise 0.34 becomes 0.442.
    const FCase Cases[] = {
        {"boss", true, false, false, 0.5f, 0.3f, Gold},
        {"boss and miniboss", true, true, false, 0.5f, 0.3f, Gold},
        {"miniboss", false, true, false, 0.34f, 0.16f, Silver},
        {"digesting boss", true, false, true, 0.65f, 0.39f, Gold},
        {"digesting miniboss", false, true, true, 0.442f, 0.208f, Silver},
    };
    for (const FCase& Case : Cases)
    {
        TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
        Kind->bMiniboss = Case.bMiniboss;
        FBwEnemyStats CaseStats = Stats;
        CaseStats.bBoss = Case.bBoss;
        ABwEnemy* const Enemy = Subsystem->SpawnEnemyActor(Kind.Get(), CaseStats, 1000.0f, 1, true, nullptr, 0);
        if (Case.bDigesting)
        {
            // Digesting is set on the record and synced after the spawn, so these rows also show
            // that a crown already made is resized and moved.
            RecordOf(*Enemy).bDigesting = true;
            Enemy->SyncFromSim(RecordOf(*Enemy));
        }
        const float Body = Case.bDigesting ? 3.0f * 1.3f : 3.0f;
        EXPECT_TRUE(Enemy->MeshComponent->GetRelativeTransform().GetScale3D().Equals(FVector(0.6 * Body), 1e-5))
            << Case.Name;
        // Centre height plus radius: 150 + 90 = 240 for a normal body, and 195 + 117 = 312 for a
        // digesting one at 3.9.
        const float BodyTop = 50.0f * Body + 30.0f * Body;
        ASSERT_NE(Enemy->CrownComponent, nullptr) << Case.Name;
        const FTransform Crown = Enemy->CrownComponent->GetRelativeTransform();
        EXPECT_TRUE(Crown.GetScale3D().Equals(FVector(Case.Width * 3.0, Case.Width * 3.0, Case.Height * 3.0), 1e-5))
            << Case.Name;
        // The cone's bottom sits on the body's top.
        EXPECT_NEAR(Crown.GetLocation().Z, BodyTop + 50.0f * Case.Height * 3.0f, 1e-3) << Case.Name;
        EXPECT_NEAR(Enemy->CrownHeight, 100.0f * Case.Height * 3.0f, 1e-3f) << Case.Name;
        EXPECT_NEAR(Enemy->TopHeight, BodyTop + Enemy->CrownHeight, 1e-3f) << Case.Name;
        FLinearColor Color;
        ASSERT_TRUE(Enemy->CrownComponent->GetMaterial(0)->GetVectorParameterValue("Color", Color)) << Case.Name;
        EXPECT_EQ(Color, Case.Color) << Case.Name;
    }
}

TEST_F(BwEnemyTest, ABossArrivesOnceUnlessItIsAlreadyFarAlong)
{
    // The arrival is logged at verbose level, so the category is opened before the bosses spawn
    // and set back to Log before the checks.
    LogBwCore.SetVerbosity(ELogVerbosity::Verbose);
    FLogCapture Log;
    Definition->DisplayName = FText::FromString("Ogre");
    Stats.bBoss = true;
    ABwEnemy* const Near = Spawn(300.0f);
    ABwEnemy* const Far = Spawn(401.0f);
    Near->PlayBossEntrance();
    Far->PlayBossEntrance();
    LogBwCore.SetVerbosity(ELogVerbosity::Log);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Ogre arrives (a boss) at (300, 0)."), 1);
    // Without the name, the search would also find an arrival of the second boss. Still one match
    // means the boss at 401 logged nothing, and the one at 300 did so once.
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "arrives (a boss)"), 1);
    // The boss that is too far along is marked as shown all the same, so its entrance isn't left
    // pending for later.
    EXPECT_TRUE(Far->bEntranceShown);
}

TEST_F(BwEnemyJoinerTest, AJoinerExtrapolatesAlongItsLanePath)
{
    // The proxy ticks because it moves itself between progresses, whereas the host's actor is
    // placed by syncs and has its tick off.
    EXPECT_TRUE(Enemy->IsActorTickEnabled());
    // Nothing moves before the first progress.
    Frames(1);
    EXPECT_FALSE(Enemy->bPlacedOnce);

    Receive(900.0f, 120.0f);
    // One second at 120 leads from 900 to 1020. The lane turns at 1000, so the last 20 run along
    // +Y from Y = -1000, which gives (1000, -980) and a yaw of 90.
    Frames(60);
    EXPECT_NEAR(Enemy->ShownDistance, 1020.0f, 1e-2f);
    EXPECT_TRUE(Enemy->GetActorLocation().Equals(FVector(1000.0, -980.0, 0.0), 0.1));
    EXPECT_NEAR(Enemy->GetActorRotation().Yaw, 90.0, 1e-3);
    EXPECT_TRUE(Enemy->bPlacedOnce);

    // A lane beyond the last path follows the first one.
    Receive(100.0f, 0.0f, 0, 9);
    Frames(1);
    EXPECT_EQ(Enemy->LanePath.Get(), BwGetEnemyPaths(World.Get())[0]);
    // The lane asked for is remembered as 9 although path 0 is used, so the stored number matches
    // the progress and not the path's index.
    EXPECT_EQ(Enemy->LanePathLane, 9);
}

TEST_F(BwEnemyJoinerTest, ACorrectionGlidesInAndAHeldMatchStopsOnlyTheExtrapolation)
{
    // The first placement takes the distance as it is; from then on there is a shown distance for
    // corrections to be measured against.
    Receive(500.0f, 0.0f);
    Frames(1);
    // The host says 30 behind: no jump, 5% of the gap left after a quarter second.
    Receive(470.0f, 0.0f);
    EXPECT_FLOAT_EQ(Enemy->DistanceCorrection, 30.0f);
    Frames(1);
    // After a single frame more than 20 of the gap of 30 must remain. A joiner that jumped to the
    // new progress would already stand at 470.
    EXPECT_GT(Enemy->ShownDistance, 490.0f);
    Frames(14);
    // With the frame above, 15 have run. 5% of 30 is 1.5, and the lower bound of 1.3 catches a
    // fade that is too quick.
    EXPECT_LE(Enemy->ShownDistance - 470.0f, 1.5f);
    EXPECT_GT(Enemy->ShownDistance - 470.0f, 1.3f);

    Receive(470.0f, 100.0f);
    const float Gap = Enemy->DistanceCorrection;
    // Half a second while held: the age stays 0, so the speed of 100 adds nothing, but the fade
    // goes on. Two quarter seconds leave 5% of 5%, about 0.25% of the gap and well under the 1%
    // allowed.
    Frames(30, true);
    EXPECT_EQ(Enemy->ProgressAge, 0.0f);
    EXPECT_LT(Enemy->DistanceCorrection, Gap * 0.01f);
}

TEST_F(BwEnemyJoinerTest, ANewRouteStartsWithoutFadingOnceItHasArrived)
{
    Receive(500.0f, 0.0f);
    Frames(1);
    const FVector Before = Enemy->GetActorLocation();

    // The progress on route 2 comes before the route: the actor waits.
    Receive(50.0f, 0.0f, 2);
    // 500 on the lane and 50 on the new route are measured along different ways, so their
    // difference would mean nothing as a correction.
    EXPECT_EQ(Enemy->DistanceCorrection, 0.0f);
    Frames(5);
    EXPECT_EQ(Enemy->GetActorLocation(), Before);

    // The route arrives second, with the revision the waiting progress names. The next frame can
    // then place the actor 50 along +Y, at once and without a glide from the old spot.
    Enemy->Route.Revision = 2;
    Enemy->Route.Points = {FVector(0.0, 0.0, 0.0), FVector(0.0, 100.0, 0.0)};
    Enemy->OnRep_Route();
    Frames(1);
    EXPECT_TRUE(Enemy->GetActorLocation().Equals(FVector(0.0, 50.0, 0.0), 1e-3));
    EXPECT_NEAR(Enemy->GetActorRotation().Yaw, 90.0, 1e-3);

    // Gone or swallowed, it stays where it is.
    Enemy->bSwallowed = true;
    Enemy->OnRep_Swallowed();
    // The new distance of 90 is received but not shown: a swallowed enemy is hidden and its
    // movement stops, so it keeps its place at 50.
    Receive(90.0f, 0.0f, 2);
    Frames(1);
    EXPECT_TRUE(Enemy->GetActorLocation().Equals(FVector(0.0, 50.0, 0.0), 1e-3));
    EXPECT_TRUE(Enemy->IsHidden());
}

TEST_F(BwEnemyTest, TheSimulationsEventsBringTheActorsUpToDate)
{
    ABwEnemy* const Swallower = Spawn(200.0f);
    ABwEnemy* const Victim = Spawn(100.0f);
    FBwSimEnemy& SwallowerRecord = RecordOf(*Swallower);
    FBwSimEnemy& VictimRecord = RecordOf(*Victim);
    // The records are changed before the handler is called, as the handler copies from them and
    // doesn't set the states itself.
    SwallowerRecord.bDigesting = true;
    VictimRecord.bHeld = true;
    Subsystem->OnEnemySwallowed(SwallowerRecord, VictimRecord);
    EXPECT_TRUE(Swallower->bDigesting);
    EXPECT_TRUE(Victim->bSwallowed);
    // Drawn larger while it digests.
    EXPECT_TRUE(Swallower->MeshComponent->GetRelativeTransform().GetScale3D().Equals(FVector(0.6 * 3.0 * 1.3), 1e-5));

    // A mouthful that died in the mouth was synced with its death; one spat out is synced now.
    VictimRecord.bHeld = false;
    // The record already says the victim is free, yet the actor stays swallowed, which shows that
    // this call with 1 doesn't sync it. The same call with 2 does.
    Subsystem->OnTowerEat(FBwSimTower(), Victim->SimId, FVector::ZeroVector, 1);
    EXPECT_TRUE(Victim->bSwallowed);
    Subsystem->OnTowerEat(FBwSimTower(), Victim->SimId, FVector::ZeroVector, 2);
    EXPECT_FALSE(Victim->bSwallowed);

    SwallowerRecord.Health = 0.0f;
    // The handler is given a record that is already dead and credited to tower 3; the death, the
    // health of 0 and the killer all reach the actor in this one call.
    SwallowerRecord.bDead = true;
    SwallowerRecord.KillerTowerId = 3;
    Subsystem->OnEnemyKilled(SwallowerRecord);
    EXPECT_TRUE(Swallower->bDied);
    EXPECT_EQ(Swallower->Health, 0.0f);
    EXPECT_EQ(Swallower->KilledBy, 3);
}

TEST_F(BwEnemyTest, AThemesVisualsReplaceTheBodyAndItsMaterials)
{
    ABwEnemy* const Enemy = Spawn(0.0f);
    FBwEnemyVisuals Visuals;
    Visuals.Mesh = FSoftObjectPath(FBasicShapes::Cube);
    Visuals.Material = FSoftObjectPath(FBasicShapes::BasicShapeMaterial);
    Visuals.MeshOffset = FVector(0.0, 0.0, 20.0);
    Visuals.Scale = FVector(2.0, 1.0, 0.5);
    Visuals.MeshRotation = FRotator(0.0, 45.0, 0.0);
    Visuals.Motion = EBwEnemyMotion::Hop;
    Visuals.MotionAmount = 0.5f;
    // The visuals are passed in directly, so this needs no active theme and covers just how they
    // are applied to the actor.
    Enemy->ApplyLooksWith(&Visuals);

    EXPECT_EQ(Enemy->MeshComponent->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    EXPECT_EQ(Enemy->MeshComponent->GetMaterial(0),
              LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial));
    EXPECT_EQ(Enemy->Motion, EBwEnemyMotion::Hop);
    EXPECT_EQ(Enemy->MotionAmount, 0.5f);
    // Offset and scale grow with the display scale of 3.
    EXPECT_TRUE(Enemy->BodyOffset.Equals(FVector(0.0, 0.0, 60.0), 1e-4));
    EXPECT_TRUE(Enemy->MeshComponent->GetRelativeTransform().GetScale3D().Equals(FVector(6.0, 3.0, 1.5), 1e-5));
    EXPECT_TRUE(Enemy->BodyRotation.Equals(FRotator(0.0, 45.0, 0.0).Quaternion(), 1e-9));
    // A cube 150 high standing 60 up.
    EXPECT_NEAR(Enemy->BodyCentreHeight, 60.0f, 1e-3f);
    // The cube is 100 high, scaled by 0.5 * 3 to 150. Half of that, 75, above the centre at 60
    // gives 135.
    EXPECT_NEAR(Enemy->TopHeight, 135.0f, 1e-3f);

    // Visuals whose mesh doesn't load keep the body's mesh.
    FBwEnemyVisuals Broken = Visuals;
    Broken.Mesh = FSoftObjectPath("/Game/Missing/SM_Nothing.SM_Nothing");
    Enemy->ApplyLooksWith(&Broken);
    // The mesh kept is the cube put on by the visuals above, not the body's first mesh: a failed
    // load leaves the current one in place.
    EXPECT_EQ(Enemy->MeshComponent->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
}

TEST_F(BwEnemyTest, AMatchsRulesSetTheDisplayScale)
{
    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    Rules->EnemyDisplayScale = 5.0f;
    ABwGameState* const State = World->SpawnActor<ABwGameState>();
    ASSERT_NE(State, nullptr);
    // The rules are set before the spawn, so the enemy finds them when it works out its size: the
    // rules' 5.0 times its own 1.5 is 7.5, instead of the default 3 times 1.5.
    State->SetRules(Rules.Get(), false);
    Stats.Size = 1.5f;
    EXPECT_FLOAT_EQ(Spawn(0.0f)->GetDisplayScale(), 7.5f);
}

TEST_F(BwEnemyJoinerTest, AMatchPausedOrHeldByItsGameStateHoldsTheJoinersEnemies)
{
    ABwGameState* const State = World->SpawnActor<ABwGameState>();
    ASSERT_NE(State, nullptr);
    // One round pauses the match with no prompt holding it, the other has one prompt hold it
    // without a pause, so each cause is shown to stop the enemy alone.
    for (const bool bPaused : {true, false})
    {
        State->bGamePaused = bPaused;
        State->PromptHolds = bPaused ? 0 : 1;
        Receive(500.0f, 100.0f);
        // The world ticks here, not the helper, so the actor itself has to ask the game state
        // whether the match stands still.
        World.TickFrames(30);
        EXPECT_EQ(Enemy->ProgressAge, 0.0f) << (bPaused ? "paused" : "held");
    }
    State->PromptHolds = 0;
    Receive(500.0f, 100.0f);
    World.TickFrames(30);
    // With both causes lifted the same 30 frames do age the progress, so the zeros above came from
    // the hold and not from an enemy that never ticks.
    EXPECT_GT(Enemy->ProgressAge, 0.4f) << "the match runs again";
}

namespace BwEnemyTestPrivate
{
// Enemies of the kind "Grunt" in a world whose game instance has a theme subsystem.
class BwEnemyThemeTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        // The base sets up the themed world first; the subsystem is then fetched from it.
        BwThemedWorldTest::SetUp();
        Subsystem = (*World)->GetSubsystem<UBwSimSubsystem>();
        ASSERT_NE(Subsystem, nullptr);
        Subsystem->Sim.Lanes.push_back(MakeShared<FBwStraightTestRoute>(FBwSimTestBoard::LaneLength));
        // The name under which a theme's enemy visuals are looked up. Tests that want this kind
        // dressed add an entry with the same name.
        Definition->VisualId = FName("Grunt");
        Stats.MaxHealth = 100.0f;
    }
    ABwEnemy* Spawn(const bool bBoss = false)
    {
        // Works on a copy, so asking for a boss doesn't turn later enemies of the same test into
        // bosses.
        FBwEnemyStats Spawned = Stats;
        Spawned.bBoss = bBoss;
        return Subsystem->SpawnEnemyActor(Definition.Get(), Spawned, 0.0f, 1, true, nullptr, 0);
    }
    static FBwEnemyVisuals CubeVisuals()
    {
        FBwEnemyVisuals Visuals;
        Visuals.Mesh = FSoftObjectPath(FBasicShapes::Cube);
        Visuals.Scale = FVector(2.0, 2.0, 1.0);
        Visuals.Motion = EBwEnemyMotion::Slither;
        return Visuals;
    }

    UBwSimSubsystem* Subsystem = nullptr;
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
    FBwEnemyStats Stats;
};
} // namespace BwEnemyTestPrivate

using BwEnemyTestPrivate::BwEnemyThemeTest;

TEST_F(BwEnemyThemeTest, EnemiesOnTheBoardDressInATheThemeThatBecomesActiveAndBackWhenItGoes)
{
    ABwEnemy* const Enemy = Spawn();
    const UStaticMesh* const Sphere = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Sphere);
    const UStaticMesh* const Cube = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube);
    ASSERT_EQ(Enemy->MeshComponent->GetStaticMesh(), Sphere);

    // The entry is added before the theme is activated, because the change of theme is what makes
    // enemies already on the board look up their visuals.
    Theme->EnemyVisuals.emplace(FName("Grunt"), CubeVisuals());
    Activate();
    EXPECT_EQ(Enemy->MeshComponent->GetStaticMesh(), Cube) << "the theme change reached the enemy on the board";
    EXPECT_EQ(Enemy->Motion, EBwEnemyMotion::Slither);
    // Twice its scale at the default display scale of 3.
    EXPECT_TRUE(Enemy->MeshComponent->GetRelativeScale3D().Equals(FVector(6.0, 6.0, 3.0), 1e-5));
    EXPECT_EQ(Spawn()->MeshComponent->GetStaticMesh(), Cube) << "a new enemy dresses in the active theme";

    // A theme without this kind: the body keeps its mesh and goes back to the default size and gait.
    TStrongObjectPtr<UBwThemeDataAsset> Other(NewObject<UBwThemeDataAsset>());
    Other->EnemyVisuals.emplace(FName("Runner"), CubeVisuals());
    // The new theme lists just another kind, so the lookup for this one finds nothing. Gait and
    // scale fall back, 0.6 * 3 = 1.8, and nothing of the previous theme's 6, 6, 3 remains.
    Themes().SetActiveTheme(Other.Get());
    EXPECT_EQ(Enemy->Motion, EBwEnemyMotion::Walk);
    EXPECT_TRUE(Enemy->MeshComponent->GetRelativeScale3D().Equals(FVector(1.8), 1e-5));
}

TEST_F(BwEnemyThemeTest, ABossWearsTheThemesCrownOrTheConeWhenTheThemesDoesntLoad)
{
    const UStaticMesh* const Cone = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cone);
    const UStaticMesh* const Cube = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube);
    struct FCase
    {
        const char* Name;
        const char* CrownMesh;
        const UStaticMesh* Expected;
    };
    const FCase Cases[] = {
        {"the theme's crown", FBasicShapes::Cube, Cube},
        {"a crown that doesn't load", "/Game/Missing/SM_NoCrown.SM_NoCrown", Cone},
        {"a material in place of a mesh", FBasicShapes::BasicShapeMaterial, Cone},
        {"no crown", "", Cone},
    };
    for (const FCase& Case : Cases)
    {
        Theme->CrownMesh = FSoftObjectPath(Case.CrownMesh);
        Activate();
        // A new boss for each case, spawned after the crown's path was set, so no crown from the
        // previous case is looked at.
        const ABwEnemy* const Boss = Spawn(true);
        ASSERT_NE(Boss->CrownComponent, nullptr) << Case.Name;
        EXPECT_EQ(Boss->CrownComponent->GetStaticMesh(), Case.Expected) << Case.Name;
    }
}

TEST_F(BwEnemyThemeTest, CrownsTakeTheThemesColoursAndATheThemeWithoutCrownsShowsNone)
{
    Theme->BossCrownColor = FLinearColor(0.1f, 0.2f, 0.3f, 1.0f);
    Theme->MinibossCrownColor = FLinearColor(0.4f, 0.5f, 0.6f, 1.0f);
    Activate();
    const ABwEnemy* const Boss = Spawn(true);
    // Both enemies share this definition, so the boss is spawned before the flag is set. The
    // miniboss then comes from the same definition without the boss stat.
    Definition->bMiniboss = true;
    const ABwEnemy* const Miniboss = Spawn();
    for (const auto& [Enemy, Expected] :
         {std::pair(Boss, Theme->BossCrownColor), std::pair(Miniboss, Theme->MinibossCrownColor)})
    {
        ASSERT_NE(Enemy->CrownComponent, nullptr);
        FLinearColor Colour;
        ASSERT_TRUE(Enemy->CrownComponent->GetMaterial(0)->GetVectorParameterValue("Color", Colour));
        EXPECT_EQ(Colour, Expected);
    }

    // The flag is changed on the theme that is already active, and the next spawn reads it. The
    // two enemies above keep what they were given and aren't looked at again.
    Theme->bBossCrowns = false;
    const ABwEnemy* const Uncrowned = Spawn(true);
    EXPECT_EQ(Uncrowned->CrownComponent, nullptr) << "no crown is made under a theme without crowns";
    EXPECT_EQ(Uncrowned->CrownHeight, 0.0f);
}

TEST_F(BwEnemyThemeTest, AGoneEnemyNoLongerListensForThemeChanges)
{
    ABwEnemy* const Enemy = Spawn();
    Enemy->Destroy();
    World->TickFrames(1);
    // The pointer serves as a key for the binding here. A binding left behind would let a later
    // theme change call into an actor that has ended play.
    EXPECT_FALSE(Themes().OnThemeChanged.IsAlreadyBound(Enemy, &ABwEnemy::HandleThemeChanged))
        << "its binding went with its end of play";
    Theme->EnemyVisuals.emplace(FName("Grunt"), CubeVisuals());
    // Fires a real theme change with visuals for this very kind. There is nothing to compare
    // afterwards; the test passes if the change goes through without reaching the destroyed enemy.
    Activate();
}
