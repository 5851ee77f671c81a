/*
 * Checks the life of a network session: joining, refusal, leaving, travel, timeouts and packets
 * that can't be accepted. Joins pass through the pair's two drivers, the host's ANetTestGameMode
 * records who logged in and out, and FFailures and FLogCapture gather what was reported. These two
 * hear only what comes after their construction, so where a test creates them matters. The tests
 * near the end go beneath the drivers: they build packets with FNetWriter and MakePacket, hand
 * them to a transport directly and watch how the receiving side reacts.
 */
#include "Config/GameMapsSettings.h"
#include "Engine/NetConnection.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformProcess.h"
#include "IpConnection.h"
#include "IpNetDriver.h"
#include "Kismet/GameplayStatics.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "NetClassInfo.h"
#include "NetMessages.h"
#include "NetTestPair.h"
#include "NetTestTypes.h"
#include "NetTransport.h"
#include "NetWire.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace BwNetSessionTestPrivate
{
using BwNetProtocol::EMessage;

// The network-failure notices an engine raised.
struct FFailures
{
    // The handler captures this object's address, so the object must stay where it was made: a
    // copy would not be filled.
    explicit FFailures(UEngine* Engine)
    {
        Engine->OnNetworkFailure().AddLambda(
            [this](UWorld*, UNetDriver*, const ENetworkFailure::Type Type, const FString& Error)
            {
                // Both arrays grow together, so an index means the same notice in each.
                Types.push_back(Type);
                Errors.push_back(Error);
            });
    }
    TArray<ENetworkFailure::Type> Types;
    TArray<FString> Errors;
};

ANetTestGameMode* HostGameMode(const FNetTestPair& Pair)
{
    // Looked up afresh on each call, because travel gives the host a new world with a new game
    // mode. Don't keep the pointer across a travel. It is null if the world runs another class of
    // game mode.
    return Cast<ANetTestGameMode>(UGameplayStatics::GetGameMode(Pair.HostWorld()));
}

TEST(NetSessionTest, AJoinerThePreLoginRefusesHearsWhyAndLandsOnTheDefaultMap)
{
    FNetTestPair Pair;
    FFailures Failures(Pair.GetJoinerEngine());
    FString Error;
    ASSERT_TRUE(Pair.Host(FNetTestPair::HostURL, Error)) << *Error;
    FLogCapture Log;
    // Success here means only that the attempt began. The refusal comes from
    // ANetTestGameMode::PreLogin, which looks for this very name, and reaches the joiner during
    // the ticks below.
    ASSERT_TRUE(Pair.Join("127.0.0.1:7777?Name=Refused", Error)) << *Error;
    ASSERT_TRUE(Pair.TickUntil([&] { return !Pair.JoinerContext().PendingNetGame; }));
    EXPECT_EQ(Failures.Types, TArray<ENetworkFailure::Type>{ENetworkFailure::PendingConnectionFailure});
    EXPECT_EQ(Failures.Errors, TArray<FString>{"The game is full."});
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused 127.0.0.1"), 1);
    ASSERT_NE(Pair.JoinerWorld(), nullptr);
    EXPECT_EQ(Pair.JoinerWorld()->GetMapName(), "L_Test");
    EXPECT_TRUE(Pair.JoinerWorld()->IsNetMode(NM_Standalone));
    EXPECT_TRUE(Pair.HostDriver()->ClientConnections.empty());
    // PostLogin was never reached for the refused player.
    EXPECT_EQ(HostGameMode(Pair)->Logins.size(), 1u) << "only the host's own player";
}

TEST(NetSessionTest, AJoinerWhoLeavesLogsOutAndTheHostPlaysOn)
{
    FNetTestPair Pair;
    FString Error;
    ASSERT_TRUE(Pair.HostAndJoin(Error, "?Name=Ann")) << *Error;
    ANetTestGameMode* const GameMode = HostGameMode(Pair);
    // The host's own player logs in first.
    ASSERT_EQ(GameMode->Logins.size(), 2u);
    EXPECT_EQ(GameMode->Logins[1], "Ann");
    // The name is taken now, because the controller goes away with its player and the logout is
    // compared by name afterwards.
    const FString ControllerName = Pair.JoinerControllerOnHost()->GetName();
    const TWeakObjectPtr<APawn> JoinersPawn = Pair.JoinerControllerOnHost()->GetPawn();
    ASSERT_TRUE(JoinersPawn.IsValid());

    UGameplayStatics::OpenLevel(Pair.JoinerWorld(), FName("L_Test"));
    ASSERT_TRUE(Pair.TickUntil([&] { return Pair.HostDriver()->ClientConnections.empty(); }));
    EXPECT_EQ(GameMode->Logouts, TArray<FString>{ControllerName});
    // The pawn leaves with its player: a host that kept it would send it to every later joiner.
    Pair.Tick();
    // The weak pointer was valid before the joiner left, so being invalid now means that the pawn
    // was destroyed.
    EXPECT_FALSE(JoinersPawn.IsValid());
    EXPECT_TRUE(Pair.JoinerWorld()->IsNetMode(NM_Standalone));
    EXPECT_TRUE(Pair.HostWorld()->IsNetMode(NM_ListenServer));

    // The same player comes back through the console's open.
    ASSERT_TRUE(Pair.GetJoinerEngine()->Exec(Pair.JoinerWorld(), "open 127.0.0.1:7777?Name=Ann"));
    ASSERT_TRUE(
        Pair.TickUntil([&] { return Pair.JoinerWorld()->IsNetMode(NM_Client) && Pair.JoinerController() != nullptr; }));
    // The host's world was not replaced, so GameMode is still the same object and its list goes
    // on: the host's player, Ann, and Ann again.
    ASSERT_EQ(GameMode->Logins.size(), 3u);
    EXPECT_EQ(GameMode->Logins[2], "Ann");
}

TEST(NetSessionTest, ALinkKnowsItsAddressAndItsFigures)
{
    FNetTestPair Pair;
    FString Error;
    ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
    // Some frames of ordinary traffic, so that the totals below have something to count.
    Pair.Tick(10);
    const UNetConnection& HostSide = *Pair.HostDriver()->ClientConnections.front();
    const UNetConnection& JoinerSide = *Pair.JoinerDriver()->ServerConnection;
    EXPECT_TRUE(Pair.HostDriver()->IsServer());
    EXPECT_FALSE(Pair.JoinerDriver()->IsServer());
    EXPECT_EQ(HostSide.GetConnectionState(), USOCK_Open);
    EXPECT_EQ(JoinerSide.GetConnectionState(), USOCK_Open);
    EXPECT_EQ(JoinerSide.LowLevelGetRemoteAddress(), "127.0.0.1");
    EXPECT_EQ(JoinerSide.LowLevelGetRemoteAddress(true), "127.0.0.1:7777");
    EXPECT_EQ(HostSide.GetPlayerController(), Pair.JoinerControllerOnHost());
    // What one side sent, the other took in.
    EXPECT_GT(HostSide.OutTotalBytes, 0);
    // The check above zero comes first, as two idle ends would be equal too. Bytes are compared in
    // one direction and packets in the other.
    EXPECT_EQ(HostSide.OutTotalBytes, JoinerSide.InTotalBytes);
    EXPECT_EQ(JoinerSide.OutTotalPackets, HostSide.InTotalPackets);
    EXPECT_LT(Pair.JoinerDriver()->GetElapsedTime() - JoinerSide.LastReceiveTime, 1.0);
}

TEST(NetSessionTest, WhenTheHostLeavesItsJoinersReturnToTheDefaultMapWithAReason)
{
    FNetTestPair Pair;
    FFailures Failures(Pair.GetJoinerEngine());
    FString Error;
    ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
    UGameplayStatics::OpenLevel(Pair.HostWorld(), FName("L_Test"));
    // The joiner's world can be null while it changes maps, so it is tested before it is used.
    ASSERT_TRUE(Pair.TickUntil([&] { return Pair.JoinerWorld() && Pair.JoinerWorld()->IsNetMode(NM_Standalone); }));
    EXPECT_EQ(Failures.Types, TArray<ENetworkFailure::Type>{ENetworkFailure::ConnectionLost});
    EXPECT_EQ(Failures.Errors, TArray<FString>{"The host left the game."});
    EXPECT_EQ(Pair.JoinerWorld()->GetMapName(), "L_Test");
    EXPECT_TRUE(Pair.JoinerContext().LastURL.HasOption("closed"));
}

TEST(NetSessionTest, WithoutADefaultMapAJoinerWhoseHostLeftEndsTheGameCleanly)
{
    FNetTestPair Pair;
    Pair.SetConfig(FGameMapsSettings::SectionName, "GameDefaultMap", "");
    FFailures Failures(Pair.GetJoinerEngine());
    FLogCapture Log;
    FString Error;
    ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
    // The exit request belongs to the whole process. One left by an earlier test would end the
    // wait below at once, and one left by this test would reach the later ones, hence the second
    // clearing at the end.
    ClearEngineExitRequest();
    UGameplayStatics::OpenLevel(Pair.HostWorld(), FName("L_Test"));
    ASSERT_TRUE(Pair.TickUntil([] { return IsEngineExitRequested(); }));
    EXPECT_EQ(GetRequestedExitCode(), 0) << "nothing went wrong: the host's game is over";
    EXPECT_EQ(Failures.Types, TArray<ENetworkFailure::Type>{ENetworkFailure::ConnectionLost});
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "The host's game is over and there is no map to go back to: the game ends."), 1);
    ClearEngineExitRequest();
}

TEST(NetSessionTest, ASilentLinkTimesOutOnEitherSide)
{
    for (const bool bHostWaits : {true, false})
    {
        SCOPED_TRACE(bHostWaits ? "the host waits" : "the joiner waits");
        FNetTestPair Pair;
        // Set before the pair connects, so that the drivers are created with the short timeout.
        Pair.SetConfig("/Script/EngineNet.IpNetDriver", "ConnectionTimeout", "0.2");
        FFailures Failures(Pair.GetJoinerEngine());
        FString Error;
        ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
        FLogCapture Log;
        // Only this engine is ticked from here on. The other never gets to send anything, not even
        // a keep-alive, which is what makes the link silent.
        UEngine* const Waiting = bHostWaits ? Pair.GetHostEngine() : Pair.GetJoinerEngine();
        // Each frame really sleeps 10 ms, so 40 frames last at least 0.4 s, twice the timeout of
        // 0.2 s. The loop ends early at the first warning.
        for (int32 Frame = 0; Frame < 40 && Log.Count(ELogVerbosity::Warning, "timed out") == 0; ++Frame)
        {
            FPlatformProcess::Sleep(0.01f);
            Waiting->Tick(1.0f / 30.0f);
        }
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "timed out: nothing arrived for"), 1);
        if (bHostWaits)
        {
            EXPECT_TRUE(Pair.HostDriver()->ClientConnections.empty());
            // A player lost to a timeout is logged out like one who left.
            EXPECT_EQ(HostGameMode(Pair)->Logouts.size(), 1u);
        }
        else
        {
            EXPECT_EQ(Failures.Types, TArray<ENetworkFailure::Type>{ENetworkFailure::ConnectionTimeout});
        }
    }
}

TEST(NetSessionTest, TheJoinerFollowsItsHostsServerTravel)
{
    FNetTestPair Pair;
    FString Error;
    ASSERT_TRUE(Pair.HostAndJoin(Error, "?Name=Ann")) << *Error;
    // The URL names the game mode because HostGameMode casts to that class on the new map as well.
    ASSERT_TRUE(Pair.HostWorld()->ServerTravel("L_NetTestOther?game=NetTestGameMode", true));
    ASSERT_TRUE(Pair.TickUntil(
        [&]
        {
            // Both ends must have arrived: the joiner's world may be null on the way, and its
            // controller appears only after it has joined again.
            return Pair.HostWorld()->GetMapName() == "L_NetTestOther" && Pair.JoinerWorld() &&
                   Pair.JoinerWorld()->GetMapName() == "L_NetTestOther" && Pair.JoinerController() != nullptr;
        },
        300));
    EXPECT_TRUE(Pair.HostWorld()->IsNetMode(NM_ListenServer)) << "the host listens on the new map";
    EXPECT_TRUE(Pair.JoinerWorld()->IsNetMode(NM_Client));
    // A new game mode with an empty list: both players have logged in again, the host's own first.
    ASSERT_EQ(HostGameMode(Pair)->Logins.size(), 2u);
    EXPECT_EQ(HostGameMode(Pair)->Logins[1], "Ann") << "the joiner keeps its own options";
    ANetTestActor* const Beacon = FindObject<ANetTestActor>(Pair.JoinerWorld(), "OtherBeacon");
    ASSERT_NE(Beacon, nullptr);
    EXPECT_EQ(Beacon->GetLocalRole(), ROLE_SimulatedProxy);
}

// A packet as a joiner would send it: messages of a type, each with its payload.
TArray<uint8> MakePacket(const TArray<std::pair<uint8, FNetWriter>>& Messages)
{
    FNetWriter Packet;
    for (const auto& [Type, Payload] : Messages)
    {
        // The type comes as a plain byte and is cast here, so a test can send a number that is no
        // message, such as 99.
        BwNetProtocol::WriteMessage(Packet, static_cast<EMessage>(Type), Payload);
    }
    return TArray<uint8>(Packet.GetData(), Packet.GetData() + Packet.Num());
}

TEST(NetSessionTest, AMalformedPacketClosesThatConnectionWithALogLine)
{
    FNetWriter BadCall;
    BadCall.WriteVarUInt(1);
    BadCall.WriteString("");
    // The function number, far above what the class has. As a payload that isn't empty, BadCall
    // also serves the keep-alive case below.
    BadCall.WriteVarUInt(100000);
    FNetWriter HugeString;
    HugeString.WriteVarUInt(1);
    // A string length of 1073741824 with no text behind it.
    HugeString.WriteVarUInt(1u << 30);
    FNetWriter Empty;
    struct FCase
    {
        const char* Name;
        TArray<uint8> Bytes;
    };
    // Two cases are spelled out in bytes, because WriteMessage would give them a true length. 0x7f
    // announces 127 bytes where 2 follow. In the other, each byte carries seven bits of the length
    // and 0xff says that more follow, so ten of them already hold 70 bits, past the 64 allowed.
    const TArray<FCase> Cases = {
        {"an unknown message", MakePacket({{99, FNetWriter()}})},
        {"a message longer than its packet", {static_cast<uint8>(EMessage::RemoteCall), 0x7f, 1, 2}},
        {"a length past 64 bits",
         {static_cast<uint8>(EMessage::RemoteCall), 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}},
        {"a call of a function the class hasn't", MakePacket({{static_cast<uint8>(EMessage::RemoteCall), BadCall}})},
        {"a string too long to be", MakePacket({{static_cast<uint8>(EMessage::RemoteCall), HugeString}})},
        {"a second hello", MakePacket({{static_cast<uint8>(EMessage::Hello), Empty}})},
        {"a spawn from a joiner", MakePacket({{static_cast<uint8>(EMessage::SpawnActor), Empty}})},
        {"a keep-alive with something in it", MakePacket({{static_cast<uint8>(EMessage::KeepAlive), BadCall}})},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A new pair for each case, since each one ends with its connection closed.
        FNetTestPair Pair;
        FString Error;
        ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
        const UIpConnection* const Link = Cast<UIpConnection>(Pair.JoinerDriver()->ServerConnection.Get());
        FLogCapture Log;
        // Sent through the joiner's transport but past its driver, which would not write such a
        // packet. To the host it comes from a player who has properly joined.
        Pair.JoinerDriver()->GetTransport()->Send(Link->GetPeer(), ENetDelivery::Reliable, Case.Bytes.data(),
                                                  static_cast<int32>(Case.Bytes.size()));
        Pair.Tick(3);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Closed the connection to 127.0.0.1:5"), 1);
        EXPECT_TRUE(Pair.HostDriver()->ClientConnections.empty());
        EXPECT_EQ(HostGameMode(Pair)->Logouts.size(), 1u);
        EXPECT_TRUE(Pair.HostWorld()->IsNetMode(NM_ListenServer)) << "the host plays on";
    }
}

// What a host says when it ends the link is the host's text: the joiner says it as one line, a sentence.
TEST(NetSessionTest, AHostsReasonIsSaidAsOneSentence)
{
    struct FCase
    {
        const char* Name;
        EMessage Type;
        FString Reason;
        FString Said;
    };
    // The line break becomes a space and a missing full stop is added, so "Bad\nLogBwCore: Forged"
    // can't start a log line of its own. A reason with its full stop stays as it is. An empty or
    // blank one is replaced by a sentence that depends on the message type.
    const TArray<FCase> Cases = {
        {"a failure without a reason", EMessage::Failure, "", "The host gave no reason."},
        {"a failure with a line break", EMessage::Failure, "Bad\nLogBwCore: Forged", "Bad LogBwCore: Forged."},
        {"a failure said as a sentence", EMessage::Failure, "The game is full.", "The game is full."},
        {"a leave of blanks", EMessage::Leave, " \t ", "The host closed the link."},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FNetTestPair Pair;
        FString Error;
        ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
        FFailures Failures(Pair.GetJoinerEngine());
        FNetWriter Payload;
        // A byte stands ahead of the text. In a Failure message it is the kind of failure, as the
        // last test reads it.
        Payload.WriteByte(0);
        Payload.WriteString(Case.Reason);
        const TArray<uint8> Packet = MakePacket({{static_cast<uint8>(Case.Type), Payload}});
        const UIpConnection* const Link = Cast<UIpConnection>(Pair.JoinerControllerOnHost()->GetNetConnection());
        Pair.HostDriver()->GetTransport()->Send(Link->GetPeer(), ENetDelivery::Reliable, Packet.data(),
                                                static_cast<int32>(Packet.size()));
        Pair.Tick(3);
        // Exactly one notice: the end of the link after the host's message must not raise a
        // second.
        ASSERT_EQ(Failures.Errors.size(), 1u);
        EXPECT_EQ(Failures.Errors[0], Case.Said);
    }
}

TEST(NetSessionTest, ALinkThatSpeaksAnotherBuildIsRefusedAsOutdated)
{
    FNetTestPair Pair;
    FString Error;
    ASSERT_TRUE(Pair.Host(FNetTestPair::HostURL, Error)) << *Error;
    // A bare transport with no driver behind it, so the test decides each byte of the greeting.
    TUniquePtr<INetTransport> Raw = BwCreateLoopbackTransport();
    uint32 Peer = 0;
    ASSERT_TRUE(Raw->Connect("127.0.0.1", 7777, Peer, Error)) << *Error;
    FNetWriter Hello;
    Hello.WriteVarUInt(BwNetProtocol::ProtocolVersion);
    // The only field that is wrong: protocol version and checksum are the real ones, so the
    // refusal must come from the build's name.
    Hello.WriteString("another build");
    Hello.WriteUInt32(BwComputeNetChecksum());
    Hello.WriteString("?Name=Old");
    const TArray<uint8> Packet = MakePacket({{static_cast<uint8>(EMessage::Hello), Hello}});
    Raw->Send(Peer, ENetDelivery::Reliable, Packet.data(), static_cast<int32>(Packet.size()));
    Pair.Tick(2);
    TArray<FNetTransportEvent> Events;
    Raw->Service(Events);
    bool bRefused = false;
    for (const FNetTransportEvent& Event : Events)
    {
        // Service may return other events too, such as the link's opening or closing. Only
        // received data has a first byte to read as the message type.
        if (Event.Type == FNetTransportEvent::EType::Received && !Event.Data.empty() &&
            Event.Data[0] == static_cast<uint8>(EMessage::Failure))
        {
            FNetReader Reader(Event.Data.data(), static_cast<int32>(Event.Data.size()));
            Reader.ReadByte();
            // Skips the payload's length, which follows the type byte, to reach the kind of
            // failure.
            Reader.ReadVarUInt();
            EXPECT_EQ(Reader.ReadByte(), ENetworkFailure::OutdatedClient);
            bRefused = true;
        }
    }
    // Without this flag the test would pass if no Failure message came at all.
    EXPECT_TRUE(bRefused);
    EXPECT_TRUE(Pair.HostDriver()->ClientConnections.empty());
}
} // namespace BwNetSessionTestPrivate
