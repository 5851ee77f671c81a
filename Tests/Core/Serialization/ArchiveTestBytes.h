#pragma once

#include "Serialization/Archive.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

// Helpers of the archive tests: a value's stored bytes, and a load from hand-written bytes.
namespace BwArchiveTest
{
template <class T>
TArray<uint8> SaveBytes(T Value)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    Writer << Value;
    return Bytes;
}

// Loads into Value (which keeps what it held where the load leaves it alone); true when the archive has no error.
template <class T>
bool LoadBytes(const TArray<uint8>& Bytes, T& Value)
{
    FMemoryReader Reader(Bytes);
    Reader << Value;
    return !Reader.IsError();
}

inline TArray<uint8> Concat(std::initializer_list<TArray<uint8>> Parts)
{
    TArray<uint8> Bytes;
    for (const TArray<uint8>& Part : Parts)
    {
        Bytes.insert(Bytes.end(), Part.begin(), Part.end());
    }
    return Bytes;
}
} // namespace BwArchiveTest
