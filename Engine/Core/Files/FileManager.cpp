/*
 * Answers questions about files and folders and changes them through POSIX calls, with copying,
 * linking, syncing and opening archives handed on to BwFileIo and BwFileArchive. Listings,
 * recursive searches, tree deletion and the empty-folder test all rest on ListDirectory, which
 * drops entries that vanish and marks links so that recursion can stop at them. No state is kept
 * between calls, so a check describes the disk at that moment only and a later step can still
 * fail. Move falls back on Copy and then Delete when a rename can't cross file systems.
 */
#include "Files/FileManager.h"

#include "Files/FileArchive.h"
#include "Files/FileIo.h"
#include "Files/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY(LogFileManager)

namespace BwFileManagerPrivate
{
// For a link, bDirectory describes what it points to: a link to a folder has both flags set, so it
// is listed as a folder but not entered.
struct FDirectoryEntry
{
    FString Name;
    bool bDirectory = false;
    bool bLink = false;
};

// Whether the entry is a folder or a link, from the type the folder's list gives where it gives one: a folder of a
// thousand files is then read without a thousand stats. False when the entry is gone by the time it is asked.
bool ReadEntryType(const FString& Folder, const BwFileIo::EFolderEntry Type, FDirectoryEntry& OutItem)
{
    // A type the list gives leaves bLink false, so this relies on ListFolder giving links as
    // Unknown.
    if (Type != BwFileIo::EFolderEntry::Unknown)
    {
        OutItem.bDirectory = Type == BwFileIo::EFolderEntry::Folder;
        return true;
    }
    const FString Path = FPaths::Combine(Folder, OutItem.Name);
    struct stat LinkInfo = {};
    // lstat describes the link itself; stat below describes its target. Both are needed to fill
    // the two flags.
    if (::lstat(*Path, &LinkInfo) != 0)
    {
        return false;
    }
    OutItem.bLink = S_ISLNK(LinkInfo.st_mode);
    struct stat Info = LinkInfo;
    if (OutItem.bLink && ::stat(*Path, &Info) != 0)
    {
        // A dangling link is listed as a file, as it is one to delete.
        Info = LinkInfo;
    }
    OutItem.bDirectory = S_ISDIR(Info.st_mode);
    return true;
}

// The entries of a folder in name order (exact byte order, so listings are the same on every run).
TArray<FDirectoryEntry> ListDirectory(const FString& Folder)
{
    TArray<FDirectoryEntry> Entries;
    // The result isn't looked at: a folder that can't be read gives the entries that arrived,
    // possibly none, and callers see no error.
    BwFileIo::ListFolder(Folder,
                         [&Folder, &Entries](const FString& Name, const BwFileIo::EFolderEntry Type)
                         {
                             FDirectoryEntry Item;
                             Item.Name = Name;
                             if (ReadEntryType(Folder, Type, Item))
                             {
                                 Entries.push_back(std::move(Item));
                             }
                         });
    // The case-sensitive comparison is asked for by name, as FString's own order ignores case.
    // Here "B.txt" comes before "a.txt", since 'B' is the smaller byte.
    std::sort(Entries.begin(), Entries.end(),
              [](const FDirectoryEntry& A, const FDirectoryEntry& B)
              { return A.Name.Compare(B.Name, ESearchCase::CaseSensitive) < 0; });
    return Entries;
}

FString FolderOfWildcard(const FString& Wildcard)
{
    FString Normal = Wildcard;
    FPaths::NormalizeFilename(Normal);
    return Normal.EndsWith("/") ? Normal.LeftChop(1) : FPaths::GetPath(Normal);
}

FString PatternOfWildcard(const FString& Wildcard)
{
    FString Normal = Wildcard;
    FPaths::NormalizeFilename(Normal);
    const FString Pattern = FPaths::GetCleanFilename(Normal);
    // "*.*" taken literally would need a dot in the name and miss "README", so it becomes "*", as
    // does the empty name left by "Logs/".
    return (Pattern.IsEmpty() || Pattern.Equals("*.*")) ? FString("*") : Pattern;
}

bool IsWanted(const FDirectoryEntry& Entry, const FString& Pattern, bool bFiles, bool bDirectories)
{
    return (Entry.bDirectory ? bDirectories : bFiles) && Entry.Name.MatchesWildcard(Pattern);
}

// Appends to OutPaths and never clears it, as the deeper calls add to the same list.
void FindRecursive(TArray<FString>& OutPaths, const FString& Folder, const FString& Pattern, bool bFiles,
                   bool bDirectories)
{
    const TArray<FDirectoryEntry> Entries = ListDirectory(Folder);
    for (const FDirectoryEntry& Entry : Entries)
    {
        if (IsWanted(Entry, Pattern, bFiles, bDirectories))
        {
            OutPaths.push_back(FPaths::Combine(Folder, Entry.Name));
        }
    }
    // A second pass, so a folder's own matches come before those below it. Folders are entered
    // whether or not their names match: "*.log" still has to look inside "Old". Skipping links
    // keeps a link to a parent folder from recursing without end.
    for (const FDirectoryEntry& Entry : Entries)
    {
        if (Entry.bDirectory && !Entry.bLink)
        {
            FindRecursive(OutPaths, FPaths::Combine(Folder, Entry.Name), Pattern, bFiles, bDirectories);
        }
    }
}

// Carries on after a failure and deletes what it can; the result is true only when the folder
// itself is gone too.
bool DeleteTree(const FString& Folder)
{
    bool bAllGone = true;
    for (const FDirectoryEntry& Entry : ListDirectory(Folder))
    {
        const FString Path = FPaths::Combine(Folder, Entry.Name);
        if (Entry.bDirectory && !Entry.bLink)
        {
            // The call stands first: with bAllGone on the left, one earlier failure would
            // short-circuit it and leave later sub-folders untouched.
            bAllGone = DeleteTree(Path) && bAllGone;
        }
        else if (::unlink(*Path) != 0)
        {
            bAllGone = false;
        }
    }
    // rmdir comes after the entries because it refuses a folder that still holds something.
    return ::rmdir(*Folder) == 0 && bAllGone;
}

bool IsEmptyDirectory(const FString& Folder)
{
    return ListDirectory(Folder).empty();
}

bool ExistsAtAll(const FString& Path)
{
    // lstat doesn't follow links, so a dangling link counts as something in the way, which Move
    // and Copy won't replace without bReplace.
    struct stat Info = {};
    return ::lstat(*Path, &Info) == 0;
}
} // namespace BwFileManagerPrivate

IFileManager& IFileManager::Get()
{
    // Built on the first call; the language makes that first construction happen once even when
    // threads race to it.
    static IFileManager Instance;
    return Instance;
}

bool IFileManager::FileExists(const FString& Filename) const
{
    return FPaths::FileExists(Filename);
}

bool IFileManager::DirectoryExists(const FString& Directory) const
{
    return FPaths::DirectoryExists(Directory);
}

int64 IFileManager::FileSize(const FString& Filename) const
{
    struct stat Info = {};
    // stat follows links, so a link to a file gives the size of its target.
    if (Filename.IsEmpty() || ::stat(*Filename, &Info) != 0 || S_ISDIR(Info.st_mode))
    {
        return -1;
    }
    return static_cast<int64>(Info.st_size);
}

FDateTime IFileManager::GetTimeStamp(const FString& Filename) const
{
    struct stat Info = {};
    if (Filename.IsEmpty() || ::stat(*Filename, &Info) != 0)
    {
        return FDateTime(0);
    }
    // A tick is 100 nanoseconds: 1 second and 500,000,000 nanoseconds give 10,000,000 + 5,000,000
    // = 15,000,000 ticks.
    const int64 Ticks =
        static_cast<int64>(Info.st_mtim.tv_sec) * ETimespan::TicksPerSecond + Info.st_mtim.tv_nsec / 100;
    return FDateTime::FromUnixTimestamp(0) + FTimespan(Ticks);
}

bool IFileManager::SetTimeStamp(const FString& Filename, const FDateTime& Time)
{
    if (!FileExists(Filename) && !DirectoryExists(Filename))
    {
        return false;
    }
    // Whole seconds rounded down, so the nanoseconds are never negative.
    const int64 Ticks = (Time - FDateTime::FromUnixTimestamp(0)).GetTicks();
    int64 Seconds = Ticks / ETimespan::TicksPerSecond;
    int64 Remainder = Ticks % ETimespan::TicksPerSecond;
    // C++ division rounds toward zero. One tick before 1970 gives 0 seconds and remainder -1,
    // which becomes -1 seconds and 9,999,999 ticks, or 999,999,900 nanoseconds; utimensat refuses
    // a negative nanosecond field.
    if (Remainder < 0)
    {
        Seconds -= 1;
        Remainder += ETimespan::TicksPerSecond;
    }
    struct timespec Times[2];
    // The first slot is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time.
    Times[0].tv_sec = 0;
    Times[0].tv_nsec = UTIME_OMIT;
    Times[1].tv_sec = static_cast<time_t>(Seconds);
    Times[1].tv_nsec = static_cast<long>(Remainder * 100);
    return ::utimensat(AT_FDCWD, *Filename, Times, 0) == 0;
}

void IFileManager::FindFiles(TArray<FString>& OutNames, const FString& Wildcard, bool bFiles, bool bDirectories) const
{
    OutNames.clear();
    const FString Pattern = BwFileManagerPrivate::PatternOfWildcard(Wildcard);
    for (const BwFileManagerPrivate::FDirectoryEntry& Entry :
         BwFileManagerPrivate::ListDirectory(BwFileManagerPrivate::FolderOfWildcard(Wildcard)))
    {
        if (BwFileManagerPrivate::IsWanted(Entry, Pattern, bFiles, bDirectories))
        {
            OutNames.push_back(Entry.Name);
        }
    }
}

void IFileManager::FindFilesRecursive(TArray<FString>& OutPaths, const FString& StartDirectory, const FString& Wildcard,
                                      bool bFiles, bool bDirectories, bool bClearFileNames) const
{
    if (bClearFileNames)
    {
        // Cleared before the folder is checked, so a missing start folder gives an empty list.
        // Without clearing, several searches can gather into one list.
        OutPaths.clear();
    }
    FString Start = StartDirectory;
    FPaths::NormalizeDirectoryName(Start);
    if (!DirectoryExists(Start))
    {
        return;
    }
    BwFileManagerPrivate::FindRecursive(OutPaths, Start, BwFileManagerPrivate::PatternOfWildcard(Wildcard), bFiles,
                                        bDirectories);
}

bool IFileManager::MakeDirectory(const FString& Path, bool bTree)
{
    if (Path.IsEmpty())
    {
        return false;
    }
    if (DirectoryExists(Path))
    {
        return true;
    }
    if (bTree)
    {
        FString Ignored;
        return BwFileIo::MakeDirectoryTree(Path, Ignored);
    }
    // Another process may make the folder between the check above and mkdir, which then fails
    // although the folder is there; asking again turns that into success.
    return ::mkdir(*Path, 0755) == 0 || DirectoryExists(Path);
}

bool IFileManager::Delete(const FString& Filename, bool bRequireExists, bool bEvenReadOnly, bool bQuiet)
{
    // lstat, so a link is judged and deleted as itself, even one that points to a folder.
    struct stat Info = {};
    if (Filename.IsEmpty() || ::lstat(*Filename, &Info) != 0)
    {
        return !bRequireExists;
    }
    FString Reason;
    if (S_ISDIR(Info.st_mode))
    {
        Reason = "it is a folder";
    }
    else if (!bEvenReadOnly && BwFileIo::IsReadOnly(Filename))
    {
        Reason = "it is read-only";
    }
    else if (::unlink(*Filename) != 0)
    {
        // errno is read straight after unlink, before another call can overwrite it.
        Reason = BwFileIo::DescribeError(errno);
    }
    if (Reason.IsEmpty())
    {
        return true;
    }
    if (!bQuiet)
    {
        UE_LOG(LogFileManager, Warning, "Couldn't delete %s: %s.", *Filename, *Reason);
    }
    return false;
}

bool IFileManager::DeleteDirectory(const FString& Path, bool bRequireExists, bool bTree)
{
    struct stat Info = {};
    if (Path.IsEmpty() || ::lstat(*Path, &Info) != 0)
    {
        return !bRequireExists;
    }
    // A link to a folder isn't a folder to lstat, so it is refused here and the tree behind it is
    // never emptied.
    if (!S_ISDIR(Info.st_mode))
    {
        return false;
    }
    return bTree ? BwFileManagerPrivate::DeleteTree(Path) : ::rmdir(*Path) == 0;
}

// Checks Dest before making folders or renaming, because rename would replace an existing file
// without asking.
bool IFileManager::Move(const FString& Dest, const FString& Source, bool bReplace, bool bEvenIfReadOnly)
{
    if (Dest.IsEmpty() || !BwFileManagerPrivate::ExistsAtAll(Source))
    {
        return false;
    }
    if (FPaths::ConvertRelativePathToFull(Dest) == FPaths::ConvertRelativePathToFull(Source))
    {
        return true;
    }
    if (BwFileManagerPrivate::ExistsAtAll(Dest))
    {
        const bool bEmptyFolder = DirectoryExists(Dest) && BwFileManagerPrivate::IsEmptyDirectory(Dest);
        if (!bReplace || (DirectoryExists(Dest) && !bEmptyFolder) || (!bEvenIfReadOnly && BwFileIo::IsReadOnly(Dest)))
        {
            return false;
        }
    }
    const FString Folder = FPaths::GetPath(Dest);
    if (!Folder.IsEmpty() && !MakeDirectory(Folder, true))
    {
        return false;
    }
    if (std::rename(*Source, *Dest) == 0)
    {
        return true;
    }
    // errno still belongs to the rename, as it is tested before FileExists runs. Only EXDEV, the
    // cross-device refusal, leads to the copy; a folder can't be moved that way and fails here.
    if (errno != EXDEV || !FileExists(Source))
    {
        return false;
    }
    // Another file system: a file is copied whole, then the source goes.
    return Copy(Dest, Source, bReplace, bEvenIfReadOnly) && Delete(Source, false, true, true);
}

bool IFileManager::Copy(const FString& Dest, const FString& Source, bool bReplace, bool bEvenIfReadOnly)
{
    // Without bReplace even a dangling link at Dest stops the copy.
    if (!FileExists(Source) || (!bReplace && BwFileManagerPrivate::ExistsAtAll(Dest)))
    {
        return false;
    }
    BwFileIo::FWriteOptions Options;
    Options.bEvenIfReadOnly = bEvenIfReadOnly;
    FString Error;
    return BwFileIo::CopyFile(Source, Dest, Options, Error);
}

bool IFileManager::Link(const FString& Dest, const FString& Source)
{
    FString Error;
    return FileExists(Source) && !DirectoryExists(Dest) && BwFileIo::LinkFile(Source, Dest, Error);
}

bool IFileManager::FlushFile(const FString& Filename)
{
    FString Error;
    return FileExists(Filename) && BwFileIo::SyncFile(Filename, Error);
}

bool IFileManager::FlushDirectory(const FString& Directory)
{
    FString Error;
    return DirectoryExists(Directory) && BwFileIo::SyncDirectory(Directory, Error);
}

TUniquePtr<FArchive> IFileManager::CreateFileReader(const FString& Filename, uint32 ReadFlags)
{
    // FILEREAD_Silent is the one flag looked at; the others change nothing here.
    return BwFileArchive::OpenReader(Filename, (ReadFlags & FILEREAD_Silent) != 0);
}

TUniquePtr<FArchive> IFileManager::CreateFileWriter(const FString& Filename, uint32 WriteFlags)
{
    return BwFileArchive::OpenWriter(Filename, WriteFlags);
}
