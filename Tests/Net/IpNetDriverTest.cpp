#include "IpNetDriver.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "IpConnection.h"
#include "LogCapture.h"
#include "NetClassInfo.h"
#include "NetLimits.h"
#include "NetLinkFlood.h"
#include "NetMessages.h"
#include "NetTestPair.h"
#include "NetTestTypes.h"
#include "NetTransport.h"
#include "NetWire.h"
#include "Text/Name.h"
#include "UObject/Function.h"

#include <gtest/gtest.h>

// A host's links under a flood of silent ones, over ENet on loopback: one machine may hold only a few links, those
// that never say Hello only the spare room, and a joiner gets in within a second all the same.
namespace BwIpNetDriverTestPrivate
{
struct FFloodCase
{
    const char* Name;
    // Machines the flood comes from (127.0.0.2 and up), and the links each opens.
    int32 Addresses;
    int32 LinksPerAddress;
};

// Plays host, joiner and flood in turn for that long in real time, or until the test holds; whether it held.
template <class FTest>
bool PlayUntil(FNetTestPair& Pair, FNetLinkFlood& Flood, const double Seconds, const FTest& Test)
{
    const double End = FPlatformTime::Seconds() + Seconds;
    while (FPlatformTime::Seconds() < End)
    {
        if (Test())
        {
            return true;
        }
        Flood.Pump();
        Pair.Tick();
        FPlatformProcess::Sleep(0.002f);
    }
    return Test();
}

class IpNetDriverFloodTest : public testing::TestWithParam<FFloodCase>
{
protected:
    void SetUp() override { BwSetNetTransportKind(ENetTransportKind::Enet); }
    void TearDown() override { BwSetNetTransportKind(ENetTransportKind::Loopback); }
};

TEST_P(IpNetDriverFloodTest, AJoinerGetsInWithinASecondWhileSilentLinksFloodTheHost)
{
    const FFloodCase& Case = GetParam();
    FNetTestPair Pair;
    FString Error;
    int32 Port = 0;
    ASSERT_TRUE(Pair.HostOnFreePort("L_NetTest?game=NetTestGameMode?listen", Port, Error)) << *Error;

    // The flood first takes what it can: the one process took every place the host had within a second.
    FNetLinkFlood Flood("127.0.0.1", Port, FNetLinkFlood::LoopbackAddresses(Case.Addresses), Case.LinksPerAddress);
    ASSERT_TRUE(Flood.IsReady()) << "127.0.0.2 and up can't be bound here";
    PlayUntil(Pair, Flood, 1.5, [] { return false; });
    EXPECT_GT(Flood.NumConnected(), 0) << "the flood holds no link: it tests nothing";
    const int32 FloodLinks = Flood.NumConnected();

    const double Start = FPlatformTime::Seconds();
    ASSERT_TRUE(Pair.Join(FString::Printf("127.0.0.1:%d", Port), Error)) << *Error;
    const bool bJoined = PlayUntil(Pair, Flood, 3.0,
                                   [&]
                                   {
                                       return !Pair.JoinerContext().PendingNetGame &&
                                              Pair.JoinerControllerOnHost() != nullptr &&
                                              Pair.JoinerController() != nullptr;
                                   });
    const double Seconds = FPlatformTime::Seconds() - Start;
    EXPECT_TRUE(bJoined) << "no join in 3 s while the flood held " << FloodLinks << " links";
    EXPECT_LT(Seconds, 1.0) << "the join took " << Seconds << " s";
    EXPECT_LE(FloodLinks, Case.Addresses * Pair.HostDriver()->MaxLinksPerAddress);
}

INSTANTIATE_TEST_SUITE_P(Floods, IpNetDriverFloodTest,
                         testing::Values(
                             // The issue's: one process, 50 links, one address.
                             FFloodCase{"OneMachineFiftyLinks", 1, 50},
                             // As many machines as fill the host's places at a few links each.
                             FFloodCase{"ThirteenMachinesFourLinksEach", 13, 4}),
                         [](const testing::TestParamInfo<FFloodCase>& Info) { return Info.param.Name; });

// ServerTakeNames on the actor as a hostile joiner sends it: the names as texts, none of them made on this side.
void SendNamesCall(FNetTestPair& Pair, const ANetTestActor& HostActor, const FString& Prefix, const int32 Count)
{
    const TArray<UFunction*>& Calls = FNetClassInfo::Get(ANetTestActor::StaticClass())->GetRemoteFunctions();
    const auto Found =
        std::find_if(Calls.begin(), Calls.end(),
                     [](const UFunction* const Function) { return Function->GetName() == "ServerTakeNames"; });
    ASSERT_NE(Found, Calls.end());
    FNetWriter Payload;
    Payload.WriteVarUInt(Pair.HostDriver()->GetNetIdOf(&HostActor));
    Payload.WriteString(FString());
    Payload.WriteVarUInt(static_cast<uint64>(Found - Calls.begin()));
    Payload.WriteVarUInt(static_cast<uint64>(Count));
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Payload.WriteString(FString::Printf("%s_%d", *Prefix, Index));
    }
    FNetWriter Packet;
    BwNetProtocol::WriteMessage(Packet, BwNetProtocol::EMessage::RemoteCall, Payload);
    const UIpConnection* const Link = Cast<UIpConnection>(Pair.JoinerDriver()->ServerConnection.Get());
    ASSERT_NE(Link, nullptr);
    INetTransport* const Transport = Pair.JoinerDriver()->GetTransport();
    Transport->Send(Link->GetPeer(), ENetDelivery::Reliable, Packet.GetData(), Packet.Num());
    Transport->Flush();
}

TEST(IpNetDriverNamesTest, AJoinersNewNamesStopAtItsAllowanceAndARefusedCallIsNeverRead)
{
    FNetTestPair Pair;
    FString Error;
    ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
    FActorSpawnParameters Parameters;
    Parameters.Owner = Pair.JoinerControllerOnHost();
    ANetTestActor* const HostActor = Pair.HostWorld()->SpawnActor<ANetTestActor>(FVector(), FRotator(), Parameters);
    ASSERT_TRUE(Pair.TickUntil([&] { return Pair.FindOnJoiner<ANetTestActor>(HostActor) != nullptr; }));
    constexpr int32 Allowance = BwNetLimits::MaxNewNamesPerJoiner;

    // The flood in small: each call brings new names. Only the allowance's worth reach the name table;
    // the rest read as None, said once for the link.
    FLogCapture Log;
    const int32 Before = FName::NumNames();
    SendNamesCall(Pair, *HostActor, "IpNetDriverNamesTestFirst", Allowance + 36);
    ASSERT_TRUE(Pair.TickUntil([&] { return !HostActor->Heard.empty(); }));
    EXPECT_EQ(HostActor->Heard.back(), FString::Printf("ServerTakeNames %d, 36 None", Allowance + 36));
    SendNamesCall(Pair, *HostActor, "IpNetDriverNamesTestSecond", 50);
    ASSERT_TRUE(Pair.TickUntil([&] { return HostActor->Heard.size() == 2; }));
    EXPECT_EQ(HostActor->Heard.back(), "ServerTakeNames 50, 50 None");
    // The table grew by the allowance (and not by a name a frame of its own may make), never by the rest.
    EXPECT_GE(FName::NumNames() - Before, Allowance);
    const auto Made = [](const FString& Text)
    {
        FName Unused;
        return FName::FindExisting(Text, Unused);
    };
    EXPECT_TRUE(Made(FString::Printf("IpNetDriverNamesTestFirst_%d", Allowance - 1)));
    EXPECT_FALSE(Made(FString::Printf("IpNetDriverNamesTestFirst_%d", Allowance)));
    EXPECT_FALSE(Made("IpNetDriverNamesTestSecond_0"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "sends names this host has never made, more than the 64"), 1);

    // Names it was let in are known from then on, and cost nothing more.
    SendNamesCall(Pair, *HostActor, "IpNetDriverNamesTestFirst", 10);
    ASSERT_TRUE(Pair.TickUntil([&] { return HostActor->Heard.size() == 3; }));
    EXPECT_EQ(HostActor->Heard.back(), "ServerTakeNames 10, 0 None");

    // A call its actor refuses (a player over budget) is passed over unread: nothing decoded, the link stays.
    HostActor->bRefuseCalls = true;
    SendNamesCall(Pair, *HostActor, "IpNetDriverNamesTestRefused", 20);
    Pair.Tick(6);
    EXPECT_EQ(HostActor->Heard.size(), 3u);
    EXPECT_FALSE(Made("IpNetDriverNamesTestRefused_0"));
    HostActor->bRefuseCalls = false;
    SendNamesCall(Pair, *HostActor, "IpNetDriverNamesTestFirst", 1);
    ASSERT_TRUE(Pair.TickUntil([&] { return HostActor->Heard.size() == 4; })) << "the link closed";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "malformed packet"), 0);
}
} // namespace BwIpNetDriverTestPrivate

// A network setting out of range keeps its default and says so: a timeout of nan or -1 dropped every joiner at
// once ("nothing arrived for 0.0 s").
TEST(IpNetDriverSettingsTest, ASettingOutOfRangeKeepsItsDefaultWithAWarning)
{
    constexpr const char* Section = "/Script/EngineNet.IpNetDriver";
    struct FCase
    {
        const char* Key;
        const char* Value;
        const char* Warning;
    };
    const FCase Cases[] = {
        {"ConnectionTimeout", "nan",
         "The network setting ConnectionTimeout=nan is not a number above 0: its default 15 is used."},
        {"ConnectionTimeout", "-1",
         "The network setting ConnectionTimeout=-1 is not a number above 0: its default 15 is used."},
        {"HelloTimeout", "0", "The network setting HelloTimeout=0 is not a number above 0: its default 5 is used."},
        {"MaxClients", "100000", "The network setting MaxClients=100000 is outside 1 to 256: 256 is used."},
    };
    for (const FCase& Case : Cases)
    {
        GConfig->SetString(Section, Case.Key, Case.Value, GEngineIni);
        FLogCapture Log;
        {
            FNetTestPair Pair;
            FString Error;
            ASSERT_TRUE(Pair.Host("L_NetTest?game=NetTestGameMode?listen", Error)) << *Error;
            EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Case.Warning), 1) << Case.Key << "=" << Case.Value;
            EXPECT_EQ(Pair.HostDriver()->ConnectionTimeout, 15.0f);
            EXPECT_EQ(Pair.HostDriver()->HelloTimeout, 5.0f);
        }
        GConfig->RemoveKey(Section, Case.Key, GEngineIni);
    }
}

namespace BwIpNetDriverTestPrivate
{
TEST(IpNetDriverSilenceTest, AJoinerCountsTheSecondsSinceItsHostLastSpokeAndAHostCountsNone)
{
    FNetTestPair Pair;
    FString Error;
    ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
    EXPECT_EQ(Pair.HostDriver()->GetSecondsSinceServerHeard(), -1.0);
    const double Fresh = Pair.JoinerDriver()->GetSecondsSinceServerHeard();
    EXPECT_GE(Fresh, 0.0);
    EXPECT_LT(Fresh, 1.0);
    // Nothing is read while neither side runs a frame: the silence grows with the real clock.
    FPlatformProcess::Sleep(0.3f);
    EXPECT_GE(Pair.JoinerDriver()->GetSecondsSinceServerHeard(), Fresh + 0.29);
    // A frame brings the host's traffic again.
    Pair.Tick(3);
    EXPECT_LT(Pair.JoinerDriver()->GetSecondsSinceServerHeard(), 0.25);
}
} // namespace BwIpNetDriverTestPrivate
