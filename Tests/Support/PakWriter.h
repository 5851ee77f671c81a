#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Files/FileHelper.h"
#include "Files/PakFile.h"
#include "Text/String.h"

#include <cstring>
#include <string>
#include <utility>

// Content packages for tests, in the format FPakFile reads: each entry's bytes in order, then the index.
namespace BwPakWriter
{
inline void Put(TArray<uint8>& Out, const uint64 Value, const int32 Bytes)
{
    for (int32 Index = 0; Index < Bytes; ++Index)
    {
        Out.push_back(static_cast<uint8>(Value >> (8 * Index)));
    }
}

inline TArray<uint8> MakePak(const TArray<std::pair<FString, std::string>>& Entries)
{
    TArray<uint8> Data;
    TArray<uint8> Index;
    for (const auto& [Path, Bytes] : Entries)
    {
        Put(Index, static_cast<uint64>(Path.Len()), 2);
        Index.insert(Index.end(), Path.ToStdString().begin(), Path.ToStdString().end());
        Put(Index, static_cast<uint64>(FPakFile::HeaderSize) + Data.size(), 8);
        Put(Index, Bytes.size(), 8);
        Data.insert(Data.end(), Bytes.begin(), Bytes.end());
    }
    TArray<uint8> Out(FPakFile::Magic, FPakFile::Magic + 8);
    Put(Out, FPakFile::Version, 4);
    Put(Out, Entries.size(), 4);
    Put(Out, static_cast<uint64>(FPakFile::HeaderSize) + Data.size(), 8);
    Put(Out, Index.size(), 8);
    Out.insert(Out.end(), Data.begin(), Data.end());
    Out.insert(Out.end(), Index.begin(), Index.end());
    return Out;
}

inline bool WritePak(const FString& Filename, const TArray<std::pair<FString, std::string>>& Entries)
{
    return FFileHelper::SaveArrayToFile(MakePak(Entries), Filename);
}
} // namespace BwPakWriter
