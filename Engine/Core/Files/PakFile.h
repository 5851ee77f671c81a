#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

#include <map>
#include <mutex>
#include <string>

class FArchive;

// A mounted content package, as the mount hook (FCoreDelegates::MountPak) hands it out.
class IPakFile
{
public:
    virtual ~IPakFile() = default;
    // The package file, absolute.
    virtual const FString& GetFilename() const = 0;
    // The folder its entries stand in once mounted (absolute, ending in "/").
    virtual const FString& GetMountPoint() const = 0;
};

// A content package in the game's own format (an add-on theme's ".pak"): a header, the entries' bytes, then an
// index naming each entry's path and where its bytes lie. Little-endian:
//
//   header  "BWPAK\r\n\x1a", uint32 version (1), uint32 entry count, uint64 index offset, uint64 index size
//   data    the entries' bytes, anywhere between the header and the index
//   index   per entry: uint16 path length, the path (UTF-8), uint64 offset, uint64 size; it ends the file
//
// The package comes from outside, so reading it trusts nothing: counts and lengths are bounded, every path is a
// plain relative path (no "/" at the start, no "\", ":", control character, empty, "." or ".." part), no path
// is listed twice (ignoring case), and every entry lies between the header and the index.
struct FPakEntry
{
    FString Path;
    int64 Offset = 0;
    int64 Size = 0;
};

class FPakFile : public IPakFile
{
public:
    static constexpr int64 HeaderSize = 32;
    static constexpr uint32 Version = 1;
    static constexpr int32 MaxEntries = 65536;
    static constexpr int64 MaxIndexBytes = 16 * 1024 * 1024;
    static constexpr int32 MaxPathBytes = 1024;
    static const uint8 Magic[8];

    // Reads a package's index from an archive that holds the whole package; false with the reason (a sentence
    // fragment: "its index lists a path twice (a/b.json)").
    static bool ReadIndex(FArchive& Package, TArray<FPakEntry>& OutEntries, FString& OutError);
    // Whether a path may name an entry.
    static bool IsEntryPath(const FString& Path);

    // Opens a package for reading and reads its index; the file stays open while the object lives, so what is
    // served is what was opened. Null with the reason when it isn't a package.
    static TUniquePtr<FPakFile> Open(const FString& Filename, const FString& MountPoint, FString& OutError);

    const FString& GetFilename() const override { return Filename; }
    const FString& GetMountPoint() const override { return MountPoint; }
    const TArray<FPakEntry>& GetEntries() const { return Entries; }
    // The entry of the exact path (relative to the mount point); null when there is none.
    const FPakEntry* Find(const FString& Path) const;
    // An entry's bytes; false with the reason when it is larger than MaxBytes or the read fails. Any thread.
    bool Read(const FPakEntry& Entry, int64 MaxBytes, TArray<uint8>& OutBytes, FString& OutError) const;

    ~FPakFile() override;

private:
    FPakFile() = default;

    FString Filename;
    FString MountPoint;
    TArray<FPakEntry> Entries;
    std::map<std::string, int32> ByPath;
    TUniquePtr<FArchive> Reader;
    mutable std::mutex ReadLock;
};
