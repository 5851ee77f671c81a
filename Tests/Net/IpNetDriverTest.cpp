#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "IpNetDriver.h"
#include "NetLinkFlood.h"
#include "NetTestPair.h"
#include "NetTransport.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A host's links under a flood of silent ones, over ENet on loopback: one machine may hold only a few links, those
// that never say Hello only the spare room, and a joiner gets in within a second all the same.
namespace BwIpNetDriverTestPrivate
{
// A free UDP port, as far as the machine can tell right now.
int32 FindFreePort()
{
    const int Handle = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Length = sizeof(Address);
    ::bind(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address));
    ::getsockname(Handle, reinterpret_cast<sockaddr*>(&Address), &Length);
    ::close(Handle);
    return ntohs(Address.sin_port);
}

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
    const int32 Port = FindFreePort();
    FNetTestPair Pair;
    FString Error;
    ASSERT_TRUE(Pair.Host(FString::Printf("L_NetTest?game=NetTestGameMode?listen?Port=%d", Port), Error)) << *Error;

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
} // namespace BwIpNetDriverTestPrivate
