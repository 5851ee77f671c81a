#include "NetLinks.h"

#include <algorithm>
#include <cctype>

bool FNetLinks::IsPeerId(const FString& Id)
{
    constexpr int32 MaxPeerIdLength = 64;
    if (Id.IsEmpty() || Id.Len() > MaxPeerIdLength)
    {
        return false;
    }
    for (int32 Index = 0; Index < Id.Len(); ++Index)
    {
        if (!std::isalnum(static_cast<unsigned char>(Id[Index])))
        {
            return false;
        }
    }
    return true;
}

uint64 FNetLinks::AddLinkClosed(FLinkClosed Listener)
{
    Closed.emplace_back(NextId, std::move(Listener));
    return NextId++;
}

uint64 FNetLinks::AddLinkEstablished(FLinkEstablished Listener)
{
    Established.emplace_back(NextId, std::move(Listener));
    return NextId++;
}

void FNetLinks::Remove(const uint64 Id)
{
    std::erase_if(Closed, [Id](const auto& Entry) { return Entry.first == Id; });
    std::erase_if(Established, [Id](const auto& Entry) { return Entry.first == Id; });
}

void FNetLinks::NotifyLinkClosed(UNetDriver& Driver, const FString& PeerId, const ENetLinkCloseReason Reason) const
{
    // A copy: a listener may remove itself or others.
    const auto Listeners = Closed;
    for (const auto& [Id, Listener] : Listeners)
    {
        Listener(Driver, PeerId, Reason);
    }
}

void FNetLinks::NotifyLinkEstablished(UNetDriver& Driver, const FString& PeerId, const bool bNewLink) const
{
    const auto Listeners = Established;
    for (const auto& [Id, Listener] : Listeners)
    {
        Listener(Driver, PeerId, bNewLink);
    }
}

void FNetLinks::SetTicket(const FString& HostAddress, const FString& Ticket, const FString& HostId)
{
    std::erase_if(Tickets, [&HostAddress](const FTicket& Each) { return Each.HostAddress == HostAddress; });
    if (Ticket.IsEmpty() || Ticket.Len() > MaxTicketBytes || !IsPeerId(HostId))
    {
        return;
    }
    if (static_cast<int32>(Tickets.size()) >= MaxTickets)
    {
        Tickets.erase(Tickets.begin());
    }
    Tickets.push_back({HostAddress, Ticket, HostId});
}

bool FNetLinks::FindTicket(const FString& HostAddress, FString& OutTicket, FString& OutHostId) const
{
    const auto Found = std::find_if(Tickets.begin(), Tickets.end(),
                                    [&HostAddress](const FTicket& Each) { return Each.HostAddress == HostAddress; });
    if (Found == Tickets.end())
    {
        return false;
    }
    OutTicket = Found->Ticket;
    OutHostId = Found->HostId;
    return true;
}

void FNetLinks::Reset()
{
    *this = FNetLinks();
}

FNetLinks& BwNetLinks()
{
    static FNetLinks Links;
    return Links;
}
