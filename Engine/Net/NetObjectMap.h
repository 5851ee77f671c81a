#pragma once

#include "Containers/Containers.h"
#include "NetPropertySerializer.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class UWorld;

// One driver's names for objects: the net ids of replicated actors (the server gives them out, the joiner
// learns them from SpawnActor), map-placed actors by their place in the map, their components by name, and
// everything outside the world by path. A joiner loads an asset it is sent the path of; a server only finds
// what it has (a joiner's path never makes it load anything).
class FNetObjectMap final : public INetObjectMap
{
public:
    explicit FNetObjectMap(bool bInServer) : bServer(bInServer) {}

    void SetWorld(UWorld* InWorld);

    // The actor's net id; on a server a replicated actor of the world gets one now. 0 for none.
    uint32 GetOrAssignNetId(AActor* Actor);
    uint32 FindNetId(const AActor* Actor) const;
    AActor* FindActor(uint32 NetId) const;
    // The joiner's side: the host named the actor so.
    void Register(uint32 NetId, AActor* Actor);
    void Remove(uint32 NetId);
    // The map-placed actor at that place of the world's map, or null.
    AActor* FindStartupActor(int32 StartupIndex);
    // How many actors have ids.
    int32 Num() const { return static_cast<int32>(ById.size()); }

    void WriteObject(FNetWriter& Writer, UObject* Object) override;
    UObject* ReadObject(FNetReader& Reader, bool& bOutUnresolved) override;

private:
    // An actor of the world as a reference: its net id, else its place in the map; false when it has neither.
    bool WriteActor(FNetWriter& Writer, AActor* Actor);
    AActor* ReadActor(FNetReader& Reader, bool& bOutUnresolved);
    AActor* ReadActorOfKind(uint8 Kind, FNetReader& Reader, bool& bOutUnresolved);
    bool IsInWorld(const UObject* Object) const;

    TMap<uint32, TWeakObjectPtr<AActor>> ById;
    TMap<const AActor*, uint32> IdByActor;
    TMap<int32, TWeakObjectPtr<AActor>> StartupActors;
    TWeakObjectPtr<UWorld> World;
    uint32 NextNetId = 1;
    bool bServer;
    bool bStartupActorsFound = false;
};
