#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <functional>

// Whole-file reads and writes on the operating system, shared by the file manager and the file helper.
// Failures come back as false with a sentence fragment saying why ("it is a folder").
namespace BwFileIo
{
// Reads the whole file, refusing one larger than MaxBytes.
bool ReadFile(const FString& Path, TArray<uint8>& OutBytes, int64 MaxBytes, FString& OutError);
// Reads the file's last MaxBytes bytes at most (all of a smaller file); bOutCut tells that bytes before them were
// left out.
bool ReadFileTail(const FString& Path, TArray<uint8>& OutBytes, int64 MaxBytes, bool& bOutCut, FString& OutError);

// A file held open for reads at places the caller picks (the headers of a sound file's chunks, say), so that a
// large file is described without reading it whole. Closed with the object.
class FFileRangeReader
{
public:
    FFileRangeReader() = default;
    ~FFileRangeReader();
    FFileRangeReader(const FFileRangeReader&) = delete;
    FFileRangeReader& operator=(const FFileRangeReader&) = delete;

    bool Open(const FString& Path, FString& OutError);
    // The size when it was opened.
    int64 GetSize() const { return Size; }
    // Exactly Count bytes from Offset on into Out; false, with nothing promised of Out, for a range that isn't
    // all in the file or a read that fails.
    bool ReadAt(int64 Offset, int64 Count, uint8* Out) const;

private:
    int Handle = -1;
    int64 Size = 0;
};

struct FWriteOptions
{
    bool bAppend = false;
    // A file without write permission is refused unless this is set.
    bool bEvenIfReadOnly = false;
    // The file is readable and writable by its owner alone (0600) from its first byte: for secrets. Not with
    // bAppend.
    bool bOwnerOnly = false;
    // The write fails ("it is there already") when the file exists, however late another writer made it. Not with
    // bAppend.
    bool bNeverReplace = false;
    // The bytes are on the disk itself before the file takes its name, and the folder's new entry after it: a
    // crash or power cut then leaves the old file or the new one whole, never an empty one. Slower: for stores
    // that are written as a whole and must survive. Not with bAppend.
    bool bDurable = false;
};
// Makes the folders on the way. Without bAppend the file is replaced whole: the bytes go to a temporary file
// beside it that then takes its name, so a failed write never leaves a cut-off file behind.
bool WriteFile(const FString& Path, const void* Data, int64 Size, const FWriteOptions& Options, FString& OutError);

// Copies in chunks, replacing Dest whole as WriteFile does.
bool CopyFile(const FString& Source, const FString& Dest, const FWriteOptions& Options, FString& OutError);
// Gives Source's file a second name, Dest (a hard link), replacing Dest whole: both names then read the same
// bytes until one of them is replaced. Fails, leaving Dest as it was, on a file system without links.
bool LinkFile(const FString& Source, const FString& Dest, FString& OutError);

// Writes every byte to an open file, going on after interruptions; false (with errno set) on failure.
bool WriteAll(int Handle, const void* Data, int64 Size);

// Waits until the file's bytes, or a folder's list of names, are on the disk itself and not only in the
// system's cache, so that a power cut cannot take them back.
bool SyncFile(const FString& Path, FString& OutError);
bool SyncDirectory(const FString& Path, FString& OutError);

// Makes the folder and every missing folder above it.
bool MakeDirectoryTree(const FString& Path, FString& OutError);
bool IsReadOnly(const FString& Path);
// Whether anyone but the owner has any access to the file (a group or other permission bit is set); false for a
// file that isn't there.
bool IsOpenToOthers(const FString& Path);

// What a folder's list of names says an entry is, without a stat of it. Unknown for a link (what it points to is
// not said) and on file systems that give no types.
enum class EFolderEntry : uint8
{
    File,
    Folder,
    Other,
    Unknown,
};
// Calls Visit with each name in the folder but "." and "..", in the system's order, and what the list says it is;
// false, without a call, when the folder can't be opened.
bool ListFolder(const FString& Folder, const std::function<void(const FString& Name, EFolderEntry Type)>& Visit);

// The system's reason for an error number, in lower case ("no such file or directory").
FString DescribeError(int ErrorNumber);
} // namespace BwFileIo
