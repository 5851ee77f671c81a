#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// The two lanes every link has. Their numbers are the transport's channel ids.
enum class ENetDelivery : uint8
{
    // Arrives, in the order sent: replication, reliable calls, the login.
    Reliable = 0,
    // May be dropped, may overtake: unreliable calls, keep-alives.
    Unreliable = 1,
};
inline constexpr int32 NumNetChannels = 2;

// What the transport saw since it was last asked.
struct FNetTransportEvent
{
    enum class EType : uint8
    {
        // A link opened: a joiner reached a listening transport, or a connection attempt was answered.
        Connected,
        Received,
        // A link ended: closed by the other side, or nothing came for too long (bTimedOut).
        Disconnected,
    };

    EType Type = EType::Received;
    uint32 Peer = 0;
    ENetDelivery Channel = ENetDelivery::Reliable;
    bool bTimedOut = false;
    TArray<uint8> Data;
};

// Moves packets between this machine and others: ENet over UDP (NetTransportEnet.cpp, the one place that
// knows ENet), or an in-process loopback that lets one test run a host and joiners side by side. Peers are
// numbers the transport gives out. Packets larger than MaxPacketBytes are neither sent nor taken in.
class INetTransport
{
public:
    static constexpr int32 MaxPacketBytes = 512 * 1024;

    virtual ~INetTransport() = default;

    // Takes links from up to MaxPeers joiners on the port (of every address of this machine), and at most
    // MaxPeersPerAddress of them from one address: a further attempt from that address is not answered and takes
    // no place, so one machine can't hold the places that others would join through.
    virtual bool Listen(int32 Port, int32 MaxPeers, int32 MaxPeersPerAddress, FString& OutError) = 0;
    // Starts a link to the host; Connected (or Disconnected) follows from Service.
    virtual bool Connect(const FString& Host, int32 Port, uint32& OutPeer, FString& OutError) = 0;
    // Pumps the transport: what arrived and what happened, in order.
    virtual void Service(TArray<FNetTransportEvent>& OutEvents) = 0;
    virtual bool Send(uint32 Peer, ENetDelivery Channel, const uint8* Data, int32 Size) = 0;
    // Puts what was sent on the wire now rather than at the next Service.
    virtual void Flush() = 0;
    // Ends the link after what was sent on it; the other side hears Disconnected, this side nothing more. The
    // other side has a few seconds to take what was sent; then the link's place is free whether it did or not.
    virtual void Disconnect(uint32 Peer) = 0;
    // Ends the link at once, with no more than a notice to the other side, and frees its place at once: for a
    // link that has nothing worth waiting for.
    virtual void DisconnectNow(uint32 Peer) = 0;
    // How long a link may stay silent before it counts as lost.
    virtual void SetTimeout(uint32 Peer, float Seconds) = 0;

    virtual FString GetRemoteHost(uint32 Peer) const = 0;
    virtual int32 GetRemotePort(uint32 Peer) const = 0;
    // This end's "host:port" ("0.0.0.0:7777" for a listener on every address).
    virtual FString GetLocalAddress() const = 0;
    // Packets this end sent on the link that the transport counted as lost, since the link opened.
    virtual int64 GetPacketsLost(uint32 Peer) = 0;
    // The link's mean round trip as the transport measures it, in seconds; 0 when it can't tell.
    virtual double GetRoundTripSeconds(uint32 Peer) const = 0;
};

// Which transport new drivers use. ENet unless a test switches to the loopback.
enum class ENetTransportKind : uint8
{
    Enet,
    Loopback,
};
void BwSetNetTransportKind(ENetTransportKind Kind);
ENetTransportKind BwGetNetTransportKind();
TUniquePtr<INetTransport> BwCreateNetTransport();

TUniquePtr<INetTransport> BwCreateEnetTransport();
TUniquePtr<INetTransport> BwCreateLoopbackTransport();
