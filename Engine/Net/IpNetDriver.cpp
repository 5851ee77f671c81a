/*
 * Runs one end of a networked game, as the host that listens or the joiner that connects.
 * TickDispatch takes the transport's events, splits packets into messages and lets the link's
 * login stage decide which are acceptable; TickFlush replicates, sends queued calls and
 * keep-alives, then flushes. A login goes Hello, a ticket check where there is one, Welcome,
 * loading the map (SetWorld) and Join. A lost link ends in DropConnection on a host and in
 * LoseHost on a joiner; repeating either for a link already gone has no effect. After Shutdown
 * both ticks return at once.
 */
#include "IpNetDriver.h"

#include "Config/ConfigCacheIni.h"
#include "Engine/PendingNetGame.h"
#include "Engine/URL.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "IpConnection.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/EngineVersion.h"
#include "NetClassInfo.h"
#include "NetLimits.h"
#include "NetLinks.h"
#include "NetLogs.h"
#include "NetObjectMap.h"
#include "NetRemoteCalls.h"
#include "NetReplicationClient.h"
#include "NetReplicationServer.h"
#include "NetWire.h"
#include "Text/CString.h"
#include "UObject/Function.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>
#include <cmath>

using BwNetProtocol::ELeaveReason;
using BwNetProtocol::EMessage;

namespace BwIpNetDriverPrivate
{
constexpr const char* SettingsSection = "/Script/EngineNet.IpNetDriver";
constexpr const char* UrlSection = "URL";
constexpr int32 MaxBuildVersionBytes = 256;
constexpr int32 MaxReasonBytes = 1024;
// A joiner tries again this long after its host closed the link before the welcome.
constexpr double ReconnectDelaySeconds = 0.5;
// Links a server's transport takes beyond MaxClients: room for those still logging in, those refused, and those
// the transport is still answering or closing.
constexpr int32 SpareLinks = 64;
// Of the spare room, what links that haven't said Hello may hold. The rest stays for links being answered or
// closed: a flood from a dozen machines at MaxLinksPerAddress each still leaves a joiner a place to say Hello from.
constexpr int32 SilentLinkRoom = 16;
// Links pushed out of the full room are summed up in a line at most this often.
constexpr double SilentDropsLogSeconds = 10.0;
// A joiner whose host's link closed waits this long for the game to end it in its own words, then ends it itself.
constexpr double HostLinkGraceSeconds = 3.0;

FString DescribeConnection(const UNetConnection& Connection)
{
    const APlayerController* const Controller = Connection.GetPlayerController();
    const FString Address = Connection.LowLevelGetRemoteAddress(true);
    return Controller ? FString::Printf("%s (%s)", *Address, *Controller->GetName()) : Address;
}

// A reason the other side sent, as this side says it: a line without control characters (a peer's text can't
// forge log lines) that ends as a sentence; the fallback when nothing is left.
FString PeerReason(const FString& Text, const char* Fallback)
{
    FString Line = Text;
    for (int32 Index = 0; Index < Line.Len(); ++Index)
    {
        // The cast keeps bytes from 0x80 up, such as those of UTF-8 text: as negative chars they
        // would count as below 0x20. "Bye\n" becomes "Bye " here, "Bye" after the trim and "Bye."
        // on return.
        if (static_cast<unsigned char>(Line[Index]) < 0x20 || Line[Index] == 0x7F)
        {
            Line[Index] = ' ';
        }
    }
    Line.TrimStartAndEndInline();
    if (Line.IsEmpty())
    {
        return Fallback;
    }
    const char Last = Line[Line.Len() - 1];
    return Last == '.' || Last == '!' || Last == '?' ? Line : Line + ".";
}

// The port a listen server takes: the address's "Port=", else [URL] Port, else the engine's 7777.
int32 ChooseListenPort(const FURL& URL)
{
    // Later sources override earlier ones: the engine's default, then the config, then the
    // address. An option that isn't a number, such as "Port=abc", gives -1, which InitListen turns
    // into its error instead of quietly listening on another port.
    int32 Port = FURL::DefaultPort;
    if (GConfig)
    {
        GConfig->GetInt(UrlSection, "Port", Port, GEngineIni);
    }
    const FString Option = URL.GetOption("Port=");
    return Option.IsEmpty() ? Port : Option.IsNumeric() ? FCString::Atoi(*Option) : -1;
}
} // namespace BwIpNetDriverPrivate

UIpNetDriver::UIpNetDriver() = default;
UIpNetDriver::~UIpNetDriver() = default;

void UIpNetDriver::BeginDestroy()
{
    // Shutdown returns at once if it has already run, so a driver that was shut down earlier can
    // still be destroyed normally.
    Shutdown();
    Super::BeginDestroy();
}

namespace BwIpNetDriverPrivate
{
// A setting of seconds or a rate: a finite number above 0, else the default stays, said with the value read
// (a timeout of nan or -1 would drop every joiner at once).
void ReadPositiveSetting(const char* Key, float& Value)
{
    // The text is fetched first, both to tell a missing key (the default stays, without a warning)
    // from a bad one and to quote it in the warning.
    FString Text;
    if (!GConfig->GetString(SettingsSection, Key, Text, GEngineIni))
    {
        return;
    }
    float Read = Value;
    GConfig->GetFloat(SettingsSection, Key, Read, GEngineIni);
    // isfinite is needed beside the comparison, since infinity is also above 0.
    if (std::isfinite(Read) && Read > 0.0f)
    {
        Value = Read;
        return;
    }
    UE_LOG(LogNet, Warning, "The network setting %s=%s is not a number above 0: its default %g is used.", Key, *Text,
           static_cast<double>(Value));
}

// A count within its bounds, else the nearest bound, said with the value read.
void ReadBoundedSetting(const char* Key, int32& Value, const int32 Least, const int32 Most)
{
    FString Text;
    if (!GConfig->GetString(SettingsSection, Key, Text, GEngineIni))
    {
        return;
    }
    int32 Read = Value;
    GConfig->GetInt(SettingsSection, Key, Read, GEngineIni);
    // MaxClients=1000 becomes 256 and MaxClients=0 becomes 1, each with a warning; a value within
    // the bounds is taken silently.
    const int32 Bounded = std::clamp(Read, Least, Most);
    if (Bounded != Read)
    {
        UE_LOG(LogNet, Warning, "The network setting %s=%s is outside %d to %d: %d is used.", Key, *Text, Least, Most,
               Bounded);
    }
    Value = Bounded;
}
} // namespace BwIpNetDriverPrivate

void UIpNetDriver::LoadSettings()
{
    using namespace BwIpNetDriverPrivate;
    // The zero point of GetElapsedTime. It is set before the config is looked at, so the clock
    // runs even without one, and both Init methods load the settings before they stamp a time on a
    // link.
    StartSeconds = FPlatformTime::Seconds();
    if (!GConfig)
    {
        return;
    }
    ReadPositiveSetting("ConnectionTimeout", ConnectionTimeout);
    ReadPositiveSetting("InitialConnectTimeout", InitialConnectTimeout);
    ReadPositiveSetting("HelloTimeout", HelloTimeout);
    ReadPositiveSetting("KeepAliveTime", KeepAliveTime);
    ReadPositiveSetting("NetServerMaxTickRate", NetServerMaxTickRate);
    ReadBoundedSetting("MaxClients", MaxClients, 1, 256);
    // Read after MaxClients because its upper bound depends on it: with MaxClients at 8, one
    // address may hold at most 8 + 64 = 72 links.
    ReadBoundedSetting("MaxLinksPerAddress", MaxLinksPerAddress, 1, MaxClients + SpareLinks);
}

double UIpNetDriver::GetElapsedTime() const
{
    return FPlatformTime::Seconds() - StartSeconds;
}

bool UIpNetDriver::InitListen(UWorld* InWorld, const FURL& URL, FString& OutError)
{
    LoadSettings();
    ListenPort = BwIpNetDriverPrivate::ChooseListenPort(URL);
    if (ListenPort <= 0 || ListenPort > 65535)
    {
        OutError = FString::Printf("\"%s\" is no port to listen on", *URL.GetOption("Port="));
        return false;
    }
    Transport = BwCreateNetTransport();
    // The port is taken before the server's state is built, so a failure leaves no object map or
    // replication behind, and the transport is let go again.
    if (!Transport->Listen(ListenPort, MaxClients + BwIpNetDriverPrivate::SpareLinks, MaxLinksPerAddress, OutError))
    {
        Transport.reset();
        return false;
    }
    bIsServer = true;
    World = InWorld;
    ObjectMap = MakeUnique<FNetObjectMap>(true);
    ObjectMap->SetWorld(InWorld);
    ServerReplication = MakeUnique<FNetServerReplication>(*ObjectMap);
    UE_LOG(LogNet, Log, "%s listens for joiners on port %d", InWorld ? *InWorld->GetMapName() : "A world", ListenPort);
    return true;
}

bool UIpNetDriver::InitConnect(UPendingNetGame* InPendingNetGame, const FURL& URL, FString& OutError)
{
    LoadSettings();
    PendingNetGame = InPendingNetGame;
    HostName = URL.Host;
    HostPort = URL.Port;
    bIsServer = false;
    ObjectMap = MakeUnique<FNetObjectMap>(false);
    ClientReplication = MakeUnique<FNetClientReplication>(*ObjectMap, HostNames);
    Transport = BwCreateNetTransport();
    uint32 Peer = 0;
    if (!Transport->Connect(HostName, HostPort, Peer, OutError))
    {
        Transport.reset();
        return false;
    }
    // This is the transport's own limit on silence. ReceiveWelcome changes it to
    // ConnectionTimeout.
    Transport->SetTimeout(Peer, InitialConnectTimeout);
    UIpConnection* const Connection = NewObject<UIpConnection>(this);
    Connection->InitConnection(this, Peer, HostName, HostPort, USOCK_Pending);
    // Nothing has arrived yet, but CheckTimeouts counts silence from LastReceiveTime, so the wait
    // for the host starts now. Hello isn't sent here; it follows the transport's Connected event
    // in HandleConnected.
    Connection->OpenTime = Connection->LastReceiveTime = GetElapsedTime();
    Connection->Names = &HostNames;
    ServerConnection = Connection;
    UE_LOG(LogNet, Log, "Connecting to %s:%d", *HostName, HostPort);
    return true;
}

void UIpNetDriver::SetWorld(UWorld* InWorld)
{
    Super::SetWorld(InWorld);
    if (ObjectMap)
    {
        ObjectMap->SetWorld(InWorld);
    }
    UIpConnection* const Connection = Cast<UIpConnection>(ServerConnection.Get());
    // The rest is the joiner's half of the login. A host, or a driver without a link to a host,
    // needs no more than the object map's new world.
    if (bIsServer || !Connection || !InWorld || bShutDown)
    {
        return;
    }
    // The host's map is loaded here: the game may begin.
    ClientReplication->SetWorld(InWorld, Connection);
    // Joined makes HandleClientMessage act on replication instead of skipping it, and the open
    // state lets ProcessRemoteFunction queue calls to the host.
    Connection->LoginStage = UIpConnection::ELoginStage::Joined;
    Connection->SetConnectionState(USOCK_Open);
    Connection->SendMessage(EMessage::Join, FNetWriter(), ENetDelivery::Reliable);
    // From here a lost host is reported to the engine by LoseHost, no longer to the pending game.
    PendingNetGame = nullptr;
}

int32 UIpNetDriver::NumReplicatedActors() const
{
    return ServerReplication ? ServerReplication->NumActors() : ClientReplication ? ClientReplication->NumActors() : 0;
}

uint32 UIpNetDriver::GetNetIdOf(const AActor* Actor) const
{
    return ObjectMap ? ObjectMap->FindNetId(Actor) : 0;
}

AActor* UIpNetDriver::FindActorByNetId(const uint32 NetId) const
{
    return ObjectMap ? ObjectMap->FindActor(NetId) : nullptr;
}

// Null is an ordinary result: events can still come for a peer whose link was dropped a moment
// ago, and the handlers ignore them.
UIpConnection* UIpNetDriver::FindConnection(const uint32 Peer) const
{
    if (UIpConnection* const Server = Cast<UIpConnection>(ServerConnection.Get()); Server && Server->GetPeer() == Peer)
    {
        return Server;
    }
    for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
    {
        if (UIpConnection* const Connection = Cast<UIpConnection>(Client.Get()); Connection->GetPeer() == Peer)
        {
            return Connection;
        }
    }
    return nullptr;
}

// The result is a list of its own, holding links whose player is in the game. Links still logging
// in, or closed but not yet dropped, get no replication and no multicast calls.
TArray<UIpConnection*> UIpNetDriver::GetJoinedConnections() const
{
    TArray<UIpConnection*> Joined;
    for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
    {
        UIpConnection* const Connection = Cast<UIpConnection>(Client.Get());
        if (Connection->LoginStage == UIpConnection::ELoginStage::Joined &&
            Connection->GetConnectionState() == USOCK_Open)
        {
            Joined.push_back(Connection);
        }
    }
    return Joined;
}

void UIpNetDriver::TickDispatch(float)
{
    if (bShutDown || !Transport)
    {
        return;
    }
    // Comes before Service because a reconnect replaces the transport, and the events should be
    // those of the new one.
    TryReconnect(GetElapsedTime());
    Transport->Service(Events);
    for (FNetTransportEvent& Event : Events)
    {
        // Handling an event can run game code that shuts this driver down, which frees the
        // transport, so both are tested again before the next event.
        if (bShutDown || !Transport)
        {
            break;
        }
        switch (Event.Type)
        {
        case FNetTransportEvent::EType::Connected:
            HandleConnected(Event.Peer);
            break;
        case FNetTransportEvent::EType::Disconnected:
            HandleDisconnected(Event.Peer, Event.bTimedOut);
            break;
        case FNetTransportEvent::EType::Received:
            // A packet that follows its own link's removal in the same batch finds no connection
            // and is ignored.
            if (UIpConnection* const Connection = FindConnection(Event.Peer))
            {
                HandlePacket(*Connection, Event.Data);
            }
            break;
        }
    }
    Events.clear();
    // Links closed on this side (UNetConnection::Close) let their players go.
    if (bIsServer)
    {
        // Collected first, because DropConnection erases from ClientConnections and would upset a
        // loop running over it.
        TArray<UIpConnection*> Closed;
        for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
        {
            if (Client->GetConnectionState() == USOCK_Closed)
            {
                Closed.push_back(Cast<UIpConnection>(Client.Get()));
            }
        }
        for (UIpConnection* const Connection : Closed)
        {
            DropConnection(*Connection, "its connection was closed");
        }
    }
    if (ClientReplication && !bShutDown)
    {
        ClientReplication->RetryUnresolved();
    }
    if (!bShutDown)
    {
        CheckTimeouts(GetElapsedTime());
    }
    if (!bShutDown)
    {
        CheckHostLinkGrace(GetElapsedTime());
    }
}

// On a joiner this means the host's transport has answered, and Hello goes out. On a host it makes
// the connection object that carries the peer through the login, starting at AwaitingHello.
void UIpNetDriver::HandleConnected(const uint32 Peer)
{
    if (!bIsServer)
    {
        if (UIpConnection* const Connection = FindConnection(Peer))
        {
            Connection->LastReceiveTime = GetElapsedTime();
            SendHello();
        }
        return;
    }
    UIpConnection* const Connection = NewObject<UIpConnection>(this, ChooseLinkName());
    if (!Connection)
    {
        // Without an object to stand for it the link could neither log in nor time out here, so it
        // is cut.
        Transport->DisconnectNow(Peer);
        return;
    }
    Connection->InitConnection(this, Peer, Transport->GetRemoteHost(Peer), Transport->GetRemotePort(Peer),
                               USOCK_Pending);
    Connection->OpenTime = Connection->LastReceiveTime = GetElapsedTime();
    // The longer limit holds through the login, when a joiner may be busy loading the map: with 20
    // s and 60 s it is 60 s. ReceiveJoin sets ConnectionTimeout.
    Transport->SetTimeout(Peer, std::max(ConnectionTimeout, InitialConnectTimeout));
    ClientConnections.push_back(Connection);
    // A link is no joiner until its Hello: a flood of links would otherwise flood the log.
    UE_LOG(LogNet, Verbose, "A joiner connects from %s", *Connection->LowLevelGetRemoteAddress(true));
    // Runs after the new link is in the list, so the newcomer counts too and may itself be the one
    // to go.
    DropSilentLinksOverRoom();
}

FName UIpNetDriver::ChooseLinkName()
{
    // Names never leave the name table: a name per link ever opened would let a flood of links grow it without
    // end. The first name no connection object of this driver holds serves (one that went stays until it is
    // collected), so the names run only to the links of a few seconds.
    for (int32 Index = 0;; ++Index)
    {
        const FString Name = FString::Printf("IpConnection_Link%d", Index);
        // The search covers objects inside this driver. With Link0 and Link2 still held, the next
        // link becomes Link1.
        if (!StaticFindObject(nullptr, this, Name))
        {
            return FName(Name);
        }
    }
}

void UIpNetDriver::DropSilentLinksOverRoom()
{
    const auto IsSilent = [](const TObjectPtr<UNetConnection>& Client)
    {
        const UIpConnection* const Connection = Cast<UIpConnection>(Client.Get());
        return Connection->LoginStage == UIpConnection::ELoginStage::AwaitingHello &&
               Connection->GetConnectionState() != USOCK_Closed;
    };
    // Ends because DropLinkNow takes its victim out of ClientConnections: 17 silent links lose one
    // and leave 16. A link waiting for its ticket check is still at AwaitingHello and so counts as
    // silent.
    while (std::count_if(ClientConnections.begin(), ClientConnections.end(), IsSilent) >
           BwIpNetDriverPrivate::SilentLinkRoom)
    {
        UIpConnection& Victim = ChooseSilentLinkToDrop();
        // Copied before the drop, since the list may hold the last strong reference to the victim,
        // and the address is logged afterwards.
        const FString Address = Victim.LowLevelGetRemoteAddress(true);
        DropLinkNow(Victim, "it hadn't said who it is, and the room for such links was full");
        ++SilentLinksDropped;
        const double Now = GetElapsedTime();
        if (Now - SilentDropsLoggedAt >= BwIpNetDriverPrivate::SilentDropsLogSeconds)
        {
            UE_LOG(LogNet, Warning,
                   "Links that say nothing fill the room for joiners yet to say who they are: %d went to make room "
                   "(the last from %s).",
                   SilentLinksDropped, *Address);
            // The count starts again after a line is written; drops in between add up until the
            // next line, which comes with the first drop at least 10 s later.
            SilentLinksDropped = 0;
            SilentDropsLoggedAt = Now;
        }
    }
}

UIpConnection& UIpNetDriver::ChooseSilentLinkToDrop() const
{
    // The machine holding the most silent links gives one up, and of its links the one silent longest (the list
    // keeps the order the links came in): a joiner's one new link outlasts a flood from a dozen machines.
    TArray<UIpConnection*> Silent;
    for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
    {
        UIpConnection* const Connection = Cast<UIpConnection>(Client.Get());
        if (Connection->LoginStage == UIpConnection::ELoginStage::AwaitingHello &&
            Connection->GetConnectionState() != USOCK_Closed)
        {
            Silent.push_back(Connection);
        }
    }
    // The address is taken without the port, so links from different ports of one machine count
    // together.
    const auto HeldByItsMachine = [&Silent](const UIpConnection* const Connection)
    {
        const FString Address = Connection->LowLevelGetRemoteAddress(false);
        return std::count_if(Silent.begin(), Silent.end(),
                             [&Address](const UIpConnection* const Other)
                             { return Other->LowLevelGetRemoteAddress(false) == Address; });
    };
    // Needs at least one silent link, which the caller's test for more than SilentLinkRoom
    // ensures.
    UIpConnection* Victim = Silent.front();
    int64 VictimHolds = HeldByItsMachine(Victim);
    for (UIpConnection* const Connection : Silent)
    {
        const int64 Holds = HeldByItsMachine(Connection);
        // Strictly greater, so a tie keeps the earlier link. If machine A holds 3 silent links and
        // B and C hold 5 each, with B's first link older than C's, that link of B's goes.
        if (Holds > VictimHolds)
        {
            Victim = Connection;
            VictimHolds = Holds;
        }
    }
    return *Victim;
}

void UIpNetDriver::DropLinkNow(UIpConnection& Connection, const FString& Why)
{
    Transport->DisconnectNow(Connection.GetPeer());
    // Marked closed before DropConnection, which would otherwise ask the transport to disconnect
    // the same peer again. No Leave message is sent on this path.
    Connection.SetConnectionState(USOCK_Closed);
    DropConnection(Connection, Why);
}

void UIpNetDriver::HandleDisconnected(const uint32 Peer, const bool bTimedOut)
{
    UIpConnection* const Connection = FindConnection(Peer);
    if (!Connection)
    {
        return;
    }
    const ENetLinkCloseReason Reason = bTimedOut ? ENetLinkCloseReason::TimedOut : ENetLinkCloseReason::ClosedByPeer;
    if (bIsServer)
    {
        // The id is copied because the connection may not outlive DropConnection. Listeners are
        // told afterwards, when the link is already out of ClientConnections.
        const FString PeerId = Connection->LinkPeerId;
        DropConnection(*Connection, bTimedOut ? "its link timed out" : "it closed the link");
        NotifyLinkClosed(PeerId, Reason);
        return;
    }
    if (PendingNetGame.IsValid() && !PendingNetGame->bSuccessfullyConnected)
    {
        // A host that closed the link before the welcome may be changing maps, so the joiner tries
        // again while it has tries left. A timed-out link fails at once.
        if (!bTimedOut && ReconnectsLeft > 0)
        {
            ReconnectAt = GetElapsedTime() + BwIpNetDriverPrivate::ReconnectDelaySeconds;
            return;
        }
        PendingNetGame->NotifyFailed(
            bTimedOut ? ENetworkFailure::ConnectionTimeout : ENetworkFailure::PendingConnectionFailure,
            FString::Printf(bTimedOut ? "%s:%d doesn't answer." : "%s:%d closed the connection.", *HostName, HostPort));
        return;
    }
    // True means the game has been told and has some seconds to react; otherwise the loss is
    // reported right away.
    if (CloseHostLink(Reason))
    {
        return;
    }
    LoseHost(bTimedOut ? ENetworkFailure::ConnectionTimeout : ENetworkFailure::ConnectionLost,
             bTimedOut ? "The host stopped answering." : "The connection to the host closed.");
}

void UIpNetDriver::NotifyLinkClosed(const FString& PeerId, const ENetLinkCloseReason Reason)
{
    // An empty id means that no online service named the peer, so there is nobody to report.
    if (!PeerId.IsEmpty())
    {
        BwNetLinks().NotifyLinkClosed(*this, PeerId, Reason);
    }
}

// Offers the game the chance to end a host link in its own way. False, and so an immediate
// LoseHost by the caller, when the host has no id, the link isn't open or nobody listens.
bool UIpNetDriver::CloseHostLink(const ENetLinkCloseReason Reason)
{
    UIpConnection* const Connection = Cast<UIpConnection>(ServerConnection.Get());
    if (!Connection || Connection->LinkPeerId.IsEmpty() || Connection->GetConnectionState() != USOCK_Open ||
        !BwNetLinks().HasLinkClosedListeners())
    {
        return false;
    }
    // The wait is already running. CheckTimeouts comes here again while the link stays silent;
    // returning true avoids a second notice and leaves the start of the wait alone.
    if (HostLinkClosedAt > 0.0)
    {
        return true;
    }
    // Set before the listeners run, so that a LoseHost called from one of them can clear it. The
    // connection stays in the open state during the wait, because LoseHost ignores a closed one
    // and could not end it later.
    HostLinkClosedAt = GetElapsedTime();
    UE_LOG(LogNet, Log, "The link to the host %s:%d (%s) closed (reason %d).", *HostName, HostPort,
           *Connection->LinkPeerId, static_cast<int32>(Reason));
    Transport->DisconnectNow(Connection->GetPeer());
    BwNetLinks().NotifyLinkClosed(*this, Connection->LinkPeerId, Reason);
    return true;
}

void UIpNetDriver::CheckHostLinkGrace(const double Now)
{
    // Zero means that no wait is running. A link closed at 100.0 s is given up at the first check
    // from 103.0 s on. If it was marked closed in the meantime, LoseHost does nothing.
    if (HostLinkClosedAt <= 0.0 || Now - HostLinkClosedAt < BwIpNetDriverPrivate::HostLinkGraceSeconds)
    {
        return;
    }
    HostLinkClosedAt = 0.0;
    LoseHost(ENetworkFailure::ConnectionLost, "The host's link closed.");
}

void UIpNetDriver::TryReconnect(const double Now)
{
    UIpConnection* const Connection = Cast<UIpConnection>(ServerConnection.Get());
    if (ReconnectAt <= 0.0 || Now < ReconnectAt || !Connection)
    {
        return;
    }
    // Cleared first, so one scheduled retry runs once; another needs HandleDisconnected or
    // ReceiveLeave to set the time again.
    ReconnectAt = 0.0;
    --ReconnectsLeft;
    // A fresh socket: the old link may still be closing.
    Transport = BwCreateNetTransport();
    uint32 Peer = 0;
    FString Error;
    if (!Transport->Connect(HostName, HostPort, Peer, Error))
    {
        if (PendingNetGame.IsValid())
        {
            PendingNetGame->NotifyFailed(ENetworkFailure::PendingConnectionFailure, Error);
        }
        return;
    }
    Transport->SetTimeout(Peer, InitialConnectTimeout);
    // The same connection object goes on with the new peer number. LastReceiveTime restarts below,
    // so that the silence of the old link isn't held against this one.
    Connection->InitConnection(this, Peer, HostName, HostPort, USOCK_Pending);
    Connection->LastReceiveTime = Now;
    UE_LOG(LogNet, Log, "Connecting to %s:%d again", *HostName, HostPort);
}

void UIpNetDriver::SendHello()
{
    UIpConnection* const Connection = Cast<UIpConnection>(ServerConnection.Get());
    if (!Connection)
    {
        return;
    }
    // ReceiveHello reads these fields in the same order: protocol, build, checksum, login options,
    // ticket. The ticket stays last, because a host stops before it when the build differs.
    FNetWriter Payload;
    Payload.WriteVarUInt(BwNetProtocol::ProtocolVersion);
    Payload.WriteString(BwGetBuildVersion());
    Payload.WriteUInt32(BwComputeNetChecksum());
    Payload.WriteString(PendingNetGame.IsValid() ? PendingNetGame->GetLoginOptions() : FString());
    // A host reached by join code gets the ticket the service gave for it, and is known by its code from now on.
    FString Ticket;
    FString HostId;
    // Without a ticket for this address an empty string is written, and the host admits the joiner
    // by its address.
    if (BwNetLinks().FindTicket(FString::Printf("%s:%d", *HostName, HostPort), Ticket, HostId))
    {
        Connection->LinkPeerId = HostId;
    }
    Payload.WriteString(Ticket);
    Connection->SendMessage(EMessage::Hello, Payload, ENetDelivery::Reliable);
}

void UIpNetDriver::HandlePacket(UIpConnection& Connection, const TArray<uint8>& Data)
{
    // Stamped before the contents are looked at: any packet shows that the other side is there,
    // and this is what a KeepAlive is for.
    Connection.LastReceiveTime = GetElapsedTime();
    Connection.InTotalBytes += static_cast<int64>(Data.size());
    ++Connection.InTotalPackets;
    FNetReader Packet(Data.data(), static_cast<int32>(Data.size()));
    // The state is tested again before each message, since the one just handled may have closed
    // the link or shut the driver down; what is left of the packet is then ignored.
    while (!Packet.AtEnd() && Connection.GetConnectionState() != USOCK_Closed && !bShutDown)
    {
        const uint8 Type = Packet.ReadByte();
        int32 Length = 0;
        Packet.ReadCount(Length, INetTransport::MaxPacketBytes, 1, "a message");
        // The message gets a reader of its own, limited to its stated length, so a handler can't
        // run on into the message behind it.
        FNetReader Message = Packet.ReadSubReader(Length);
        bool bHandled = !Packet.IsError() && HandleMessage(Connection, static_cast<EMessage>(Type), Message);
        if (bHandled && !Message.AtEnd() && !Message.IsError())
        {
            Message.SetError(FString::Printf("message %d holds more than it says", static_cast<int32>(Type)));
            bHandled = false;
        }
        if (!bHandled)
        {
            // An error in the packet's framing is named before one in the message, since a message
            // cut out of broken framing says little.
            const FString Why = Packet.IsError() ? Packet.GetError() : Message.GetError();
            UE_LOG(LogNet, Warning, "Closed the connection to %s: a malformed packet (%s).",
                   *BwIpNetDriverPrivate::DescribeConnection(Connection), Why.IsEmpty() ? "no reason" : *Why);
            if (bIsServer)
            {
                // Leave goes out first; DropConnection then finds the link closed and only removes
                // it and its player.
                Connection.CloseWithReason(ELeaveReason::Left, "The host refused a malformed packet.");
                DropConnection(Connection, "it sent a malformed packet");
            }
            else
            {
                LoseHost(ENetworkFailure::ConnectionLost, "The host sent a malformed packet.");
            }
            return;
        }
    }
    NoteRefusedNames(Connection);
}

bool UIpNetDriver::HandleMessage(UIpConnection& Connection, const EMessage Type, FNetReader& Reader)
{
    // KeepAlive and Leave are accepted from both sides at every login stage, so they are taken
    // before the stage is looked at.
    if (Type == EMessage::KeepAlive)
    {
        return true;
    }
    if (Type == EMessage::Leave)
    {
        return ReceiveLeave(Connection, Reader);
    }
    return bIsServer ? HandleServerMessage(Connection, Type, Reader) : HandleClientMessage(Connection, Type, Reader);
}

bool UIpNetDriver::HandleServerMessage(UIpConnection& Connection, const EMessage Type, FNetReader& Reader)
{
    using ELoginStage = UIpConnection::ELoginStage;
    // The login is a one-way path: Hello at AwaitingHello, Join at AwaitingJoin, remote calls once
    // Joined. A message out of turn, including a second Hello while the ticket is being checked,
    // falls through to the error, and HandlePacket closes the link.
    if (Type == EMessage::Hello && Connection.LoginStage == ELoginStage::AwaitingHello && !Connection.bAwaitingTicket)
    {
        return ReceiveHello(Connection, Reader);
    }
    if (Type == EMessage::Join && Connection.LoginStage == ELoginStage::AwaitingJoin)
    {
        return ReceiveJoin(Connection);
    }
    if (Type == EMessage::RemoteCall && Connection.LoginStage == ELoginStage::Joined)
    {
        return ReceiveCall(Connection, Reader);
    }
    Reader.SetError(FString::Printf("message %d is not one a joiner may send now", static_cast<int32>(Type)));
    return false;
}

bool UIpNetDriver::HandleClientMessage(UIpConnection& Connection, const EMessage Type, FNetReader& Reader)
{
    const bool bInGame = Connection.LoginStage == UIpConnection::ELoginStage::Joined;
    // Replication sent before this side joined is for a world it hasn't loaded: passed over.
    const auto PassOver = [&Reader]
    {
        // Skipping to the end is required, not just returning true: HandlePacket takes unread
        // bytes for a malformed message.
        Reader.Skip(Reader.GetBytesLeft());
        return true;
    };
    switch (Type)
    {
    case EMessage::Welcome:
        // A Welcome that no pending game is waiting for leaves the switch and becomes an error.
        if (PendingNetGame.IsValid() && !PendingNetGame->bSuccessfullyConnected)
        {
            return ReceiveWelcome(Reader);
        }
        break;
    case EMessage::Failure:
        return ReceiveFailure(Reader);
    case EMessage::SpawnActor:
        return bInGame ? ClientReplication->ReceiveSpawn(Reader) : PassOver();
    case EMessage::UpdateActor:
        return bInGame ? ClientReplication->ReceiveUpdate(Reader) : PassOver();
    case EMessage::DestroyActor:
        return bInGame ? ClientReplication->ReceiveDestroy(Reader) : PassOver();
    case EMessage::DestroyStartupActor:
        return bInGame ? ClientReplication->ReceiveDestroyStartup(Reader) : PassOver();
    case EMessage::RemoteCall:
        return bInGame ? ReceiveCall(Connection, Reader) : PassOver();
    default:
        break;
    }
    Reader.SetError(FString::Printf("message %d is not one a host sends now", static_cast<int32>(Type)));
    return false;
}

bool UIpNetDriver::ReceiveHello(UIpConnection& Connection, FNetReader& Reader)
{
    using namespace BwIpNetDriverPrivate;
    const uint64 Protocol = Reader.ReadVarUInt();
    FString Build;
    FString Options;
    Reader.ReadString(Build, MaxBuildVersionBytes, "a build version");
    const uint32 Checksum = Reader.ReadUInt32();
    Reader.ReadString(Options, FURL::MaxLength, "login options");
    // All three must agree. The checksum catches a difference that equal protocol and build
    // strings would hide.
    const bool bSameBuild = Protocol == BwNetProtocol::ProtocolVersion && Build == BwGetBuildVersion() &&
                            Checksum == BwComputeNetChecksum();
    // Another build's Hello may end here: it is refused for its build, whatever follows.
    FString Ticket;
    if (bSameBuild)
    {
        Reader.ReadString(Ticket, FNetLinks::MaxTicketBytes, "a ticket");
    }
    if (Reader.IsError())
    {
        return false;
    }
    if (!bSameBuild)
    {
        UE_LOG(LogNet, Log, "Refused %s: it runs build %s (protocol %llu), this host %s (protocol %u)",
               *Connection.LowLevelGetRemoteAddress(true), *Build, static_cast<unsigned long long>(Protocol),
               BwGetBuildVersion(), BwNetProtocol::ProtocolVersion);
        RefuseJoiner(Connection, ENetworkFailure::OutdatedClient,
                     FString::Printf("The host runs build %s.", BwGetBuildVersion()));
        return true;
    }
    const FNetLinks::FCheckTicket& Check = BwNetLinks().CheckTicket;
    // Without a ticket, or without anyone set to check one, the joiner is admitted at once and
    // gets no LinkPeerId.
    if (Ticket.IsEmpty() || !Check)
    {
        AdmitJoiner(Connection, Options);
        return true;
    }
    // The welcome waits for the service's word on who this is, so that the joiner's player is known by its id
    // from the start; the Hello time-out bounds the wait.
    Connection.bAwaitingTicket = true;
    // Weak, because the answer may come after the driver or the link is gone, and a waiting check
    // shouldn't keep either alive.
    const TWeakObjectPtr<UIpNetDriver> WeakDriver(this);
    const TWeakObjectPtr<UIpConnection> WeakConnection(&Connection);
    // bAwaitingTicket is already set, so an answer given from within this call works like a late
    // one. The callback clears the flag, which makes a second answer do nothing.
    Check(Ticket,
          [WeakDriver, WeakConnection, Options](const FString& PeerId)
          {
              UIpNetDriver* const Driver = WeakDriver.Get();
              UIpConnection* const Joiner = WeakConnection.Get();
              if (!Driver || !Joiner || Driver->bShutDown || !Joiner->bAwaitingTicket ||
                  Joiner->GetConnectionState() == USOCK_Closed)
              {
                  return;
              }
              Joiner->bAwaitingTicket = false;
              Driver->TakeCheckedTicket(*Joiner, PeerId, Options);
          });
    return true;
}

void UIpNetDriver::TakeCheckedTicket(UIpConnection& Connection, const FString& PeerId, const FString& Options)
{
    if (FNetLinks::IsPeerId(PeerId))
    {
        // Lower case makes ids that differ only in their letters' case the same id for the
        // listeners.
        Connection.LinkPeerId = PeerId.ToLower();
        UE_LOG(LogNet, Log, "%s is %s, as the online service vouches.", *Connection.LowLevelGetRemoteAddress(true),
               *Connection.LinkPeerId);
        // Before the welcome, so that what the game does about an older link of theirs is done before they play.
        BwNetLinks().NotifyLinkEstablished(*this, Connection.LinkPeerId, true);
    }
    else
    {
        UE_LOG(LogNet, Log, "The online service vouches for nobody by %s's ticket: it joins by its address.",
               *Connection.LowLevelGetRemoteAddress(true));
    }
    // A listener told just above may have closed this very link, and a closed link must not be
    // welcomed.
    if (Connection.GetConnectionState() != USOCK_Closed)
    {
        AdmitJoiner(Connection, Options);
    }
}

void UIpNetDriver::AdmitJoiner(UIpConnection& Connection, const FString& Options)
{
    AGameModeBase* const GameMode = UGameplayStatics::GetGameMode(World.Get());
    FString Error;
    // Links still loading the map count as players, so a place is held from the welcome on. The
    // link being admitted is at AwaitingHello and doesn't count itself: with MaxClients at 4,
    // three others let it in and four refuse it.
    const auto IsPlaying = [](const TObjectPtr<UNetConnection>& Other)
    { return Cast<UIpConnection>(Other.Get())->LoginStage != UIpConnection::ELoginStage::AwaitingHello; };
    if (!GameMode)
    {
        Error = "The host has no game to join.";
    }
    else if (std::count_if(ClientConnections.begin(), ClientConnections.end(), IsPlaying) >= MaxClients)
    {
        Error = FString::Printf("The host takes no more than %d players.", MaxClients);
    }
    else
    {
        // The game mode refuses by filling in Error; leaving it empty admits.
        GameMode->PreLogin(Options, Connection.LowLevelGetRemoteAddress(false), Error);
    }
    if (!Error.IsEmpty())
    {
        UE_LOG(LogNet, Log, "Refused %s: %s", *Connection.LowLevelGetRemoteAddress(true), *Error);
        RefuseJoiner(Connection, ENetworkFailure::PendingConnectionFailure, Error);
        return;
    }
    Connection.LoginOptions = Options;
    Connection.LoginStage = UIpConnection::ELoginStage::AwaitingJoin;
    // The allowance is kept by address without the port, and try_emplace leaves an existing one
    // alone: a machine that comes back, or opens a second link, goes on with what remains of its
    // names rather than starting afresh.
    Connection.Names =
        &NameAllowances.try_emplace(Connection.LowLevelGetRemoteAddress(false), BwNetLimits::MaxNewNamesPerJoiner)
             .first->second;
    FNetWriter Payload;
    Payload.WriteString(World->GetMapPath());
    Connection.SendMessage(EMessage::Welcome, Payload, ENetDelivery::Reliable);
}

void UIpNetDriver::RefuseJoiner(UIpConnection& Connection, const ENetworkFailure::Type FailureType,
                                const FString& Reason)
{
    FNetWriter Payload;
    Payload.WriteByte(static_cast<uint8>(FailureType));
    Payload.WriteString(Reason.Left(BwIpNetDriverPrivate::MaxReasonBytes));
    // Failure goes ahead of the Leave that CloseWithReason writes, both reliable, so the joiner
    // learns the kind of refusal before the link ends. Afterwards the link is out of
    // ClientConnections, and callers return without using it again.
    Connection.SendMessage(EMessage::Failure, Payload, ENetDelivery::Reliable);
    Connection.CloseWithReason(ELeaveReason::Left, Reason);
    DropConnection(Connection, "it was refused");
}

bool UIpNetDriver::ReceiveJoin(UIpConnection& Connection)
{
    AGameModeBase* const GameMode = UGameplayStatics::GetGameMode(World.Get());
    FString Error;
    APlayerController* const Controller =
        GameMode ? GameMode->Login(&Connection, ROLE_AutonomousProxy, Connection.LoginOptions, Error) : nullptr;
    if (!Controller)
    {
        const FString Reason = Error.IsEmpty() ? FString("The host couldn't make a place for you.") : Error;
        UE_LOG(LogNet, Log, "Login of %s failed: %s", *Connection.LowLevelGetRemoteAddress(true), *Reason);
        RefuseJoiner(Connection, ENetworkFailure::PendingConnectionFailure, Reason);
        // The message itself was well formed, so this counts as handled; false would report a
        // malformed packet on top of the refusal.
        return true;
    }
    Controller->NetConnection = &Connection;
    Controller->SetPlayer(&Connection);
    // Both are set before PostLogin, because ProcessRemoteFunction queues calls for an owner only
    // when it is Joined and open. Calls that the game mode makes to the new player there would
    // otherwise be lost.
    Connection.LoginStage = UIpConnection::ELoginStage::Joined;
    Connection.SetConnectionState(USOCK_Open);
    Transport->SetTimeout(Connection.GetPeer(), ConnectionTimeout);
    ServerReplication->SendDestroyedStartupActors(Connection);
    UE_LOG(LogNet, Log, "Join: %s joined from %s", *Controller->GetName(), *Connection.LowLevelGetRemoteAddress(true));
    GameMode->PostLogin(Controller);
    return true;
}

bool UIpNetDriver::ReceiveWelcome(FNetReader& Reader)
{
    FString Map;
    if (!Reader.ReadString(Map, BwNetLimits::MaxPathBytes, "a map") || Map.IsEmpty())
    {
        Reader.SetError("the welcome names no map");
        return false;
    }
    if (UIpConnection* const Connection = Cast<UIpConnection>(ServerConnection.Get()))
    {
        // Join isn't sent yet: it follows from SetWorld once the map is loaded. Until then
        // CheckTimeouts allows the longer of the two connection limits.
        Connection->LoginStage = UIpConnection::ELoginStage::AwaitingJoin;
        Transport->SetTimeout(Connection->GetPeer(), ConnectionTimeout);
    }
    UE_LOG(LogNet, Log, "Welcomed by %s:%d into %s", *HostName, HostPort, *Map);
    // PendingNetGame was tested by HandleClientMessage before it called this method.
    PendingNetGame->NotifyWelcomed(Map);
    return true;
}

bool UIpNetDriver::ReceiveFailure(FNetReader& Reader)
{
    const uint8 Kind = Reader.ReadByte();
    FString Reason;
    if (!Reader.ReadString(Reason, BwIpNetDriverPrivate::MaxReasonBytes, "a reason"))
    {
        return false;
    }
    Reason = BwIpNetDriverPrivate::PeerReason(Reason, "The host gave no reason.");
    // The kind comes from the wire, so a number beyond the last known one is turned into
    // FailureReceived rather than cast to a value the enum doesn't have.
    const ENetworkFailure::Type FailureType = Kind <= ENetworkFailure::NetChecksumMismatch
                                                  ? static_cast<ENetworkFailure::Type>(Kind)
                                                  : ENetworkFailure::FailureReceived;
    // A refusal is final. Without this, the close that follows it would look to HandleDisconnected
    // like a host changing maps, and the joiner would try again.
    ReconnectsLeft = 0;
    if (PendingNetGame.IsValid() && !PendingNetGame->bSuccessfullyConnected)
    {
        PendingNetGame->NotifyFailed(FailureType, Reason);
    }
    else
    {
        LoseHost(FailureType, Reason);
    }
    return true;
}

bool UIpNetDriver::ReceiveLeave(UIpConnection& Connection, FNetReader& Reader)
{
    const uint8 Reason = Reader.ReadByte();
    FString Text;
    if (!Reader.ReadString(Text, BwIpNetDriverPrivate::MaxReasonBytes, "a reason"))
    {
        return false;
    }
    // The empty fallback on a host lets the log line below say just "it left" when the joiner gave
    // no text.
    Text = BwIpNetDriverPrivate::PeerReason(Text, bIsServer ? "" : "The host closed the link.");
    if (bIsServer)
    {
        const FString PeerId = Connection.LinkPeerId;
        DropLinkNow(Connection, Text.IsEmpty() ? FString("it left") : FString::Printf("it left: %s", *Text));
        NotifyLinkClosed(PeerId, ENetLinkCloseReason::ClosedByPeer);
        return true;
    }
    if (PendingNetGame.IsValid() && !PendingNetGame->bSuccessfullyConnected)
    {
        // The host closes the links it has while it moves to a new map; it will listen again there.
        if (Reason == static_cast<uint8>(ELeaveReason::ServerTravel) && ReconnectsLeft > 0)
        {
            // Only the transport's link ends here. The connection object stays pending, and
            // TryReconnect gives it a new peer when ReconnectAt comes.
            Transport->Disconnect(Connection.GetPeer());
            ReconnectAt = GetElapsedTime() + BwIpNetDriverPrivate::ReconnectDelaySeconds;
            return true;
        }
        PendingNetGame->NotifyFailed(ENetworkFailure::PendingConnectionFailure, Text);
        return true;
    }
    if (Reason == static_cast<uint8>(ELeaveReason::ServerTravel))
    {
        // The host said where it goes before this (ClientTravel); without that word, follow it by its address.
        UWorld* const InWorld = World.Get();
        UEngine* const Engine = UEngine::GetEngineForWorld(InWorld);
        const FWorldContext* const Context = Engine ? Engine->GetWorldContextFromWorld(InWorld) : nullptr;
        // Marked closed so that the coming Disconnected event is no failure: CloseHostLink
        // declines a link that isn't open, and LoseHost returns at once for a closed one.
        Connection.SetConnectionState(USOCK_Closed);
        // A travel address already set is the host's own word on where to go and is left alone.
        if (Context && Context->TravelURL.IsEmpty())
        {
            Engine->SetClientTravel(InWorld, FString::Printf("%s:%d", *HostName, HostPort), TRAVEL_Absolute);
        }
        return true;
    }
    LoseHost(ENetworkFailure::ConnectionLost, Text.IsEmpty() ? FString("The host left the game.") : Text);
    return true;
}

bool UIpNetDriver::ReceiveCall(UIpConnection& Connection, FNetReader& Reader)
{
    // Whom the call is for is read first; a call refused for that is passed over unread.
    const auto PassOver = [&Reader]
    {
        Reader.Skip(Reader.GetBytesLeft());
        return true;
    };
    BwNetRemoteCalls::FReceivedCall Call;
    // The checks run from cheap to costly: the target, whether this side has it, the direction,
    // the owner, the budget, and last the parameters. Failing a format or direction check closes
    // the link through HandlePacket; the other refusals skip the call and keep the link.
    if (!Call.ReadTarget(Reader, *ObjectMap))
    {
        return false;
    }
    if (!Call.GetObject())
    {
        UE_LOG(LogNet, Verbose, "A call for an actor this side doesn't have is passed over");
        return PassOver();
    }
    UFunction* const Function = Call.GetFunction();
    // A host runs only functions marked for the server, a joiner only those marked for the client
    // or for multicast. This stops one side from having the other run a function meant for the
    // opposite direction.
    const EFunctionFlags Allowed = bIsServer ? FUNC_NetServer : (FUNC_NetClient | FUNC_NetMulticast);
    if (!Function->HasAnyFunctionFlags(Allowed))
    {
        Reader.SetError(
            FString::Printf("%s is not a call %s may make", *Function->GetName(), bIsServer ? "a joiner" : "a host"));
        return false;
    }
    // A joiner may call only on actors whose net connection is its own link. For another player's
    // actor the call is logged and skipped.
    if (bIsServer && Call.GetActor()->GetNetConnection() != &Connection)
    {
        UE_LOG(LogNet, Warning, "Refused %s from %s: %s is not theirs.", *Function->GetName(),
               *BwIpNetDriverPrivate::DescribeConnection(Connection), *Call.GetActor()->GetName());
        return PassOver();
    }
    // A player over their request budget costs the host no decoding: the actor says so before the parameters.
    if (bIsServer && !Call.GetActor()->AcceptsRemoteCall(*Function))
    {
        return PassOver();
    }
    // Names is set by AdmitJoiner on a host and by InitConnect on a joiner. If it is missing, no
    // read has failed, so the branch below supplies the error text that HandlePacket logs.
    if (!Connection.Names || !Call.ReadParameters(Reader, *ObjectMap, *Connection.Names))
    {
        if (!Reader.IsError())
        {
            Reader.SetError("a call came before its link may make one");
        }
        return false;
    }
    Call.Invoke();
    return true;
}

void UIpNetDriver::NoteRefusedNames(UIpConnection& Connection)
{
    // One line per link is enough: the flag keeps further packets with refused names from filling
    // the log.
    if (!Connection.Names || Connection.Names->Refused == 0 || Connection.bNamesRefusedLogged)
    {
        return;
    }
    Connection.bNamesRefusedLogged = true;
    UE_LOG(LogNet, Warning,
           "%s sends names this %s has never made, more than the %d it may add: they read as None from here on.",
           *BwIpNetDriverPrivate::DescribeConnection(Connection), bIsServer ? "host" : "joiner",
           bIsServer ? BwNetLimits::MaxNewNamesPerJoiner : BwNetLimits::MaxNewNamesFromHost);
}

void UIpNetDriver::DropConnection(UIpConnection& Connection, const FString& Why)
{
    // A joiner has one link, to its host, so dropping it means losing the host.
    if (!bIsServer)
    {
        LoseHost(ENetworkFailure::ConnectionLost, Why);
        return;
    }
    const auto Found = std::find(ClientConnections.begin(), ClientConnections.end(), &Connection);
    // Already removed, for instance by a refusal earlier in the same packet: the player is not
    // logged out twice.
    if (Found == ClientConnections.end())
    {
        return;
    }
    if (Connection.LoginStage == UIpConnection::ELoginStage::AwaitingHello)
    {
        UE_LOG(LogNet, Verbose, "%s left before it said who it is: %s", *Connection.LowLevelGetRemoteAddress(true),
               *Why);
    }
    else
    {
        UE_LOG(LogNet, Log, "%s left: %s", *BwIpNetDriverPrivate::DescribeConnection(Connection), *Why);
    }
    if (Connection.GetConnectionState() != USOCK_Closed)
    {
        Transport->Disconnect(Connection.GetPeer());
        Connection.SetConnectionState(USOCK_Closed);
    }
    // Held while it goes: the list was its last strong holder.
    const TObjectPtr<UNetConnection> Holder = *Found;
    ClientConnections.erase(Found);

    if (APlayerController* const Controller = Connection.GetPlayerController())
    {
        // Cleared before Destroy, so that the controller no longer refers to the departing link
        // while it is being ended.
        Controller->NetConnection = nullptr;
        // Its controller's end logs the player out of the game mode.
        if (!Controller->IsActorBeingDestroyed())
        {
            Controller->Destroy();
        }
    }
}

void UIpNetDriver::LoseHost(const ENetworkFailure::Type FailureType, const FString& Why)
{
    UIpConnection* const Connection = Cast<UIpConnection>(ServerConnection.Get());
    // The closed state makes this run once per link: whichever of a Leave, a time-out or a closed
    // socket comes first is reported, and later ones are ignored.
    if (!Connection || Connection->GetConnectionState() == USOCK_Closed)
    {
        return;
    }
    HostLinkClosedAt = 0.0;
    UE_LOG(LogNet, Log, "Lost the host %s:%d: %s", *HostName, HostPort, *Why);
    Transport->Disconnect(Connection->GetPeer());
    Connection->SetConnectionState(USOCK_Closed);
    // A login still under way is reported to the pending game alone; after that the engine hears
    // of the loss, with the world it concerns.
    if (PendingNetGame.IsValid() && !PendingNetGame->bSuccessfullyConnected)
    {
        PendingNetGame->NotifyFailed(FailureType, Why);
        return;
    }
    UWorld* const InWorld = World.Get();
    if (UEngine* const Engine = UEngine::GetEngineForWorld(InWorld))
    {
        Engine->BroadcastNetworkFailure(InWorld, this, FailureType, Why);
    }
}

void UIpNetDriver::CheckTimeouts(const double Now)
{
    // Gathered first and dropped below, since DropLinkNow changes the list that the check walks
    // over.
    TArray<UIpConnection*> Silent;
    const auto Check = [&](UNetConnection* const Base)
    {
        UIpConnection* const Connection = Cast<UIpConnection>(Base);
        if (!Connection || Connection->GetConnectionState() == USOCK_Closed)
        {
            return;
        }
        const UIpConnection::ELoginStage Stage = Connection->LoginStage;
        // With ConnectionTimeout 20 s, InitialConnectTimeout 60 s and HelloTimeout 5 s, a player
        // in the game may be silent for 20 s, a link the host hasn't had a Hello from for 5 s, and
        // anyone else still logging in for 60 s.
        const double Limit = Stage == UIpConnection::ELoginStage::Joined ? ConnectionTimeout
                             : bIsServer && Stage == UIpConnection::ELoginStage::AwaitingHello
                                 ? HelloTimeout
                                 : std::max(ConnectionTimeout, InitialConnectTimeout);
        if (Now - Connection->LastReceiveTime > Limit)
        {
            Silent.push_back(Connection);
        }
    };
    Check(ServerConnection.Get());
    for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
    {
        Check(Client.Get());
    }
    for (UIpConnection* const Connection : Silent)
    {
        const double Seconds = Now - Connection->LastReceiveTime;
        UE_LOG(LogNet, Warning, "The connection to %s timed out: nothing arrived for %.1f s.",
               *BwIpNetDriverPrivate::DescribeConnection(*Connection), Seconds);
        if (bIsServer)
        {
            const FString PeerId = Connection->LinkPeerId;
            DropLinkNow(*Connection, FString::Printf("it timed out after %.1f s", Seconds));
            NotifyLinkClosed(PeerId, ENetLinkCloseReason::TimedOut);
        }
        else if (!CloseHostLink(ENetLinkCloseReason::TimedOut))
        {
            LoseHost(ENetworkFailure::ConnectionTimeout,
                     FString::Printf("The host stopped answering: nothing arrived for %.0f s.", Seconds));
        }
    }
}

void UIpNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parameters, UObject* SubObject)
{
    if (bShutDown || !Actor || !Function || !ObjectMap)
    {
        return;
    }
    UObject& Object = SubObject ? *SubObject : static_cast<UObject&>(*Actor);
    FNetWriter Payload;
    uint32 NetId = 0;
    // The parameters are written now, with the values they have at the call, though the message
    // leaves at the frame's end. NetId comes back with it, so that SendQueuedCalls can test
    // whether a joiner has the actor.
    if (!BwNetRemoteCalls::WriteCall(Payload, *ObjectMap, *Actor, Object, *Function, Parameters, NetId))
    {
        UE_LOG(LogNet, Warning, "%s of %s can't be sent: %s doesn't replicate", *Function->GetName(), *Object.GetName(),
               *Actor->GetName());
        return;
    }
    const ENetDelivery Channel =
        Function->HasAnyFunctionFlags(FUNC_NetReliable) ? ENetDelivery::Reliable : ENetDelivery::Unreliable;
    if (!bIsServer)
    {
        UIpConnection* const Connection = Cast<UIpConnection>(ServerConnection.Get());
        // Before the map is loaded the link isn't open, and the call is dropped rather than kept.
        if (Connection && Connection->GetConnectionState() == USOCK_Open)
        {
            Connection->QueueCall(NetId, std::move(Payload), Channel);
        }
        return;
    }
    if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
    {
        for (UIpConnection* const Connection : GetJoinedConnections())
        {
            if (FNetServerReplication::IsRelevantTo(*Actor, *Connection))
            {
                // QueueCall takes the bytes over, so each receiver needs a copy of its own and
                // Payload stays whole for the next.
                FNetWriter Copy = Payload;
                Connection->QueueCall(NetId, std::move(Copy), Channel);
            }
        }
        return;
    }
    // What is left on a host goes to the actor's owner alone. An actor with no joined owner gives
    // no receiver, and the call ends here without a message.
    UIpConnection* const Owner = Cast<UIpConnection>(Actor->GetNetConnection());
    if (Owner && Owner->LoginStage == UIpConnection::ELoginStage::Joined && Owner->GetConnectionState() == USOCK_Open)
    {
        Owner->QueueCall(NetId, std::move(Payload), Channel);
    }
}

void UIpNetDriver::NotifyActorDestroyed(AActor* Actor)
{
    if (ServerReplication)
    {
        ServerReplication->NotifyActorDestroyed(Actor);
    }
    if (ClientReplication)
    {
        ClientReplication->NotifyActorDestroyed(Actor);
    }
}

void UIpNetDriver::TickFlush(const float DeltaSeconds)
{
    if (bShutDown || !Transport)
    {
        return;
    }
    const double Now = GetElapsedTime();
    // Replication keeps the frames' time, so that a run on a fixed step replicates as often per frame.
    ReplicationClock += DeltaSeconds > 0.0f ? DeltaSeconds : 0.0f;
    if (bIsServer && World.IsValid())
    {
        const TArray<UIpConnection*> Joined = GetJoinedConnections();
        // A rate below 1 counts as 1, so full passes are due at least once a second.
        const double Interval = 1.0 / std::max(NetServerMaxTickRate, 1.0f);
        // The small allowance absorbs rounding: at 30 passes a second with frames of 1/30 s, a sum
        // a hair under the interval would otherwise put the pass off by a frame and halve the
        // rate.
        const bool bFullPass = ReplicationClock - LastReplicationTime >= Interval - 1.0e-6;
        if (bFullPass)
        {
            LastReplicationTime = ReplicationClock;
        }
        // Called on each tick, full pass or not, and ahead of the queued calls: those are sent
        // only to links whose Channels hold the actor, so one first replicated in this tick must
        // be recorded by then.
        ServerReplication->Replicate(*World, Joined, ReplicationClock, bFullPass);
        for (UIpConnection* const Connection : Joined)
        {
            Connection->SendQueuedCalls();
        }
        // Comes after the calls, so that a last call on an actor is written before the message
        // that removes it.
        ServerReplication->SendDestroys(Joined);
    }
    else if (UIpConnection* const Connection = Cast<UIpConnection>(ServerConnection.Get()))
    {
        Connection->SendQueuedCalls();
    }
    // Written before SendPackets so that a keep-alive leaves in this tick. With KeepAliveTime at
    // 0.2 s, a link that last sent at 10.0 s gets one from 10.2 s on.
    SendKeepAlives(Now);
    SendPackets();
    Transport->Flush();
}

void UIpNetDriver::SendKeepAlives(const double Now)
{
    const auto Keep = [&](UNetConnection* const Base)
    {
        UIpConnection* const Connection = Cast<UIpConnection>(Base);
        if (Connection && Connection->GetConnectionState() != USOCK_Closed &&
            Now - Connection->LastSendTime >= KeepAliveTime)
        {
            // Unreliable is enough: if one is lost, the next takes its place, and its arrival is
            // all the other side needs.
            Connection->SendMessage(EMessage::KeepAlive, FNetWriter(), ENetDelivery::Unreliable);
        }
    };
    Keep(ServerConnection.Get());
    for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
    {
        Keep(Client.Get());
    }
}

void UIpNetDriver::SendPackets()
{
    if (UNetConnection* const Server = ServerConnection.Get())
    {
        Cast<UIpConnection>(Server)->SendPendingPackets();
    }
    for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
    {
        Cast<UIpConnection>(Client.Get())->SendPendingPackets();
    }
}

void UIpNetDriver::Shutdown()
{
    if (bShutDown)
    {
        return;
    }
    // Set before anything is sent or released, so that a second call made during the shutdown
    // returns at once.
    bShutDown = true;
    if (Transport)
    {
        // A joiner that hears ServerTravel follows the host or tries again; Left ends its game.
        const ELeaveReason Reason = bServerTravelPending ? ELeaveReason::ServerTravel : ELeaveReason::Left;
        const FString Text = bIsServer ? FString("The host left the game.") : FString("The player left the game.");
        const auto Leave = [&](UNetConnection* const Base)
        {
            UIpConnection* const Connection = Cast<UIpConnection>(Base);
            if (Connection && Connection->GetConnectionState() != USOCK_Closed)
            {
                // The calls made since the last frame go first: a server travel's ClientTravel among them.
                Connection->SendQueuedCalls();
                Connection->CloseWithReason(Reason, Text);
            }
        };
        Leave(ServerConnection.Get());
        for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
        {
            Leave(Client.Get());
        }
        Transport->Flush();
        // Released once the farewells are flushed. The ticks test for a missing transport, and
        // connections see null from GetTransport.
        Transport.reset();
    }
    for (const TObjectPtr<UNetConnection>& Client : ClientConnections)
    {
        if (APlayerController* const Controller = Client->GetPlayerController())
        {
            // Unlike DropConnection, this leaves the controllers in the world and only cuts their
            // reference to a link that is going away.
            Controller->NetConnection = nullptr;
        }
    }
    ClientConnections.clear();
    ServerConnection = nullptr;
    // The copies of replicated values hold references: they go now, with the world they came from.
    ServerReplication.reset();
    ClientReplication.reset();
    // Goes last of the three, because both replication objects were built on a reference to it.
    ObjectMap.reset();
    if (bIsServer && ListenPort > 0)
    {
        UE_LOG(LogNet, Log, "Stopped listening on port %d", ListenPort);
    }
}

FString UIpNetDriver::LowLevelGetNetworkNumber() const
{
    // Empty before a transport is opened and after shutdown.
    return Transport ? Transport->GetLocalAddress() : FString();
}
