/*
 * Turns the host's spawn, update and destroy messages into local actors and field values. A spawn
 * opens a channel under the actor's net id, listing its objects and their class infos; later
 * blocks name objects and fields by index alone. Spawns and updates share ReadBlocks and
 * ApplyField, which write the values and queue changed fields, and RunNotifies calls the handlers
 * once the whole message is applied. Fields with missing references stay in the channel as bytes
 * until RetryUnresolved reads them again. SetWorld must come first, since a spawn without a world
 * yields no actor.
 */
#include "NetReplicationClient.h"

#include "Components/ActorComponent.h"
#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "NetClassInfo.h"
#include "NetFastArray.h"
#include "NetLimits.h"
#include "NetLogs.h"
#include "NetMessages.h"
#include "NetObjectMap.h"
#include "NetPropertySerializer.h"
#include "NetWire.h"
#include "UObject/Class.h"
#include "UObject/Function.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Property.h"

#include <algorithm>
#include <cmath>

using BwNetProtocol::ESpawnKind;

namespace BwNetReplicationClientPrivate
{
// Ten doubles in the order WriteTransform sends them: location at 0 to 2, rotation as X, Y, Z, W
// at 3 to 6, scale at 7 to 9. OutTransform is left as it was if a value is infinite or NaN.
bool ReadTransform(FNetReader& Reader, FTransform& OutTransform)
{
    double Values[10] = {};
    for (double& Value : Values)
    {
        Value = Reader.ReadDouble();
        if (!std::isfinite(Value))
        {
            Reader.SetError("a place is not a finite number");
            return false;
        }
    }
    OutTransform = FTransform(FQuat(Values[3], Values[4], Values[5], Values[6]),
                              FVector(Values[0], Values[1], Values[2]), FVector(Values[7], Values[8], Values[9]));
    return !Reader.IsError();
}

bool ReadRole(FNetReader& Reader, ENetRole& OutRole)
{
    const uint8 Role = Reader.ReadByte();
    if (Role != ROLE_SimulatedProxy && Role != ROLE_AutonomousProxy)
    {
        Reader.SetError(FString::Printf("%d is no role a joiner's copy can have", static_cast<int32>(Role)));
        return false;
    }
    OutRole = static_cast<ENetRole>(Role);
    return true;
}

UClass* ReadClass(FNetReader& Reader, const UClass* Base)
{
    FString Path;
    if (!Reader.ReadString(Path, BwNetLimits::MaxPathBytes, "a class path"))
    {
        return nullptr;
    }
    UClass* const Class = UClass::FindClass(Path);
    if (!Class || !Class->IsChildOf(Base))
    {
        Reader.SetError(FString::Printf("%s names no %s class of this build", *Path, *Base->GetName()));
        return nullptr;
    }
    return Class;
}
} // namespace BwNetReplicationClientPrivate

FNetClientReplication::FNetClientReplication(FNetObjectMap& InObjectMap, FNetNameAllowance& InNames)
    : ObjectMap(InObjectMap), Names(InNames)
{
}
FNetClientReplication::~FNetClientReplication() = default;

// Channels of the former world are forgotten, not destroyed: their actors and their entries in the
// object map are left alone.
void FNetClientReplication::SetWorld(UWorld* InWorld, UNetConnection* InServerConnection)
{
    World = InWorld;
    ServerConnection = InServerConnection;
    Channels.clear();
}

// Finds or spawns the actor for a spawn message. Null is no protocol error: ReceiveSpawn keeps a
// channel without an actor and reads on. bOutSpawned is true only for an actor spawned here, which
// still needs FinishSpawning.
AActor* FNetClientReplication::MakeActor(const uint8 Kind, const int32 StartupIndex, UClass* Class,
                                         const FTransform& Transform, bool& bOutSpawned)
{
    bOutSpawned = false;
    UWorld* const InWorld = World.Get();
    if (!InWorld)
    {
        return nullptr;
    }
    if (Kind == static_cast<uint8>(ESpawnKind::WorldSettings))
    {
        return InWorld->GetWorldSettings();
    }
    if (Kind == static_cast<uint8>(ESpawnKind::Startup))
    {
        AActor* const Actor = ObjectMap.FindStartupActor(StartupIndex);
        // The class must match exactly, not merely by descent, because field indices on the wire
        // count through the sent class's field list.
        if (!Actor || Actor->GetClass() != Class)
        {
            UE_LOG(LogNet, Warning, "The host's map actor %d (a %s) is not in this copy of %s.", StartupIndex,
                   *Class->GetName(), *InWorld->GetMapName());
            return nullptr;
        }
        return Actor;
    }
    if (Class->HasAnyClassFlags(CLASS_Abstract))
    {
        UE_LOG(LogNet, Warning, "The host sent an actor of the abstract class %s.", *Class->GetName());
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    // Construction waits until ReceiveSpawn has applied the first fields. The host has already
    // settled the place, so a collision here mustn't prevent the spawn.
    Parameters.bDeferConstruction = true;
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AActor* const Actor = InWorld->SpawnActor(Class, Transform, Parameters);
    bOutSpawned = Actor != nullptr;
    return Actor;
}

// Reads in the order WriteSpawn writes: net id, kind, map place if there is one, class, transform,
// role, components, blocks. All but the blocks are read in full before an actor is made, so bytes
// that fail there leave no actor or channel behind.
bool FNetClientReplication::ReceiveSpawn(FNetReader& Reader)
{
    using namespace BwNetReplicationClientPrivate;
    const uint32 NetId = static_cast<uint32>(Reader.ReadVarUIntInRange(1, UINT32_MAX, "a net id"));
    const uint8 Kind = Reader.ReadByte();
    int32 StartupIndex = INDEX_NONE;
    if (Kind == static_cast<uint8>(ESpawnKind::Startup))
    {
        StartupIndex = static_cast<int32>(Reader.ReadVarUIntInRange(0, INT32_MAX, "a map place"));
    }
    else if (Kind != static_cast<uint8>(ESpawnKind::Dynamic) && Kind != static_cast<uint8>(ESpawnKind::WorldSettings))
    {
        Reader.SetError(FString::Printf("%d is no kind of actor", static_cast<int32>(Kind)));
    }
    UClass* const Class = Reader.IsError() ? nullptr : ReadClass(Reader, AActor::StaticClass());
    FTransform Transform;
    ENetRole Role = ROLE_SimulatedProxy;
    int32 NumComponents = 0;
    if (!Class || !ReadTransform(Reader, Transform) || !ReadRole(Reader, Role) ||
        !Reader.ReadCount(NumComponents, BwNetLimits::MaxComponents, 2, "an actor's components"))
    {
        return false;
    }
    if (Channels.contains(NetId) || Channels.size() >= static_cast<size_t>(BwNetLimits::MaxActorsPerConnection))
    {
        Reader.SetError(FString::Printf("actor %u is sent twice, or past the number a joiner takes", NetId));
        return false;
    }
    TArray<std::pair<FString, UClass*>> Components;
    for (int32 Index = 0; Index < NumComponents; ++Index)
    {
        FString Name;
        if (!Reader.ReadString(Name, BwNetLimits::MaxNameBytes, "a component's name"))
        {
            return false;
        }
        UClass* const ComponentClass = ReadClass(Reader, UActorComponent::StaticClass());
        if (!ComponentClass)
        {
            return false;
        }
        Components.emplace_back(Name, ComponentClass);
    }
    bool bSpawned = false;
    AActor* const Actor = MakeActor(Kind, StartupIndex, Class, Transform, bSpawned);
    // The channel is made even without an actor, so the blocks that follow and later updates can
    // still be read past with the right indices.
    FChannel& Channel = Channels[NetId];
    Channel.Actor = Actor;
    Channel.Objects.push_back(Actor);
    Channel.Infos.push_back(FNetClassInfo::Get(Class));
    for (const auto& [Name, ComponentClass] : Components)
    {
        UObject* const Found = Actor ? StaticFindObject(ComponentClass, Actor, Name, true) : nullptr;
        // A component not found keeps its place as null: if the first of two is missing, the
        // second must still be object 2.
        Channel.Objects.push_back(Found);
        Channel.Infos.push_back(FNetClassInfo::Get(ComponentClass));
    }
    if (Actor)
    {
        Actor->SetNetRoles(Role, ROLE_Authority);
        // Registered before the blocks are read, so that a field of the actor that refers back to
        // it can resolve.
        ObjectMap.Register(NetId, Actor);
        bActorsArrived = true;
        if (Role == ROLE_AutonomousProxy)
        {
            if (APlayerController* const Controller = Cast<APlayerController>(Actor))
            {
                Controller->SetAsLocalPlayerController();
            }
        }
    }
    TArray<FNotify> Notifies;
    if (!ReadBlocks(Reader, Channel, Notifies))
    {
        return false;
    }
    // The replicated values are already in place when construction finishes; handlers wait until
    // after it, and until the controller has its player.
    if (Actor && bSpawned)
    {
        Actor->FinishSpawning(Transform);
    }
    if (Actor && IsValid(Actor) && Role == ROLE_AutonomousProxy)
    {
        TakeOwnController(*Actor);
    }
    RunNotifies(Channel, Notifies);
    return true;
}

// Called for any actor with the autonomous role, which may be no controller; the cast turns those
// away. The connection is linked before SetPlayer, so code run from there finds it set.
void FNetClientReplication::TakeOwnController(AActor& Actor)
{
    APlayerController* const Controller = Cast<APlayerController>(&Actor);
    UEngine* const Engine = UEngine::GetEngineForWorld(World.Get());
    ULocalPlayer* const LocalPlayer = Engine ? Engine->GetFirstGamePlayer() : nullptr;
    if (!Controller || !LocalPlayer)
    {
        return;
    }
    Controller->NetConnection = ServerConnection;
    if (ServerConnection)
    {
        ServerConnection->SetPlayerController(Controller);
    }
    Controller->SetPlayer(LocalPlayer);
    UE_LOG(LogNet, Log, "Joined the game on %s as %s", World.Get() ? *World->GetMapName() : "no map",
           *Controller->GetName());
}

// The role precedes the blocks and counts even when there are none, since WriteUpdate sends such a
// message when only the role changed.
bool FNetClientReplication::ReceiveUpdate(FNetReader& Reader)
{
    using namespace BwNetReplicationClientPrivate;
    const uint32 NetId = static_cast<uint32>(Reader.ReadVarUIntInRange(1, UINT32_MAX, "a net id"));
    ENetRole Role = ROLE_SimulatedProxy;
    if (Reader.IsError() || !ReadRole(Reader, Role))
    {
        return false;
    }
    const auto Found = Channels.find(NetId);
    if (Found == Channels.end())
    {
        // A copy this side destroyed: what follows is for nobody.
        UE_LOG(LogNet, Verbose, "An update for actor %u, which this side doesn't have, is passed over", NetId);
        Reader.Skip(Reader.GetBytesLeft());
        return true;
    }
    FChannel& Channel = Found->second;
    if (AActor* const Actor = Channel.Actor.Get(); Actor && Actor->GetLocalRole() != Role)
    {
        Actor->SetNetRoles(Role, ROLE_Authority);
    }
    TArray<FNotify> Notifies;
    if (!ReadBlocks(Reader, Channel, Notifies))
    {
        return false;
    }
    RunNotifies(Channel, Notifies);
    return true;
}

// Each block is an object index, a length in bytes, a field count and then the fields, each a
// field index and its value. Object 0 is the actor, for which ReceiveSpawn adds an entry even if
// null, so the object count less one can't wrap.
bool FNetClientReplication::ReadBlocks(FNetReader& Reader, FChannel& Channel, TArray<FNotify>& OutNotifies)
{
    int32 NumBlocks = 0;
    if (!Reader.ReadCount(NumBlocks, static_cast<int32>(Channel.Objects.size()), 2, "an actor's blocks"))
    {
        return false;
    }
    FNetReadState State(ObjectMap, Names);
    for (int32 Block = 0; Block < NumBlocks; ++Block)
    {
        const int32 ObjectIndex =
            static_cast<int32>(Reader.ReadVarUIntInRange(0, Channel.Objects.size() - 1, "an object of the actor"));
        int32 Length = 0;
        if (Reader.IsError() || !Reader.ReadCount(Length, INT32_MAX, 1, "a block"))
        {
            return false;
        }
        // A reader of its own keeps the fields within Length bytes; its errors must be copied to
        // the outer Reader, as that is the one the caller looks at.
        FNetReader Fields = Reader.ReadSubReader(Length);
        const FNetClassInfo* const Info = Channel.Infos[ObjectIndex];
        int32 NumFields = 0;
        // Ruled out before the loop, where an empty field list would make size() - 1 wrap to a
        // huge upper bound.
        if (!Info || Info->GetFields().empty())
        {
            Reader.SetError("a block for an object that replicates nothing");
            return false;
        }
        if (!Fields.ReadCount(NumFields, BwNetLimits::MaxFieldsPerObject, 1, "a block's fields"))
        {
            Reader.SetError(Fields.GetError());
            return false;
        }
        for (int32 Read = 0; Read < NumFields; ++Read)
        {
            const int32 FieldIndex =
                static_cast<int32>(Fields.ReadVarUIntInRange(0, Info->GetFields().size() - 1, "a field of the object"));
            if (Fields.IsError() || !ApplyField(Fields, Channel, ObjectIndex, FieldIndex, State, OutNotifies))
            {
                Reader.SetError(Fields.GetError());
                return false;
            }
        }
        if (!Fields.AtEnd())
        {
            Reader.SetError("a block holds more than its fields");
            return false;
        }
    }
    return true;
}

// Applies one field to the live object, or reads it and throws it away when the object is gone, so
// that the reader still ends at the next field. Handlers are only queued here.
bool FNetClientReplication::ApplyField(FNetReader& Reader, FChannel& Channel, const int32 ObjectIndex,
                                       const int32 FieldIndex, FNetReadState& State, TArray<FNotify>& OutNotifies)
{
    const FNetFieldInfo& Field = Channel.Infos[ObjectIndex]->GetFields()[FieldIndex];
    const FProperty& Property = *Field.Property;
    UObject* const Object = Channel.Objects[ObjectIndex].Get();
    const int32 Start = Reader.Tell();
    // The state is shared by the fields of a message, so a missing reference in an earlier one
    // would otherwise count against this one.
    State.bUnresolvedReference = false;
    bool bChanged = false;
    if (Field.FastArrayItems)
    {
        // Read into the list itself, or into a throw-away one when the object isn't here.
        const FPropertyValueScope Spare(Property);
        void* const Target = Object ? Property.ContainerPtrToValuePtr(Object) : Spare.Get();
        if (!BwNetFastArray::ReadDelta(Reader, *Field.FastArrayItems, Target, State, bChanged))
        {
            return false;
        }
    }
    else
    {
        // Read aside first: a failed read leaves the live value alone, and the old value is still
        // there to compare with.
        const FPropertyValueScope Value(Property);
        if (!BwNetSerialization::ReadValue(Reader, Property, Value.Get(), State))
        {
            return false;
        }
        if (Object)
        {
            void* const Live = Property.ContainerPtrToValuePtr(Object);
            bChanged = !Property.Identical(Live, Value.Get());
            if (bChanged)
            {
                Property.CopyValue(Live, Value.Get());
            }
        }
    }
    const std::pair<int32, int32> Key(ObjectIndex, FieldIndex);
    if (State.bUnresolvedReference && Object)
    {
        // Keeps the field's bytes from Start on, for RetryUnresolved to run through this same
        // method. The next read of the field replaces or erases them.
        Channel.Unresolved[Key] = Reader.CopyReadSince(Start);
    }
    else
    {
        Channel.Unresolved.erase(Key);
    }
    if (bChanged && Object && Field.RepNotify)
    {
        const bool bQueued =
            std::any_of(OutNotifies.begin(), OutNotifies.end(),
                        [&](const FNotify& Notify)
                        { return Notify.ObjectIndex == ObjectIndex && Notify.FieldIndex == FieldIndex; });
        if (!bQueued)
        {
            OutNotifies.push_back(FNotify{Object, ObjectIndex, FieldIndex});
        }
    }
    return true;
}

void FNetClientReplication::RunNotifies(FChannel& Channel, const TArray<FNotify>& Notifies)
{
    TArray<const UFunction*> Run;
    for (const FNotify& Notify : Notifies)
    {
        UObject* const Object = Notify.Object.Get();
        UFunction* const Function = Channel.Infos[Notify.ObjectIndex]->GetFields()[Notify.FieldIndex].RepNotify;
        // Several fields may share one handler: it runs once for the lot.
        if (!IsValid(Object) || std::find(Run.begin(), Run.end(), Function) != Run.end())
        {
            continue;
        }
        // Added before the parameter check, so a handler with parameters is reported once per
        // batch, not once for each field.
        Run.push_back(Function);
        if (Function->GetParmsSize() != 0)
        {
            UE_LOG(LogNet, Error, "%s takes parameters, so it can't run when %s arrives", *Function->GetName(),
                   *Object->GetName());
            continue;
        }
        Object->ProcessEvent(Function, nullptr);
    }
}

// Does nothing until a spawn has registered an actor since the last pass. Say actor 7 has a field
// naming actor 9, which comes later: the spawn of 9 sets the flag, the field's bytes are read
// again here, and its handler is queued if the value now differs.
void FNetClientReplication::RetryUnresolved()
{
    if (!bActorsArrived)
    {
        return;
    }
    bActorsArrived = false;
    for (auto& [NetId, Channel] : Channels)
    {
        if (Channel.Unresolved.empty())
        {
            continue;
        }
        // A copy: a retry may resolve (and so drop) what it reads.
        const TMap<std::pair<int32, int32>, TArray<uint8>> Pending = Channel.Unresolved;
        TArray<FNotify> Notifies;
        FNetReadState State(ObjectMap, Names);
        for (const auto& [Key, Bytes] : Pending)
        {
            FNetReader Reader(Bytes.data(), static_cast<int32>(Bytes.size()));
            ApplyField(Reader, Channel, Key.first, Key.second, State, Notifies);
        }
        RunNotifies(Channel, Notifies);
    }
}

bool FNetClientReplication::ReceiveDestroy(FNetReader& Reader)
{
    const uint32 NetId = static_cast<uint32>(Reader.ReadVarUIntInRange(1, UINT32_MAX, "a net id"));
    if (Reader.IsError())
    {
        return false;
    }
    const auto Found = Channels.find(NetId);
    if (Found == Channels.end())
    {
        return true;
    }
    AActor* const Actor = Found->second.Actor.Get();
    // Forgotten before Destroy, so a NotifyActorDestroyed that follows from it finds no net id and
    // has nothing left to do.
    Channels.erase(Found);
    ObjectMap.Remove(NetId);
    // The host also sends this message when an actor stops being relevant; the world settings
    // belong to the world itself, so only their channel closes.
    if (Actor && !Actor->IsActorBeingDestroyed() && Actor != Actor->GetWorld()->GetWorldSettings())
    {
        Actor->Destroy();
    }
    return true;
}

// Goes by map place rather than net id, since this joiner may never have had a channel for the
// actor.
bool FNetClientReplication::ReceiveDestroyStartup(FNetReader& Reader)
{
    const int32 StartupIndex = static_cast<int32>(Reader.ReadVarUIntInRange(0, INT32_MAX, "a map place"));
    if (Reader.IsError())
    {
        return false;
    }
    if (AActor* const Actor = ObjectMap.FindStartupActor(StartupIndex); Actor && !Actor->IsActorBeingDestroyed())
    {
        Actor->Destroy();
    }
    return true;
}

void FNetClientReplication::NotifyActorDestroyed(AActor* Actor)
{
    // A net id of 0 means there is nothing to forget. Once an actor is forgotten, ReceiveUpdate
    // skips what comes for it and ReceiveDestroy succeeds without doing anything.
    if (const uint32 NetId = ObjectMap.FindNetId(Actor))
    {
        Channels.erase(NetId);
        ObjectMap.Remove(NetId);
    }
}
