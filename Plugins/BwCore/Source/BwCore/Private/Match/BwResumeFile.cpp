/*
 * Stores a resume point as one checksummed file and reads it back. The writer builds the whole
 * file in memory and puts it in place in one move; the reader takes the parts in the same order
 * and stops at the first that doesn't hold. Both go through one header function, so their field
 * order can't drift apart. The byte helpers at the end run a caller's callback over a memory
 * archive, which turns game records into bytes and back.
 */
#include "Match/BwResumeFile.h"

#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Hash/Crc.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"

#include <cstring>

namespace BwResumeFilePrivate
{
constexpr uint8 Magic[4] = {'B', 'w', 'R', 'S'};
// 2 since the header carries the match id, 3 since the checksum covers the header too.
constexpr uint32 Format = 3;
// Format 2's checksum covers the payload alone; it is still read.
constexpr uint32 OldestFormat = 2;

// Writes or reads depending on the archive's direction, so the order of these lines is the file's
// layout. Adding, removing or moving a field makes older files read wrongly unless the format
// number changes with it and the reader tells the formats apart.
void SerializeHeader(FArchive& Ar, FBwResumeHeader& Header)
{
    Ar << Header.BuildVersion;
    Ar << Header.GameFingerprint;
    Ar << Header.ResumeWave;
    Ar << Header.BalanceLogPath;
    Ar << Header.BalanceLogBytes;
    Ar << Header.MatchId;
}

bool WriteDurably(const FString& Path, const TArray<uint8>& Bytes)
{
    FString Error;
    const FString Folder = FPaths::GetPath(Path);
    if (!Folder.IsEmpty() && !BwFileIo::MakeDirectoryTree(Folder, Error))
    {
        return false;
    }
    // The bytes go to a second file in the same folder and are synced before the move. Moved
    // earlier, the real name could stand for contents that never reached the disk after a power
    // loss.
    const FString Part = Path + ".part";
    if (!BwFileIo::WriteFile(Part, Bytes.data(), static_cast<int64>(Bytes.size()), BwFileIo::FWriteOptions(), Error) ||
        !BwFileIo::SyncFile(Part, Error))
    {
        return false;
    }
    if (!IFileManager::Get().Move(Path, Part, true))
    {
        return false;
    }
    // Syncing the folder makes the move itself last. Its result isn't looked at, since the new
    // file is already in place by then. A bare file name has no folder part, so the current
    // directory is synced.
    BwFileIo::SyncDirectory(Folder.IsEmpty() ? FString(".") : Folder, Error);
    return true;
}
} // namespace BwResumeFilePrivate

bool BwWriteResumeFile(const FString& Path, const FBwResumeHeader& Header, const TArray<uint8>& Payload)
{
    using namespace BwResumeFilePrivate;
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    for (uint8 Byte : Magic)
    {
        Writer << Byte;
    }
    uint32 FormatNumber = Format;
    Writer << FormatNumber;
    const int64 HeaderStart = Writer.Tell();
    // The archive's operators take mutable references because they also read, so a copy of the
    // const header is written.
    FBwResumeHeader Head = Header;
    SerializeHeader(Writer, Head);
    // Covers the header's bytes alone: the magic and the format lie before HeaderStart, and the
    // length isn't written yet.
    uint32 Crc = FCrc::MemCrc32(Bytes.data() + HeaderStart, Writer.Tell() - HeaderStart, 0);
    int64 Length = static_cast<int64>(Payload.size());
    Writer << Length;
    if (Length > 0)
    {
        Writer.Serialize(const_cast<uint8*>(Payload.data()), Length);
    }
    // Seeding with the header's checksum carries it on as if the payload followed the header
    // directly, leaving out the length between them. The reader has to chain the two in the same
    // way. An empty payload leaves the header's checksum as it is.
    Crc = FCrc::MemCrc32(Payload.data(), Length, Crc);
    Writer << Crc;
    return WriteDurably(Path, Bytes);
}

bool BwReadResumeFile(const FString& Path, FBwResumeHeader& OutHeader, TArray<uint8>* OutPayload, FString& OutError)
{
    using namespace BwResumeFilePrivate;
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, Path, 0, BwResumeMaxFileBytes))
    {
        OutError = FString::Printf("%s can't be read", *Path);
        return false;
    }
    FMemoryReader Reader(Bytes);
    uint8 ReadMagic[4] = {};
    for (uint8& Byte : ReadMagic)
    {
        Reader << Byte;
    }
    // A file shorter than the magic puts the reader into its error state, so that is tested before
    // the bytes are compared.
    if (Reader.IsError() || std::memcmp(ReadMagic, Magic, sizeof(Magic)) != 0)
    {
        OutError = "it is not a resume file";
        return false;
    }
    uint32 ReadFormat = 0;
    Reader << ReadFormat;
    if (Reader.IsError() || ReadFormat < OldestFormat || ReadFormat > Format)
    {
        OutError = FString::Printf("it is format %u, this build reads %u to %u", ReadFormat, OldestFormat, Format);
        return false;
    }
    const int64 HeaderStart = Reader.Tell();
    FBwResumeHeader Header;
    SerializeHeader(Reader, Header);
    if (Reader.IsError())
    {
        OutError = "its header can't be read";
        return false;
    }
    // For format 2 the seed is 0, which makes the check below cover the payload alone, as that
    // format's files were written.
    const uint32 HeaderCrc =
        ReadFormat >= 3 ? FCrc::MemCrc32(Bytes.data() + HeaderStart, Reader.Tell() - HeaderStart, 0) : 0;
    if (!OutPayload)
    {
        // Without the payload the header's checksum can't be checked: a caller acting on it reads the whole file.
        OutHeader = Header;
        return true;
    }
    int64 Length = -1;
    Reader << Length;
    // The 4 bytes are the checksum after the payload: in a 100-byte file with 60 bytes read, the
    // length may be 36 at most. This comes before the allocation, so a damaged length can neither
    // ask for huge memory nor turn from negative into an enormous size.
    if (Reader.IsError() || Length < 0 || Length > Reader.TotalSize() - Reader.Tell() - 4)
    {
        OutError = "it is cut short";
        return false;
    }
    TArray<uint8> Payload(static_cast<size_t>(Length));
    if (Length > 0)
    {
        Reader.Serialize(Payload.data(), Length);
    }
    uint32 Crc = 0;
    Reader << Crc;
    if (Reader.IsError() || Crc != FCrc::MemCrc32(Payload.data(), Length, HeaderCrc))
    {
        OutError = "its checksum fails";
        return false;
    }
    // The outputs are set only once every check has passed, so a failed read leaves the caller's
    // header and payload as they were.
    OutHeader = Header;
    *OutPayload = std::move(Payload);
    return true;
}

bool BwReadFileBytesForResume(const FString& Path, FBwResumeHeader& OutHeader, TArray<uint8>& OutPayload,
                              FString& OutError)
{
    return BwReadResumeFile(Path, OutHeader, &OutPayload, OutError);
}

bool BwReadResumeFileHeader(const FString& Path, FBwResumeHeader& OutHeader, FString& OutError)
{
    return BwReadResumeFile(Path, OutHeader, nullptr, OutError);
}

bool BwIsFingerprintSwitchIgnored(const FString& SwitchName)
{
    static const char* const Ignored[] = {"BwResumeSave", "BwResumeFrom", "BwResumeStopAt", "BwBalanceLogDir",
                                          "BwEndAtWave",  "BwRunTag",     "BwProfileSlot",  "BwTimeScale"};
    for (const char* const Name : Ignored)
    {
        // The whole name has to match, without regard to case: "bwruntag" is ignored, "BwRunTag2"
        // is not.
        if (SwitchName.Equals(Name, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}

void BwWriteToBytes(TArray<uint8>& OutBytes, const TFunction<void(FArchive&)>& Write)
{
    // Bytes of an earlier, longer record would otherwise trail the new one.
    OutBytes.clear();
    FMemoryWriter Writer(OutBytes);
    FObjectAndNameAsStringProxyArchive Archive(Writer, false);
    Write(Archive);
}

void BwReadFromBytes(const TArray<uint8>& Bytes, const TFunction<void(FArchive&)>& Read)
{
    FMemoryReader Reader(Bytes);
    // With true, an object that is named in the bytes but not yet in memory is loaded; the writing
    // side has no need of that.
    FObjectAndNameAsStringProxyArchive Archive(Reader, true);
    Read(Archive);
}
