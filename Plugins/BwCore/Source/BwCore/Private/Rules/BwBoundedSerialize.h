#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Serialization/Archive.h"
#include "Serialization/ArchiveCoreTypes.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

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

// ---- The bounded containers (the BwBoundedSerialize family)

// The largest count a reader accepts: 2 to the 26th.
inline constexpr uint32 BwMaxSerialCount = 0x4000000;

// An int32 count, then every entry in order. A read count above the bound is refused with "an array of %d"
// and the list keeps what it held; otherwise the list is made exactly that long (new entries take their
// defaults) and every entry is read into place.
template <class T>
void BwBoundedSerialize(FArchive& Ar, TArray<T>& List);
// An int32 count, then each entry's key and value in the map's order. Reading refuses as a list does, with
// "a map of %d"; otherwise it empties the map and adds the pairs read, a repeated key keeping the value read last.
template <class K, class V, class Less>
void BwBoundedSerialize(FArchive& Ar, TMap<K, V, Less>& Map);
// As the map, with the entries alone and "a set of %d"; an entry read twice is held once.
template <class T, class Less>
void BwBoundedSerialize(FArchive& Ar, TSet<T, Less>& Set);

// The members other parts of the game call by name.
void BwBoundedSerializeIntArray(FArchive& Ar, TArray<int32>& List);
void BwBoundedSerializeFloatArray(FArchive& Ar, TArray<float>& List);
void BwBoundedSerializeIntDoubleMap(FArchive& Ar, TMap<int32, double>& Map);

// One entry of a container in its wire form: numbers, enumerations, bools, strings, names and vectors in the
// archive's forms; TWeakObjectPtr<C> through BwSerializeObjectRef; pairs, tuples and std::arrays (records of
// the snapshot parts) member by member; nested containers bounded; a record type with Serialize(FArchive&)
// through that.
template <class T>
void BwSerializeEntry(FArchive& Ar, T& Entry);

// ---- A tower with its stats

// The tower's spec and stats as reflected structures, a 64-bit value, two 32-bit values, then an optional stats:
// a bool for whether it is there and, when it is, the stats. Reading a present one starts from fresh
// defaults; reading an absent one empties the optional.
void BwSerializeTowerSpecAndStats(FArchive& Ar, FBwTowerSpec& Spec, FBwTowerStats& Stats, int64& Value,
                                  int32& FirstNumber, int32& SecondNumber, TOptional<FBwTowerStats>& OptionalStats);

// ---- Below: the templates' workings.

namespace BwBoundedSerializePrivate
{
// Writes the container's size as the count, or reads the stored count into OutCount. A read count above the
// bound, or more entries of MinBytesEach than the bytes left hold, is refused ("<Noun> of %d") and false
// returned: the container must then stay as it was.
bool SerializeCount(FArchive& Ar, size_t Size, int64 MinBytesEach, const char* Noun, int32& OutCount);

template <class T>
inline constexpr bool TIsWeakObjectPtr = false;
template <class C>
inline constexpr bool TIsWeakObjectPtr<TWeakObjectPtr<C>> = true;

template <class T>
inline constexpr bool TIsPair = false;
template <class A, class B>
inline constexpr bool TIsPair<std::pair<A, B>> = true;

template <class T>
inline constexpr bool TIsTuple = false;
template <class... Ts>
inline constexpr bool TIsTuple<std::tuple<Ts...>> = true;

template <class T>
inline constexpr bool TIsStdArray = false;
template <class T, size_t N>
inline constexpr bool TIsStdArray<std::array<T, N>> = true;

template <class T>
inline constexpr bool TIsBoundedContainer = false;
template <class T>
inline constexpr bool TIsBoundedContainer<TArray<T>> = true;
template <class K, class V, class Less>
inline constexpr bool TIsBoundedContainer<TMap<K, V, Less>> = true;
template <class T, class Less>
inline constexpr bool TIsBoundedContainer<TSet<T, Less>> = true;

// The fewest stored bytes one entry takes, so that a stored count can be checked against the bytes left.
template <class T>
constexpr int64 EntryMinBytes();

template <class Tuple, size_t... Index>
constexpr int64 TupleMinBytes(std::index_sequence<Index...>)
{
    return (int64{0} + ... + EntryMinBytes<std::tuple_element_t<Index, Tuple>>());
}

template <class T>
constexpr int64 EntryMinBytes()
{
    if constexpr (TIsWeakObjectPtr<T>)
    {
        return 4;
    }
    else if constexpr (TIsPair<T>)
    {
        return EntryMinBytes<typename T::first_type>() + EntryMinBytes<typename T::second_type>();
    }
    else if constexpr (TIsTuple<T> || TIsStdArray<T>)
    {
        return TupleMinBytes<T>(std::make_index_sequence<std::tuple_size_v<T>>());
    }
    else
    {
        return ArchiveMinBytes<T>;
    }
}
} // namespace BwBoundedSerializePrivate

template <class T>
void BwSerializeEntry(FArchive& Ar, T& Entry)
{
    using namespace BwBoundedSerializePrivate;
    if constexpr (TIsWeakObjectPtr<T>)
    {
        BwSerializeObjectRef(Ar, Entry);
    }
    else if constexpr (TIsPair<T>)
    {
        BwSerializeEntry(Ar, Entry.first);
        BwSerializeEntry(Ar, Entry.second);
    }
    else if constexpr (TIsTuple<T> || TIsStdArray<T>)
    {
        std::apply([&Ar](auto&... Members) { (BwSerializeEntry(Ar, Members), ...); }, Entry);
    }
    else if constexpr (TIsBoundedContainer<T>)
    {
        BwBoundedSerialize(Ar, Entry);
    }
    else if constexpr (requires { Entry.Serialize(Ar); })
    {
        Entry.Serialize(Ar);
    }
    else
    {
        Ar << Entry;
    }
}

template <class T>
void BwBoundedSerialize(FArchive& Ar, TArray<T>& List)
{
    constexpr int64 MinBytes = BwBoundedSerializePrivate::EntryMinBytes<T>();
    int32 Count = 0;
    if (!BwBoundedSerializePrivate::SerializeCount(Ar, List.size(), MinBytes, "an array", Count))
    {
        return;
    }
    if (Ar.IsLoading())
    {
        List.resize(static_cast<size_t>(Count));
    }
    if constexpr (CArchiveScalar<T> && sizeof(T) == 1)
    {
        // Bytes lie as they are stored: one move instead of one per entry.
        Ar.Serialize(List.data(), Count);
        return;
    }
    for (size_t Index = 0; Index < static_cast<size_t>(Count); ++Index)
    {
        BwSerializeEntry(Ar, List[Index]);
    }
}

namespace BwBoundedSerializePrivate
{
// Maps and sets alike: a count, then each entry (a map's as its key, then its value). Reading empties the
// container and adds what it reads, so a repeated key or entry ends up once.
template <class TEntry, class TContainer, class TAdd>
void SerializeOrdered(FArchive& Ar, TContainer& Container, const char* Noun, TAdd Add)
{
    int32 Count = 0;
    if (!SerializeCount(Ar, Container.size(), EntryMinBytes<TEntry>(), Noun, Count))
    {
        return;
    }
    if (Ar.IsSaving())
    {
        auto Stored = Container.begin();
        for (int32 Index = 0; Index < Count; ++Index, ++Stored)
        {
            // Stored keys are const; the writer takes what it may also read into.
            TEntry Entry = *Stored;
            BwSerializeEntry(Ar, Entry);
        }
        return;
    }
    Container.clear();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        TEntry Entry{};
        BwSerializeEntry(Ar, Entry);
        Add(std::move(Entry));
    }
}
} // namespace BwBoundedSerializePrivate

template <class K, class V, class Less>
void BwBoundedSerialize(FArchive& Ar, TMap<K, V, Less>& Map)
{
    BwBoundedSerializePrivate::SerializeOrdered<std::pair<K, V>>(
        Ar, Map, "a map",
        [&Map](std::pair<K, V>&& Entry) { Map.insert_or_assign(std::move(Entry.first), std::move(Entry.second)); });
}

template <class T, class Less>
void BwBoundedSerialize(FArchive& Ar, TSet<T, Less>& Set)
{
    BwBoundedSerializePrivate::SerializeOrdered<T>(Ar, Set, "a set",
                                                   [&Set](T&& Entry) { Set.insert(std::move(Entry)); });
}
