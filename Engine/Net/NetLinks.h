#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class UNetDriver;

// Why a link to a peer known by its online id closed, as the link notices give it. The numbers are the ones
// the game's log texts are keyed by, so they are fixed.
enum class ENetLinkCloseReason : int32
{
    // This side closed it.
    ClosedHere = 1,
    // The other side closed it.
    ClosedByPeer = 2,
    // Nothing came for too long.
    TimedOut = 3,
    // The link never opened.
    ConnectionFailed = 7,
    // It ended without either side closing it.
    ConnectionClosed = 8,
    // The other side's ticket proved nobody.
    NegotiationFailed = 9,
};

// Links between games whose players an online service knows: a joiner shows its host a ticket from the service,
// the host has the service check it, and only then knows that connection by the joiner's id
// (UNetConnection::LinkPeerId); a joiner knows its host by the join code the service found it under. Links so
// known raise notices when they open and close, for the game to act on; the net layer itself only lets a joiner
// whose host's link closed wait a little for the game to end it with its own words. Nothing here talks to the
// service: the game installs the check. Game thread only.
class FNetLinks
{
public:
    using FLinkClosed = TFunction<void(UNetDriver& Driver, const FString& PeerId, ENetLinkCloseReason Reason)>;
    // bNewLink: a link that wasn't there before (false: the same link came back).
    using FLinkEstablished = TFunction<void(UNetDriver& Driver, const FString& PeerId, bool bNewLink)>;
    // Runs once with the id the ticket proves, or empty when it proves none.
    using FTicketChecked = TFunction<void(const FString& PeerId)>;
    using FCheckTicket = TFunction<void(const FString& Ticket, FTicketChecked Done)>;

    static constexpr int32 MaxTicketBytes = 256;
    // An id the net layer keeps for a peer: 1 to 64 letters and digits.
    static bool IsPeerId(const FString& Id);

    // Listeners; each Add gives an id above 0 for Remove.
    uint64 AddLinkClosed(FLinkClosed Listener);
    uint64 AddLinkEstablished(FLinkEstablished Listener);
    void Remove(uint64 Id);
    bool HasLinkClosedListeners() const { return !Closed.empty(); }
    void NotifyLinkClosed(UNetDriver& Driver, const FString& PeerId, ENetLinkCloseReason Reason) const;
    void NotifyLinkEstablished(UNetDriver& Driver, const FString& PeerId, bool bNewLink) const;

    // Joiner: the ticket to show the host at HostAddress ("ip:port"), and the id the service found that host
    // under. Tickets for at most MaxTickets hosts are kept, the newest; an empty ticket forgets the host's.
    static constexpr int32 MaxTickets = 16;
    void SetTicket(const FString& HostAddress, const FString& Ticket, const FString& HostId);
    bool FindTicket(const FString& HostAddress, FString& OutTicket, FString& OutHostId) const;

    // Host: how a joiner's ticket is checked; unset, tickets are not read and every joiner is known by address.
    FCheckTicket CheckTicket;

    // Back to nothing installed (tests).
    void Reset();

private:
    struct FTicket
    {
        FString HostAddress;
        FString Ticket;
        FString HostId;
    };
    TArray<std::pair<uint64, FLinkClosed>> Closed;
    TArray<std::pair<uint64, FLinkEstablished>> Established;
    TArray<FTicket> Tickets;
    uint64 NextId = 1;
};
FNetLinks& BwNetLinks();
