#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class FNetClassInfo;
class FNetObjectMap;
class FNetWriter;
class UIpConnection;
class UObject;
class UWorld;
struct FNetActorChannel;
struct FNetObjectChannel;

// The server's half of actor replication. Each pass it finds the world's replicated actors, looks at the
// fields of those that are due (their net update frequency, or ForceNetUpdate) for changes, and writes to
// each connection the actors it hasn't been sent yet (SpawnActor), the changes it hasn't seen (UpdateActor),
// and the actors that went (DestroyActor). A change is looked for once per actor, whatever the number of
// connections: each field keeps a copy of its value and a count of its changes, and a connection remembers
// the count it was last sent.
class FNetServerReplication
{
public:
    explicit FNetServerReplication(FNetObjectMap& InObjectMap);
    ~FNetServerReplication();
    FNetServerReplication(const FNetServerReplication&) = delete;
    FNetServerReplication& operator=(const FNetServerReplication&) = delete;

    // One pass over the world for the joined connections. bFullPass: the driver's replication rate allows a
    // look at every actor that is due; otherwise only those that asked (ForceNetUpdate) or that a connection
    // hasn't been sent yet.
    void Replicate(UWorld& World, const TArray<UIpConnection*>& Connections, double Now, bool bFullPass);
    // The actor goes: its connections are told once this frame's remote calls have gone.
    void NotifyActorDestroyed(AActor* Actor);
    // Tells the connections of the actors that went. After the frame's remote calls.
    void SendDestroys(const TArray<UIpConnection*>& Connections);
    // Tells a joiner that has just joined which of the map's replicated actors are gone already.
    void SendDestroyedStartupActors(UIpConnection& Connection) const;
    // Whether the actor replicates to the connection (a player's controller only to its own).
    static bool IsRelevantTo(const AActor& Actor, const UIpConnection& Connection);
    // How many actors replicate.
    int32 NumActors() const { return static_cast<int32>(Actors.size()); }

private:
    // One replicated object of an actor (the actor itself, or one of its replicated components).
    struct FObjectShadow;
    struct FActorState;

    FActorState* FindOrAddState(AActor& Actor);
    void CompareFields(FActorState& State);
    void ReplicateToConnection(FActorState& State, UIpConnection& Connection);
    void WriteSpawn(FActorState& State, UIpConnection& Connection, FNetActorChannel& Channel, FNetWriter& Out);
    bool WriteUpdate(FActorState& State, UIpConnection& Connection, FNetActorChannel& Channel, FNetWriter& Out);
    // The object's changed fields for the connection as one block; false when it has none. bInitial writes
    // every field that differs from the class's defaults (the actor's first replication to the connection).
    bool WriteObjectBlock(FObjectShadow& Shadow, int32 ObjectIndex, bool bOwner, bool bInitial, FNetObjectChannel& Sent,
                          FNetWriter& Out);
    void ForgetActor(uint32 NetId);

    FNetObjectMap& ObjectMap;
    TMap<uint32, TUniquePtr<FActorState>> Actors;
    TArray<uint32> Destroyed;
    // The map places of replicated map actors that were destroyed.
    TSet<int32> DestroyedStartup;
};
