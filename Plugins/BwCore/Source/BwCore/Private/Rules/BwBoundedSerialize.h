#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/RandomStream.h"
#include "Serialization/Archive.h"
#include "Serialization/ArchiveCoreTypes.h"
#include "Serialization/BoundedSerialization.h"
#include "Text/String.h"
#include "UObject/ScriptStruct.h"
#include "UObject/WeakObjectPtr.h"

class UStruct;
struct FBwTowerSpec;
struct FBwTowerStats;

// The pieces a snapshot (a resume point, a self test's board) is made of. Every function serves both
// directions: given a saving archive it writes from memory, given a loading one it reads into memory, so the
// layout is the same both ways by construction.
//
// Nothing read is trusted. A stored count above the bound, or more entries than the bytes left could hold,
// is refused instead of resized to; a reference is a place in the pointer table, never an address. A refusal
// is kept in the refusal record and is never logged here; the one that refused leaves its container as it
// was, the snapshot goes on with its next field, and whoever wrote or read the snapshot asks the record.

// ---- The refusal record: the first reason a snapshot could not be written or read. One per process.

// Keeps the reason unless one is kept already since the record was last cleared; sets the refused flag.
void BwNoteSerialRefusal(const FString& Reason);
void BwClearSerialRefusal();
bool BwWasSerialRefused();
// Empty while nothing was refused.
const FString& BwGetSerialRefusalReason();

// ---- The pointer table: the objects a snapshot's references are places in. One per process, or none.

// Makes the list the pointer table for as long as it lives; the table that stood before comes back after.
class FBwPointerTableScope
{
public:
    explicit FBwPointerTableScope(TArray<FWeakObjectPtr> Table);
    ~FBwPointerTableScope();
    FBwPointerTableScope(const FBwPointerTableScope&) = delete;
    FBwPointerTableScope& operator=(const FBwPointerTableScope&) = delete;

private:
    TOptional<TArray<FWeakObjectPtr>> Previous;
};

// ---- References

// A reference as its int32 place in the pointer table; -1 for none. Writing an object the table lacks
// writes -1 and is refused; reading a place outside the table gives none and is refused.
void BwSerializePointerIndex(FArchive& Ar, FWeakObjectPtr& Reference);

// A reference to an object of class C. An object read back that is not a C reads as none, without a refusal.
template <class C>
void BwSerializeObjectRef(FArchive& Ar, TWeakObjectPtr<C>& Reference)
{
    FWeakObjectPtr Place = Ar.IsSaving() ? FWeakObjectPtr(Reference.Get()) : FWeakObjectPtr();
    BwSerializePointerIndex(Ar, Place);
    if (Ar.IsLoading())
    {
        UObject* const Object = Place.Get();
        Reference = Object && Object->IsA<C>() ? static_cast<C*>(Object) : nullptr;
    }
}

// ---- The bounded containers (the BwBoundedSerialize family), the engine's bounded serialisation under the
// snapshot's bound, refusal record and pointer table

// The largest count a reader accepts: 2 to the 26th.
inline constexpr uint32 BwMaxSerialCount = 0x4000000;

// What the snapshot's containers are bounded by: a read count above the bound is refused with "an array of %d",
// "a map of %d" or "a set of %d", and references are places in the pointer table.
struct FBwSerialPolicy
{
    static constexpr uint32 MaxCount = BwMaxSerialCount;
    static constexpr int64 ObjectRefBytes = 4;
    static void RefuseCount(EBoundedContainer Kind, int32 Count);
    template <class C>
    static void SerializeObjectRef(FArchive& Ar, TWeakObjectPtr<C>& Reference)
    {
        BwSerializeObjectRef(Ar, Reference);
    }
};

// An int32 count, then every entry in order. A read count above the bound is refused with "an array of %d"
// and the list keeps what it held; otherwise the list is made exactly that long (new entries take their
// defaults) and every entry is read into place.
template <class T>
void BwBoundedSerialize(FArchive& Ar, TArray<T>& List)
{
    SerializeBounded<FBwSerialPolicy>(Ar, List);
}
// An int32 count, then each entry's key and value in the map's order. Reading refuses as a list does, with
// "a map of %d"; otherwise it empties the map and adds the pairs read, a repeated key keeping the value read last.
template <class K, class V, class Less>
void BwBoundedSerialize(FArchive& Ar, TMap<K, V, Less>& Map)
{
    SerializeBounded<FBwSerialPolicy>(Ar, Map);
}
// As the map, with the entries alone and "a set of %d"; an entry read twice is held once.
template <class T, class Less>
void BwBoundedSerialize(FArchive& Ar, TSet<T, Less>& Set)
{
    SerializeBounded<FBwSerialPolicy>(Ar, Set);
}

// The members other parts of the game call by name.
void BwBoundedSerializeIntArray(FArchive& Ar, TArray<int32>& List);
void BwBoundedSerializeFloatArray(FArchive& Ar, TArray<float>& List);
void BwBoundedSerializeIntDoubleMap(FArchive& Ar, TMap<int32, double>& Map);
// A seeded random stream as its initial and current seeds (two int32), put back where it was on reading.
void BwSerializeRandomStream(FArchive& Ar, FRandomStream& Stream);

// One entry of a container in its wire form: numbers, enumerations, bools, strings, names and vectors in the
// archive's forms; TWeakObjectPtr<C> through BwSerializeObjectRef; pairs, tuples and std::arrays (records of
// the snapshot parts) member by member; nested containers bounded; a record type with Serialize(FArchive&)
// through that.
template <class T>
void BwSerializeEntry(FArchive& Ar, T& Entry)
{
    SerializeBoundedEntry<FBwSerialPolicy>(Ar, Entry);
}

// ---- Reflected records

// A reflected record in the snapshot's form: its fields in declaration order, each as SerializeBin stores it,
// the ones that skip serialisation left out; a list that is a field of the record itself goes under the
// snapshot's bound and refusal, as BwBoundedSerialize's lists do. The record's own description is its layout, so
// a field added to the record is saved unless it is marked to stay out.
void BwSerializeRecord(FArchive& Ar, const UStruct* Struct, void* Record);

template <BwReflection::CReflectedStruct T>
void BwSerializeRecord(FArchive& Ar, T& Record)
{
    BwSerializeRecord(Ar, StaticStruct<T>(), &Record);
}

// ---- A tower with its stats

// The tower's spec and stats as reflected structures, a 64-bit value, two 32-bit values, then an optional stats:
// a bool for whether it is there and, when it is, the stats. Reading a present one starts from fresh
// defaults; reading an absent one empties the optional.
void BwSerializeTowerSpecAndStats(FArchive& Ar, FBwTowerSpec& Spec, FBwTowerStats& Stats, int64& Value,
                                  int32& FirstNumber, int32& SecondNumber, TOptional<FBwTowerStats>& OptionalStats);
