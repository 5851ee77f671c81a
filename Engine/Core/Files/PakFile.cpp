/*
 * Opens content packages and reads entries out of them, checking the header and index before their
 * numbers are used to seek or allocate. Open runs ReadIndex, which checks the header and has
 * ReadEntry check one entry after another; a package is handed out only when all of them pass.
 * From then on Find turns a path into an entry, and Read fetches its bytes through the one reader
 * the package keeps open, under a lock.
 */
#include "Files/PakFile.h"

#include "Files/FileManager.h"
#include "Serialization/Archive.h"

#include <cstring>
#include <set>

const uint8 FPakFile::Magic[8] = {'B', 'W', 'P', 'A', 'K', '\r', '\n', 0x1a};

namespace BwPakFilePrivate
{
// The bytes an entry takes in the index besides its path: its path length, offset and size.
constexpr int64 EntryFixedBytes = 2 + 8 + 8;

// A path from the package as a log may show it: control characters become "?".
FString Printable(const FString& Path)
{
    FString Shown = Path.Left(80);
    for (int32 Index = 0; Index < Shown.Len(); ++Index)
    {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
        // count as below 0x20 and be replaced.
        if (static_cast<uint8>(Shown[Index]) < 0x20 || Shown[Index] == 0x7f)
        {
            Shown.GetStdString()[static_cast<size_t>(Index)] = '?';
        }
    }
    return Shown;
}

bool Fail(FString& OutError, const FString& Reason)
{
    OutError = Reason;
    return false;
}

// Expects the reader at the start of an entry and leaves it at the next one: a two-byte path
// length, the path, then eight bytes each of offset and size.
bool ReadEntry(FArchive& Package, const int64 IndexOffset, FPakEntry& OutEntry, FString& OutError)
{
    uint16 PathBytes = 0;
    Package << PathBytes;
    // The 16 bytes are the offset and size after the path: a path of 5 bytes needs 21 more in the
    // file. Checking first means no path is read past the end.
    if (Package.IsError() || PathBytes == 0 || PathBytes > FPakFile::MaxPathBytes ||
        Package.TotalSize() - Package.Tell() < PathBytes + 16)
    {
        return Fail(OutError, "an entry of its index is cut off or has no path");
    }
    std::string Path(PathBytes, '\0');
    Package.Serialize(Path.data(), PathBytes);
    uint64 Offset = 0;
    uint64 Size = 0;
    Package << Offset << Size;
    if (Package.IsError())
    {
        return Fail(OutError, "an entry of its index is cut off");
    }
    OutEntry.Path = FString(Path);
    if (!FPakFile::IsEntryPath(OutEntry.Path))
    {
        return Fail(OutError,
                    FString::Printf("its index names an entry with an unsafe path (%s)", *Printable(OutEntry.Path)));
    }
    const uint64 DataEnd = static_cast<uint64>(IndexOffset);
    // Offset is compared with DataEnd before the subtraction, which therefore can't wrap; Offset +
    // Size could, with a huge Size. With data ending at 1000, an entry at 900 may have 100 bytes
    // but not 101.
    if (Offset < static_cast<uint64>(FPakFile::HeaderSize) || Offset > DataEnd || Size > DataEnd - Offset)
    {
        return Fail(OutError,
                    FString::Printf("the entry %s lies outside the package's data", *Printable(OutEntry.Path)));
    }
    OutEntry.Offset = static_cast<int64>(Offset);
    OutEntry.Size = static_cast<int64>(Size);
    return true;
}
} // namespace BwPakFilePrivate

// Accepts relative paths with "/" between parts, and refuses what could lead out of a folder the
// path is joined to: a leading "/", "..", backslashes and drive colons.
bool FPakFile::IsEntryPath(const FString& Path)
{
    if (Path.IsEmpty() || Path.Len() > MaxPathBytes || Path[0] == '/')
    {
        return false;
    }
    int32 PartStart = 0;
    // Runs one step past the end, where a made-up "/" closes the last part. "Sounds/" is refused
    // there, as its last part is empty, and so is "a/..".
    for (int32 Index = 0; Index <= Path.Len(); ++Index)
    {
        const char Character = Index < Path.Len() ? Path[Index] : '/';
        if (Character == '\\' || Character == ':' || static_cast<uint8>(Character) < 0x20 || Character == 0x7f)
        {
            return false;
        }
        if (Character != '/')
        {
            continue;
        }
        const FString Part = Path.Mid(PartStart, Index - PartStart);
        if (Part.IsEmpty() || Part == "." || Part == "..")
        {
            return false;
        }
        PartStart = Index + 1;
    }
    return true;
}

bool FPakFile::ReadIndex(FArchive& Package, TArray<FPakEntry>& OutEntries, FString& OutError)
{
    using namespace BwPakFilePrivate;
    // Emptied at the start and filled only after the last check, so a failure leaves no entries
    // behind.
    OutEntries.clear();
    const int64 FileSize = Package.TotalSize();
    if (FileSize < HeaderSize)
    {
        return Fail(OutError, "it is too short to be a content package");
    }
    Package.Seek(0);
    uint8 ReadMagic[sizeof(Magic)] = {};
    Package.Serialize(ReadMagic, sizeof(ReadMagic));
    uint32 ReadVersion = 0;
    uint32 Count = 0;
    uint64 IndexOffset = 0;
    uint64 IndexSize = 0;
    Package << ReadVersion << Count << IndexOffset << IndexSize;
    // The magic is checked before the version, so a file of another kind isn't reported as a
    // package of some odd version.
    if (Package.IsError() || std::memcmp(ReadMagic, Magic, sizeof(Magic)) != 0)
    {
        return Fail(OutError, "it isn't one of the game's content packages");
    }
    if (ReadVersion != Version)
    {
        return Fail(OutError, FString::Printf("it is a content package of version %u; this build reads %u", ReadVersion,
                                              Version));
    }
    // Count sizes the array below, so it is bounded before anything is allocated.
    if (Count > static_cast<uint32>(MaxEntries))
    {
        return Fail(OutError, FString::Printf("it lists %u entries; a package may hold %d", Count, MaxEntries));
    }
    // The index ends the file exactly: no bytes may hide after it.
    const uint64 Size = static_cast<uint64>(FileSize);
    // In a file of 1000 bytes with the index at 900, IndexSize must be exactly 100. That has room
    // for at most 5 entries of 18 fixed bytes (90), so a Count of 6 (108) is refused before its
    // array is made.
    if (IndexOffset < static_cast<uint64>(HeaderSize) || IndexOffset > Size || IndexSize != Size - IndexOffset ||
        IndexSize > static_cast<uint64>(MaxIndexBytes) || IndexSize < static_cast<uint64>(Count) * EntryFixedBytes)
    {
        return Fail(OutError, "its index doesn't lie where its header says, at the end of the file");
    }
    Package.Seek(static_cast<int64>(IndexOffset));
    TArray<FPakEntry> Read(Count);
    std::set<FString> Seen;
    for (FPakEntry& Entry : Read)
    {
        if (!ReadEntry(Package, static_cast<int64>(IndexOffset), Entry, OutError))
        {
            return false;
        }
        // FString's order ignores case: a path spelled twice meets itself here.
        if (!Seen.insert(Entry.Path).second)
        {
            return Fail(OutError, FString::Printf("its index lists a path twice (%s)", *Printable(Entry.Path)));
        }
    }
    // The entries must use up the index to its last byte; what is left over would be bytes no
    // entry accounts for.
    if (Package.Tell() != FileSize)
    {
        return Fail(OutError, "its index holds more than its entries");
    }
    OutEntries = std::move(Read);
    return true;
}

TUniquePtr<FPakFile> FPakFile::Open(const FString& InFilename, const FString& InMountPoint, FString& OutError)
{
    TUniquePtr<FArchive> Reader = IFileManager::Get().CreateFileReader(InFilename, FILEREAD_Silent);
    if (!Reader)
    {
        OutError = "it can't be opened";
        return nullptr;
    }
    TUniquePtr<FPakFile> Package(new FPakFile());
    if (!ReadIndex(*Reader, Package->Entries, OutError))
    {
        return nullptr;
    }
    Package->Filename = InFilename;
    // Ends in exactly the slash needed to join an entry's path to it; one already there isn't
    // doubled.
    Package->MountPoint = InMountPoint.EndsWith("/") ? InMountPoint : InMountPoint + "/";
    for (int32 Index = 0; Index < static_cast<int32>(Package->Entries.size()); ++Index)
    {
        // Holds positions in Entries. The keys are the paths' exact bytes, so Find needs the
        // package's own spelling, though ReadIndex refuses two paths that differ only in case.
        Package->ByPath[Package->Entries[static_cast<size_t>(Index)].Path.ToStdString()] = Index;
    }
    Package->Reader = std::move(Reader);
    return Package;
}

FPakFile::~FPakFile() = default;

const FPakEntry* FPakFile::Find(const FString& Path) const
{
    const auto Found = ByPath.find(Path.ToStdString());
    // The pointer leads into Entries, so it must not outlive the package; null means the path
    // isn't in it.
    return Found != ByPath.end() ? &Entries[static_cast<size_t>(Found->second)] : nullptr;
}

bool FPakFile::Read(const FPakEntry& Entry, const int64 MaxBytes, TArray<uint8>& OutBytes, FString& OutError) const
{
    OutBytes.clear();
    // Checked before the buffer is made, so the caller's limit also bounds the memory used.
    if (Entry.Size > MaxBytes)
    {
        OutError = FString::Printf("it is %lld bytes, more than the %lld it may have",
                                   static_cast<long long>(Entry.Size), static_cast<long long>(MaxBytes));
        return false;
    }
    // Seek and Serialize share the reader's one position; without the lock another thread's Seek
    // could fall between them and fetch the wrong bytes.
    const std::lock_guard<std::mutex> Guard(ReadLock);
    TArray<uint8> Bytes(static_cast<size_t>(Entry.Size));
    Reader->Seek(Entry.Offset);
    Reader->Serialize(Bytes.data(), Entry.Size);
    if (Reader->IsError())
    {
        OutError = FString::Printf("its bytes can't be read from %s", *Filename);
        return false;
    }
    // Handed over only after a full read, so a failure leaves OutBytes empty.
    OutBytes = std::move(Bytes);
    return true;
}
