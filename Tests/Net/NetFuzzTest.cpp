#include "Engine/NetConnection.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "IpConnection.h"
#include "IpNetDriver.h"
#include "LogCapture.h"
#include "NetTestPair.h"
#include "NetTransport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

// Random and truncated datagrams at a host's real UDP port, over ENet: the host must neither crash nor stop
// taking joiners.
namespace BwNetFuzzTestPrivate
{
// A non-blocking UDP socket on 127.0.0.1 (port 0: any free one).
class FUdpSocket
{
public:
    explicit FUdpSocket(const int32 Port = 0)
    {
        Handle = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in Address = Loopback(Port);
        ::bind(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address));
        ::fcntl(Handle, F_SETFL, O_NONBLOCK);
    }
    ~FUdpSocket() { ::close(Handle); }
    FUdpSocket(const FUdpSocket&) = delete;
    FUdpSocket& operator=(const FUdpSocket&) = delete;

    static sockaddr_in Loopback(const int32 Port)
    {
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_port = htons(static_cast<uint16_t>(Port));
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return Address;
    }

    int32 GetPort() const
    {
        sockaddr_in Address{};
        socklen_t Length = sizeof(Address);
        ::getsockname(Handle, reinterpret_cast<sockaddr*>(&Address), &Length);
        return ntohs(Address.sin_port);
    }

    void SendTo(const sockaddr_in& To, const uint8* Data, const size_t Size) const
    {
        ::sendto(Handle, Data, Size, 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
    }

    // One waiting datagram, or false.
    bool Receive(TArray<uint8>& OutData, sockaddr_in& OutFrom) const
    {
        uint8 Buffer[65536];
        socklen_t Length = sizeof(OutFrom);
        const ssize_t Got =
            ::recvfrom(Handle, Buffer, sizeof(Buffer), 0, reinterpret_cast<sockaddr*>(&OutFrom), &Length);
        if (Got < 0)
        {
            return false;
        }
        OutData.assign(Buffer, Buffer + Got);
        return true;
    }

private:
    int Handle = -1;
};

// Passes a joiner's datagrams to the host and back, and sends the host mangled copies of the joiner's from a
// socket of its own.
class FManglingProxy
{
public:
    FManglingProxy(const int32 InHostPort, std::mt19937& InRandom) : HostPort(InHostPort), Random(InRandom) {}

    int32 GetPort() const { return JoinerSide.GetPort(); }

    void Pump()
    {
        TArray<uint8> Data;
        sockaddr_in From{};
        const sockaddr_in Host = FUdpSocket::Loopback(HostPort);
        while (JoinerSide.Receive(Data, From))
        {
            Joiner = From;
            bHasJoiner = true;
            HostSide.SendTo(Host, Data.data(), Data.size());
            SendMangled(Data, Host);
        }
        while (HostSide.Receive(Data, From))
        {
            if (bHasJoiner)
            {
                JoinerSide.SendTo(Joiner, Data.data(), Data.size());
            }
        }
    }

    int32 NumMangled() const { return Mangled; }

private:
    void SendMangled(const TArray<uint8>& Data, const sockaddr_in& Host)
    {
        for (int32 Copy = 0; Copy < 4 && !Data.empty(); ++Copy)
        {
            TArray<uint8> Bad = Data;
            if (Copy % 2 == 0)
            {
                Bad.resize(std::uniform_int_distribution<size_t>(0, Bad.size() - 1)(Random));
            }
            else
            {
                const size_t Flips = std::uniform_int_distribution<size_t>(1, 8)(Random);
                for (size_t Flip = 0; Flip < Flips; ++Flip)
                {
                    Bad[std::uniform_int_distribution<size_t>(0, Bad.size() - 1)(Random)] ^=
                        static_cast<uint8>(1u << std::uniform_int_distribution<int>(0, 7)(Random));
                }
            }
            Fuzzer.SendTo(Host, Bad.data(), Bad.size());
            ++Mangled;
        }
    }

    const int32 HostPort;
    std::mt19937& Random;
    FUdpSocket JoinerSide;
    FUdpSocket HostSide;
    FUdpSocket Fuzzer;
    sockaddr_in Joiner{};
    bool bHasJoiner = false;
    int32 Mangled = 0;
};

class NetFuzzTest : public testing::Test
{
protected:
    void SetUp() override { BwSetNetTransportKind(ENetTransportKind::Enet); }
    void TearDown() override { BwSetNetTransportKind(ENetTransportKind::Loopback); }
};

TEST_F(NetFuzzTest, RandomAndTruncatedDatagramsNeverStopTheHost)
{
    std::mt19937 Random(20240611);
    FNetTestPair Pair;
    FString Error;
    int32 Port = 0;
    ASSERT_TRUE(Pair.HostOnFreePort("L_NetTest?game=NetTestGameMode?listen", Port, Error)) << *Error;
    ASSERT_NE(Pair.HostDriver(), nullptr);

    // Noise: datagrams of every length, and the starts of ENet's own headers.
    const FUdpSocket Noise;
    const sockaddr_in Host = FUdpSocket::Loopback(Port);
    for (int32 Datagram = 0; Datagram < 3000; ++Datagram)
    {
        TArray<uint8> Bytes(std::uniform_int_distribution<size_t>(0, 1400)(Random));
        for (uint8& Byte : Bytes)
        {
            Byte = static_cast<uint8>(Random());
        }
        if (Datagram % 3 == 0 && Bytes.size() >= 4)
        {
            // ENet's "no peer yet" id with a plausible command after it.
            Bytes[0] = 0xff;
            Bytes[1] = 0x0f;
            Bytes[2] = static_cast<uint8>(Random() % 13);
        }
        Noise.SendTo(Host, Bytes.data(), Bytes.size());
        if (Datagram % 100 == 0)
        {
            Pair.Tick();
        }
    }
    Pair.Tick(5);

    // A joiner through a proxy that sends the host mangled copies of everything it says.
    FManglingProxy Proxy(Port, Random);
    ASSERT_TRUE(Pair.Join(FString::Printf("127.0.0.1:%d", Proxy.GetPort()), Error)) << *Error;
    ASSERT_TRUE(Pair.TickUntil(
        [&]
        {
            FPlatformProcess::Sleep(0.001f);
            Proxy.Pump();
            return Pair.JoinerController() != nullptr;
        },
        2000));
    EXPECT_GT(Proxy.NumMangled(), 8);

    // Garbage inside the joined link: the host closes that link, with its line, and plays on.
    {
        FLogCapture Log;
        const UIpConnection* const Link = Cast<UIpConnection>(Pair.JoinerDriver()->ServerConnection.Get());
        for (int32 Packet = 0; Packet < 50; ++Packet)
        {
            TArray<uint8> Bytes(std::uniform_int_distribution<size_t>(1, 3000)(Random));
            for (uint8& Byte : Bytes)
            {
                Byte = static_cast<uint8>(Random());
            }
            Pair.JoinerDriver()->GetTransport()->Send(Link->GetPeer(),
                                                      Packet % 2 ? ENetDelivery::Reliable : ENetDelivery::Unreliable,
                                                      Bytes.data(), static_cast<int32>(Bytes.size()));
        }
        EXPECT_TRUE(Pair.TickUntil(
            [&]
            {
                Proxy.Pump();
                // Links the mangled copies opened may still wait for their Hello: only the player's went.
                return Pair.JoinerControllerOnHost() == nullptr;
            },
            2000));
        EXPECT_GE(Log.Count(ELogVerbosity::Warning, "Closed the connection to 127.0.0.1"), 1);
    }

    // The host still takes a joiner that speaks properly, straight to its port.
    ASSERT_TRUE(Pair.Join(FString::Printf("127.0.0.1:%d", Port), Error)) << *Error;
    EXPECT_TRUE(Pair.TickUntil(
        [&]
        {
            // Real time passes too: a datagram lost to the noise is sent again by ENet's clock.
            FPlatformProcess::Sleep(0.001f);
            return !Pair.JoinerContext().PendingNetGame && Pair.JoinerControllerOnHost() != nullptr &&
                   Pair.JoinerController() != nullptr;
        },
        2000));
    EXPECT_TRUE(Pair.HostWorld()->IsNetMode(NM_ListenServer));
}
} // namespace BwNetFuzzTestPrivate
