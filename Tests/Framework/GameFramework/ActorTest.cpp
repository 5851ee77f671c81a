/*
 * Checks an actor's life from spawn to collection, with its ticking, timing, ownership,
 * replication settings and remote calls. The tests use a throwaway world, which either is in play
 * already or, when made with false, waits for BeginPlay so that settings can be changed first.
 * Frames are run by hand with TickFrames, so tick counts are exact. The test actors and their
 * components write texts such as "A.Recorder.Tick" to one shared event list, and many tests
 * compare its order or filter it. That list outlives a test, so the fixture empties it before the
 * next.
 */
#include "GameFramework/Actor.h"

#include "Engine/TestWorld.h"
#include "Fixtures/BwFrameworkTestTypes.h"
#include "GameFramework/WorldSettings.h"
#include "LogCapture.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"
#include "UObject/Function.h"
#include "UObject/GarbageCollection.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace BwActorTest
{
class ActorTest : public ::testing::Test
{
protected:
    // Runs before the test body makes its world, so events left by an earlier test can't be
    // counted in this one.
    void SetUp() override { BwFrameworkTest::GetEvents().clear(); }
    void TearDown() override { CollectGarbage(); }

    // The name becomes the front of the actor's events: "A" yields "A.Tick" and, for its
    // component, "A.Recorder.Tick". Actors whose events must be told apart need different names.
    static ABwTestActor* Spawn(UWorld* World, const char* Name, const FTransform& Transform = FTransform::Identity)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = Name;
        return World->SpawnActor<ABwTestActor>(ABwTestActor::StaticClass(), Transform, Parameters);
    }
    // The events without the components' registrations, which every spawn makes.
    static TArray<FString> GetPlayEvents()
    {
        TArray<FString> Events;
        for (const FString& Event : BwFrameworkTest::GetEvents())
        {
            if (!Event.EndsWith(".OnRegister"))
            {
                Events.push_back(Event);
            }
        }
        return Events;
    }
};
} // namespace BwActorTest

using BwActorTest::ActorTest;

// From BeginPlay on, each phase finishes one actor together with its component before it goes to
// the next, and the actor's own event comes first.
TEST_F(ActorTest, ActorsSpawnBeginTickAndEndInSpawnOrder)
{
    FTestWorld World(FWorldCreationParams(), false);
    ABwTestActor* const A = Spawn(World.Get(), "A");
    Spawn(World.Get(), "B");
    EXPECT_TRUE(A->IsActorInitialized());
    EXPECT_FALSE(A->HasActorBegunPlay());

    World->BeginPlay();
    World.TickFrames(1);
    World.Destroy(EEndPlayReason::Quit);

    // The number after OnConstruction is the actor's ConstructionValue, 0 as nothing sets it here.
    // The one after EndPlay is the reason: Quit shows as 4, where an actor's own Destroy shows as
    // 0.
    const TArray<FString> Expected = {"A.OnConstruction(0)",
                                      "A.PostInitializeComponents",
                                      "B.OnConstruction(0)",
                                      "B.PostInitializeComponents",
                                      "A.BeginPlay",
                                      "A.Recorder.BeginPlay",
                                      "B.BeginPlay",
                                      "B.Recorder.BeginPlay",
                                      "A.Tick",
                                      "A.Recorder.Tick",
                                      "B.Tick",
                                      "B.Recorder.Tick",
                                      "A.EndPlay(4)",
                                      "A.Recorder.EndPlay(4)",
                                      "B.EndPlay(4)",
                                      "B.Recorder.EndPlay(4)"};
    EXPECT_EQ(GetPlayEvents(), Expected);
}

// Frame one runs the timer, so Late has begun once and ticked zero times; frame two brings its
// first tick.
TEST_F(ActorTest, AnActorSpawnedDuringPlayBeginsAtOnceAndTicksFromTheNextFrame)
{
    FTestWorld World;
    ABwTestActor* const Spawner = Spawn(World.Get(), "Spawner");
    EXPECT_TRUE(Spawner->HasActorBegunPlay());
    // Spawning from inside a frame: the new actor begins there and first ticks in the frame after.
    World->GetTimerManager().SetTimerForNextTick([&World] { Spawn(World.Get(), "Late"); });
    World.TickFrames(1);
    EXPECT_EQ(BwFrameworkTest::GetEvents("Late.Tick").size(), 0u);
    EXPECT_EQ(BwFrameworkTest::GetEvents("Late.BeginPlay").size(), 1u);
    World.TickFrames(1);
    EXPECT_EQ(BwFrameworkTest::GetEvents("Late.Tick").size(), 1u);
}

// An actor spawned while the world is going through BeginPlay goes to the end of the queue: it
// begins after Second and not in the middle of Spawner's own BeginPlay.
TEST_F(ActorTest, ActorsSpawnedDuringBeginPlayBeginInTheirTurn)
{
    FTestWorld World(FWorldCreationParams(), false);
    ABwTestActor* const Spawner = Spawn(World.Get(), "Spawner");
    Spawner->SpawnInBeginPlay = ABwTestOtherActor::StaticClass();
    Spawn(World.Get(), "Second");
    World->BeginPlay();
    TArray<FString> Begun = BwFrameworkTest::GetEvents("BeginPlay");
    // Three actors with one Recorder each make six events: even indices hold the actors, odd ones
    // their components. The assert stops the test before a shorter list is indexed.
    ASSERT_EQ(Begun.size(), 6u);
    EXPECT_EQ(Begun[0], "Spawner.BeginPlay");
    EXPECT_EQ(Begun[2], "Second.BeginPlay");
    EXPECT_TRUE(Begun[4].StartsWith("BwTestOtherActor_"));
    EXPECT_TRUE(World->HasBegunPlay());
}

// Between the deferred spawn and FinishSpawning the actor has its owner, place and registered
// components but isn't constructed or initialised yet, so a caller can still set values that
// OnConstruction reads.
TEST_F(ActorTest, DeferredSpawningConstructsAtFinishSpawning)
{
    FTestWorld World;
    const FTransform Transform(FRotator(0.0, 90.0, 0.0), FVector(100.0, 200.0, 0.0));
    ABwTestActor* const Actor =
        World->SpawnActorDeferred<ABwTestActor>(ABwTestActor::StaticClass(), Transform, World->GetWorldSettings());
    ASSERT_NE(Actor, nullptr);
    EXPECT_FALSE(Actor->IsActorInitialized());
    EXPECT_EQ(Actor->GetOwner(), World->GetWorldSettings());
    EXPECT_TRUE(Actor->Recorder->IsRegistered());
    EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(100.0, 200.0, 0.0)));
    EXPECT_TRUE(BwFrameworkTest::GetEvents("OnConstruction").empty());

    // What is set between the spawn and its end stays when the transform is the spawn's.
    Actor->ConstructionValue = 7;
    // The spawn transform has a scale of 1, so a scale of 3 that survives FinishSpawning shows
    // that an equal transform isn't applied again over the root.
    Actor->Root->SetRelativeScale3D(FVector(3.0));
    Actor->FinishSpawning(Transform);
    EXPECT_TRUE(Actor->GetActorScale3D().Equals(FVector(3.0)));
    const TArray<FString> Events = GetPlayEvents();
    // The world is already in play, so finishing runs construction, initialisation and begin in
    // one go: three events of the actor's and one of its component's.
    ASSERT_EQ(Events.size(), 4u);
    EXPECT_TRUE(Events[0].EndsWith(".OnConstruction(7)"));
    EXPECT_TRUE(Events[1].EndsWith(".PostInitializeComponents"));
    EXPECT_TRUE(Events[2].EndsWith(".BeginPlay"));
    EXPECT_TRUE(Actor->ConstructionTransform.Equals(Actor->GetActorTransform()));
    // Once only.
    Actor->FinishSpawning(Transform);
    EXPECT_EQ(GetPlayEvents().size(), 4u);
}

// The transform given last wins: spawned at X = 1, the actor finishes at Y = 5 with a yaw of 30,
// and OnConstruction already sees the new place.
TEST_F(ActorTest, FinishSpawningAtAnotherTransformMovesTheActorThere)
{
    FTestWorld World;
    ABwTestActor* const Actor =
        World->SpawnActorDeferred<ABwTestActor>(ABwTestActor::StaticClass(), FTransform(FVector(1.0, 0.0, 0.0)));
    const FTransform Elsewhere(FRotator(0.0, 30.0, 0.0), FVector(0.0, 5.0, 0.0));
    Actor->FinishSpawning(Elsewhere);
    EXPECT_TRUE(Actor->GetActorTransform().Equals(Elsewhere, 1e-9));
    EXPECT_TRUE(Actor->ConstructionTransform.Equals(Elsewhere, 1e-9));
}

TEST_F(ActorTest, DestroyEndsPlayAtOnceAndTheWorldLetsGoAtTheEndOfTheFrame)
{
    FTestWorld World;
    ABwTestActor* const Actor = Spawn(World.Get(), "Doomed");
    const TWeakObjectPtr<ABwTestActor> Weak(Actor);
    const size_t ActorsBefore = World->GetActors().size();

    EXPECT_TRUE(Actor->Destroy());
    EXPECT_EQ(BwFrameworkTest::GetEvents("EndPlay"),
              (TArray<FString>{"Doomed.EndPlay(0)", "Doomed.Recorder.EndPlay(0)"}));
    EXPECT_TRUE(Actor->IsActorBeingDestroyed());
    EXPECT_FALSE(Actor->Recorder->IsRegistered());
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_FALSE(IsValid(Actor->Recorder.Get()));
    EXPECT_TRUE(Actor->Destroy());
    EXPECT_EQ(BwFrameworkTest::GetEvents("EndPlay").size(), 2u);

    // Still listed (and not ticked) until the frame ends, then let go and freed by the next collection.
    EXPECT_EQ(World->GetActors().size(), ActorsBefore);
    World.TickFrames(1);
    EXPECT_TRUE(BwFrameworkTest::GetEvents("Doomed.Tick").empty());
    EXPECT_EQ(World->GetActors().size(), ActorsBefore - 1);
    EXPECT_TRUE(Weak.IsStale());
    CollectGarbage();
    // Get(true) also returns an object that is marked as garbage but still in memory, so null here
    // means that the collection really freed it.
    EXPECT_EQ(Weak.Get(true), nullptr);
}

// Each frame's end drops what left the list since the last: actors destroyed in any frame, and an actor no one
// destroyed whose entry a collection cleared (it was marked as garbage).
TEST_F(ActorTest, EveryFrameEndDropsTheActorsThatLeftSinceTheLast)
{
    FTestWorld World;
    ABwTestActor* const First = Spawn(World.Get(), "First");
    ABwTestActor* const Second = Spawn(World.Get(), "Second");
    ABwTestActor* const Third = Spawn(World.Get(), "Third");
    World.TickFrames(1);
    const size_t Listed = World->GetActors().size();

    First->Destroy();
    // Two frames, so that a frame end with nothing new to drop also runs and must leave the count
    // alone.
    World.TickFrames(2);
    EXPECT_EQ(World->GetActors().size(), Listed - 1);
    Second->Destroy();
    World.TickFrames(1);
    EXPECT_EQ(World->GetActors().size(), Listed - 2);
    // Third skips Destroy, so the world gets no notice of its going. The collection turns its
    // entry to null, and the next frame end has to find that; the loop below checks that no null
    // entry is left.
    Third->MarkAsGarbage();
    CollectGarbage();
    World.TickFrames(1);
    EXPECT_EQ(World->GetActors().size(), Listed - 3);
    for (const TObjectPtr<AActor>& Actor : World->GetActors())
    {
        EXPECT_NE(Actor.Get(), nullptr);
    }
}

// The destroy arrives from within BeginPlay. Afterwards the actor doesn't count as begun, yet
// EndPlay has run once, so what BeginPlay had set up still gets its end.
TEST_F(ActorTest, AnActorDestroyedInItsOwnBeginPlayStillEndsPlay)
{
    FTestWorld World(FWorldCreationParams(), false);
    ABwTestActor* const Actor = Spawn(World.Get(), "Brief");
    Actor->bDestroyInBeginPlay = true;
    World->BeginPlay();
    EXPECT_TRUE(Actor->IsActorBeingDestroyed());
    EXPECT_FALSE(Actor->HasActorBegunPlay());
    EXPECT_EQ(BwFrameworkTest::GetEvents("Brief.EndPlay").size(), 1u);
}

// Pause and time dilation are set through this actor, so a live world can't do without it. Destroy
// answers false, logs one warning and leaves the actor unmarked.
TEST_F(ActorTest, TheWorldSettingsCanNotBeDestroyedWhileTheWorldLives)
{
    FTestWorld World;
    FLogCapture Log;
    EXPECT_FALSE(World->GetWorldSettings()->Destroy());
    EXPECT_FALSE(World->GetWorldSettings()->IsActorBeingDestroyed());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "world settings"), 1);
}

TEST_F(ActorTest, TickSwitches)
{
    struct FCase
    {
        const char* Name;
        bool bCanEverTick;
        bool bStartWithTickEnabled;
        TOptional<bool> SwitchBeforePlay;
        int32 ExpectedTicks;
    };
    // Two frames are run, so a ticking actor counts 2. Without bCanEverTick nothing starts the
    // tick, not even SetActorTickEnabled(true). With it, a switch before play overrides
    // bStartWithTickEnabled: starting off but switched on gives 2, starting on but switched off
    // gives 0.
    const FCase Cases[] = {
        {"never", false, true, std::nullopt, 0},           {"never even when asked", false, true, true, 0},
        {"from the start", true, true, std::nullopt, 2},   {"starts off", true, false, std::nullopt, 0},
        {"switched on before play", true, false, true, 2}, {"switched off before play", true, true, false, 0},
    };
    for (const FCase& Case : Cases)
    {
        // Play must not have begun yet: the flags are changed after the spawn, and in a world
        // already in play the actor would have begun with its defaults.
        FTestWorld World(FWorldCreationParams(), false);
        ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>();
        Actor->PrimaryActorTick.bCanEverTick = Case.bCanEverTick;
        Actor->PrimaryActorTick.bStartWithTickEnabled = Case.bStartWithTickEnabled;
        // Asks whether a value is held, not what it is, so the case that holds false also makes
        // the call.
        if (Case.SwitchBeforePlay)
        {
            Actor->SetActorTickEnabled(*Case.SwitchBeforePlay);
        }
        World->BeginPlay();
        World.TickFrames(2);
        EXPECT_EQ(Actor->TickCount, Case.ExpectedTicks) << Case.Name;
    }
}

// The frame's tick passes over actors that can't tick (a map's scenery, an actor whose tick is off) without
// changing who ticks or in what order, as actors come and go among them, as one of them is given a component that
// ticks and as another's tick is switched on.
TEST_F(ActorTest, ActorsThatDontTickChangeNothingOfWhoTicks)
{
    // The six frames tick: First and Second; Second; Second and Third; Second, Bush's component
    // and Third; Second, Bush's component, Lamp and Third; Second and Third. That makes the
    // fourteen entries compared at the end.
    FTestWorld World;
    const auto SpawnScenery = [&World](const char* Name)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = Name;
        return World->SpawnActor<AActor>(AActor::StaticClass(), FTransform::Identity, Parameters);
    };
    AActor* const Rock = SpawnScenery("Rock");
    ABwTestActor* const First = Spawn(World.Get(), "First");
    SpawnScenery("Tree");
    ABwTestActor* const Second = Spawn(World.Get(), "Second");
    AActor* const Bush = SpawnScenery("Bush");
    FActorSpawnParameters LampParameters;
    LampParameters.Name = "Lamp";
    ABwTestBareActor* const Lamp =
        World->SpawnActor<ABwTestBareActor>(ABwTestBareActor::StaticClass(), FTransform::Identity, LampParameters);
    World.TickFrames(1);

    Rock->Destroy();
    First->Destroy();
    World.TickFrames(1);
    ABwTestActor* const Third = Spawn(World.Get(), "Third");
    SpawnScenery("Stone");
    World.TickFrames(1);
    // Bush itself still has no tick. The component registered during play is what ticks, and it
    // does so in Bush's place, between Second and Lamp, not at the end.
    NewObject<UBwTestComponent>(Bush, "Ticker")->RegisterComponent();
    World.TickFrames(1);
    Lamp->SetActorTickEnabled(true);
    World.TickFrames(1);
    Bush->Destroy();
    Lamp->SetActorTickEnabled(false);
    SpawnScenery("Fern");
    World.TickFrames(1);

    struct FCase
    {
        const char* Name;
        int32 Ticks;
        int32 Expected;
    };
    for (const FCase& Case : {FCase{"First", First->TickCount, 1}, FCase{"Second", Second->TickCount, 6},
                              FCase{"Third", Third->TickCount, 4}, FCase{"Lamp", Lamp->TickCount, 1}})
    {
        EXPECT_EQ(Case.Ticks, Case.Expected) << Case.Name;
    }
    // In spawn order, frame by frame (the test actors' own recording components left out).
    TArray<FString> Ticks;
    for (const FString& Event : BwFrameworkTest::GetEvents(".Tick"))
    {
        // The end is checked because ".Tick" also occurs in "Bush.Ticker.OnRegister", which isn't
        // a tick. "Bush.Ticker.Tick" stays in, as that component isn't called Recorder.
        if (Event.EndsWith(".Tick") && !Event.Contains(".Recorder."))
        {
            Ticks.push_back(Event);
        }
    }
    const TArray<FString> Expected = {
        "First.Tick", "Second.Tick", "Second.Tick",      "Second.Tick", "Third.Tick", "Second.Tick", "Bush.Ticker.Tick",
        "Third.Tick", "Second.Tick", "Bush.Ticker.Tick", "Lamp.Tick",   "Third.Tick", "Second.Tick", "Third.Tick"};
    EXPECT_EQ(Ticks, Expected);
}

// Switcher was spawned first and so ticks first. Whether Lamp ticks has to be settled when the
// frame reaches it, not at the frame's start, or its count would still be 0 after the second
// frame.
TEST_F(ActorTest, AnActorWhoseTickAnEarlierOneSwitchesOnTicksInTheSameFrame)
{
    FTestWorld World;
    ABwTestActor* const Switcher = Spawn(World.Get(), "Switcher");
    FActorSpawnParameters LampParameters;
    LampParameters.Name = "Lamp";
    ABwTestBareActor* const Lamp =
        World->SpawnActor<ABwTestBareActor>(ABwTestBareActor::StaticClass(), FTransform::Identity, LampParameters);
    World.TickFrames(1);
    ASSERT_EQ(Lamp->TickCount, 0);

    Switcher->SwitchOnInTick = Lamp;
    World.TickFrames(1);
    EXPECT_EQ(Lamp->TickCount, 1);
    World.TickFrames(1);
    EXPECT_EQ(Lamp->TickCount, 2);
}

TEST_F(ActorTest, TickCanBeSwitchedDuringPlay)
{
    FTestWorld World;
    ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>();
    World.TickFrames(1);
    Actor->SetActorTickEnabled(false);
    EXPECT_FALSE(Actor->IsActorTickEnabled());
    World.TickFrames(2);
    Actor->SetActorTickEnabled(true);
    World.TickFrames(1);
    EXPECT_EQ(Actor->TickCount, 2);
}

TEST_F(ActorTest, OnlyWhatTicksEvenWhenPausedTicksInAPausedWorld)
{
    FTestWorld World;
    ABwTestActor* const Paused = World->SpawnActor<ABwTestActor>();
    ABwTestActor* const Awake = World->SpawnActor<ABwTestActor>();
    Awake->SetTickableWhenPaused(true);
    Awake->Recorder->PrimaryComponentTick.bTickEvenWhenPaused = true;
    // A pauser that isn't null is what pauses the world, and null lifts the pause again. An
    // ordinary test actor serves as one here.
    World->GetWorldSettings()->SetPauserPlayerState(Paused);
    ASSERT_TRUE(World->IsPaused());
    World.TickFrames(3, 0.1f);
    EXPECT_EQ(Paused->TickCount, 0);
    EXPECT_EQ(Awake->TickCount, 3);
    EXPECT_FLOAT_EQ(Awake->LastDeltaSeconds, 0.1f);
    EXPECT_EQ(BwFrameworkTest::GetEvents(Awake->GetName() + ".Recorder.Tick").size(), 3u);
    EXPECT_TRUE(BwFrameworkTest::GetEvents(Paused->GetName() + ".Recorder.Tick").empty());
}

// The two dilations multiply: a frame of 0.1 s at game speed 2 is 0.2 s for the world, and 0.5 on
// the actor brings it back to 0.1 s. The component has to get the same step as its actor.
TEST_F(ActorTest, CustomTimeDilationScalesTheActorsAndItsComponentsStep)
{
    FWorldCreationParams Params;
    FTestWorld World(Params);
    World->GetWorldSettings()->SetTimeDilation(2.0f);
    ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>();
    // The camera's trick: undo the game speed for one actor.
    Actor->CustomTimeDilation = 0.5f;
    World.TickFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(Actor->LastDeltaSeconds, 0.1f);
    EXPECT_FLOAT_EQ(Actor->Recorder->LastDeltaTime, 0.1f);
}

// The life span counts down in game time: 0.5 less one frame of 0.25 leaves 0.25, four paused
// frames (a whole second) take nothing, and the next 0.25 uses up the rest.
TEST_F(ActorTest, ALifeSpanDestroysTheActorAfterThatMuchGameTime)
{
    FTestWorld World;
    ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>();
    Actor->SetLifeSpan(0.5f);
    EXPECT_FLOAT_EQ(Actor->GetLifeSpan(), 0.5f);
    World.TickFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(Actor->GetLifeSpan(), 0.25f);
    EXPECT_FALSE(Actor->IsActorBeingDestroyed());
    // Paused game time doesn't count.
    World->GetWorldSettings()->SetPauserPlayerState(Actor);
    World.TickFrames(4, 0.25f);
    EXPECT_FALSE(Actor->IsActorBeingDestroyed());
    World->GetWorldSettings()->SetPauserPlayerState(nullptr);
    World.TickFrames(1, 0.25f);
    EXPECT_TRUE(Actor->IsActorBeingDestroyed());
    EXPECT_EQ(BwFrameworkTest::GetEvents("EndPlay(0)").size(), 2u);
}

TEST_F(ActorTest, LifeSpanStartsAtBeginPlayAndZeroTakesItAway)
{
    FTestWorld World(FWorldCreationParams(), false);
    ABwTestActor* const Initial = World->SpawnActor<ABwTestActor>();
    Initial->InitialLifeSpan = 1.0f;
    ABwTestActor* const Cancelled = World->SpawnActor<ABwTestActor>();
    ABwTestActor* const Proxy = World->SpawnActor<ABwTestActor>();
    World->BeginPlay();
    EXPECT_FLOAT_EQ(Initial->GetLifeSpan(), 1.0f);
    // Left alone, this would end the actor in the second of the five frames below; the 0 after it
    // removes the countdown.
    Cancelled->SetLifeSpan(0.5f);
    Cancelled->SetLifeSpan(0.0f);
    EXPECT_FLOAT_EQ(Cancelled->GetLifeSpan(), 0.0f);
    // Only the authority's life span runs.
    Proxy->SetRole(ROLE_SimulatedProxy);
    Proxy->SetLifeSpan(0.5f);
    World.TickFrames(5, 0.25f);
    EXPECT_TRUE(Initial->IsActorBeingDestroyed());
    EXPECT_FALSE(Cancelled->IsActorBeingDestroyed());
    EXPECT_FALSE(Proxy->IsActorBeingDestroyed());
}

TEST_F(ActorTest, TimersOfAnActorEndWithItsPlay)
{
    FTestWorld World;
    ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>();
    FTimerHandle Handle;
    // No frame runs in this test, so the 5 s timer can't have fired; its going must be the work of
    // Destroy.
    World->GetTimerManager().SetTimer(Handle, Actor, &ABwTestActor::LifeSpanExpired, 5.0f);
    ASSERT_TRUE(World->GetTimerManager().TimerExists(Handle));
    Actor->Destroy();
    EXPECT_FALSE(World->GetTimerManager().TimerExists(Handle));
}

TEST_F(ActorTest, TheActorsPlaceIsItsRootComponents)
{
    FTestWorld World;
    const FTransform Spawned(FRotator(0.0, 45.0, 0.0), FVector(10.0, 20.0, 30.0), FVector(2.0));
    ABwTestActor* const Actor = Spawn(World.Get(), "Placed", Spawned);
    EXPECT_TRUE(Actor->GetActorTransform().Equals(Spawned, 1e-9));
    EXPECT_TRUE(Actor->SetActorLocation(FVector(1.0, 2.0, 3.0)));
    EXPECT_TRUE(Actor->Root->GetComponentLocation().Equals(FVector(1.0, 2.0, 3.0)));
    EXPECT_TRUE(Actor->SetActorRotation(FRotator(0.0, -90.0, 0.0)));
    EXPECT_NEAR(Actor->GetActorRotation().Yaw, -90.0, 1e-9);
    Actor->SetActorScale3D(FVector(3.0));
    EXPECT_TRUE(Actor->GetActorScale3D().Equals(FVector(3.0)));

    // Without a root: the origin, and nothing moves.
    ABwTestBareActor* const Bare = World->SpawnActor<ABwTestBareActor>(FVector(5.0, 5.0, 5.0), FRotator());
    EXPECT_TRUE(Bare->GetActorLocation().Equals(FVector::ZeroVector));
    EXPECT_FALSE(Bare->SetActorLocation(FVector(1.0, 0.0, 0.0)));
    EXPECT_TRUE(Bare->GetActorTransform().Equals(FTransform::Identity));
}

TEST_F(ActorTest, OwnershipTagsVisibilityAndCollision)
{
    FTestWorld World;
    ABwTestActor* const A = World->SpawnActor<ABwTestActor>();
    ABwTestActor* const B = World->SpawnActor<ABwTestActor>();
    B->SetOwner(A);
    EXPECT_EQ(B->GetOwner<ABwTestActor>(), A);
    FLogCapture Log;
    // This would close a loop, A owned by B owned by A, in which a walk up the owners has no end.
    // It is refused, and A stays without an owner.
    A->SetOwner(B);
    EXPECT_EQ(A->GetOwner(), nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SetOwner"), 1);

    A->Tags = {"BwTower", "Merged"};
    // Names compare without regard to case, so "merged" finds "Merged".
    EXPECT_TRUE(A->ActorHasTag("merged"));
    EXPECT_FALSE(A->ActorHasTag("Enemy"));
    EXPECT_FALSE(A->ActorHasTag(NAME_None));

    A->SetActorHiddenInGame(true);
    A->SetActorEnableCollision(false);
    EXPECT_TRUE(A->IsHidden());
    EXPECT_FALSE(A->GetActorEnableCollision());
}

TEST_F(ActorTest, AuthorityAndReplicationSettings)
{
    FWorldCreationParams Params;
    Params.NetMode = NM_ListenServer;
    FTestWorld World(Params);
    // The test actor doesn't replicate by default, so it has no remote role even on a listen
    // server, while the world settings replicate from the start.
    ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>();
    EXPECT_TRUE(Actor->HasAuthority());
    EXPECT_EQ(Actor->GetRemoteRole(), ROLE_None);
    EXPECT_EQ(Actor->GetNetMode(), NM_ListenServer);
    EXPECT_TRUE(World->GetWorldSettings()->GetIsReplicated());
    EXPECT_EQ(World->GetWorldSettings()->GetRemoteRole(), ROLE_SimulatedProxy);

    Actor->SetReplicates(true);
    EXPECT_EQ(Actor->GetRemoteRole(), ROLE_SimulatedProxy);
    Actor->SetReplicates(false);
    EXPECT_EQ(Actor->GetRemoteRole(), ROLE_None);
    Actor->SetNetUpdateFrequency(30.0f);
    EXPECT_FLOAT_EQ(Actor->GetNetUpdateFrequency(), 30.0f);
    Actor->ForceNetUpdate();
    EXPECT_TRUE(Actor->bPendingNetUpdate);

    // Not the authority: it can't change whether it replicates.
    Actor->SetRole(ROLE_SimulatedProxy);
    FLogCapture Log;
    // Replication was turned off above, so a false afterwards shows that this call changed
    // nothing.
    Actor->SetReplicates(true);
    EXPECT_FALSE(Actor->GetIsReplicated());
    EXPECT_FALSE(Actor->HasAuthority());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SetReplicates"), 1);
}

TEST_F(ActorTest, ReplicatedFieldsAreListedParentFirstAndUnmarkedOnesAreRefused)
{
    FTestWorld World;
    ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>();
    TArray<FLifetimeProperty> Props;
    Actor->GetLifetimeReplicatedProps(Props);
    TArray<FString> Names;
    for (const FLifetimeProperty& Prop : Props)
    {
        Names.push_back(Prop.Property->GetName());
    }
    EXPECT_EQ(Names, (TArray<FString>{"bHidden", "Owner", "Role", "RemoteRole", "ReplicatedMovement", "Health"}));

    // The header tool refuses such a list at build time; the list itself still refuses it when it runs.
    FLogCapture Log;
    // Both additions are turned down, the first because the field isn't marked as replicated and
    // the second because Health is already in the list. The list stays at 6, five fields of the
    // parent's and Health.
    BwNetPrivate::AddLifetimeProperty(ABwTestActor::StaticClass(), "NotReplicated", COND_None, Props);
    BwNetPrivate::AddLifetimeProperty(ABwTestActor::StaticClass(), "Health", COND_None, Props);
    EXPECT_EQ(Props.size(), 6u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "NotReplicated"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "listed twice"), 1);
}

TEST_F(ActorTest, RemoteCallsAreDeclaredForTheNetLayerAndRunWhereCalledWithoutIt)
{
    FTestWorld World;
    ABwTestActor* const Actor = World->SpawnActor<ABwTestActor>();
    const UFunction* const Call = Actor->FindFunction("ServerSetHealth");
    ASSERT_NE(Call, nullptr);
    EXPECT_TRUE(Call->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable));
    Actor->ServerSetHealth(5);
    EXPECT_EQ(Actor->Health, 5);
}
