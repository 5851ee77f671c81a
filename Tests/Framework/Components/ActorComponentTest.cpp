/*
 * Checks when a component registers, activates, begins play, ticks and leaves its actor. The test
 * actor and its components write event strings such as "A.Recorder.Tick" to one shared list, and
 * the tests read that list back by prefix or suffix to judge both what happened and in what order.
 * Frames pass only when a test calls TickFrames, so tick counts are exact. The list outlives a
 * single test, which is why the fixture empties it before each one.
 */
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"

#include "Engine/TestWorld.h"
#include "Fixtures/BwFrameworkTestTypes.h"
#include "LogCapture.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace BwActorComponentTest
{
class ActorComponentTest : public ::testing::Test
{
protected:
    // The list is shared between tests, so events left by an earlier one would upset the exact
    // counts below.
    void SetUp() override { BwFrameworkTest::GetEvents().clear(); }
    // Runs before the fixture's members are destroyed, so the collection happens while World still
    // exists.
    void TearDown() override { CollectGarbage(); }

    // A fixed name makes the event strings predictable: the recorder of an actor named "A" reports
    // as "A.Recorder".
    ABwTestActor* SpawnNamed(const char* Name)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = Name;
        return World->SpawnActor<ABwTestActor>(Parameters);
    }

    FTestWorld World;
};
} // namespace BwActorComponentTest

using BwActorComponentTest::ActorComponentTest;

TEST_F(ActorComponentTest, AComponentMadeAtRunTimeJoinsItsActorsPlayWhenRegistered)
{
    ABwTestActor* const Actor = SpawnNamed("A");
    UBwTestComponent* const Extra = NewObject<UBwTestComponent>(Actor, "Extra");
    EXPECT_EQ(Extra->GetOwner(), Actor);
    EXPECT_EQ(Extra->GetOwner<ABwTestActor>(), Actor);
    EXPECT_FALSE(Extra->IsRegistered());
    TArray<UBwTestComponent*> Components;
    Actor->GetComponents(Components);
    // A component is listed as soon as it is made with the actor as its outer, registered or not,
    // and after those the actor already had.
    EXPECT_EQ(Components, (TArray<UBwTestComponent*>{Actor->Recorder.Get(), Extra}));
    EXPECT_EQ(Actor->FindComponentByClass<UBwTestComponent>(), Actor->Recorder.Get());
    // Shows that an unregistered component is passed over, even though its actor is in play.
    World.TickFrames(1);
    EXPECT_TRUE(BwFrameworkTest::GetEvents("A.Extra").empty());

    // Set before registering, because registration reads it: Activate then comes between
    // OnRegister and BeginPlay.
    Extra->SetAutoActivate(true);
    Extra->RegisterComponent();
    EXPECT_EQ(Extra->GetWorld(), World.Get());
    EXPECT_EQ(BwFrameworkTest::GetEvents("A.Extra"),
              (TArray<FString>{"A.Extra.OnRegister", "A.Extra.Activate", "A.Extra.BeginPlay"}));
    EXPECT_TRUE(Extra->IsActive());
    World.TickFrames(1);
    EXPECT_EQ(BwFrameworkTest::GetEvents("A.Extra.Tick").size(), 1u);
}

// The world passes over the components of an actor that owns none that can tick, whether or not the actor can
// tick itself; a component that can, given to it later (or made able to before it registers), still ticks from
// the next frame.
TEST_F(ActorComponentTest, AComponentThatCanTickGivenToAnActorThatTickedNothingTicks)
{
    struct FCase
    {
        const char* Name;
        UClass* ActorClass;
        bool bTickableClass;
    };
    for (const FCase Case : {
             FCase{"a component class that ticks", AActor::StaticClass(), true},
             FCase{"its flag set before registering", AActor::StaticClass(), false},
             FCase{"on an actor that can tick but doesn't", ABwTestBareActor::StaticClass(), true},
             FCase{"flag set late, on an actor that can tick", ABwTestBareActor::StaticClass(), false},
         })
    {
        SCOPED_TRACE(Case.Name);
        BwFrameworkTest::GetEvents().clear();
        AActor* const Actor = World->SpawnActor<AActor>(Case.ActorClass, FTransform::Identity);
        ASSERT_NE(Actor, nullptr);
        // Every case needs an actor that doesn't tick itself, or it would not test what its name
        // says.
        ASSERT_FALSE(Actor->PrimaryActorTick.bCanEverTick && Actor->IsActorTickEnabled());
        USceneComponent* const Plain = NewObject<USceneComponent>(Actor, "Plain");
        // A frame with only a component that can't tick lets the world settle on having nothing to
        // do for this actor before Extra arrives.
        Plain->RegisterComponent();
        World.TickFrames(1);

        UBwTestComponent* const Extra = NewObject<UBwTestComponent>(Actor, "Extra");
        if (!Case.bTickableClass)
        {
            // A frame passes while the flag is off, so the later change has to be noticed at
            // registration.
            Extra->PrimaryComponentTick.bCanEverTick = false;
            World.TickFrames(1);
            Extra->PrimaryComponentTick.bCanEverTick = true;
        }
        Extra->SetAutoActivate(true);
        Extra->RegisterComponent();
        World.TickFrames(2);
        // Two frames give two ticks, so the very first frame after registering counts; one tick
        // would mean a frame was lost.
        EXPECT_EQ(BwFrameworkTest::GetEvents(Actor->GetName() + ".Extra.Tick").size(), 2u);
        Actor->Destroy();
    }
}

TEST_F(ActorComponentTest, AutoActivatingComponentsAreActivatedAsTheirActorIsInitialised)
{
    // Deferred spawning leaves a gap before initialisation in which auto-activation can still be
    // set.
    ABwTestActor* const Actor =
        World->SpawnActorDeferred<ABwTestActor>(ABwTestActor::StaticClass(), FTransform::Identity);
    Actor->Recorder->SetAutoActivate(true);
    EXPECT_FALSE(Actor->Recorder->IsActive());
    Actor->FinishSpawning(FTransform::Identity);
    EXPECT_TRUE(Actor->Recorder->IsActive());
    const TArray<FString> Events = BwFrameworkTest::GetEvents();
    const auto Activated = std::find(Events.begin(), Events.end(), Actor->GetName() + ".Recorder.Activate");
    const auto Initialised = std::find(Events.begin(), Events.end(), Actor->GetName() + ".PostInitializeComponents");
    // If the activation is missing, find returns the end of the list, which is less than nothing
    // in it, so the check fails then too.
    EXPECT_LT(Activated, Initialised);
}

TEST_F(ActorComponentTest, DeactivatingSwitchesTheTickOff)
{
    ABwTestActor* const Actor = SpawnNamed("A");
    Actor->Recorder->Activate();
    Actor->Recorder->Deactivate();
    EXPECT_FALSE(Actor->Recorder->IsActive());
    World.TickFrames(1);
    EXPECT_TRUE(BwFrameworkTest::GetEvents("A.Recorder.Tick").empty());
    Actor->Recorder->SetActive(true);
    World.TickFrames(1);
    EXPECT_EQ(BwFrameworkTest::GetEvents("A.Recorder.Tick").size(), 1u);
    // The tick can be switched off by itself; the component stays active.
    Actor->Recorder->SetComponentTickEnabled(false);
    EXPECT_TRUE(Actor->Recorder->IsActive());
    EXPECT_FALSE(Actor->Recorder->IsComponentTickEnabled());
}

TEST_F(ActorComponentTest, DestroyComponentEndsItsPlayAndTakesItFromItsActor)
{
    ABwTestActor* const Actor = SpawnNamed("A");
    // Taken before the destruction, to follow the object without keeping it alive.
    const TWeakObjectPtr<UBwTestComponent> Weak(Actor->Recorder.Get());
    Actor->Recorder->DestroyComponent();
    EXPECT_EQ(BwFrameworkTest::GetEvents("EndPlay"), (TArray<FString>{"A.Recorder.EndPlay(0)"}));
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(Actor->FindComponentByClass<UBwTestComponent>(), nullptr);
    World.TickFrames(1);
    EXPECT_TRUE(BwFrameworkTest::GetEvents("A.Recorder.Tick").empty());
    // The reflected field that held it is cleared by the collection, and the component freed.
    CollectGarbage();
    EXPECT_EQ(Actor->Recorder, nullptr);
    // IsValid was already false once the component was destroyed; Get(true) also returns objects
    // that are only marked for destruction, so null here means the memory was released.
    EXPECT_EQ(Weak.Get(true), nullptr);
}

TEST_F(ActorComponentTest, AComponentOfAnActorInNoWorldCanNotRegister)
{
    // Made without an outer actor or level, so there is no world to find.
    ABwTestActor* const Loose = NewObject<ABwTestActor>();
    FLogCapture Log;
    Loose->Recorder->RegisterComponent();
    EXPECT_FALSE(Loose->Recorder->IsRegistered());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "RegisterComponent"), 1);
}

TEST_F(ActorComponentTest, TagsAndReplicationSettings)
{
    ABwTestActor* const Actor = SpawnNamed("A");
    UBwTestComponent* const Component = Actor->Recorder;
    Component->ComponentTags = {"BwPath"};
    // Tags are names, which compare without regard to case.
    EXPECT_TRUE(Component->ComponentHasTag("bwpath"));
    EXPECT_FALSE(Component->ComponentHasTag("BwMarker"));
    EXPECT_FALSE(Component->GetIsReplicated());
    Component->SetIsReplicated(true);
    EXPECT_TRUE(Component->GetIsReplicated());
}
