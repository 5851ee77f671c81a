#include "NetLinkFlood.h"

#include <enet/enet.h>

namespace BwNetLinkFloodPrivate
{
// A link whose connect nobody answers gives up after this long and tries again.
constexpr enet_uint32 ConnectGiveUpMs = 1000;
} // namespace BwNetLinkFloodPrivate

FNetLinkFlood::FNetLinkFlood(const FString& Host, const int32 Port, const TArray<FString>& FromAddresses,
                             const int32 LinksPerAddress)
{
    enet_initialize();
    ENetAddress Target;
    bReady = enet_address_set_host_ip(&Target, *Host) == 0;
    HostAddress = Target.host;
    HostPort = static_cast<uint16>(Port);
    for (const FString& From : FromAddresses)
    {
        for (int32 Index = 0; Index < LinksPerAddress && bReady; ++Index)
        {
            ENetAddress Local;
            Local.port = 0;
            FLink Link;
            if (enet_address_set_host_ip(&Local, *From) == 0)
            {
                Link.Host = enet_host_create(&Local, 1, 2, 0, 0);
            }
            bReady = Link.Host != nullptr;
            Links.push_back(Link);
        }
    }
}

FNetLinkFlood::~FNetLinkFlood()
{
    for (const FLink& Link : Links)
    {
        if (Link.Host)
        {
            enet_host_destroy(Link.Host);
        }
    }
    enet_deinitialize();
}

void FNetLinkFlood::Open(FLink& Link)
{
    ENetAddress Target;
    Target.host = HostAddress;
    Target.port = HostPort;
    ENetPeer* const Peer = enet_host_connect(Link.Host, &Target, 2, 0);
    if (Peer)
    {
        enet_peer_timeout(Peer, 0, BwNetLinkFloodPrivate::ConnectGiveUpMs, BwNetLinkFloodPrivate::ConnectGiveUpMs);
        Link.bWaiting = true;
        ++Opened;
    }
}

void FNetLinkFlood::Pump()
{
    for (FLink& Link : Links)
    {
        if (!Link.Host)
        {
            continue;
        }
        if (!Link.bWaiting && !Link.bConnected)
        {
            Open(Link);
        }
        ENetEvent Event;
        while (enet_host_service(Link.Host, &Event, 0) > 0)
        {
            if (Event.type == ENET_EVENT_TYPE_CONNECT)
            {
                Link.bConnected = true;
                Link.bWaiting = false;
            }
            else if (Event.type == ENET_EVENT_TYPE_DISCONNECT)
            {
                Link.bConnected = false;
                Link.bWaiting = false;
            }
            else if (Event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                enet_packet_destroy(Event.packet);
            }
        }
    }
}

int32 FNetLinkFlood::NumConnected() const
{
    int32 Count = 0;
    for (const FLink& Link : Links)
    {
        Count += Link.bConnected ? 1 : 0;
    }
    return Count;
}

TArray<FString> FNetLinkFlood::LoopbackAddresses(const int32 Count)
{
    TArray<FString> Addresses;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Addresses.push_back(FString::Printf("127.0.0.%d", Index + 2));
    }
    return Addresses;
}
