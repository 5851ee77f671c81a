#pragma once

#include "Containers/Containers.h"
#include "Engine/Engine.h"
#include "Engine/NetDriver.h"
#include "NetLimits.h"
#include "NetLinks.h"
#include "NetMessages.h"
#include "NetPropertySerializer.h"
#include "NetTransport.h"
#include "UObject/WeakObjectPtr.h"

#include "IpNetDriver.generated.h"

class FNetClientReplication;
class FNetObjectMap;
class FNetReader;
class FNetServerReplication;
class UIpConnection;

// The net layer's driver: a listen server's joiners or a joiner's host, over the transport (ENet, or the
// in-process loopback in tests). It runs the login (Hello, Welcome or Failure, Join), hands the joined
// connections to replication, sends and runs remote calls, keeps links alive and times silent ones out, and
// closes a connection whose packet breaks the protocol, with a log line. Settings come from
// [/Script/EngineNet.IpNetDriver] of the engine's configuration. Game thread only.
UCLASS(Transient)
class UIpNetDriver : public UNetDriver
{
    GENERATED_BODY()
public:
    UIpNetDriver();
    ~UIpNetDriver() override;
    void BeginDestroy() override;

    bool InitListen(UWorld* InWorld, const FURL& URL, FString& OutError) override;
    bool InitConnect(UPendingNetGame* InPendingNetGame, const FURL& URL, FString& OutError) override;
    void SetWorld(UWorld* InWorld) override;
    void TickDispatch(float DeltaSeconds) override;
    void TickFlush(float DeltaSeconds) override;
    void ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parameters, UObject* SubObject) override;
    void NotifyActorDestroyed(AActor* Actor) override;
    void Shutdown() override;
    FString LowLevelGetNetworkNumber() const override;
    double GetElapsedTime() const override;

    INetTransport* GetTransport() const { return Transport.get(); }
    int32 NumReplicatedActors() const override;
    // An actor's net id on this side (0 for none), and the actor with that id here.
    uint32 GetNetIdOf(const AActor* Actor) const;
    AActor* FindActorByNetId(uint32 NetId) const;

    // A connection silent this long (in seconds) is closed; before it has joined, InitialConnectTimeout.
    float ConnectionTimeout = 15.0f;
    float InitialConnectTimeout = 30.0f;
    // A link that hasn't said who it is (Hello) this long after it opened is closed: half-open links can't
    // hold the server's places.
    float HelloTimeout = 5.0f;
    // A link that has sent nothing for this long sends a keep-alive.
    float KeepAliveTime = 0.25f;
    // How many times a second the server looks at its actors for changes (each also has its own frequency).
    float NetServerMaxTickRate = 30.0f;
    // Joiners a server takes at once; links beyond it are refused at their Hello.
    static constexpr int32 DefaultMaxClients = 16;
    int32 MaxClients = DefaultMaxClients;
    // Links a server takes from one address at once, whatever their stage: one machine can't hold the places
    // that others would join through.
    int32 MaxLinksPerAddress = 4;

private:
    void LoadSettings();
    void HandleConnected(uint32 Peer);
    void HandleDisconnected(uint32 Peer, bool bTimedOut);
    void HandlePacket(UIpConnection& Connection, const TArray<uint8>& Data);
    // False when the message breaks the protocol (the reader's error, or a message the stage doesn't allow).
    bool HandleMessage(UIpConnection& Connection, BwNetProtocol::EMessage Type, FNetReader& Reader);
    bool HandleServerMessage(UIpConnection& Connection, BwNetProtocol::EMessage Type, FNetReader& Reader);
    bool HandleClientMessage(UIpConnection& Connection, BwNetProtocol::EMessage Type, FNetReader& Reader);
    bool ReceiveHello(UIpConnection& Connection, FNetReader& Reader);
    // The service's word on a joiner's ticket (the id it proves, or empty): the joiner is known by it, then
    // welcomed or refused as any joiner.
    void TakeCheckedTicket(UIpConnection& Connection, const FString& PeerId, const FString& Options);
    void AdmitJoiner(UIpConnection& Connection, const FString& Options);
    bool ReceiveJoin(UIpConnection& Connection);
    bool ReceiveWelcome(FNetReader& Reader);
    bool ReceiveFailure(FNetReader& Reader);
    bool ReceiveLeave(UIpConnection& Connection, FNetReader& Reader);
    bool ReceiveCall(UIpConnection& Connection, FNetReader& Reader);
    // Says once per link, after a packet, that its peer's new names are no longer taken.
    void NoteRefusedNames(UIpConnection& Connection);
    void SendHello();
    // Refuses a joiner: the reason goes to it, then the link closes.
    void RefuseJoiner(UIpConnection& Connection, ENetworkFailure::Type FailureType, const FString& Reason);
    void CheckTimeouts(double Now);
    // Server: the links that haven't said Hello may fill only the spare room; when one more comes, the one silent
    // longest goes.
    void DropSilentLinksOverRoom();
    UIpConnection& ChooseSilentLinkToDrop() const;
    // Server: a name for a new link's connection object.
    FName ChooseLinkName();
    // Server: a link with nothing more to hear (it never said Hello, it left, it went silent) goes at once, its
    // place free for the next.
    void DropLinkNow(UIpConnection& Connection, const FString& Why);
    void SendKeepAlives(double Now);
    void SendPackets();
    // Server: the joiner's link is gone; its controller logs out. Client: the link to the host is gone.
    void DropConnection(UIpConnection& Connection, const FString& Why);
    void LoseHost(ENetworkFailure::Type FailureType, const FString& Why);
    // A link known by its peer's online id closed: the link notices hear why.
    void NotifyLinkClosed(const FString& PeerId, ENetLinkCloseReason Reason);
    // Joiner: the link to a host known by its join code is gone. With someone listening, they hear it and the game
    // has HostLinkGraceSeconds to end it in its own words before LoseHost does; false, with nobody listening or a
    // host known only by address, for LoseHost at once.
    bool CloseHostLink(ENetLinkCloseReason Reason);
    void CheckHostLinkGrace(double Now);
    void TryReconnect(double Now);
    UIpConnection* FindConnection(uint32 Peer) const;
    TArray<UIpConnection*> GetJoinedConnections() const;

    // The names each joiner's machine may still add here, by its address, kept for the driver's life so that a
    // joiner can't renew its allowance by joining again; on a joiner, the host's.
    TMap<FString, FNetNameAllowance> NameAllowances;
    FNetNameAllowance HostNames{BwNetLimits::MaxNewNamesFromHost};
    TUniquePtr<INetTransport> Transport;
    TUniquePtr<FNetObjectMap> ObjectMap;
    TUniquePtr<FNetServerReplication> ServerReplication;
    TUniquePtr<FNetClientReplication> ClientReplication;
    TWeakObjectPtr<UPendingNetGame> PendingNetGame;
    TArray<FNetTransportEvent> Events;
    FString HostName;
    int32 HostPort = 0;
    int32 ListenPort = 0;
    double StartSeconds = 0.0;
    // The frames' time since the driver started, and when the server last looked at every due actor.
    double ReplicationClock = 0.0;
    double LastReplicationTime = -1.0e9;
    // A joiner whose host closed the link before the welcome (as a host does while it moves to a new map)
    // tries again, a few times.
    double ReconnectAt = 0.0;
    int32 ReconnectsLeft = 3;
    // Silent links pushed out of the full room since the line that last summed them up, and when that was.
    int32 SilentLinksDropped = 0;
    double SilentDropsLoggedAt = -1.0e9;
    // Joiner: when the link to its host closed and the game was told (CloseHostLink); 0 when it wasn't.
    double HostLinkClosedAt = 0.0;
    bool bShutDown = false;
};
