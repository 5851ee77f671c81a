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
// 2 since the header carries the match id.
constexpr uint32 Format = 2;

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
    FBwResumeHeader Head = Header;
    SerializeHeader(Writer, Head);
    int64 Length = static_cast<int64>(Payload.size());
    Writer << Length;
    if (Length > 0)
    {
        Writer.Serialize(const_cast<uint8*>(Payload.data()), Length);
    }
    uint32 Crc = FCrc::MemCrc32(Payload.data(), Length, 0);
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
    if (Reader.IsError() || std::memcmp(ReadMagic, Magic, sizeof(Magic)) != 0)
    {
        OutError = "it is not a resume file";
        return false;
    }
    uint32 ReadFormat = 0;
    Reader << ReadFormat;
    FBwResumeHeader Header;
    if (!Reader.IsError() && ReadFormat == Format)
    {
        SerializeHeader(Reader, Header);
    }
    if (Reader.IsError() || ReadFormat != Format)
    {
        OutError = FString::Printf("it is format %u, this build reads %u", ReadFormat, Format);
        return false;
    }
    OutHeader = Header;
    if (!OutPayload)
    {
        return true;
    }
    int64 Length = -1;
    Reader << Length;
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
    if (Reader.IsError() || Crc != FCrc::MemCrc32(Payload.data(), Length, 0))
    {
        OutError = "its checksum fails";
        return false;
    }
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
        if (SwitchName.Equals(Name, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}

void BwWriteToBytes(TArray<uint8>& OutBytes, const TFunction<void(FArchive&)>& Write)
{
    OutBytes.clear();
    FMemoryWriter Writer(OutBytes);
    FObjectAndNameAsStringProxyArchive Archive(Writer, false);
    Write(Archive);
}

void BwReadFromBytes(const TArray<uint8>& Bytes, const TFunction<void(FArchive&)>& Read)
{
    FMemoryReader Reader(Bytes);
    FObjectAndNameAsStringProxyArchive Archive(Reader, true);
    Read(Archive);
}
