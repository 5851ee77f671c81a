#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <limits>
#include <type_traits>

class FName;
class FString;
class FText;
class UObject;

// A stream of bytes that one set of operator<< calls both writes and reads, so a type's save and its load are
// the same function and cannot drift apart. An archive is either loading or saving for its whole life.
//
// The byte forms are fixed, little-endian and packed: integers, float and double as they lie in memory; bool
// as a uint32 0 or 1; FString as an int32 count then the characters (see the operator below); FName as its
// text; FText as its namespace, key and source text; arrays, maps and sets as an int32 count, then each
// entry (a map's entry as its key, then its value).
//
// Loading trusts nothing it reads: reading past the end sets the error and yields zeros, and every stored
// count is checked against the bytes left before anything is allocated for it.
class FArchive
{
public:
    FArchive(const FArchive&) = delete;
    FArchive& operator=(const FArchive&) = delete;
    virtual ~FArchive() = default;

    bool IsLoading() const { return bLoading; }
    bool IsSaving() const { return !bLoading; }
    // Bytes bound for (or read from) a file, as against bytes that live only in this process.
    bool IsPersistent() const { return bPersistent; }

    // Once set, the error stays for the archive's life: what was loaded is not to be trusted.
    virtual bool IsError() const { return bError; }
    virtual void SetError() { bError = true; }

    // Copies Num bytes from Data when saving, into Data when loading.
    virtual void Serialize(void* Data, int64 Num) = 0;
    virtual int64 Tell() const = 0;
    virtual int64 TotalSize() const = 0;
    // A position outside 0 to TotalSize() sets the error and leaves the position where it was.
    virtual void Seek(int64 Position) = 0;
    bool AtEnd() const { return Tell() >= TotalSize(); }

    // Whether Count entries of at least MinBytesEach stored bytes each can still be read. A negative count,
    // or one the bytes left cannot hold, sets the error and answers false. Saving archives always answer true.
    bool CheckLoadCount(int64 Count, int64 MinBytesEach);

    // Names travel as their text (an FString); a proxy may give them another form.
    virtual FArchive& operator<<(FName& Value);
    // Object references have no form of their own in a stream of bytes: an archive that carries them (one
    // that writes paths, a snapshot's table of places) overrides this. The base refuses every reference, a
    // null one too, since a reader could not tell what was left out: it sets the error, moves no bytes and
    // leaves a loaded reference as it was. Whatever form an override gives, it stores at least
    // ArchiveMinBytes<UObject*> bytes.
    virtual FArchive& operator<<(UObject*& Object);

protected:
    FArchive(bool bInLoading, bool bInPersistent) : bLoading(bInLoading), bPersistent(bInPersistent) {}

    // For Serialize overrides: whether there are bytes to move. A negative size or a missing buffer sets the
    // error; a size of 0 is simply nothing to do.
    bool CheckSerializeArgs(const void* Data, int64 Num);
    // For Seek overrides: whether Position lies within 0 to TotalSize(); the error is set when it does not.
    bool CheckSeekPosition(int64 Position);

private:
    const bool bLoading;
    const bool bPersistent;
    bool bError = false;
};

// A uint32 0 or 1. On loading, a stored value above 1 sets the error and reads as true.
FArchive& operator<<(FArchive& Ar, bool& Value);

// Integers, float, double and enumerations (as their underlying integer): their bytes, little-endian.
template <class T>
concept CArchiveScalar = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, float> ||
                         std::is_same_v<T, double> || std::is_enum_v<T>;

template <CArchiveScalar T>
FArchive& operator<<(FArchive& Ar, T& Value)
{
    Ar.Serialize(&Value, sizeof(T));
    return Ar;
}

// An int32 count that includes the terminating zero, then the characters: one byte each (Latin-1) when every
// character is U+00FF or below, otherwise a negative count and UTF-16LE code units. The empty text is a count
// of 0 alone. Loading also takes text that another writer chose to store as UTF-16.
FArchive& operator<<(FArchive& Ar, FString& Value);
// Namespace, key, then source text, each an FString.
FArchive& operator<<(FArchive& Ar, FText& Value);

// The fewest stored bytes one value of a type takes, which bounds a stored count by the bytes left. Types
// not listed here count as one byte; a type may specialise this for a tighter bound. A proxy that gives a
// type another form must not store it in fewer bytes than this.
template <class T>
inline constexpr int64 ArchiveMinBytes = std::is_same_v<T, bool>
                                             ? 4
                                             : ((std::is_arithmetic_v<T> || std::is_enum_v<T>) ? sizeof(T) : 1);
template <>
inline constexpr int64 ArchiveMinBytes<FString> = 4;
template <>
inline constexpr int64 ArchiveMinBytes<FName> = 4;
template <>
inline constexpr int64 ArchiveMinBytes<FText> = 12;
// A path text or a place in a table: four bytes at least.
template <>
inline constexpr int64 ArchiveMinBytes<UObject*> = 4;
template <class T>
inline constexpr int64 ArchiveMinBytes<TArray<T>> = 4;
template <class K, class V, class Less>
inline constexpr int64 ArchiveMinBytes<TMap<K, V, Less>> = 4;
template <class T, class Less>
inline constexpr int64 ArchiveMinBytes<TSet<T, Less>> = 4;

namespace BwArchivePrivate
{
// Writes a container's size, or reads the stored one. A container too big for an int32 count can't be
// saved: the error is set and a count of 0 written.
inline int32 SerializeCount(FArchive& Ar, const size_t Size)
{
    int32 Count = 0;
    if (Ar.IsSaving())
    {
        if (Size > static_cast<size_t>(std::numeric_limits<int32>::max()))
        {
            Ar.SetError();
        }
        else
        {
            Count = static_cast<int32>(Size);
        }
    }
    Ar << Count;
    return Count;
}
} // namespace BwArchivePrivate

template <class T>
FArchive& operator<<(FArchive& Ar, TArray<T>& Array)
{
    const int32 Count = BwArchivePrivate::SerializeCount(Ar, Array.size());
    if (Ar.IsSaving())
    {
        for (size_t Index = 0; Index < static_cast<size_t>(Count); ++Index)
        {
            // A vector of bools hands out proxies, not bools.
            T Entry = Array[Index];
            Ar << Entry;
        }
        return Ar;
    }
    if (!Ar.CheckLoadCount(Count, ArchiveMinBytes<T>))
    {
        return Ar;
    }
    Array.clear();
    if constexpr (CArchiveScalar<T> && sizeof(T) == 1)
    {
        Array.resize(static_cast<size_t>(Count));
        Ar.Serialize(Array.data(), Count);
    }
    else
    {
        // Entries are added as they are read, and reading stops once the bytes left can't hold the rest, so a
        // count that overstates the data allocates no more than the data fills.
        for (int32 Index = 0; Index < Count && Ar.CheckLoadCount(Count - Index, ArchiveMinBytes<T>); ++Index)
        {
            T Entry{};
            Ar << Entry;
            Array.push_back(std::move(Entry));
        }
    }
    return Ar;
}

template <class K, class V, class Less>
FArchive& operator<<(FArchive& Ar, TMap<K, V, Less>& Map)
{
    const int32 Count = BwArchivePrivate::SerializeCount(Ar, Map.size());
    if (Ar.IsSaving())
    {
        for (auto& [StoredKey, Value] : Map)
        {
            K Key = StoredKey;
            Ar << Key;
            Ar << Value;
        }
        return Ar;
    }
    constexpr int64 MinBytes = ArchiveMinBytes<K> + ArchiveMinBytes<V>;
    if (!Ar.CheckLoadCount(Count, MinBytes))
    {
        return Ar;
    }
    Map.clear();
    for (int32 Index = 0; Index < Count && Ar.CheckLoadCount(Count - Index, MinBytes); ++Index)
    {
        K Key{};
        V Value{};
        Ar << Key;
        Ar << Value;
        // A key stored twice keeps the value read last.
        Map.insert_or_assign(std::move(Key), std::move(Value));
    }
    return Ar;
}

template <class T, class Less>
FArchive& operator<<(FArchive& Ar, TSet<T, Less>& Set)
{
    const int32 Count = BwArchivePrivate::SerializeCount(Ar, Set.size());
    if (Ar.IsSaving())
    {
        for (const T& StoredEntry : Set)
        {
            T Entry = StoredEntry;
            Ar << Entry;
        }
        return Ar;
    }
    if (!Ar.CheckLoadCount(Count, ArchiveMinBytes<T>))
    {
        return Ar;
    }
    Set.clear();
    for (int32 Index = 0; Index < Count && Ar.CheckLoadCount(Count - Index, ArchiveMinBytes<T>); ++Index)
    {
        T Entry{};
        Ar << Entry;
        Set.insert(std::move(Entry));
    }
    return Ar;
}
