#include "Log/OutputDeviceFile.h"

#include "Containers/Containers.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BwOutputDeviceFilePrivate
{
// Copies of the game that run at the same time (a host and its joiners on one machine) each get a file.
constexpr int32 MaxFileNumber = 16;

FString NumberedName(const FString& Requested, int32 Number)
{
    if (Number <= 1)
    {
        return Requested;
    }
    const FString Folder = FPaths::GetPath(Requested);
    const FString Name = FString::Printf("%s_%d%s", *FPaths::GetBaseFilename(Requested), static_cast<int>(Number),
                                         *FPaths::GetExtension(Requested, true));
    return Folder.IsEmpty() ? Name : FPaths::Combine(Folder, Name);
}

FString BackupPrefix(const FString& Candidate)
{
    return FPaths::GetBaseFilename(Candidate) + "-backup-";
}

// The backup is named after the time the previous run last wrote its file, in local time as people read it.
FString BackupName(const FString& Candidate, time_t ModifiedAt)
{
    struct tm Local = {};
    localtime_r(&ModifiedAt, &Local);
    char Stamp[32] = {};
    std::strftime(Stamp, sizeof(Stamp), "%Y.%m.%d-%H.%M.%S", &Local);
    const FString Folder = FPaths::GetPath(Candidate);
    const FString Extension = FPaths::GetExtension(Candidate, true);
    FString Name = BackupPrefix(Candidate) + Stamp + Extension;
    for (int32 Counter = 2; FPaths::FileExists(FPaths::Combine(Folder, Name)) && Counter < 1000; ++Counter)
    {
        Name = FString::Printf("%s%s_%d%s", *BackupPrefix(Candidate), Stamp, static_cast<int>(Counter), *Extension);
    }
    return FPaths::Combine(Folder, Name);
}

// An exclusive lock that another process's log already holds means that file is in use.
int OpenLocked(const FString& Path, int ExtraFlags)
{
    const int Handle = ::open(*Path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | ExtraFlags, 0644);
    if (Handle < 0)
    {
        return -1;
    }
    if (::flock(Handle, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(Handle);
        return -1;
    }
    return Handle;
}
} // namespace BwOutputDeviceFilePrivate

FOutputDeviceFile::FOutputDeviceFile(const FString& InFilename) : RequestedFilename(InFilename) {}

FOutputDeviceFile::~FOutputDeviceFile()
{
    Close();
}

bool FOutputDeviceFile::Open()
{
    if (IsOpen())
    {
        return true;
    }
    IFileManager::Get().MakeDirectory(*FPaths::GetPath(RequestedFilename), true);
    for (int32 Number = 1; Number <= BwOutputDeviceFilePrivate::MaxFileNumber; ++Number)
    {
        if (TryOpen(BwOutputDeviceFilePrivate::NumberedName(RequestedFilename, Number)))
        {
            return true;
        }
    }
    return false;
}

bool FOutputDeviceFile::TryOpen(const FString& Candidate)
{
    using namespace BwOutputDeviceFilePrivate;
    int Handle = OpenLocked(Candidate, 0);
    if (Handle < 0)
    {
        return false;
    }
    struct stat Info = {};
    if (::fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode))
    {
        ::close(Handle);
        return false;
    }
    if (Info.st_size > 0)
    {
        // Still holding the lock, so no other copy of the game is writing this file while it is renamed.
        const bool bMoved = std::rename(*Candidate, *BackupName(Candidate, Info.st_mtime)) == 0;
        ::close(Handle);
        if (!bMoved)
        {
            return false;
        }
        // Exclusive creation: when another copy made the file in the meantime, it is theirs.
        Handle = OpenLocked(Candidate, O_EXCL);
        if (Handle < 0)
        {
            return false;
        }
        PurgeOldBackups(Candidate);
    }
    FileHandle = Handle;
    Filename = FPaths::ConvertRelativePathToFull(Candidate);
    return true;
}

void FOutputDeviceFile::PurgeOldBackups(const FString& Candidate)
{
    const FString Folder = FPaths::GetPath(Candidate);
    const FString Pattern =
        BwOutputDeviceFilePrivate::BackupPrefix(Candidate) + "*" + FPaths::GetExtension(Candidate, true);
    TArray<FString> Backups;
    IFileManager::Get().FindFiles(Backups, *FPaths::Combine(Folder, Pattern), true, false);
    if (static_cast<int32>(Backups.size()) <= MaxBackups)
    {
        return;
    }
    // The stamps in the names sort by age.
    std::sort(Backups.begin(), Backups.end(),
              [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
    const size_t Excess = Backups.size() - static_cast<size_t>(MaxBackups);
    for (size_t Index = 0; Index < Excess; ++Index)
    {
        IFileManager::Get().Delete(*FPaths::Combine(Folder, Backups[Index]), false, true, true);
    }
}

void FOutputDeviceFile::Close()
{
    if (FileHandle >= 0)
    {
        ::close(FileHandle);
        FileHandle = -1;
    }
}

void FOutputDeviceFile::Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category)
{
    if (!IsOpen())
    {
        return;
    }
    FString Line = BwLog::FormatLogLine(Message, Verbosity, Category);
    Line.AppendChar('\n');
    WriteRaw(Line);
}

void FOutputDeviceFile::WriteRaw(const FString& Text)
{
    if (IsOpen())
    {
        // A full disk can't be reported through the log that is failing to write; the line is dropped.
        BwFileIo::WriteAll(FileHandle, *Text, Text.Len());
    }
}
