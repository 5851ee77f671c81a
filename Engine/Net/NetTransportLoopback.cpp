/*
 * Links transports inside one process by letting each end append events straight to the other
 * end's Incoming queue. A shared hub records the listeners by port and the open links; Connect
 * looks up a listener there, and Send and Disconnect find their link through it. What is queued
 * stays unseen until the receiving end calls Service. The hub holds raw pointers to transports, so
 * the destructor takes its own out again.
 */
#include "NetTransport.h"

#include <algorithm>

namespace BwNetLoopbackPrivate
{
// Declared ahead because the link and the hub store pointers to it.
class FLoopbackTransport;

// Both ends of one in-process link.
struct FLoopbackLink
{
    // Index 0 is the end that called Connect, index 1 the listener. Each end has its own number
    // for the link: the joiner's peer 1 may be the listener's peer 3, so an event must carry the
    // number of the end that receives it.
    FLoopbackTransport* Ends[2] = {nullptr, nullptr};
    uint32 Peers[2] = {0, 0};
};

// The process's listeners by port and its open links. Game thread only, as the drivers that use it.
struct FLoopbackHub
{
    TMap<int32, FLoopbackTransport*> Listeners;
    TArray<TUniquePtr<FLoopbackLink>> Links;
    int32 NextClientPort = 50000;

    static FLoopbackHub& Get()
    {
        static FLoopbackHub Hub;
        return Hub;
    }

    // Matches the end as well as the number, since every transport counts its peers from 1.
    // OutSide is set only when a link is found.
    FLoopbackLink* Find(const FLoopbackTransport* End, const uint32 Peer, int32& OutSide)
    {
        for (const TUniquePtr<FLoopbackLink>& Link : Links)
        {
            for (int32 Side = 0; Side < 2; ++Side)
            {
                if (Link->Ends[Side] == End && Link->Peers[Side] == Peer)
                {
                    OutSide = Side;
                    return Link.get();
                }
            }
        }
        return nullptr;
    }

    // Frees the link, so the caller's pointer is dead afterwards.
    void Remove(const FLoopbackLink* Link)
    {
        std::erase_if(Links, [Link](const TUniquePtr<FLoopbackLink>& Entry) { return Entry.get() == Link; });
    }
};

class FLoopbackTransport final : public INetTransport
{
public:
    ~FLoopbackTransport() override
    {
        FLoopbackHub& Hub = FLoopbackHub::Get();
        if (ListenPort != 0)
        {
            Hub.Listeners.erase(ListenPort);
        }
        // Whoever is still linked hears the end, as a vanished machine's peers would.
        for (size_t Index = Hub.Links.size(); Index-- > 0;)
        {
            FLoopbackLink* const Link = Hub.Links[Index].get();
            for (int32 Side = 0; Side < 2; ++Side)
            {
                if (Link->Ends[Side] == this)
                {
                    Link->Ends[1 - Side]->Push(FNetTransportEvent::EType::Disconnected, Link->Peers[1 - Side]);
                    Hub.Links.erase(Hub.Links.begin() + static_cast<std::ptrdiff_t>(Index));
                    // The link was freed by the erase, so its other side must not be looked at.
                    break;
                }
            }
        }
    }

    // The loopback is one machine, every link from 127.0.0.1: links are bounded in count, not by address.
    bool Listen(const int32 Port, const int32 InMaxPeers, int32, FString& OutError) override
    {
        FLoopbackHub& Hub = FLoopbackHub::Get();
        if (Hub.Listeners.contains(Port))
        {
            OutError = FString::Printf("port %d is taken", Port);
            return false;
        }
        // Reached only when the port is free, so a listener is never replaced by another.
        Hub.Listeners[Port] = this;
        ListenPort = Port;
        LocalPort = Port;
        MaxPeers = InMaxPeers;
        return true;
    }

    // Returns true even when nobody listens; the outcome arrives as an event at the next Service.
    bool Connect(const FString& Host, const int32 Port, uint32& OutPeer, FString&) override
    {
        FLoopbackHub& Hub = FLoopbackHub::Get();
        // A made-up port for this end, 50000 for the first attempt in the process and 50001 for
        // the next.
        LocalPort = Hub.NextClientPort++;
        OutPeer = NextPeer++;
        RemoteHosts[OutPeer] = Host;
        RemotePorts[OutPeer] = Port;
        const auto Found = Hub.Listeners.find(Port);
        FLoopbackTransport* const Listener = Found != Hub.Listeners.end() ? Found->second : nullptr;
        // With MaxPeers 2 and two links open, a third attempt is turned away. No link is recorded
        // then, so a Send on its number fails.
        if (!Listener || Listener->CountLinks() >= Listener->MaxPeers)
        {
            // Nobody answers: the attempt ends as ENet's would, by timing out.
            Push(FNetTransportEvent::EType::Disconnected, OutPeer, true);
            return true;
        }
        TUniquePtr<FLoopbackLink> Link = MakeUnique<FLoopbackLink>();
        Link->Ends[0] = this;
        Link->Peers[0] = OutPeer;
        Link->Ends[1] = Listener;
        // The listener numbers the link from its own counter, independent of OutPeer.
        Link->Peers[1] = Listener->NextPeer++;
        Listener->RemoteHosts[Link->Peers[1]] = "127.0.0.1";
        Listener->RemotePorts[Link->Peers[1]] = LocalPort;
        Listener->Push(FNetTransportEvent::EType::Connected, Link->Peers[1]);
        Push(FNetTransportEvent::EType::Connected, OutPeer);
        Hub.Links.push_back(std::move(Link));
        return true;
    }

    void Service(TArray<FNetTransportEvent>& OutEvents) override
    {
        OutEvents.clear();
        // Hands over the whole queue in order and leaves an empty one. Events that arise while the
        // caller works through these wait for the next Service.
        OutEvents.swap(Incoming);
    }

    // Delivers at once by copying the bytes into the other end's queue. Both lanes therefore
    // arrive complete and in order, and the channel is merely passed along.
    bool Send(const uint32 Peer, const ENetDelivery Channel, const uint8* Data, const int32 Size) override
    {
        int32 Side = 0;
        FLoopbackLink* const Link = FLoopbackHub::Get().Find(this, Peer, Side);
        if (!Link || Size < 0 || Size > MaxPacketBytes)
        {
            return false;
        }
        FNetTransportEvent Event;
        Event.Type = FNetTransportEvent::EType::Received;
        Event.Peer = Link->Peers[1 - Side];
        Event.Channel = Channel;
        Event.Data.assign(Data, Data + Size);
        Link->Ends[1 - Side]->Incoming.push_back(std::move(Event));
        return true;
    }

    // Nothing to push out, as Send has already delivered.
    void Flush() override {}

    void Disconnect(const uint32 Peer) override
    {
        FLoopbackHub& Hub = FLoopbackHub::Get();
        int32 Side = 0;
        if (FLoopbackLink* const Link = Hub.Find(this, Peer, Side))
        {
            // Queued behind the data sent earlier, so the other end reads that first. It must come
            // before Remove, which frees the link.
            Link->Ends[1 - Side]->Push(FNetTransportEvent::EType::Disconnected, Link->Peers[1 - Side]);
            Hub.Remove(Link);
        }
    }

    // Disconnect already frees the link's place at once, so the two need no difference.
    void DisconnectNow(const uint32 Peer) override { Disconnect(Peer); }

    void SetTimeout(uint32, float) override {}

    // Entries stay after a link ends, so its address can still be read while Disconnected is
    // handled. The connecting end gets the name it passed to Connect.
    FString GetRemoteHost(const uint32 Peer) const override
    {
        const auto Found = RemoteHosts.find(Peer);
        return Found != RemoteHosts.end() ? Found->second : FString();
    }

    int32 GetRemotePort(const uint32 Peer) const override
    {
        const auto Found = RemotePorts.find(Peer);
        return Found != RemotePorts.end() ? Found->second : 0;
    }

    FString GetLocalAddress() const override { return FString::Printf("127.0.0.1:%d", LocalPort); }

    int64 GetPacketsLost(uint32) override { return 0; }
    double GetRoundTripSeconds(uint32) const override { return 0.0; }

private:
    // Appends to this transport's own queue, so it is called on the end that should hear the
    // event, with that end's number for the link.
    void Push(const FNetTransportEvent::EType Type, const uint32 Peer, const bool bTimedOut = false)
    {
        FNetTransportEvent Event;
        Event.Type = Type;
        Event.Peer = Peer;
        Event.bTimedOut = bTimedOut;
        Incoming.push_back(std::move(Event));
    }

    // Counted from the hub each time, so a link that ended stops counting without a tally to keep
    // in step.
    int32 CountLinks() const
    {
        int32 Count = 0;
        for (const TUniquePtr<FLoopbackLink>& Link : FLoopbackHub::Get().Links)
        {
            Count += (Link->Ends[0] == this || Link->Ends[1] == this) ? 1 : 0;
        }
        return Count;
    }

    TArray<FNetTransportEvent> Incoming;
    TMap<uint32, FString> RemoteHosts;
    TMap<uint32, int32> RemotePorts;
    uint32 NextPeer = 1;
    // Stays 0 unless Listen succeeded, which tells the destructor whether there is a port to give
    // back.
    int32 ListenPort = 0;
    int32 LocalPort = 0;
    int32 MaxPeers = 0;
};
} // namespace BwNetLoopbackPrivate

TUniquePtr<INetTransport> BwCreateLoopbackTransport()
{
    return MakeUnique<BwNetLoopbackPrivate::FLoopbackTransport>();
}
