#pragma once

#include "Containers/Containers.h"
#include "Log/Log.h"
#include "Text/String.h"
#include "Time/DateTime.h"

class FArchive;

DECLARE_LOG_CATEGORY_EXTERN(LogFileManager, Log, All)

// Flags of CreateFileReader.
enum EFileRead : uint32
{
    FILEREAD_None = 0x00,
    // No warning when a read fails part way.
    FILEREAD_Silent = 0x02,
    // Others may keep writing the file while it is read (always so here: the flag states the intent).
    FILEREAD_AllowWrite = 0x04,
};

// Flags of CreateFileWriter and of the file helper's saves.
enum EFileWrite : uint32
{
    FILEWRITE_None = 0x00,
    FILEWRITE_EvenIfReadOnly = 0x04,
    FILEWRITE_Append = 0x08,
    // Others may read the file while it is written (always so here: the flag states the intent).
    FILEWRITE_AllowRead = 0x10,
    FILEWRITE_Silent = 0x20,
};

// Files and folders on disk. Every call refuses cleanly (false, -1, an empty list) on missing files,
// folders in the way and permission errors; only the calls that say so log a warning.
class IFileManager
{
public:
    static IFileManager& Get();

    bool FileExists(const FString& Filename) const;
    bool DirectoryExists(const FString& Directory) const;
    // Bytes in the file; -1 when it is missing or a folder.
    int64 FileSize(const FString& Filename) const;
    // The last modification time (UTC); the zero moment, FDateTime(0), when the file is missing.
    FDateTime GetTimeStamp(const FString& Filename) const;
    bool SetTimeStamp(const FString& Filename, const FDateTime& Time);

    // The bare names in a folder that match the file-name part of Wildcard ("Logs/*.log"; "*" and "?",
    // ignoring case; "*.*" and a path ending in "/" take every name), sorted by name. The list is emptied
    // first.
    void FindFiles(TArray<FString>& OutNames, const FString& Wildcard, bool bFiles, bool bDirectories) const;
    // Every match under StartDirectory, as StartDirectory joined with its path below it: a folder's own
    // matches first, then its sub-folders' in name order. Linked folders are not entered.
    void FindFilesRecursive(TArray<FString>& OutPaths, const FString& StartDirectory, const FString& Wildcard,
                            bool bFiles, bool bDirectories, bool bClearFileNames = true) const;

    // True when the folder exists afterwards. Without bTree the folder above it must exist.
    bool MakeDirectory(const FString& Path, bool bTree = false);
    // Deletes a file (never a folder). A file that isn't there counts as deleted unless bRequireExists; a file
    // without write permission is kept unless bEvenReadOnly. Failures log a warning unless bQuiet.
    bool Delete(const FString& Filename, bool bRequireExists = false, bool bEvenReadOnly = false, bool bQuiet = false);
    // Deletes an empty folder, or with bTree the folder and everything in it (links are removed, not followed).
    bool DeleteDirectory(const FString& Path, bool bRequireExists = false, bool bTree = false);
    // Moves a file or folder, making the folders above Dest. An existing Dest is replaced only with bReplace
    // (a folder only when it is empty). Across file systems files are copied and the source deleted.
    bool Move(const FString& Dest, const FString& Source, bool bReplace = true, bool bEvenIfReadOnly = false);
    // Copies a file, making the folders above Dest; Dest is replaced whole or left as it was.
    bool Copy(const FString& Dest, const FString& Source, bool bReplace = true, bool bEvenIfReadOnly = false);
    // Gives the file Source a second name, Dest, replacing Dest whole: no bytes are copied, and they are on the
    // disk as far as Source's are. False, with Dest as it was, where the file system has no links.
    bool Link(const FString& Dest, const FString& Source);

    // Waits until the file's bytes are on the disk, not only in the system's cache; false when it is missing or
    // the disk refuses. Flush a file before a move puts it in another's place, and the folder after.
    bool FlushFile(const FString& Filename);
    // The same for a folder's list of names: what moves, new files and deletions in it did.
    bool FlushDirectory(const FString& Directory);

    // Null when the file can't be opened: a missing file is a normal answer, so that logs nothing. A read that
    // fails later sets the archive's error and logs a warning unless FILEREAD_Silent.
    TUniquePtr<FArchive> CreateFileReader(const FString& Filename, uint32 ReadFlags = FILEREAD_None);
    // Makes the folders above the file. Without FILEWRITE_Append the file starts empty. Null when it can't be
    // opened; a write that fails later sets the archive's error and logs a warning unless FILEWRITE_Silent.
    TUniquePtr<FArchive> CreateFileWriter(const FString& Filename, uint32 WriteFlags = FILEWRITE_None);
};
