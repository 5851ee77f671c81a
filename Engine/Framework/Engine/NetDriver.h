#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "NetDriver.generated.h"

class AActor;
class UFunction;
class UNetConnection;
class UPendingNetGame;
class UWorld;
struct FURL;

// A world's link to the other machines of a networked game: a listen server's joiners, or a joiner's host.
// This is what the world, the engine and actors call; the net layer (Engine/Net) makes the real one, of the
// class the engine's configuration names, and does the sending, receiving and replicating. Game thread only.
UCLASS(Abstract, Transient)
class UNetDriver : public UObject
{
    GENERATED_BODY()
public:
    // The configured class's driver ([/Script/Engine.Engine] NetDriverClassName, the net layer's by default),
    // or null with the reason when there is none.
    static UNetDriver* CreateNetDriver(UObject* Outer, FString& OutError);

    // Listens for joiners of the world on the address's port ("Port=" option, else the configured [URL] Port,
    // else 7777). False, with the reason, when the port can't be had.
    virtual bool InitListen(UWorld* InWorld, const FURL& URL, FString& OutError) = 0;
    // Connects to the address's host; the pending game hears of the welcome or the failure. False, with the
    // reason, when no connection can even be tried.
    virtual bool InitConnect(UPendingNetGame* InPendingNetGame, const FURL& URL, FString& OutError) = 0;
    // The joiner's world has loaded the host's map: the driver joins the game in it.
    virtual void SetWorld(UWorld* InWorld);
    UWorld* GetWorld() const;

    // What arrived since the last frame: joins and leaves, replicated state, remote calls. At the frame's start.
    virtual void TickDispatch(float DeltaSeconds) = 0;
    // What this frame changed and called, sent. At the frame's end.
    virtual void TickFlush(float DeltaSeconds) = 0;
    // Sends a remote call of the actor (or of its component SubObject) to where it runs.
    virtual void ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parameters, UObject* SubObject) = 0;
    // A replicated actor is being destroyed: the joiners' copies go too.
    virtual void NotifyActorDestroyed(AActor* Actor) = 0;
    // Tells every other machine why it ends (the host left, or travels to a new map) and closes the links.
    virtual void Shutdown() = 0;

    // A server: it has joiners rather than a host.
    bool IsServer() const { return bIsServer; }
    // This machine's address as the other side sees it: "host:port"; empty when unknown.
    virtual FString LowLevelGetNetworkNumber() const { return FString(); }
    // Real seconds since the driver started: what a connection's LastReceiveTime counts in.
    virtual double GetElapsedTime() const { return 0.0; }
    // The replicated actors on this side: what a server sends, or what a joiner has of its host's.
    virtual int32 NumReplicatedActors() const { return 0; }
    // A joiner's seconds since anything last arrived from its host, never below 0; -1 on a server, without a
    // link to the host, or once that link is no longer open (closed, or following the host to a new map).
    double GetSecondsSinceServerHeard() const;

    // The server has told its joiners to follow it into a new map, so its closing links mean no leaving.
    bool bServerTravelPending = false;

    // A joiner's link to its host; null on a server.
    UPROPERTY(Transient) TObjectPtr<UNetConnection> ServerConnection;
    // A server's links to its joiners, in the order they came.
    UPROPERTY(Transient) TArray<TObjectPtr<UNetConnection>> ClientConnections;

protected:
    TWeakObjectPtr<UWorld> World;
    bool bIsServer = false;
};
