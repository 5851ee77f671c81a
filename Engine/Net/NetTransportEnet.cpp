/*
 * Carries the transport's links over UDP on one ENet host, which Listen or Connect creates and the
 * other calls work on. Callers see peer ids: AddPeer stores the id in the ENet peer's data pointer
 * and in Peers, so FindPeer gets from id to peer and IdOf from peer to id. Service turns ENet's
 * events into transport events through HandleEvent. A null data pointer marks a peer this side has
 * closed, and its late events are dropped. Before a host exists, Service and Flush do nothing and
 * the calls on a peer find none.
 */
#include "NetTransport.h"

#include <enet/enet.h>

#include <algorithm>

// The one place that knows ENet: the transport over UDP, pumped with enet_host_service each frame.
namespace BwNetEnetPrivate
{
// What an orderly close carries; a link that ended with 0 timed out (or was never answered).
constexpr enet_uint32 OrderlyCloseData = 1;
// Packets held for a peer before ENet refuses more, well above one frame's worth.
constexpr size_t MaxWaitingBytes = 8 * static_cast<size_t>(INetTransport::MaxPacketBytes);
// A link this side ends waits this long for the other side to take its last words (a program that has gone never
// answers); its place then goes back to the host.
constexpr enet_uint32 CloseWaitMs = 3000;

// Pairs ENet's global start with its shutdown, and skips the shutdown when the start failed.
struct FEnetLibrary
{
    FEnetLibrary() : bReady(enet_initialize() == 0) {}
    ~FEnetLibrary()
    {
        if (bReady)
        {
            enet_deinitialize();
        }
    }
    bool bReady;
};

bool EnsureEnet(FString& OutError)
{
    // Built on the first call and kept until the program ends, so transports share one start of
    // the library. A failed start is remembered too: later calls report it again without another
    // try.
    static FEnetLibrary Library;
    if (!Library.bReady)
    {
        OutError = "the network library could not start";
    }
    return Library.bReady;
}

class FEnetTransport final : public INetTransport
{
public:
    ~FEnetTransport() override
    {
        if (!Host)
        {
            return;
        }
        // Puts queued packets on the wire first, because enet_peer_disconnect_now throws away what
        // a peer still has waiting.
        enet_host_flush(Host);
        for (const auto& [Id, Peer] : Peers)
        {
            enet_peer_disconnect_now(Peer, OrderlyCloseData);
        }
        // The host owns its peers' memory, so it goes after the last use of the pointers in Peers.
        enet_host_destroy(Host);
    }

    bool Listen(const int32 Port, const int32 MaxPeers, const int32 MaxPeersPerAddress, FString& OutError) override
    {
        if (!EnsureEnet(OutError))
        {
            return false;
        }
        ENetAddress Address;
        Address.host = ENET_HOST_ANY;
        Address.port = static_cast<enet_uint16>(Port);
        // The two zeros leave incoming and outgoing bandwidth without a limit.
        Host = enet_host_create(&Address, static_cast<size_t>(MaxPeers), NumNetChannels, 0, 0);
        if (!Host)
        {
            OutError = FString::Printf("UDP port %d can't be had (is another game hosting on it?)", Port);
            return false;
        }
        LimitHost();
        // ENet counts every link of the address that hasn't ended, closing ones too, and passes over a connect
        // beyond the count before it takes a place.
        Host->duplicatePeers = static_cast<size_t>(std::max(MaxPeersPerAddress, 1));
        return true;
    }

    // True means that the attempt has started, not that the host answered. The answer comes from
    // Service as Connected, or as Disconnected with bTimedOut set when none came, under the id
    // given out here.
    bool Connect(const FString& HostName, const int32 Port, uint32& OutPeer, FString& OutError) override
    {
        if (!EnsureEnet(OutError))
        {
            return false;
        }
        // A null address makes a host that takes no incoming links, and its single place is for
        // the link to the server.
        Host = enet_host_create(nullptr, 1, NumNetChannels, 0, 0);
        if (!Host)
        {
            OutError = "no UDP socket could be opened";
            return false;
        }
        LimitHost();
        ENetAddress Address;
        Address.port = static_cast<enet_uint16>(Port);
        if (enet_address_set_host(&Address, *HostName) != 0)
        {
            OutError = FString::Printf("%s names no machine that can be found", *HostName);
            return false;
        }
        ENetPeer* const Peer = enet_host_connect(Host, &Address, NumNetChannels, 0);
        if (!Peer)
        {
            OutError = FString::Printf("no connection to %s:%d could be started", *HostName, Port);
            return false;
        }
        // The id is stored in the peer before any event can arrive, so HandleEvent recognises the
        // answer as this attempt and doesn't number it again.
        OutPeer = AddPeer(Peer);
        return true;
    }

    void Service(TArray<FNetTransportEvent>& OutEvents) override
    {
        OutEvents.clear();
        if (!Host)
        {
            return;
        }
        ENetEvent Event;
        // A timeout of 0 keeps the call from waiting. The loop ends when ENet has no more events
        // or reports an error, and the same calls also send what is queued.
        while (enet_host_service(Host, &Event, 0) > 0)
        {
            HandleEvent(Event, OutEvents);
        }
    }

    bool Send(const uint32 PeerId, const ENetDelivery Channel, const uint8* Data, const int32 Size) override
    {
        ENetPeer* const Peer = FindPeer(PeerId);
        if (!Peer || Size < 0 || Size > MaxPacketBytes)
        {
            return false;
        }
        const enet_uint32 Flags = Channel == ENetDelivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
        // ENet copies the bytes into the packet, so the caller may reuse Data once Send returns.
        ENetPacket* const Packet = enet_packet_create(Data, static_cast<size_t>(Size), Flags);
        if (!Packet)
        {
            return false;
        }
        if (enet_peer_send(Peer, static_cast<enet_uint8>(Channel), Packet) < 0)
        {
            // ENet takes ownership of a packet when the send succeeds; after a failure it is still
            // ours and would leak.
            enet_packet_destroy(Packet);
            return false;
        }
        return true;
    }

    void Flush() override
    {
        if (Host)
        {
            enet_host_flush(Host);
        }
    }

    void Disconnect(const uint32 PeerId) override
    {
        if (ENetPeer* const Peer = FindPeer(PeerId))
        {
            // After what is queued, so the other side reads why before the link ends.
            enet_peer_timeout(Peer, 0, CloseWaitMs, CloseWaitMs);
            enet_peer_disconnect_later(Peer, OrderlyCloseData);
            // From here the id is unknown to every other call, while ENet still holds the peer
            // until the close is done. With data null, HandleEvent drops packets that still arrive
            // and the final disconnect event.
            Peer->data = nullptr;
            Peers.erase(PeerId);
            Lost.erase(PeerId);
        }
    }

    void DisconnectNow(const uint32 PeerId) override
    {
        if (ENetPeer* const Peer = FindPeer(PeerId))
        {
            // ENet reuses the peer for a later link and doesn't clear data itself. An id left here
            // would be taken for the new link's own when it connects.
            Peer->data = nullptr;
            Peers.erase(PeerId);
            Lost.erase(PeerId);
            enet_peer_disconnect_now(Peer, OrderlyCloseData);
        }
    }

    void SetTimeout(const uint32 PeerId, const float Seconds) override
    {
        if (ENetPeer* const Peer = FindPeer(PeerId))
        {
            // Anything up to 0.1 seconds, negative values included, becomes 100 ms: 0.05 gives
            // 100, 30 gives 30000.
            const enet_uint32 Milliseconds = static_cast<enet_uint32>(Seconds > 0.1f ? Seconds * 1000.0f : 100.0f);
            // Equal minimum and maximum make the given time the one that counts, whatever the
            // round trip; the 0 keeps ENet's default retry limit.
            enet_peer_timeout(Peer, 0, Milliseconds, Milliseconds);
        }
    }

    FString GetRemoteHost(const uint32 PeerId) const override
    {
        const ENetPeer* const Peer = FindPeer(PeerId);
        char Text[64] = {};
        // Writes the numeric address, without a name lookup. A result other than 0 means failure,
        // and the caller gets an empty string.
        if (!Peer || enet_address_get_host_ip(&Peer->address, Text, sizeof(Text)) != 0)
        {
            return FString();
        }
        return FString(Text);
    }

    int32 GetRemotePort(const uint32 PeerId) const override
    {
        const ENetPeer* const Peer = FindPeer(PeerId);
        return Peer ? static_cast<int32>(Peer->address.port) : 0;
    }

    FString GetLocalAddress() const override
    {
        if (!Host)
        {
            return FString();
        }
        char Text[64] = {};
        if (enet_address_get_host_ip(&Host->address, Text, sizeof(Text)) != 0)
        {
            return FString();
        }
        return FString::Printf("%s:%d", Text, static_cast<int32>(Host->address.port));
    }

    double GetRoundTripSeconds(const uint32 PeerId) const override
    {
        const ENetPeer* const Peer = FindPeer(PeerId);
        return Peer ? static_cast<double>(Peer->roundTripTime) / 1000.0 : 0.0;
    }

    int64 GetPacketsLost(const uint32 PeerId) override
    {
        ENetPeer* const Peer = FindPeer(PeerId);
        if (!Peer)
        {
            return 0;
        }
        // ENet starts its count again every few seconds; the running total is kept here.
        FLostCount& Count = Lost[PeerId];
        const int64 Now = static_cast<int64>(Peer->packetsLost);
        // A count below the last one seen means ENet has started again, so all of it is new. With
        // LastSeen 5, a count of 8 adds 3; a count of 2 after that adds 2.
        Count.Total += Now >= Count.LastSeen ? Now - Count.LastSeen : Now;
        Count.LastSeen = Now;
        return Count.Total;
    }

private:
    struct FLostCount
    {
        int64 LastSeen = 0;
        int64 Total = 0;
    };

    // Must follow enet_host_create, which fills in ENet's own, larger limits. The packet limit
    // holds for sending and receiving; the waiting limit comes to 4 MiB, eight packets of the
    // largest size.
    void LimitHost()
    {
        Host->maximumPacketSize = static_cast<size_t>(MaxPacketBytes);
        Host->maximumWaitingData = MaxWaitingBytes;
    }

    uint32 AddPeer(ENetPeer* const Peer)
    {
        const uint32 Id = NextPeerId++;
        // The pointer carries the number itself and refers to no memory, so nothing has to be
        // freed.
        Peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(Id));
        Peers[Id] = Peer;
        return Id;
    }

    ENetPeer* FindPeer(const uint32 PeerId) const
    {
        const auto Found = Peers.find(PeerId);
        return Found != Peers.end() ? Found->second : nullptr;
    }

    // Gives 0 for a peer with null data, so callers check data first.
    static uint32 IdOf(const ENetPeer* const Peer)
    {
        return static_cast<uint32>(reinterpret_cast<uintptr_t>(Peer->data));
    }

    void HandleEvent(ENetEvent& Event, TArray<FNetTransportEvent>& OutEvents)
    {
        FNetTransportEvent Out;
        switch (Event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            Out.Type = FNetTransportEvent::EType::Connected;
            // An attempt made by Connect already has its id; a joiner reaching a listener has none
            // and is numbered here.
            Out.Peer = Event.peer->data ? IdOf(Event.peer) : AddPeer(Event.peer);
            OutEvents.push_back(std::move(Out));
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            // A peer this side closed has nothing more to say.
            if (Event.peer->data && Event.channelID < NumNetChannels)
            {
                Out.Type = FNetTransportEvent::EType::Received;
                Out.Peer = IdOf(Event.peer);
                // The channel check above keeps this cast within the values of ENetDelivery.
                Out.Channel = static_cast<ENetDelivery>(Event.channelID);
                Out.Data.assign(Event.packet->data, Event.packet->data + Event.packet->dataLength);
                OutEvents.push_back(std::move(Out));
            }
            // A received packet belongs to the receiver, so it is freed here whether its bytes
            // were copied out or skipped.
            enet_packet_destroy(Event.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (Event.peer->data)
            {
                Out.Type = FNetTransportEvent::EType::Disconnected;
                Out.Peer = IdOf(Event.peer);
                Out.bTimedOut = Event.data != OrderlyCloseData;
                // The id is forgotten before the caller reads the event, so asking for the remote
                // host or port while handling it gives an empty string or 0.
                Peers.erase(Out.Peer);
                Lost.erase(Out.Peer);
                // Readies the peer for its next link, which must start without an id.
                Event.peer->data = nullptr;
                OutEvents.push_back(std::move(Out));
            }
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
        }
    }

    ENetHost* Host = nullptr;
    // Borrowed pointers into Host's memory, for links this side hasn't closed and ENet hasn't
    // ended.
    TMap<uint32, ENetPeer*> Peers;
    TMap<uint32, FLostCount> Lost;
    // Starts at 1 because an id of 0 would be stored as a null pointer, the mark of a closed peer.
    uint32 NextPeerId = 1;
};
} // namespace BwNetEnetPrivate

TUniquePtr<INetTransport> BwCreateEnetTransport()
{
    return MakeUnique<BwNetEnetPrivate::FEnetTransport>();
}
