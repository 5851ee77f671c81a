/*
 * Acts on the engine's own connections when a peer's link closes or is set up anew, and handles
 * the tickets that prove a joiner's id. AddLinkNotices registers callbacks with the shared
 * BwNetLinks() object; their notices lead to OnPeerLinkGone, which looks for the peer's id in the
 * world's net driver. A server closes that peer's silent connections at once, while a client waits
 * and then lets OnHostLinkClosed report a lost host. TakeLinkTicket stores a joiner's ticket, and
 * the CheckTicket callback has one verified.
 */
#include "BwLog.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "NetLinks.h"
#include "Online/BwConnectionSubsystem.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwPlayerIds.h"
#include "OnlineServices.h"

namespace BwPeerLinksPrivate
{
// A connection counts as gone when nothing has arrived on it for this long.
constexpr double QuietSeconds = 1.0;

// A connection without an Epic id gives an empty string here, which would equal an empty RemoteId;
// OnPeerLinkGone turns empty ids away before it gets this far.
bool IsPeersConnection(const UNetConnection& Connection, const FString& RemoteId)
{
    return BwEpicIdOfNetId(BwConnectionNetId(Connection)).Equals(RemoteId, ESearchCase::IgnoreCase);
}

UWorld* WorldOf(const UBwEpicOnlineSubsystem& Online)
{
    const UGameInstance* const GameInstance = Online.GetGameInstance();
    return GameInstance ? GameInstance->GetWorld() : nullptr;
}
} // namespace BwPeerLinksPrivate

void UBwEpicOnlineSubsystem::AddLinkNotices()
{
    // A non-zero LinkClosedNotice marks the callbacks as registered, so a second call adds no
    // duplicates.
    if (LinkClosedNotice != 0)
    {
        return;
    }
    FNetLinks& Links = BwNetLinks();
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    LinkClosedNotice = Links.AddLinkClosed(
        [Weak](UNetDriver& Driver, const FString& RemoteId, const ENetLinkCloseReason Reason)
        {
            if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
            {
                Self->OnPeerLinkClosed(Driver, RemoteId, static_cast<int32>(Reason));
            }
        });
    LinkEstablishedNotice = Links.AddLinkEstablished(
        [Weak](UNetDriver& Driver, const FString& RemoteId, const bool bNewLink)
        {
            if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
            {
                Self->OnPeerLinkEstablished(Driver, RemoteId, bNewLink);
            }
        });
    // A joiner's ticket says who they are only once the service has checked it with this PC's own sign-in.
    Links.CheckTicket = [Weak](const FString& Ticket, FNetLinks::FTicketChecked Done)
    {
        UBwEpicOnlineSubsystem* const Self = Weak.Get();
        IOnlineServices* const Services = Self ? Self->GetPlatformHandle() : nullptr;
        // Services is null whenever Self is, so Self->Status is read only on a live object. Done
        // still gets an answer here: the empty id, as for a ticket that fails its check.
        if (!Services || Self->Status != EBwOnlineStatus::SignedIn)
        {
            Done(FString());
            return;
        }
        Services->CheckLinkTicket(Ticket,
                                  [Done](const EOnlineResult Result, const FString& UserId)
                                  {
                                      // Success alone isn't enough: the id has to be 32
                                      // hexadecimal digits. It is passed on in lower case, the
                                      // form BwEpicIdOfNetId also returns.
                                      if (Result == EOnlineResult::Success && BwIsValidJoinCode(UserId))
                                      {
                                          Done(UserId.TrimStartAndEnd().ToLower());
                                          return;
                                      }
                                      UE_LOG(LogBwCore, Log,
                                             "Epic Online Services: a joiner's ticket didn't check out (%s): they "
                                             "are known by their address.",
                                             LexToString(Result));
                                      Done(FString());
                                  });
    };
}

void UBwEpicOnlineSubsystem::RemoveLinkNotices()
{
    FNetLinks& Links = BwNetLinks();
    // CheckTicket is a single slot on the shared object, so a subsystem that never registered
    // leaves it alone.
    if (LinkClosedNotice != 0)
    {
        Links.Remove(LinkClosedNotice);
        Links.Remove(LinkEstablishedNotice);
        Links.CheckTicket = nullptr;
    }
    LinkClosedNotice = 0;
    LinkEstablishedNotice = 0;
}

void UBwEpicOnlineSubsystem::OnPeerLinkClosed(UNetDriver& Driver, const FString& RemoteId, const int32 Reason)
{
    constexpr int32 ClosedHere = 1;
    const UWorld* const World = BwPeerLinksPrivate::WorldOf(*this);
    // OnPeerLinkGone searches the world's current net driver, so a notice from another driver is
    // dropped here. So is a link this side closed itself.
    if (Reason == ClosedHere || !World || World->GetNetDriver() != &Driver)
    {
        return;
    }
    OnPeerLinkGone(RemoteId.ToLower(), BwLinkCloseReasonText(Reason), BwPeerLinksPrivate::QuietSeconds);
}

void UBwEpicOnlineSubsystem::OnPeerLinkEstablished(UNetDriver& Driver, const FString& RemoteId, const bool bNewLink)
{
    const UWorld* const World = BwPeerLinksPrivate::WorldOf(*this);
    // A new link from a peer means an earlier connection of theirs may be a leftover. The quiet
    // time tells the two apart: a connection that has just received something is spared.
    if (!bNewLink || !World || World->GetNetDriver() != &Driver)
    {
        return;
    }
    OnPeerLinkGone(RemoteId.ToLower(), "they connected again", BwPeerLinksPrivate::QuietSeconds);
}

void UBwEpicOnlineSubsystem::OnPeerLinkGone(const FString& RemoteId, const FString& Reason, const double QuietSeconds)
{
    using namespace BwPeerLinksPrivate;
    const UWorld* const World = WorldOf(*this);
    UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    if (!Driver || RemoteId.IsEmpty())
    {
        return;
    }
    if (!Driver->IsServer())
    {
        // The engine's own state of the connection settles first; the ticker holds copies and a weak pointer.
        const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
        // The wait equals the quiet time, so a host that falls silent when its link closes is past
        // the limit when this fires. Last packet at 10.0 s, link closed at 10.2, check at about
        // 11.2: 1.2 s of silence counts as gone. A packet at 10.5 leaves only 0.7 s, and the
        // connection stays.
        FTSTicker::GetCoreTicker().AddTicker("BwHostLinkClosed", static_cast<float>(QuietSeconds),
                                             [Weak, RemoteId, Reason, QuietSeconds](float)
                                             {
                                                 if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
                                                 {
                                                     Self->OnHostLinkClosed(RemoteId, Reason, QuietSeconds);
                                                 }
                                                 return false;
                                             });
        return;
    }
    // A copy: closing a connection changes the driver's list.
    const TArray<TObjectPtr<UNetConnection>> Connections = Driver->ClientConnections;
    for (const TObjectPtr<UNetConnection>& Each : Connections)
    {
        UNetConnection* const Connection = Each.Get();
        if (!Connection || Connection->GetConnectionState() == USOCK_Closed ||
            !IsPeersConnection(*Connection, RemoteId) ||
            Driver->GetElapsedTime() - Connection->LastReceiveTime < QuietSeconds)
        {
            continue;
        }
        UE_LOG(LogBwCore, Log,
               "Epic Online Services: %s's connection is gone (%s): closing it now, so they can join again straight "
               "away.",
               *RemoteId, *Reason);
        Connection->Close();
    }
}

// Runs after the delay, so world, driver and host connection are looked up afresh: the player may
// have left or joined another game meanwhile.
void UBwEpicOnlineSubsystem::OnHostLinkClosed(const FString& RemoteId, const FString& Reason, const double QuietSeconds)
{
    using namespace BwPeerLinksPrivate;
    UWorld* const World = WorldOf(*this);
    UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    UNetConnection* const Host = Driver && !Driver->IsServer() ? Driver->ServerConnection.Get() : nullptr;
    const UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(World);
    // The game ends only for an open connection to the same host that is still silent. A missing
    // connection subsystem doesn't prevent that, but one that is following the host does.
    if (!Host || Host->GetConnectionState() != USOCK_Open || !IsPeersConnection(*Host, RemoteId) ||
        Driver->GetElapsedTime() - Host->LastReceiveTime < QuietSeconds ||
        (Connection && Connection->IsFollowingHost()))
    {
        return;
    }
    UE_LOG(LogBwCore, Log,
           "Epic Online Services: the host's connection is gone (%s): ending the game on this side now.", *Reason);
    if (UEngine* const Engine = UEngine::GetEngineForWorld(World))
    {
        Engine->BroadcastNetworkFailure(World, Driver, ENetworkFailure::ConnectionLost,
                                        FString::Printf("the host's link closed (%s)", *Reason));
    }
}

// Done runs on each path, with or without a ticket, and isn't told which. When nobody is signed in
// it runs before this method returns, otherwise from the service's callback.
void UBwEpicOnlineSubsystem::TakeLinkTicket(const FString& HostCode, const FString& Address, TFunction<void()> Done)
{
    IOnlineServices* const Services = GetPlatformHandle();
    if (!Services || Status != EBwOnlineStatus::SignedIn)
    {
        Done();
        return;
    }
    Services->MakeLinkTicket(HostCode,
                             [HostCode, Address, Done](const EOnlineResult Result, const FString& Ticket)
                             {
                                 if (Result == EOnlineResult::Success && !Ticket.IsEmpty())
                                 {
                                     // Stored before Done runs, so the ticket is in place for
                                     // whatever Done starts.
                                     BwNetLinks().SetTicket(Address, Ticket, HostCode);
                                 }
                                 else
                                 {
                                     UE_LOG(LogBwCore, Warning,
                                            "Epic Online Services: no ticket for the join code's host (%s): it will "
                                            "know this player by address only.",
                                            LexToString(Result));
                                 }
                                 Done();
                             });
}
