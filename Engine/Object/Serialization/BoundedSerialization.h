#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Serialization/Archive.h"
#include "Serialization/ArchiveCoreTypes.h"
#include "UObject/WeakObjectPtr.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

// Lists, maps and sets as a signed 32-bit count and then their entries, written and read by the same call: given
// a saving archive it writes from memory, given a loading one it reads into memory, so the layout is the same
// both ways by construction. Nothing read is trusted: a stored count above the bound, or one that promises more
// entries than the bytes left could hold, is refused instead of resized to, and the container keeps what it held.
//
// What the bound is, what a refusal does and how an object reference is stored is the caller's, given as a
// policy type with these members:
//   static constexpr uint32 MaxCount;                      the largest count a reader accepts
//   static void RefuseCount(EBoundedContainer, int32);     a read count that is refused
//   static constexpr int64 ObjectRefBytes;                 the stored size of one reference
//   template <class C> static void SerializeObjectRef(FArchive&, TWeakObjectPtr<C>&);

enum class EBoundedContainer : uint8
{
    List,
    Map,
    Set,
};

// One entry in its stored form: numbers, enumerations, bools, strings, names and vectors in the archive's forms;
// weak object pointers through the policy; pairs, tuples and std::arrays member by member; nested containers
// bounded; a type with Serialize(FArchive&) through that.
template <class TPolicy, class T>
void SerializeBoundedEntry(FArchive& Ar, T& Entry);

// A read list is made exactly the stored count long (new entries take their defaults), then read into place.
template <class TPolicy, class T>
void SerializeBounded(FArchive& Ar, TArray<T>& List);
// Each entry's key, then its value, in the map's order. Reading empties the map and adds the pairs read; a
// repeated key keeps the value read last.
template <class TPolicy, class K, class V, class Less>
void SerializeBounded(FArchive& Ar, TMap<K, V, Less>& Map);
// As the map, with the entries alone; an entry read twice is held once.
template <class TPolicy, class T, class Less>
void SerializeBounded(FArchive& Ar, TSet<T, Less>& Set);

// ---- Below: the templates' workings.

namespace BoundedSerializationPrivate
{
// Writes the container's size as the count, or reads the stored count into OutCount. False for a read count
// above MaxCount (negative ones included, taken unsigned) or one promising more entries of MinBytesEach than
// the bytes left hold, which also marks the archive failed, as reading past its end would. Writing a size past
// the int32 range writes 0 and marks the archive failed.
bool SerializeCount(FArchive& Ar, size_t Size, int64 MinBytesEach, uint32 MaxCount, int32& OutCount);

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
template <class TPolicy, class T>
constexpr int64 EntryMinBytes();

template <class TPolicy, class Tuple, size_t... Index>
constexpr int64 TupleMinBytes(std::index_sequence<Index...>)
{
    return (int64{0} + ... + EntryMinBytes<TPolicy, std::tuple_element_t<Index, Tuple>>());
}

template <class TPolicy, class T>
constexpr int64 EntryMinBytes()
{
    if constexpr (TIsWeakObjectPtr<T>)
    {
        return TPolicy::ObjectRefBytes;
    }
    else if constexpr (TIsPair<T>)
    {
        return EntryMinBytes<TPolicy, typename T::first_type>() + EntryMinBytes<TPolicy, typename T::second_type>();
    }
    else if constexpr (TIsTuple<T> || TIsStdArray<T>)
    {
        return TupleMinBytes<TPolicy, T>(std::make_index_sequence<std::tuple_size_v<T>>());
    }
    else
    {
        return ArchiveMinBytes<T>;
    }
}

// The count of a container, refused through the policy.
template <class TPolicy, class TEntry>
bool SerializeCountOf(FArchive& Ar, const size_t Size, const EBoundedContainer Kind, int32& OutCount)
{
    if (SerializeCount(Ar, Size, EntryMinBytes<TPolicy, TEntry>(), TPolicy::MaxCount, OutCount))
    {
        return true;
    }
    TPolicy::RefuseCount(Kind, OutCount);
    return false;
}

// Maps and sets alike: a count, then each entry (a map's as its key, then its value). Reading empties the
// container and adds what it reads, so a repeated key or entry ends up once.
template <class TPolicy, class TEntry, class TContainer, class TAdd>
void SerializeOrdered(FArchive& Ar, TContainer& Container, const EBoundedContainer Kind, TAdd Add)
{
    int32 Count = 0;
    if (!SerializeCountOf<TPolicy, TEntry>(Ar, Container.size(), Kind, Count))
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
            SerializeBoundedEntry<TPolicy>(Ar, Entry);
        }
        return;
    }
    Container.clear();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        TEntry Entry{};
        SerializeBoundedEntry<TPolicy>(Ar, Entry);
        Add(std::move(Entry));
    }
}
} // namespace BoundedSerializationPrivate

template <class TPolicy, class T>
void SerializeBoundedEntry(FArchive& Ar, T& Entry)
{
    using namespace BoundedSerializationPrivate;
    if constexpr (TIsWeakObjectPtr<T>)
    {
        TPolicy::SerializeObjectRef(Ar, Entry);
    }
    else if constexpr (TIsPair<T>)
    {
        SerializeBoundedEntry<TPolicy>(Ar, Entry.first);
        SerializeBoundedEntry<TPolicy>(Ar, Entry.second);
    }
    else if constexpr (TIsTuple<T> || TIsStdArray<T>)
    {
        std::apply([&Ar](auto&... Members) { (SerializeBoundedEntry<TPolicy>(Ar, Members), ...); }, Entry);
    }
    else if constexpr (TIsBoundedContainer<T>)
    {
        SerializeBounded<TPolicy>(Ar, Entry);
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

template <class TPolicy, class T>
void SerializeBounded(FArchive& Ar, TArray<T>& List)
{
    int32 Count = 0;
    if (!BoundedSerializationPrivate::SerializeCountOf<TPolicy, T>(Ar, List.size(), EBoundedContainer::List, Count))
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
        SerializeBoundedEntry<TPolicy>(Ar, List[Index]);
    }
}

template <class TPolicy, class K, class V, class Less>
void SerializeBounded(FArchive& Ar, TMap<K, V, Less>& Map)
{
    BoundedSerializationPrivate::SerializeOrdered<TPolicy, std::pair<K, V>>(
        Ar, Map, EBoundedContainer::Map,
        [&Map](std::pair<K, V>&& Entry) { Map.insert_or_assign(std::move(Entry.first), std::move(Entry.second)); });
}

template <class TPolicy, class T, class Less>
void SerializeBounded(FArchive& Ar, TSet<T, Less>& Set)
{
    BoundedSerializationPrivate::SerializeOrdered<TPolicy, T>(Ar, Set, EBoundedContainer::Set,
                                                              [&Set](T&& Entry) { Set.insert(std::move(Entry)); });
}
