#include "Files/FileIo.h"

#include "Files/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace BwFileIoPrivate
{
constexpr size_t ReadChunkBytes = 64 * 1024;

bool CloseChecked(int Handle)
{
    // A close that fails can mean the last bytes never reached the disk (network file systems).
    return ::close(Handle) == 0;
}

bool SyncHandle(const int Handle)
{
    int Result = 0;
    do
    {
        Result = ::fsync(Handle);
    } while (Result != 0 && errno == EINTR);
    return Result == 0;
}

bool SyncPath(const FString& Path, int OpenFlags, FString& OutError)
{
    const int Handle = ::open(*Path, OpenFlags | O_CLOEXEC);
    if (Handle < 0)
    {
        OutError = BwFileIo::DescribeError(errno);
        return false;
    }
    const bool bSynced = SyncHandle(Handle);
    const int SyncError = errno;
    ::close(Handle);
    if (!bSynced)
    {
        OutError = BwFileIo::DescribeError(SyncError);
        return false;
    }
    return true;
}

bool AppendToFile(const FString& Path, const uint8* Data, int64 Size, FString& OutError)
{
    const int Handle = ::open(*Path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (Handle < 0)
    {
        OutError = BwFileIo::DescribeError(errno);
        return false;
    }
    const bool bWritten = BwFileIo::WriteAll(Handle, Data, Size);
    const int WriteError = errno;
    const bool bClosed = CloseChecked(Handle);
    if (!bWritten || !bClosed)
    {
        OutError = BwFileIo::DescribeError(bWritten ? errno : WriteError);
        return false;
    }
    return true;
}

// A temporary file beside the target that takes the target's name once it is complete.
struct FReplacement
{
    FString TargetPath;
    FString TempPath;
    int Handle = -1;

    bool Begin(const FString& Path, const bool bOwnerOnly, FString& OutError)
    {
        TargetPath = Path;
        TempPath = Path + ".XXXXXX";
        Handle = ::mkstemp(TempPath.GetStdString().data());
        if (Handle < 0)
        {
            OutError = BwFileIo::DescribeError(errno);
            return false;
        }
        ::fcntl(Handle, F_SETFD, FD_CLOEXEC);
        // A replaced file keeps its permissions; a file for its owner alone stays as mkstemp made it (0600).
        struct stat Existing = {};
        if (!bOwnerOnly)
        {
            ::fchmod(Handle, ::stat(*Path, &Existing) == 0 ? (Existing.st_mode & 07777) : 0644);
        }
        return true;
    }

    // With bNeverReplace the finished file takes its name by a hard link, which fails when the name is taken, so
    // a file another writer made after any earlier look is never written over.
    bool Commit(const bool bWritten, const int WriteError, const BwFileIo::FWriteOptions& Options, FString& OutError)
    {
        const bool bNeverReplace = Options.bNeverReplace;
        const bool bSynced = !bWritten || !Options.bDurable || SyncHandle(Handle);
        const int SyncError = errno;
        const bool bClosed = CloseChecked(Handle);
        Handle = -1;
        const auto TakeName = [this, bNeverReplace]
        { return bNeverReplace ? ::link(*TempPath, *TargetPath) == 0 : std::rename(*TempPath, *TargetPath) == 0; };
        if (!bWritten || !bSynced || !bClosed || !TakeName())
        {
            const int Error = !bWritten ? WriteError : !bSynced ? SyncError : errno;
            OutError =
                bNeverReplace && Error == EEXIST ? FString("it is there already") : BwFileIo::DescribeError(Error);
            ::unlink(*TempPath);
            return false;
        }
        if (bNeverReplace)
        {
            ::unlink(*TempPath);
        }
        // The new name is in place either way; a folder that can't be synced (some file systems refuse) only
        // leaves its entry to the system's own flush.
        if (Options.bDurable)
        {
            FString FolderError;
            const FString Folder = FPaths::GetPath(TargetPath);
            SyncPath(Folder.IsEmpty() ? FString(".") : Folder, O_RDONLY | O_DIRECTORY, FolderError);
        }
        return true;
    }
};

bool ReplaceFile(const FString& Path, const uint8* Data, int64 Size, const BwFileIo::FWriteOptions& Options,
                 FString& OutError)
{
    FReplacement Replacement;
    if (!Replacement.Begin(Path, Options.bOwnerOnly, OutError))
    {
        return false;
    }
    const bool bWritten = BwFileIo::WriteAll(Replacement.Handle, Data, Size);
    return Replacement.Commit(bWritten, errno, Options, OutError);
}

bool CopyBytes(int From, int To, int& OutError)
{
    uint8 Chunk[ReadChunkBytes];
    for (;;)
    {
        const ssize_t Read = ::read(From, Chunk, sizeof(Chunk));
        if (Read < 0 && errno == EINTR)
        {
            continue;
        }
        if (Read <= 0)
        {
            OutError = errno;
            return Read == 0;
        }
        if (!BwFileIo::WriteAll(To, Chunk, Read))
        {
            OutError = errno;
            return false;
        }
    }
}

// Refuses a target that is a folder or read-only, and makes the folders above it.
bool PrepareTarget(const FString& Path, const BwFileIo::FWriteOptions& Options, FString& OutError)
{
    if (FPaths::DirectoryExists(Path))
    {
        OutError = "a folder is in the way";
        return false;
    }
    if (!Options.bEvenIfReadOnly && BwFileIo::IsReadOnly(Path))
    {
        OutError = "it is read-only";
        return false;
    }
    const FString Folder = FPaths::GetPath(Path);
    return Folder.IsEmpty() || BwFileIo::MakeDirectoryTree(Folder, OutError);
}
} // namespace BwFileIoPrivate

namespace BwFileIoPrivate
{
// Opens a file (not a folder) to read, with what fstat says of it; -1 with the reason when it can't be.
int OpenToRead(const FString& Path, struct stat& OutInfo, FString& OutError)
{
    const int Handle = ::open(*Path, O_RDONLY | O_CLOEXEC);
    if (Handle < 0)
    {
        OutError = BwFileIo::DescribeError(errno);
        return -1;
    }
    if (::fstat(Handle, &OutInfo) != 0 || S_ISDIR(OutInfo.st_mode))
    {
        OutError = S_ISDIR(OutInfo.st_mode) ? FString("it is a folder") : BwFileIo::DescribeError(errno);
        ::close(Handle);
        return -1;
    }
    return Handle;
}

// Reads from where the handle stands to the end of the file or until OutBytes holds Limit bytes, and closes it.
// False, with OutBytes emptied, when a read fails.
bool ReadAndClose(const int Handle, const int64 Limit, TArray<uint8>& OutBytes, FString& OutError)
{
    uint8 Chunk[ReadChunkBytes];
    while (static_cast<int64>(OutBytes.size()) < Limit)
    {
        const size_t Wanted =
            static_cast<size_t>(std::min<int64>(sizeof(Chunk), Limit - static_cast<int64>(OutBytes.size())));
        const ssize_t Read = ::read(Handle, Chunk, Wanted);
        if (Read < 0 && errno == EINTR)
        {
            continue;
        }
        if (Read < 0)
        {
            OutError = BwFileIo::DescribeError(errno);
            ::close(Handle);
            OutBytes.clear();
            return false;
        }
        if (Read == 0)
        {
            break;
        }
        OutBytes.insert(OutBytes.end(), Chunk, Chunk + Read);
    }
    ::close(Handle);
    return true;
}
} // namespace BwFileIoPrivate

namespace BwFileIo
{
bool ReadFile(const FString& Path, TArray<uint8>& OutBytes, int64 MaxBytes, FString& OutError)
{
    OutBytes.clear();
    struct stat Info = {};
    const int Handle = BwFileIoPrivate::OpenToRead(Path, Info, OutError);
    if (Handle < 0)
    {
        return false;
    }
    const FString TooLarge = FString::Printf("it is larger than %lld bytes", static_cast<long long>(MaxBytes));
    if (Info.st_size > MaxBytes)
    {
        OutError = TooLarge;
        ::close(Handle);
        return false;
    }
    OutBytes.reserve(static_cast<size_t>(Info.st_size));
    // Read to the end rather than to the size seen: the file may grow while it is read, or report no size. One
    // byte past the bound tells a file that grew past it.
    const int64 Limit = MaxBytes < std::numeric_limits<int64>::max() ? MaxBytes + 1 : MaxBytes;
    if (!BwFileIoPrivate::ReadAndClose(Handle, Limit, OutBytes, OutError))
    {
        return false;
    }
    if (static_cast<int64>(OutBytes.size()) > MaxBytes)
    {
        OutError = TooLarge;
        OutBytes.clear();
        return false;
    }
    return true;
}

FFileRangeReader::~FFileRangeReader()
{
    if (Handle >= 0)
    {
        ::close(Handle);
    }
}

bool FFileRangeReader::Open(const FString& Path, FString& OutError)
{
    if (Handle >= 0)
    {
        ::close(Handle);
        Handle = -1;
    }
    struct stat Info = {};
    Handle = BwFileIoPrivate::OpenToRead(Path, Info, OutError);
    Size = Handle >= 0 ? static_cast<int64>(Info.st_size) : 0;
    return Handle >= 0;
}

bool FFileRangeReader::ReadAt(const int64 Offset, const int64 Count, uint8* const Out) const
{
    if (Handle < 0 || Offset < 0 || Count < 0 || Offset > Size || Count > Size - Offset)
    {
        return false;
    }
    int64 Done = 0;
    while (Done < Count)
    {
        const ssize_t Read =
            ::pread(Handle, Out + Done, static_cast<size_t>(Count - Done), static_cast<off_t>(Offset + Done));
        if (Read < 0 && errno == EINTR)
        {
            continue;
        }
        if (Read <= 0)
        {
            return false;
        }
        Done += Read;
    }
    return true;
}

bool ReadFileTail(const FString& Path, TArray<uint8>& OutBytes, const int64 MaxBytes, bool& bOutCut, FString& OutError)
{
    OutBytes.clear();
    bOutCut = false;
    struct stat Info = {};
    const int Handle = BwFileIoPrivate::OpenToRead(Path, Info, OutError);
    if (Handle < 0)
    {
        return false;
    }
    const int64 Keep = std::max<int64>(MaxBytes, 0);
    const int64 Start = std::max<int64>(static_cast<int64>(Info.st_size) - Keep, 0);
    if (Start > 0 && ::lseek(Handle, static_cast<off_t>(Start), SEEK_SET) < 0)
    {
        OutError = DescribeError(errno);
        ::close(Handle);
        return false;
    }
    bOutCut = Start > 0;
    OutBytes.reserve(static_cast<size_t>(std::min<int64>(Keep, static_cast<int64>(Info.st_size))));
    // Bytes the file gains while it is read are left out past the bound.
    return BwFileIoPrivate::ReadAndClose(Handle, Keep, OutBytes, OutError);
}

bool WriteFile(const FString& Path, const void* Data, int64 Size, const FWriteOptions& Options, FString& OutError)
{
    if (Path.IsEmpty() || Size < 0 || (Data == nullptr && Size > 0))
    {
        OutError = "no file or no data was given";
        return false;
    }
    if (Options.bAppend && Options.bOwnerOnly)
    {
        // An append opens the file as it stands: it can't promise the file is the owner's alone.
        OutError = "an owner-only file can't be appended to";
        return false;
    }
    if (Options.bAppend && Options.bNeverReplace)
    {
        OutError = "an append always writes to a file that may be there";
        return false;
    }
    if (Options.bAppend && Options.bDurable)
    {
        OutError = "an append isn't made durable";
        return false;
    }
    if (!BwFileIoPrivate::PrepareTarget(Path, Options, OutError))
    {
        return false;
    }
    const uint8* const Bytes = static_cast<const uint8*>(Data);
    return Options.bAppend ? BwFileIoPrivate::AppendToFile(Path, Bytes, Size, OutError)
                           : BwFileIoPrivate::ReplaceFile(Path, Bytes, Size, Options, OutError);
}

bool CopyFile(const FString& Source, const FString& Dest, const FWriteOptions& Options, FString& OutError)
{
    const int From = ::open(*Source, O_RDONLY | O_CLOEXEC);
    if (From < 0)
    {
        OutError = DescribeError(errno);
        return false;
    }
    BwFileIoPrivate::FReplacement Replacement;
    if (!BwFileIoPrivate::PrepareTarget(Dest, Options, OutError) ||
        !Replacement.Begin(Dest, Options.bOwnerOnly, OutError))
    {
        ::close(From);
        return false;
    }
    int CopyError = 0;
    const bool bCopied = BwFileIoPrivate::CopyBytes(From, Replacement.Handle, CopyError);
    ::close(From);
    return Replacement.Commit(bCopied, CopyError, Options, OutError);
}

bool LinkFile(const FString& Source, const FString& Dest, FString& OutError)
{
    // A free name beside Dest, linked and then moved over Dest, so that Dest is never missing on the way.
    FString TempPath = Dest + ".XXXXXX";
    const int Handle = ::mkstemp(TempPath.GetStdString().data());
    if (Handle < 0)
    {
        OutError = DescribeError(errno);
        return false;
    }
    ::close(Handle);
    ::unlink(*TempPath);
    if (::link(*Source, *TempPath) != 0 || std::rename(*TempPath, *Dest) != 0)
    {
        OutError = DescribeError(errno);
        ::unlink(*TempPath);
        return false;
    }
    // Where Dest was a name of the same file already, the move does nothing and the free name stays.
    ::unlink(*TempPath);
    return true;
}

bool SyncFile(const FString& Path, FString& OutError)
{
    return BwFileIoPrivate::SyncPath(Path, O_RDONLY, OutError);
}

bool SyncDirectory(const FString& Path, FString& OutError)
{
    return BwFileIoPrivate::SyncPath(Path, O_RDONLY | O_DIRECTORY, OutError);
}

bool MakeDirectoryTree(const FString& Path, FString& OutError)
{
    FString Full = FPaths::ConvertRelativePathToFull(Path);
    FPaths::NormalizeDirectoryName(Full);
    if (FPaths::DirectoryExists(Full))
    {
        return true;
    }
    TArray<FString> Parts;
    Full.ParseIntoArray(Parts, "/", true);
    FString Current;
    for (const FString& Part : Parts)
    {
        Current += "/";
        Current += Part;
        if (::mkdir(*Current, 0755) == 0 || FPaths::DirectoryExists(Current))
        {
            continue;
        }
        OutError = errno == EEXIST ? FString::Printf("%s is a file", *Current)
                                   : FString::Printf("%s: %s", *Current, *DescribeError(errno));
        return false;
    }
    return true;
}

bool WriteAll(int Handle, const void* Data, int64 Size)
{
    const uint8* Bytes = static_cast<const uint8*>(Data);
    while (Size > 0)
    {
        const ssize_t Written = ::write(Handle, Bytes, static_cast<size_t>(Size));
        if (Written < 0 && errno == EINTR)
        {
            continue;
        }
        if (Written < 0)
        {
            return false;
        }
        Bytes += Written;
        Size -= Written;
    }
    return true;
}

bool IsReadOnly(const FString& Path)
{
    struct stat Info = {};
    return ::stat(*Path, &Info) == 0 && S_ISREG(Info.st_mode) && (Info.st_mode & S_IWUSR) == 0;
}

bool IsOpenToOthers(const FString& Path)
{
    struct stat Info = {};
    return ::stat(*Path, &Info) == 0 && (Info.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

FString DescribeError(int ErrorNumber)
{
    char Buffer[256] = {};
    // The GNU form returns the text, which may or may not be the buffer.
    const char* const Text = ::strerror_r(ErrorNumber, Buffer, sizeof(Buffer));
    return FString(Text ? Text : "unknown error").ToLower();
}
bool ListFolder(const FString& Folder, const std::function<void(const FString& Name, EFolderEntry Type)>& Visit)
{
    DIR* const Handle = ::opendir(Folder.IsEmpty() ? "." : *Folder);
    if (Handle == nullptr)
    {
        return false;
    }
    while (const dirent* const Entry = ::readdir(Handle))
    {
        const FString Name(Entry->d_name);
        if (Name.Equals(".") || Name.Equals(".."))
        {
            continue;
        }
        switch (Entry->d_type)
        {
        case DT_REG:
            Visit(Name, EFolderEntry::File);
            break;
        case DT_DIR:
            Visit(Name, EFolderEntry::Folder);
            break;
        case DT_LNK:
        case DT_UNKNOWN:
            Visit(Name, EFolderEntry::Unknown);
            break;
        default:
            Visit(Name, EFolderEntry::Other);
            break;
        }
    }
    ::closedir(Handle);
    return true;
}
} // namespace BwFileIo
