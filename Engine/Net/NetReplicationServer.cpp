/*
 * Sends the host's replicated actors to each connection as spawn, update and destroy messages. An
 * actor has one FActorState, whose shadows hold the last seen values and a serial per field; each
 * connection's channel holds the serials it was last sent, so one comparison serves all
 * connections. Replicate walks the world's actors, compares those that are due and has
 * ReplicateToConnection open, update or close a channel. NotifyActorDestroyed only queues
 * destroyed actors; SendDestroys tells the connections and then frees the states and net ids.
 */
#include "NetReplicationServer.h"

#include "Components/ActorComponent.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"
#include "IpConnection.h"
#include "NetActorChannel.h"
#include "NetClassInfo.h"
#include "NetFastArray.h"
#include "NetLogs.h"
#include "NetMessages.h"
#include "NetObjectMap.h"
#include "NetPropertySerializer.h"
#include "NetWire.h"
#include "UObject/Class.h"
#include "UObject/Property.h"

using BwNetProtocol::EMessage;
using BwNetProtocol::ESpawnKind;

// One object's fields as last seen. Values and Serials run parallel to Info->GetFields(), and the
// same index names the field on the wire. The constructor uses InInfo and InObject straight away,
// so neither may be null.
struct FNetServerReplication::FObjectShadow
{
    FObjectShadow(UObject* InObject, const FNetClassInfo* InInfo) : Object(InObject), Info(InInfo)
    {
        for (const FNetFieldInfo& Field : Info->GetFields())
        {
            void* const Copy = Field.FastArrayItems ? nullptr : Field.Property->AllocateAndInitializeValue();
            if (Copy)
            {
                Field.Property->CopyValue(Copy, Field.Property->ContainerPtrToValuePtr(InObject));
            }
            Values.push_back(Copy);
            // Serials start at 1 and a channel's SentSerials at 0, so a field the channel was
            // never sent counts as changed: an owner-only field at 1 goes out in the next update
            // after the connection becomes the owner, even if its value hasn't moved.
            Serials.push_back(1);
        }
    }
    ~FObjectShadow()
    {
        for (size_t Index = 0; Index < Values.size(); ++Index)
        {
            if (Values[Index])
            {
                Info->GetFields()[Index].Property->DestroyAndFreeValue(Values[Index]);
            }
        }
    }
    FObjectShadow(const FObjectShadow&) = delete;
    FObjectShadow& operator=(const FObjectShadow&) = delete;

    TWeakObjectPtr<UObject> Object;
    const FNetClassInfo* Info;
    // The value last looked at, and how many times it was seen changed (fast arrays keep none: each
    // connection's change is worked out from the list itself).
    TArray<void*> Values;
    TArray<uint32> Serials;
};

// What the connections share about one actor. Objects is filled once, when the state is made, and
// a component that goes away keeps its entry, since positions in the list are the object indices
// clients already use.
struct FNetServerReplication::FActorState
{
    uint32 NetId = 0;
    TWeakObjectPtr<AActor> Actor;
    // The actor first, then its replicated components in their order.
    TArray<TUniquePtr<FObjectShadow>> Objects;
    double NextUpdateTime = 0.0;
    // Whether the fields were looked at in this pass.
    bool bCompared = false;
};

FNetServerReplication::FNetServerReplication(FNetObjectMap& InObjectMap) : ObjectMap(InObjectMap) {}
FNetServerReplication::~FNetServerReplication() = default;

bool FNetServerReplication::IsRelevantTo(const AActor& Actor, const UIpConnection& Connection)
{
    return !Actor.bOnlyRelevantToOwner || Actor.GetNetConnection() == &Connection;
}

FNetServerReplication::FActorState* FNetServerReplication::FindOrAddState(AActor& Actor)
{
    const uint32 NetId = ObjectMap.GetOrAssignNetId(&Actor);
    if (NetId == 0)
    {
        return nullptr;
    }
    TUniquePtr<FActorState>& Entry = Actors[NetId];
    if (!Entry)
    {
        Entry = MakeUnique<FActorState>();
        Entry->NetId = NetId;
        Entry->Actor = &Actor;
        Entry->Objects.push_back(MakeUnique<FObjectShadow>(&Actor, FNetClassInfo::Get(Actor.GetClass())));
        TArray<UActorComponent*> Components;
        Actor.GetComponents(Components);
        for (UActorComponent* const Component : Components)
        {
            // The size counts the actor too: with a limit of 4, the last component is added at
            // size 4, making 5 objects. ReceiveSpawn refuses a longer list.
            if (Component->GetIsReplicated() && Entry->Objects.size() <= BwNetLimits::MaxComponents)
            {
                Entry->Objects.push_back(
                    MakeUnique<FObjectShadow>(Component, FNetClassInfo::Get(Component->GetClass())));
            }
        }
    }
    return Entry.get();
}

// Brings the shadows up to date and raises a field's serial by one if it differs from the last
// look, however often it changed between. A value that went from 3 to 5 and back to 3 goes
// unnoticed. Fast arrays have no copy and are skipped.
void FNetServerReplication::CompareFields(FActorState& State)
{
    State.bCompared = true;
    for (const TUniquePtr<FObjectShadow>& Shadow : State.Objects)
    {
        UObject* const Object = Shadow->Object.Get();
        if (!Object)
        {
            continue;
        }
        const TArray<FNetFieldInfo>& Fields = Shadow->Info->GetFields();
        for (size_t Index = 0; Index < Fields.size(); ++Index)
        {
            const FProperty& Property = *Fields[Index].Property;
            void* const Copy = Shadow->Values[Index];
            const void* const Live = Property.ContainerPtrToValuePtr(Object);
            if (Copy && !Property.Identical(Copy, Live))
            {
                Property.CopyValue(Copy, Live);
                ++Shadow->Serials[Index];
            }
        }
    }
}

void FNetServerReplication::Replicate(UWorld& World, const TArray<UIpConnection*>& Connections, const double Now,
                                      const bool bFullPass)
{
    // By index: PreReplication may spawn actors, which wait for the next pass.
    const TArray<TObjectPtr<AActor>>& WorldActors = World.GetActors();
    const size_t NumActors = WorldActors.size();
    for (size_t ActorIndex = 0; ActorIndex < NumActors; ++ActorIndex)
    {
        AActor* const Actor = WorldActors[ActorIndex].Get();
        if (!Actor || !Actor->GetIsReplicated() || !Actor->HasAuthority() || !Actor->IsActorInitialized() ||
            Actor->IsActorBeingDestroyed())
        {
            continue;
        }
        FActorState* const State = FindOrAddState(*Actor);
        if (!State)
        {
            continue;
        }
        State->bCompared = false;
        const bool bDue = Actor->bPendingNetUpdate || (bFullPass && Now >= State->NextUpdateTime);
        if (bDue)
        {
            // Runs first so that values it sets are compared at once; the pending flag is cleared
            // last, as a request made meanwhile is already covered.
            Actor->PreReplication();
            CompareFields(*State);
            const float Frequency = Actor->GetNetUpdateFrequency();
            // A frequency of 10 makes the next update due 0.1 seconds from Now; 0 or less falls
            // back to one second.
            State->NextUpdateTime = Now + (Frequency > 0.0f ? 1.0 / Frequency : 1.0);
            Actor->bPendingNetUpdate = false;
        }
        for (UIpConnection* const Connection : Connections)
        {
            const bool bOpen = Connection->Channels.contains(State->NetId);
            // Connections without a channel are tried even when the actor isn't due, so a new
            // joiner needn't wait for its next update time.
            if (bDue || !bOpen)
            {
                ReplicateToConnection(*State, *Connection);
            }
        }
    }
}

// Brings one connection's channel in line with the actor: opens it with a spawn, updates it, or
// closes it with a destroy when the actor is no longer relevant. Sent serials move on as soon as a
// message is written, not when it arrives, so a lost one would not be made up for: these messages
// need reliable delivery.
void FNetServerReplication::ReplicateToConnection(FActorState& State, UIpConnection& Connection)
{
    AActor* const Actor = State.Actor.Get();
    // PreReplication may have destroyed it: the destroy goes out with the others.
    if (!Actor)
    {
        return;
    }
    const auto Found = Connection.Channels.find(State.NetId);
    if (!IsRelevantTo(*Actor, Connection))
    {
        if (Found != Connection.Channels.end())
        {
            FNetWriter Payload;
            Payload.WriteVarUInt(State.NetId);
            Connection.SendMessage(EMessage::DestroyActor, Payload, ENetDelivery::Reliable);
            Connection.Channels.erase(Found);
        }
        return;
    }
    // A client refuses a spawn past this number, so the actor is held back and tried again on
    // later passes; open channels still get updates.
    if (Connection.Channels.size() >= static_cast<size_t>(BwNetLimits::MaxActorsPerConnection) &&
        Found == Connection.Channels.end())
    {
        return;
    }
    // The actor wasn't due but this connection has no channel, so the shadows may be stale.
    // bCompared keeps this to once per pass, however many connections need the actor.
    if (!State.bCompared)
    {
        Actor->PreReplication();
        CompareFields(State);
    }
    FNetWriter Payload;
    if (Found == Connection.Channels.end())
    {
        FNetActorChannel& Channel = Connection.Channels[State.NetId];
        WriteSpawn(State, Connection, Channel, Payload);
        Connection.SendMessage(EMessage::SpawnActor, Payload, ENetDelivery::Reliable);
        return;
    }
    if (WriteUpdate(State, Connection, Found->second, Payload))
    {
        Connection.SendMessage(EMessage::UpdateActor, Payload, ENetDelivery::Reliable);
    }
}

namespace BwNetReplicationServerPrivate
{
ENetRole RoleFor(const AActor& Actor, const bool bOwner)
{
    return bOwner && Actor.GetRemoteRole() == ROLE_AutonomousProxy ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
}

void WriteTransform(FNetWriter& Out, const FTransform& Transform)
{
    const FVector& Location = Transform.GetLocation();
    const FQuat& Rotation = Transform.GetRotation();
    const FVector& Scale = Transform.GetScale3D();
    for (const double Value : {Location.X, Location.Y, Location.Z, Rotation.X, Rotation.Y, Rotation.Z, Rotation.W,
                               Scale.X, Scale.Y, Scale.Z})
    {
        Out.WriteDouble(Value);
    }
}

// Initial-only fields go in the spawn and never in an update, so a later change to one isn't sent.
bool PassesCondition(const ELifetimeCondition Condition, const bool bOwner, const bool bInitial)
{
    switch (Condition)
    {
    case COND_InitialOnly:
        return bInitial;
    case COND_OwnerOnly:
        return bOwner;
    case COND_SkipOwner:
        return !bOwner;
    case COND_None:
        return true;
    }
    return true;
}
} // namespace BwNetReplicationServerPrivate

// Appends one object's block to Out and updates Sent to match, or returns false with Out untouched
// when there is nothing to send. Fields go into Block first because their count and length come
// before them on the wire.
bool FNetServerReplication::WriteObjectBlock(FObjectShadow& Shadow, const int32 ObjectIndex, const bool bOwner,
                                             const bool bInitial, FNetObjectChannel& Sent, FNetWriter& Out)
{
    using namespace BwNetReplicationServerPrivate;
    UObject* const Object = Shadow.Object.Get();
    if (!Object)
    {
        return false;
    }
    const TArray<FNetFieldInfo>& Fields = Shadow.Info->GetFields();
    Sent.SentSerials.resize(Fields.size(), 0);
    const UObject* const Default = Object->GetClass()->GetDefaultObject();
    FNetWriter Block;
    int32 Count = 0;
    for (size_t Index = 0; Index < Fields.size(); ++Index)
    {
        const FNetFieldInfo& Field = Fields[Index];
        if (!PassesCondition(Field.Condition, bOwner, bInitial))
        {
            continue;
        }
        FNetWriter Value;
        bool bSend = false;
        // Fast arrays don't use the serials: the delta is worked out against this connection's
        // FastArrays entry, at spawn and update alike.
        if (Field.FastArrayItems)
        {
            bSend =
                BwNetFastArray::WriteDelta(Value, *Field.FastArrayItems, Field.Property->ContainerPtrToValuePtr(Object),
                                           Sent.FastArrays[static_cast<int32>(Index)], ObjectMap);
        }
        else if (bInitial)
        {
            // A joiner's copy starts from the class's defaults: only what differs goes.
            const void* const DefaultValue = Default ? Field.Property->ContainerPtrToValuePtr(Default) : nullptr;
            bSend = !DefaultValue || !Field.Property->Identical(Shadow.Values[Index], DefaultValue);
            // Marked as sent even when the default makes sending needless: if the default and the
            // value are both 100, the client already has 100, and only a later change raises the
            // serial above the one stored here.
            Sent.SentSerials[Index] = Shadow.Serials[Index];
        }
        else if (Shadow.Serials[Index] > Sent.SentSerials[Index])
        {
            bSend = true;
            Sent.SentSerials[Index] = Shadow.Serials[Index];
        }
        if (!bSend)
        {
            continue;
        }
        Block.WriteVarUInt(Index);
        if (Field.FastArrayItems)
        {
            Block.Append(Value);
        }
        else
        {
            // The shadow is written, not the live value, so what goes out is the value its serial
            // stands for.
            BwNetSerialization::WriteValue(Block, *Field.Property, Shadow.Values[Index], ObjectMap);
        }
        ++Count;
    }
    if (Count == 0)
    {
        return false;
    }
    FNetWriter Counted;
    Counted.WriteVarUInt(static_cast<uint64>(Count));
    Counted.Append(Block);
    Out.WriteVarUInt(static_cast<uint64>(ObjectIndex));
    // The length takes in the field count as well: 12 bytes of fields behind a one-byte count give
    // 13, just what the client hands its sub-reader.
    Out.WriteVarUInt(static_cast<uint64>(Counted.Num()));
    Out.Append(Counted);
    return true;
}

void FNetServerReplication::WriteSpawn(FActorState& State, UIpConnection& Connection, FNetActorChannel& Channel,
                                       FNetWriter& Out)
{
    using namespace BwNetReplicationServerPrivate;
    AActor* const Actor = State.Actor.Get();
    const bool bOwner = Actor->GetNetConnection() == &Connection;
    Out.WriteVarUInt(State.NetId);
    // Tested first, so that the world's settings are found through the world even if they also
    // have a startup index.
    if (Cast<AWorldSettings>(Actor) && Actor->GetWorld()->GetWorldSettings() == Actor)
    {
        Out.WriteByte(static_cast<uint8>(ESpawnKind::WorldSettings));
    }
    else if (Actor->NetStartupIndex != INDEX_NONE)
    {
        Out.WriteByte(static_cast<uint8>(ESpawnKind::Startup));
        Out.WriteVarUInt(static_cast<uint64>(Actor->NetStartupIndex));
    }
    else
    {
        Out.WriteByte(static_cast<uint8>(ESpawnKind::Dynamic));
    }
    Out.WriteString(Actor->GetClass()->GetPathName());
    WriteTransform(Out, Actor->GetActorTransform());
    Channel.SentRole = RoleFor(*Actor, bOwner);
    Out.WriteByte(static_cast<uint8>(Channel.SentRole));
    Out.WriteVarUInt(State.Objects.size() - 1);
    for (size_t Index = 1; Index < State.Objects.size(); ++Index)
    {
        // A component that has gone is still listed, with its class taken from the shadow, so that
        // those behind it keep their indices.
        const UObject* const Component = State.Objects[Index]->Object.Get();
        Out.WriteString(Component ? Component->GetName() : FString());
        Out.WriteString(State.Objects[Index]->Info->GetClass()->GetPathName());
    }
    Channel.Objects.resize(State.Objects.size());
    FNetWriter Blocks;
    int32 Count = 0;
    for (size_t Index = 0; Index < State.Objects.size(); ++Index)
    {
        Count += WriteObjectBlock(*State.Objects[Index], static_cast<int32>(Index), bOwner, true,
                                  Channel.Objects[Index], Blocks)
                     ? 1
                     : 0;
    }
    Out.WriteVarUInt(static_cast<uint64>(Count));
    Out.Append(Blocks);
}

bool FNetServerReplication::WriteUpdate(FActorState& State, UIpConnection& Connection, FNetActorChannel& Channel,
                                        FNetWriter& Out)
{
    using namespace BwNetReplicationServerPrivate;
    AActor* const Actor = State.Actor.Get();
    const bool bOwner = Actor->GetNetConnection() == &Connection;
    const ENetRole Role = RoleFor(*Actor, bOwner);
    FNetWriter Blocks;
    int32 Count = 0;
    Channel.Objects.resize(State.Objects.size());
    for (size_t Index = 0; Index < State.Objects.size(); ++Index)
    {
        Count += WriteObjectBlock(*State.Objects[Index], static_cast<int32>(Index), bOwner, false,
                                  Channel.Objects[Index], Blocks)
                     ? 1
                     : 0;
    }
    // A role change alone is worth a message: the client then gets the net id, the role and a
    // block count of 0.
    if (Count == 0 && Role == Channel.SentRole)
    {
        return false;
    }
    Channel.SentRole = Role;
    Out.WriteVarUInt(State.NetId);
    Out.WriteByte(static_cast<uint8>(Role));
    Out.WriteVarUInt(static_cast<uint64>(Count));
    Out.Append(Blocks);
    return true;
}

// Only queues, as the net id must stay mapped until SendDestroys has told the connections. Map
// actors are also remembered by startup index, which still names them to a connection that never
// had the net id.
void FNetServerReplication::NotifyActorDestroyed(AActor* Actor)
{
    if (const uint32 NetId = ObjectMap.FindNetId(Actor))
    {
        Destroyed.push_back(NetId);
    }
    if (Actor->NetStartupIndex != INDEX_NONE)
    {
        DestroyedStartup.insert(Actor->NetStartupIndex);
    }
}

// For a connection whose own copy of the map may still hold these actors; the set is kept for the
// next one.
void FNetServerReplication::SendDestroyedStartupActors(UIpConnection& Connection) const
{
    for (const int32 StartupIndex : DestroyedStartup)
    {
        FNetWriter Payload;
        Payload.WriteVarUInt(static_cast<uint64>(StartupIndex));
        Connection.SendMessage(EMessage::DestroyStartupActor, Payload, ENetDelivery::Reliable);
    }
}

void FNetServerReplication::SendDestroys(const TArray<UIpConnection*>& Connections)
{
    // Actors freed without being destroyed through their world go the same way.
    for (const auto& [NetId, State] : Actors)
    {
        // Ids are gathered here and erased only below, as ForgetActor changes the map this loop
        // walks; the search keeps an id queued by NotifyActorDestroyed from going in twice.
        if (!State->Actor.IsValid() && std::find(Destroyed.begin(), Destroyed.end(), NetId) == Destroyed.end())
        {
            Destroyed.push_back(NetId);
        }
    }
    for (const uint32 NetId : Destroyed)
    {
        for (UIpConnection* const Connection : Connections)
        {
            if (Connection->Channels.erase(NetId) > 0)
            {
                FNetWriter Payload;
                Payload.WriteVarUInt(NetId);
                Connection->SendMessage(EMessage::DestroyActor, Payload, ENetDelivery::Reliable);
            }
        }
        ForgetActor(NetId);
    }
    Destroyed.clear();
}

void FNetServerReplication::ForgetActor(const uint32 NetId)
{
    Actors.erase(NetId);
    ObjectMap.Remove(NetId);
}
