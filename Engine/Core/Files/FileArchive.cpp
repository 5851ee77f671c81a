/*
 * Opens files as archives and carries their bytes through POSIX calls. OpenReader and OpenWriter
 * do the checks and the opening, then pass the handle to an archive object, which owns it and
 * closes it when destroyed. A failed open gives only a null pointer; later failures set the
 * archive's error state. The reader counts its own position against a size fixed at opening, while
 * the writer stores neither and asks the system each time.
 */
#include "Files/FileArchive.h"

#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BwFileArchivePrivate
{
class FArchiveFileReaderGeneric : public FArchive
{
public:
    FArchiveFileReaderGeneric(int InHandle, int64 InSize, const FString& InFilename, bool bInSilent)
        : FArchive(true, true), Handle(InHandle), Size(InSize), Filename(InFilename), bSilent(bInSilent)
    {
    }
    ~FArchiveFileReaderGeneric() override { ::close(Handle); }

    void Serialize(void* Data, int64 Num) override
    {
        if (Num <= 0)
        {
            return;
        }
        // Position stays within 0 to Size, so this subtraction can't overflow as Position + Num
        // could. With Size 10 and Position 8, a request for 4 exceeds the 2 left: all 4 bytes
        // become zero and Position stays at 8.
        if (IsError() || Num > Size - Position)
        {
            // Past the end: zeros, and the archive is no longer to be trusted.
            std::memset(Data, 0, static_cast<size_t>(Num));
            SetError();
            return;
        }
        uint8* Bytes = static_cast<uint8*>(Data);
        int64 Left = Num;
        while (Left > 0)
        {
            // pread takes its offset from Position and ignores the handle's own, so Seek needs no
            // system call. It may return fewer bytes than asked, hence the loop.
            const ssize_t Read = ::pread(Handle, Bytes, static_cast<size_t>(Left), Position);
            if (Read < 0 && errno == EINTR)
            {
                continue;
            }
            if (Read <= 0)
            {
                Fail(Read == 0 ? FString("the file got shorter while it was read") : BwFileIo::DescribeError(errno));
                std::memset(Bytes, 0, static_cast<size_t>(Left));
                return;
            }
            Bytes += Read;
            Left -= Read;
            Position += Read;
        }
    }
    int64 Tell() const override { return Position; }
    int64 TotalSize() const override { return Size; }
    void Seek(int64 NewPosition) override
    {
        if (NewPosition < 0 || NewPosition > Size)
        {
            SetError();
            return;
        }
        Position = NewPosition;
    }

private:
    void Fail(const FString& Reason)
    {
        SetError();
        if (!bSilent)
        {
            UE_LOG(LogFileManager, Warning, "Couldn't read %s: %s.", *Filename, *Reason);
        }
    }

    const int Handle;
    const int64 Size;
    const FString Filename;
    const bool bSilent;
    int64 Position = 0;
};

class FArchiveFileWriterGeneric : public FArchive
{
public:
    FArchiveFileWriterGeneric(int InHandle, const FString& InFilename, bool bInSilent)
        : FArchive(false, true), Handle(InHandle), Filename(InFilename), bSilent(bInSilent)
    {
    }
    ~FArchiveFileWriterGeneric() override { ::close(Handle); }

    void Serialize(void* Data, int64 Num) override
    {
        // After an error nothing more is written, so later data can't land behind a gap left by a
        // failed write.
        if (Num <= 0 || IsError())
        {
            return;
        }
        if (!BwFileIo::WriteAll(Handle, Data, Num))
        {
            SetError();
            if (!bSilent)
            {
                UE_LOG(LogFileManager, Warning, "Couldn't write %s: %s.", *Filename, *BwFileIo::DescribeError(errno));
            }
        }
    }
    int64 Tell() const override
    {
        const off_t Position = ::lseek(Handle, 0, SEEK_CUR);
        return Position < 0 ? 0 : static_cast<int64>(Position);
    }
    int64 TotalSize() const override
    {
        struct stat Info = {};
        return ::fstat(Handle, &Info) == 0 ? static_cast<int64>(Info.st_size) : 0;
    }
    void Seek(int64 NewPosition) override
    {
        // The size is asked anew because writes can grow the file. Its end is a valid place,
        // anything beyond it is an error.
        if (NewPosition < 0 || NewPosition > TotalSize() || ::lseek(Handle, NewPosition, SEEK_SET) < 0)
        {
            SetError();
        }
    }

private:
    const int Handle;
    const FString Filename;
    const bool bSilent;
};
} // namespace BwFileArchivePrivate

namespace BwFileArchive
{
TUniquePtr<FArchive> OpenReader(const FString& Filename, bool bSilent)
{
    const int Handle = Filename.IsEmpty() ? -1 : ::open(*Filename, O_RDONLY | O_CLOEXEC);
    if (Handle < 0)
    {
        return nullptr;
    }
    struct stat Info = {};
    // A folder can be opened for reading too, so the type is checked here, before its size is
    // taken as the reader's bound.
    if (::fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode))
    {
        ::close(Handle);
        return nullptr;
    }
    return MakeUnique<BwFileArchivePrivate::FArchiveFileReaderGeneric>(Handle, static_cast<int64>(Info.st_size),
                                                                       Filename, bSilent);
}

TUniquePtr<FArchive> OpenWriter(const FString& Filename, uint32 WriteFlags)
{
    // These refusals come before any folder is made or permission changed, so they leave the disk
    // as it was.
    if (Filename.IsEmpty() || FPaths::DirectoryExists(Filename) ||
        ((WriteFlags & FILEWRITE_EvenIfReadOnly) == 0 && BwFileIo::IsReadOnly(Filename)))
    {
        return nullptr;
    }
    // Opening for writing normally needs the owner's write bit, so it is added and stays set: 0444
    // becomes 0644. The mask drops the file type bits that st_mode also holds.
    if ((WriteFlags & FILEWRITE_EvenIfReadOnly) != 0 && BwFileIo::IsReadOnly(Filename))
    {
        struct stat Info = {};
        if (::stat(*Filename, &Info) == 0)
        {
            ::chmod(*Filename, (Info.st_mode & 07777) | S_IWUSR);
        }
    }
    FString Error;
    const FString Folder = FPaths::GetPath(Filename);
    if (!Folder.IsEmpty() && !BwFileIo::MakeDirectoryTree(Folder, Error))
    {
        return nullptr;
    }
    const int Mode = (WriteFlags & FILEWRITE_Append) != 0 ? O_APPEND : O_TRUNC;
    // Without the append flag this open empties an existing file, before anything is written. The
    // 0644 applies only to a file created here, less the umask.
    const int Handle = ::open(*Filename, O_WRONLY | O_CREAT | O_CLOEXEC | Mode, 0644);
    if (Handle < 0)
    {
        return nullptr;
    }
    return MakeUnique<BwFileArchivePrivate::FArchiveFileWriterGeneric>(Handle, Filename,
                                                                       (WriteFlags & FILEWRITE_Silent) != 0);
}
} // namespace BwFileArchive
