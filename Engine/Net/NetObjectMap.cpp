/*
 * Turns object references into wire form and back, and keeps the two tables that tie net ids to
 * actors. Writing tries an actor's net id first, then its startup index; components go as an owner
 * reference plus a name, and objects outside the world as a path. Reading takes a kind byte and
 * follows the same forms back to a live object. The id tables hold no actor alive, so lookups
 * check that an entry still points at the actor asked for.
 */
#include "NetObjectMap.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "NetLimits.h"
#include "NetMessages.h"
#include "NetWire.h"
#include "UObject/ObjectGlobals.h"

using BwNetProtocol::EObjectRef;

void FNetObjectMap::SetWorld(UWorld* InWorld)
{
    // A startup index means a place in one world's map, so the cached actors go with the old
    // world, and the cleared flag makes the next FindStartupActor scan again.
    World = InWorld;
    StartupActors.clear();
    bStartupActorsFound = false;
}

uint32 FNetObjectMap::FindNetId(const AActor* Actor) const
{
    const auto Found = IdByActor.find(Actor);
    if (Found == IdByActor.end())
    {
        return 0;
    }
    // IdByActor is keyed by bare address, which a new actor can inherit from a destroyed one. The
    // weak pointer in ById gives null for the dead actor, so the comparison keeps the newcomer
    // from taking over its id.
    const auto Entry = ById.find(Found->second);
    return Entry != ById.end() && Entry->second.Get() == Actor ? Found->second : 0;
}

uint32 FNetObjectMap::GetOrAssignNetId(AActor* Actor)
{
    if (!Actor)
    {
        return 0;
    }
    if (const uint32 Known = FindNetId(Actor))
    {
        return Known;
    }
    if (!bServer || !IsValid(Actor) || !Actor->GetIsReplicated() || Actor->GetWorld() != World.Get())
    {
        return 0;
    }
    // Ids count up from 1, which leaves 0 free to mean no id.
    const uint32 NetId = NextNetId++;
    Register(NetId, Actor);
    return NetId;
}

AActor* FNetObjectMap::FindActor(const uint32 NetId) const
{
    const auto Found = ById.find(NetId);
    return Found != ById.end() ? Found->second.Get() : nullptr;
}

void FNetObjectMap::Register(const uint32 NetId, AActor* Actor)
{
    if (const auto Old = ById.find(NetId); Old != ById.end())
    {
        IdByActor.erase(Old->second.Get());
    }
    ById[NetId] = Actor;
    IdByActor[Actor] = NetId;
}

void FNetObjectMap::Remove(const uint32 NetId)
{
    const auto Found = ById.find(NetId);
    if (Found == ById.end())
    {
        return;
    }
    // Searched by id, not by address: the weak pointer may already be null and could no longer
    // lead to the key.
    std::erase_if(IdByActor, [NetId](const auto& Entry) { return Entry.second == NetId; });
    ById.erase(Found);
}

AActor* FNetObjectMap::FindStartupActor(const int32 StartupIndex)
{
    if (!bStartupActorsFound)
    {
        // Set before the scan, so an empty result counts as well: without a world, lookups give
        // null until SetWorld is called again.
        bStartupActorsFound = true;
        if (const UWorld* const InWorld = World.Get())
        {
            for (const TObjectPtr<AActor>& Actor : InWorld->GetActors())
            {
                if (Actor && Actor->NetStartupIndex != INDEX_NONE)
                {
                    StartupActors[Actor->NetStartupIndex] = Actor.Get();
                }
            }
        }
    }
    const auto Found = StartupActors.find(StartupIndex);
    return Found != StartupActors.end() ? Found->second.Get() : nullptr;
}

bool FNetObjectMap::IsInWorld(const UObject* Object) const
{
    for (const UObject* Outer = Object; Outer; Outer = Outer->GetOuter())
    {
        if (Cast<UWorld>(Outer))
        {
            return true;
        }
    }
    return false;
}

bool FNetObjectMap::WriteActor(FNetWriter& Writer, AActor* Actor)
{
    // On a server this can hand out a new id, so a reference may name an actor the other side
    // doesn't know yet; ReadActorOfKind reports that as unresolved.
    if (const uint32 NetId = GetOrAssignNetId(Actor))
    {
        Writer.WriteByte(static_cast<uint8>(EObjectRef::NetId));
        Writer.WriteVarUInt(NetId);
        return true;
    }
    if (Actor->NetStartupIndex != INDEX_NONE)
    {
        Writer.WriteByte(static_cast<uint8>(EObjectRef::Startup));
        Writer.WriteVarUInt(static_cast<uint64>(Actor->NetStartupIndex));
        return true;
    }
    return false;
}

void FNetObjectMap::WriteObject(FNetWriter& Writer, UObject* Object)
{
    if (!IsValid(Object))
    {
        Writer.WriteByte(static_cast<uint8>(EObjectRef::None));
        return;
    }
    if (AActor* const Actor = Cast<AActor>(Object))
    {
        if (!WriteActor(Writer, Actor))
        {
            // Only this machine has it: the other side reads none.
            Writer.WriteByte(static_cast<uint8>(EObjectRef::None));
        }
        return;
    }
    if (!IsInWorld(Object))
    {
        Writer.WriteByte(static_cast<uint8>(EObjectRef::Path));
        Writer.WriteString(Object->GetPathName());
        return;
    }
    AActor* const Owner = Cast<AActor>(Object->GetOuter());
    // The owner goes into a writer of its own, because the SubObject byte must come first and
    // can't be taken back if the owner turns out to have no reference.
    FNetWriter OwnerRef;
    if (Owner && WriteActor(OwnerRef, Owner))
    {
        Writer.WriteByte(static_cast<uint8>(EObjectRef::SubObject));
        Writer.Append(OwnerRef);
        Writer.WriteString(Object->GetName());
        return;
    }
    Writer.WriteByte(static_cast<uint8>(EObjectRef::None));
}

AActor* FNetObjectMap::ReadActor(FNetReader& Reader, bool& bOutUnresolved)
{
    return ReadActorOfKind(Reader.ReadByte(), Reader, bOutUnresolved);
}

AActor* FNetObjectMap::ReadActorOfKind(const uint8 Kind, FNetReader& Reader, bool& bOutUnresolved)
{
    if (Kind == static_cast<uint8>(EObjectRef::NetId))
    {
        const uint64 NetId = Reader.ReadVarUInt();
        // Checked before the cast: 4294967297 would otherwise wrap to id 1 and find the wrong
        // actor.
        AActor* const Actor = NetId <= UINT32_MAX ? FindActor(static_cast<uint32>(NetId)) : nullptr;
        bOutUnresolved = !Actor && NetId != 0 && !Reader.IsError();
        return Actor;
    }
    if (Kind == static_cast<uint8>(EObjectRef::Startup))
    {
        const int64 Index = Reader.ReadVarUIntInRange(0, INT32_MAX, "a map place");
        return Reader.IsError() ? nullptr : FindStartupActor(static_cast<int32>(Index));
    }
    // An owner inside a SubObject reference comes through here too, so it can only be a net id or
    // a startup index and references don't nest.
    Reader.SetError(FString::Printf("%d is no kind of actor reference", static_cast<int32>(Kind)));
    return nullptr;
}

UObject* FNetObjectMap::ReadObject(FNetReader& Reader, bool& bOutUnresolved)
{
    // Cleared here because just the net id branch sets it later.
    bOutUnresolved = false;
    const uint8 Kind = Reader.ReadByte();
    switch (static_cast<EObjectRef>(Kind))
    {
    case EObjectRef::None:
        return nullptr;
    case EObjectRef::NetId:
    case EObjectRef::Startup:
        return ReadActorOfKind(Kind, Reader, bOutUnresolved);
    case EObjectRef::SubObject:
    {
        AActor* const Owner = ReadActor(Reader, bOutUnresolved);
        FString Name;
        // The name is read before the owner is tested, so an unknown owner still leaves the reader
        // at the next value. Separators are refused to keep the lookup to a plain name within the
        // owner.
        if (!Reader.ReadString(Name, BwNetLimits::MaxNameBytes, "a component's name") || !Owner || Name.Contains(".") ||
            Name.Contains(":") || Name.Contains("/"))
        {
            return nullptr;
        }
        return StaticFindObject(nullptr, Owner, Name);
    }
    case EObjectRef::Path:
    {
        FString Path;
        if (!Reader.ReadString(Path, BwNetLimits::MaxPathBytes, "an object's path") || Path.IsEmpty())
        {
            return nullptr;
        }
        if (UObject* const Found = StaticFindObject(nullptr, nullptr, Path))
        {
            return Found;
        }
        return bServer ? nullptr : StaticLoadObject(UObject::StaticClass(), Path);
    }
    }
    // Reached by a kind byte that matches no case, since each case returns.
    Reader.SetError(FString::Printf("%d is no kind of object reference", static_cast<int32>(Kind)));
    return nullptr;
}
