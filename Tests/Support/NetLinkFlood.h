#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct _ENetHost;

// A stand-in for a hostile machine: ENet links to a host from one local address or several (127.0.0.2 and up are
// other machines to a host on loopback), each opened and then never a word said on it; a link the host ends, or
// that it never answers, is opened again at once. It speaks ENet itself, as a program of the attacker's would.
class FNetLinkFlood
{
public:
    // LinksPerAddress links from each of the local addresses to Host:Port; they open at the first Pump.
    FNetLinkFlood(const FString& Host, int32 Port, const TArray<FString>& FromAddresses, int32 LinksPerAddress);
    ~FNetLinkFlood();
    FNetLinkFlood(const FNetLinkFlood&) = delete;
    FNetLinkFlood& operator=(const FNetLinkFlood&) = delete;

    // Whether every link's socket could be had (a local address that isn't this machine's can't be bound).
    bool IsReady() const { return bReady; }
    // Answers the host and opens again what ended. Call it often: a link not pumped looks dead to the host.
    void Pump();
    // Links the host has taken right now, and every link opened so far.
    int32 NumConnected() const;
    int32 NumOpened() const { return Opened; }

    // The local addresses 127.0.0.2, 127.0.0.3, ... , Count of them.
    static TArray<FString> LoopbackAddresses(int32 Count);

private:
    struct FLink
    {
        _ENetHost* Host = nullptr;
        bool bConnected = false;
        bool bWaiting = false;
    };

    void Open(FLink& Link);

    TArray<FLink> Links;
    uint32 HostAddress = 0;
    uint16 HostPort = 0;
    int32 Opened = 0;
    bool bReady = true;
};
