#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

class AActor;
class FNetClassInfo;
class FNetObjectMap;
class FNetReader;
class UClass;
class UNetConnection;
class UObject;
class UWorld;
struct FNetNameAllowance;
struct FNetReadState;

// The joiner's half of actor replication: makes the copies of the host's actors (or finds the map's own),
// applies the fields that arrive and runs their OnRep_ handlers when a value changed, destroys the copies the
// host destroyed, and hands the joiner's own player controller to its local player. A field that names an
// actor not yet here is read again when more actors arrive.
class FNetClientReplication
{
public:
    // Names the host sends come out of the allowance, which outlives this.
    FNetClientReplication(FNetObjectMap& InObjectMap, FNetNameAllowance& InNames);
    ~FNetClientReplication();
    FNetClientReplication(const FNetClientReplication&) = delete;
    FNetClientReplication& operator=(const FNetClientReplication&) = delete;

    void SetWorld(UWorld* InWorld, UNetConnection* InServerConnection);

    // Each reads one message's payload; false, with the reader's error set, for bytes that are no such message
    // (the connection then closes). What the joiner can't make or find is logged and passed over.
    bool ReceiveSpawn(FNetReader& Reader);
    bool ReceiveUpdate(FNetReader& Reader);
    bool ReceiveDestroy(FNetReader& Reader);
    bool ReceiveDestroyStartup(FNetReader& Reader);
    // Reads again the fields whose references were missing, once more actors have arrived.
    void RetryUnresolved();
    // A copy was destroyed on this side: the host's later word of it is passed over.
    void NotifyActorDestroyed(AActor* Actor);
    int32 NumActors() const { return static_cast<int32>(Channels.size()); }

private:
    struct FChannel
    {
        TWeakObjectPtr<AActor> Actor;
        // The actor, then its replicated components as the host listed them (null where not found).
        TArray<TWeakObjectPtr<UObject>> Objects;
        TArray<const FNetClassInfo*> Infos;
        // (object, field) to the bytes last read for it, while a reference in them is missing.
        TMap<std::pair<int32, int32>, TArray<uint8>> Unresolved;
    };
    struct FNotify
    {
        TWeakObjectPtr<UObject> Object;
        int32 ObjectIndex = 0;
        int32 FieldIndex = 0;
    };

    AActor* MakeActor(uint8 Kind, int32 StartupIndex, UClass* Class, const struct FTransform& Transform,
                      bool& bOutSpawned);
    bool ReadBlocks(FNetReader& Reader, FChannel& Channel, TArray<FNotify>& OutNotifies);
    bool ApplyField(FNetReader& Reader, FChannel& Channel, int32 ObjectIndex, int32 FieldIndex, FNetReadState& State,
                    TArray<FNotify>& OutNotifies);
    void RunNotifies(FChannel& Channel, const TArray<FNotify>& Notifies);
    void TakeOwnController(AActor& Actor);

    FNetObjectMap& ObjectMap;
    FNetNameAllowance& Names;
    TMap<uint32, FChannel> Channels;
    TWeakObjectPtr<UWorld> World;
    UNetConnection* ServerConnection = nullptr;
    bool bActorsArrived = false;
};
