/*
 * Runs a host and a joiner side by side and checks that what the host does to its actors shows on
 * the joiner's copies, and that remote calls run on the right machine. The usual path is to spawn
 * an ANetTestActor on the host, wait for its copy, change the host's actor, tick the pair and read
 * the copy. Messages cross only while the pair ticks, so an expectation straight after a change or
 * a call tests the local effect, and one after TickUntil or Settle tests what arrived. The actors'
 * Heard lists tell which functions ran on which side, and in what order.
 */
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "IpNetDriver.h"
#include "LogCapture.h"
#include "NetTestPair.h"
#include "NetTestTypes.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace BwNetReplicationTestPrivate
{
constexpr const char* EnemyAsset = "/Game/Data/Enemies/DA_Enemy_Brute.DA_Enemy_Brute";

class NetReplicationTest : public testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so each has its own pair. A fatal
    // failure here also skips the test's body, which may therefore count on a joined pair.
    void SetUp() override
    {
        FString Error;
        ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
    }

    // A test actor on the host; owned by the joiner's controller when asked.
    ANetTestActor* SpawnOnHost(const bool bJoinerOwns, const FVector& Location = FVector(10, 20, 30))
    {
        // The owner is given at spawn so that it already holds when the first state is sent: it
        // decides which conditional properties the joiner gets and whether its server calls are
        // accepted.
        FActorSpawnParameters Parameters;
        Parameters.Owner = bJoinerOwns ? Pair.JoinerControllerOnHost() : nullptr;
        return Pair.HostWorld()->SpawnActor<ANetTestActor>(Location, FRotator(), Parameters);
    }

    // The lambda stores what it finds in Copy on each frame, so the result is null if the copy
    // hasn't come when TickUntil gives up. Check it before use. The copy is a different object
    // from HostActor, in the joiner's world.
    template <class T>
    T* WaitForCopy(const T* HostActor)
    {
        T* Copy = nullptr;
        Pair.TickUntil([&] { return (Copy = Pair.FindOnJoiner<T>(HostActor)) != nullptr; });
        return Copy;
    }

    // Frames enough for any change to arrive.
    void Settle() { Pair.Tick(6); }

    FNetTestPair Pair;
};

TEST_F(NetReplicationTest, AnActorArrivesWithItsStateAndAServerCallComesBack)
{
    ANetTestActor* const HostActor = SpawnOnHost(true);
    // Set before the first tick, so 42 is part of the state the actor arrives with and not a later
    // update.
    HostActor->Health = 42;
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->Health, 42);
    EXPECT_EQ(Copy->HealthAtBeginPlay, 42) << "the first state is there before play begins";
    EXPECT_EQ(Copy->GetLocalRole(), ROLE_SimulatedProxy);
    EXPECT_EQ(Copy->GetRemoteRole(), ROLE_Authority);
    EXPECT_TRUE(Copy->GetActorLocation().Equals(FVector(10, 20, 30)));

    Copy->ServerSetHealth(7);
    EXPECT_EQ(Copy->Health, 42) << "a joiner's server call runs on the host, not here";
    ASSERT_TRUE(Pair.TickUntil([&] { return HostActor->Health == 7; }));
    ASSERT_TRUE(Pair.TickUntil([&] { return Copy->Health == 7; }));
    // Exactly one entry. OnRep_Health writes to Heard too, so a handler run on the host would show
    // up here.
    EXPECT_EQ(HostActor->Heard, (TArray<FString>{"ServerSetHealth 7"}));
}

TEST_F(NetReplicationTest, FieldsOfEveryKindArriveAsTheHostHasThem)
{
    // Spawned before the actor that refers to it. Its copy is looked up below straight after
    // HostActor's, without another tick, so it must have arrived by then.
    ANetTestActor* const Friend = SpawnOnHost(false);
    ANetTestActor* const HostActor = SpawnOnHost(false);
    HostActor->Label = "Beacon tower";
    HostActor->Mood = ENetTestMood::Cross;
    HostActor->Points = {FNetTestPoint{FVector(1.4, 2.5, -3.5), "a", 9}, FNetTestPoint{FVector(), "b", 3}};
    HostActor->Friend = Friend;
    HostActor->Asset = LoadObject<UObject>(nullptr, EnemyAsset);
    ASSERT_NE(HostActor->Asset, nullptr);
    HostActor->Fine = FVector(1.26, -0.04, 7.0);
    // Beyond the range of 32 bits, so a narrowed integer would not compare equal below.
    HostActor->Big = -9000000000LL;
    HostActor->Precise = 0.1;
    HostActor->Counts = {{FName("Gold"), 650}, {FName("Lives"), 20}};
    HostActor->Maybe = 5;
    // GetLifetimeReplicatedProps doesn't list this property, so the copy keeps its default of 0.
    HostActor->NotReplicated = 77;

    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    ANetTestActor* const FriendCopy = Pair.FindOnJoiner<ANetTestActor>(Friend);
    EXPECT_EQ(Copy->Label, "Beacon tower");
    EXPECT_EQ(Copy->Mood, ENetTestMood::Cross);
    ASSERT_EQ(Copy->Points.size(), 2u);
    // Whole units: halves away from zero.
    EXPECT_EQ(Copy->Points[0].Where, FVector(1, 3, -4));
    EXPECT_EQ(Copy->Points[0].Label, "a");
    EXPECT_EQ(Copy->Points[0].HostOnly, 0) << "a NotReplicated field of a structure stays home";
    // Checked first, because two null pointers would satisfy the next expectation.
    EXPECT_NE(FriendCopy, nullptr);
    EXPECT_EQ(Copy->Friend, FriendCopy) << "a reference to a replicated actor is to its copy";
    // Both worlds live in one process, so the path leads to the very same object and the pointers
    // can be compared.
    EXPECT_EQ(Copy->Asset, HostActor->Asset) << "an asset travels by its path";
    // Rounded to a tenth: 1.26 becomes 1.3, and -0.04 is nearer to 0.0 than to -0.1.
    EXPECT_EQ(Copy->Fine, FVector(1.3, 0.0, 7.0));
    EXPECT_EQ(Copy->Big, -9000000000LL);
    // Compared exactly: a value cut to single precision would fail.
    EXPECT_EQ(Copy->Precise, 0.1);
    EXPECT_EQ(Copy->Counts, HostActor->Counts);
    EXPECT_EQ(Copy->Maybe, TOptional<int32>(5));
    EXPECT_EQ(Copy->NotReplicated, 0);
}

TEST_F(NetReplicationTest, HandlersRunOnTheJoinerOnlyAndOnlyOnAChange)
{
    ANetTestActor* const HostActor = SpawnOnHost(false);
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->HealthNotifies, 0) << "the default value arrives as no change";

    HostActor->Health = 50;
    ASSERT_TRUE(Pair.TickUntil([&] { return Copy->Health == 50; }));
    EXPECT_EQ(Copy->HealthNotifies, 1);
    HostActor->Label = "unrelated";
    // A fixed number of frames and not TickUntil: the test is that something does not happen, and
    // no condition can be waited for.
    Settle();
    EXPECT_EQ(Copy->HealthNotifies, 1);
    // Changed and changed back between two looks: nothing to tell.
    HostActor->Health = 60;
    HostActor->Health = 50;
    Settle();
    EXPECT_EQ(Copy->HealthNotifies, 1);
    EXPECT_EQ(HostActor->HealthNotifies, 0) << "the host's own changes run no handler";
}

TEST_F(NetReplicationTest, ConditionsChooseTheConnections)
{
    ANetTestActor* const Owned = SpawnOnHost(true);
    ANetTestActor* const NotOwned = SpawnOnHost(false);
    for (ANetTestActor* const Actor : {Owned, NotOwned})
    {
        // Both actors get the same values, so any difference between the copies comes from
        // ownership alone.
        Actor->InitialOnly = 1;
        Actor->OwnerOnly = 2;
        Actor->SkipOwner = 3;
    }
    ANetTestActor* const OwnedCopy = WaitForCopy(Owned);
    ANetTestActor* const OtherCopy = WaitForCopy(NotOwned);
    ASSERT_NE(OwnedCopy, nullptr);
    ASSERT_NE(OtherCopy, nullptr);
    EXPECT_EQ(OwnedCopy->InitialOnly, 1);
    EXPECT_EQ(OwnedCopy->OwnerOnly, 2);
    // 0 is the default: the value was withheld from the owner, not sent and dropped.
    EXPECT_EQ(OwnedCopy->SkipOwner, 0);
    EXPECT_EQ(OtherCopy->OwnerOnly, 0);
    EXPECT_EQ(OtherCopy->SkipOwner, 3);

    Owned->InitialOnly = 10;
    Owned->OwnerOnly = 20;
    Owned->SkipOwner = 30;
    Settle();
    EXPECT_EQ(OwnedCopy->InitialOnly, 1) << "initial only: later changes stay on the host";
    EXPECT_EQ(OwnedCopy->OwnerOnly, 20);
    EXPECT_EQ(OwnedCopy->SkipOwner, 0);

    // The joiner takes it over: what only an owner gets comes now.
    NotOwned->SetOwner(Pair.JoinerControllerOnHost());
    NotOwned->ForceNetUpdate();
    Settle();
    // OwnerOnly has been 2 on the host from the start. What has changed is the owner, so a
    // property must be sent when its condition begins to hold, even if its value is old.
    EXPECT_EQ(OtherCopy->OwnerOnly, 2);
}

TEST_F(NetReplicationTest, UpdatesWaitForTheActorsFrequencyUnlessForced)
{
    ANetTestActor* const HostActor = SpawnOnHost(false);
    HostActor->SetNetUpdateFrequency(1.0f);
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    // A tick is a thirtieth of a second, so 31 of them run just past the one-second interval. The
    // next regular update is then most of a second away when Health changes.
    Pair.Tick(31);
    HostActor->Health = 5;
    Pair.Tick(10);
    EXPECT_EQ(Copy->Health, 100) << "a third of its second has not passed";
    HostActor->ForceNetUpdate();
    // Two ticks are far fewer than the rest of the interval, so only the forced update can have
    // brought the value.
    Pair.Tick(2);
    EXPECT_EQ(Copy->Health, 5);
}

TEST_F(NetReplicationTest, AReferenceToAnActorNotYetThereArrivesOnceItDoes)
{
    ANetTestActor* const HostActor = SpawnOnHost(false);
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    // The friend starts replicating only after the reference to it was sent.
    ANetTestActor* const Friend = SpawnOnHost(false);
    // More often than the 30 ticks in a second, so its own frequency doesn't hold the friend back.
    Friend->SetNetUpdateFrequency(100.0f);
    HostActor->Friend = Friend;
    HostActor->Points = {FNetTestPoint{FVector(5, 5, 5), "late", 0}};
    ASSERT_TRUE(Pair.TickUntil([&] { return Copy->Friend != nullptr; }));
    EXPECT_EQ(Copy->Friend, Pair.FindOnJoiner<ANetTestActor>(Friend));

    // A map actor that doesn't replicate is named by its place in the map.
    AActor* const Landmark = FindObject<AActor>(Pair.HostWorld(), "Landmark");
    ASSERT_NE(Landmark, nullptr);
    HostActor->Friend = Landmark;
    // The copy's Friend still points to the earlier actor, so a test for non-null alone would pass
    // at once. The name tells the new reference from the old.
    ASSERT_TRUE(Pair.TickUntil([&] { return Copy->Friend != nullptr && Copy->Friend->GetName() == "Landmark"; }));
    // Both worlds have a Landmark. The joiner must get its own and not the host's object.
    EXPECT_EQ(Copy->Friend->GetWorld(), Pair.JoinerWorld());

    Landmark->Destroy();
    HostActor->Friend = nullptr;
    ASSERT_TRUE(Pair.TickUntil([&] { return Copy->Friend == nullptr; }));
}

TEST_F(NetReplicationTest, AFastArraySendsAddsChangesAndRemoves)
{
    ANetTestActor* const HostActor = SpawnOnHost(false);
    FNetTestList& List = HostActor->List;
    List.Items = {FNetTestEntry(), FNetTestEntry()};
    List.Items[0].Name = "north";
    List.Items[1].Name = "south";
    List.MarkItemDirty(List.Items[0]);
    // Never marked: it still arrives.
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    ASSERT_EQ(Copy->List.Items.size(), 2u);
    EXPECT_EQ(Copy->List.Items[1].Name, "south");
    // Two add entries but one OnRep_List: the handler runs once for the whole update, not once for
    // each entry.
    EXPECT_EQ(Copy->List.Heard, (TArray<FString>{"add north", "add south"}));
    EXPECT_EQ(Copy->ListNotifies, 1);

    Copy->List.Heard.clear();
    List.Items[1].Value = 7;
    List.MarkItemDirty(List.Items[1]);
    List.Items.erase(List.Items.begin());
    // A removed entry is no longer there to be marked, so the array itself is. The list goes from
    // north, south to south alone, and then to south, east.
    List.MarkArrayDirty();
    FNetTestEntry East;
    East.Name = "east";
    List.Items.push_back(East);
    // push_back copied East, so the mark must go on the entry in the array and not on the local
    // variable.
    List.MarkItemDirty(List.Items.back());
    Settle();
    // The joiner hears removes, then adds, then changes, whatever order the host worked in: here
    // it changed south first.
    EXPECT_EQ(Copy->List.Heard, (TArray<FString>{"remove north", "add east", "change south"}));
    ASSERT_EQ(Copy->List.Items.size(), 2u);
    EXPECT_EQ(Copy->List.Items[0].Value, 7);

    // An entry changed without being marked isn't seen: its key says what changed.
    Copy->List.Heard.clear();
    List.Items[0].Value = 8;
    Settle();
    EXPECT_TRUE(Copy->List.Heard.empty());
}

TEST_F(NetReplicationTest, MovementDestructionAndComponentsFollowTheHost)
{
    ANetTestActor* const HostActor = SpawnOnHost(true);
    HostActor->SetReplicateMovement(true);
    HostActor->Part->Theme = "Autumn";
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->Part->Theme, "Autumn");
    // The handler runs for the first state as well, since "Autumn" differs from the default theme.
    EXPECT_EQ(Copy->Part->ThemeNotifies, 1);

    HostActor->SetActorLocation(FVector(100.456, 0, 0));
    ASSERT_TRUE(Pair.TickUntil([&] { return Copy->GetActorLocation().X > 100.0; }));
    EXPECT_NEAR(Copy->GetActorLocation().X, 100.46, 1e-9) << "to a hundredth of a unit";

    // The component's own server call, on a component the joiner owns.
    Copy->Part->ServerSetTheme("Winter");
    ASSERT_TRUE(Pair.TickUntil([&] { return HostActor->Part->Theme == "Winter"; }));

    // A weak pointer, since Copy itself would dangle once the joiner destroys the actor.
    const TWeakObjectPtr<ANetTestActor> Watched = Copy;
    HostActor->Destroy();
    ASSERT_TRUE(Pair.TickUntil([&] { return !Watched.IsValid(); }));
}

TEST_F(NetReplicationTest, RemoteCallsRunWhereTheirKindSays)
{
    ANetTestActor* const HostActor = SpawnOnHost(true);
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);

    HostActor->ClientTell("your towers");
    HostActor->MulticastShout("wave", ENetTestMood::Cross);
    HostActor->MulticastPuff(FVector(3.6, 0, 0));
    // The 1 is the number of Cross. The host runs its own call with the value as given, 3.6, while
    // the joiner below gets it rounded to whole units, 4.0.
    EXPECT_EQ(HostActor->Heard, (TArray<FString>{"MulticastShout wave 1", "MulticastPuff 3.6"}))
        << "a multicast runs on the host too; a client call only on its owner's machine";
    Settle();
    EXPECT_EQ(Copy->Heard, (TArray<FString>{"ClientTell your towers", "MulticastShout wave 1", "MulticastPuff 4.0"}));

    // A joiner's multicast is its own business.
    Copy->Heard.clear();
    Copy->MulticastShout("echo", ENetTestMood::Calm);
    Settle();
    EXPECT_EQ(Copy->Heard, (TArray<FString>{"MulticastShout echo 0"}));
    EXPECT_EQ(HostActor->Heard.size(), 2u);

    // Arrays and references travel as parameters.
    ANetTestActor* const Other = SpawnOnHost(false);
    ANetTestActor* const OtherCopy = WaitForCopy(Other);
    Copy->ServerAddPoints({FVector(1, 2, 3), FVector(4, 5, 6)}, OtherCopy);
    ASSERT_TRUE(Pair.TickUntil([&] { return HostActor->Heard.size() == 3; }));
    // The class name proves that the joiner's reference to its copy was resolved to an actor on
    // the host: a null one would give "none".
    EXPECT_EQ(HostActor->Heard.back(), "ServerAddPoints 2 NetTestActor");
}

TEST_F(NetReplicationTest, AJoinerCantCallAServerFunctionOnWhatIsntItsOwn)
{
    ANetTestActor* const HostActor = SpawnOnHost(false);
    ANetTestActor* const Copy = WaitForCopy(HostActor);
    ASSERT_NE(Copy, nullptr);
    {
        // The joiner's own machine doesn't send it.
        FLogCapture Log;
        Copy->ServerSetHealth(1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "is not this player's"), 1);
    }
    // A joiner that sends it anyway (as a hostile one would) is refused by the host.
    HostActor->SetOwner(Pair.JoinerControllerOnHost());
    HostActor->ForceNetUpdate();
    Settle();
    // No tick comes between this and the call, so the joiner still believes it is the owner and
    // its own check lets the call out. The host then judges by the owner it has now.
    HostActor->SetOwner(nullptr);
    FLogCapture Log;
    Copy->ServerSetHealth(2);
    Pair.Tick(3);
    EXPECT_EQ(HostActor->Health, 100);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "ServerSetHealth"), 1);
    EXPECT_TRUE(HostActor->Heard.empty());
}

TEST_F(NetReplicationTest, TheGameFrameworkReplicates)
{
    APlayerController* const Controller = Pair.JoinerController();
    EXPECT_EQ(Controller->GetLocalRole(), ROLE_AutonomousProxy);
    EXPECT_TRUE(Controller->IsLocalController());
    EXPECT_EQ(Controller->GetNetConnection(), Pair.JoinerDriver()->ServerConnection);
    // The player state is an actor of its own and may arrive after the controller.
    ASSERT_TRUE(Pair.TickUntil([&] { return Controller->PlayerState != nullptr; }));
    EXPECT_EQ(Controller->PlayerState->GetPlayerName(), Pair.JoinerControllerOnHost()->PlayerState->GetPlayerName());
    EXPECT_NE(Controller->GetHUD(), nullptr) << "the host's ClientSetHUD ran on the joiner";
    EXPECT_EQ(Pair.JoinerControllerOnHost()->GetHUD(), nullptr);
    // The host's own controller stays the host's.
    int32 Controllers = 0;
    for (TActorIterator<APlayerController> It(Pair.JoinerWorld()); It; ++It)
    {
        ++Controllers;
    }
    // The host's world has two controllers, its own player's and the joiner's. Only the second is
    // sent here.
    EXPECT_EQ(Controllers, 1);

    // The map's replicated actors are found, not made; one destroyed before the join is gone here too.
    ANetTestActor* const Beacon = FindObject<ANetTestActor>(Pair.HostWorld(), "Beacon");
    ASSERT_NE(Beacon, nullptr);
    Beacon->Health = 3;
    ANetTestActor* const BeaconCopy = FindObject<ANetTestActor>(Pair.JoinerWorld(), "Beacon");
    ASSERT_TRUE(Pair.TickUntil([&] { return BeaconCopy->Health == 3; }));
    EXPECT_EQ(BeaconCopy->GetLocalRole(), ROLE_SimulatedProxy);
    EXPECT_EQ(BeaconCopy->Label, "From the map");
}
} // namespace BwNetReplicationTestPrivate
