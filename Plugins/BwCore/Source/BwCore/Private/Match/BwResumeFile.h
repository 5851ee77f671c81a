#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FArchive;

// The head of a resume point: who wrote it, which game, the wave about to start and the balance log it carries on.
struct FBwResumeHeader
{
    FString BuildVersion;
    FString GameFingerprint;
    // The number of the wave about to start.
    int32 ResumeWave = 0;
    FString BalanceLogPath;
    // The balance log's committed length in bytes when the point was taken.
    int64 BalanceLogBytes = 0;
};

// A resume file: "BwRS", format 1, the header, the payload's length, the payload and its CRC-32. It is built in
// memory, written beside the path with ".part" appended, flushed to the disk and moved over the path, so a
// crash mid-write leaves the previous point. False when the ".part" file can't be written or moved.
bool BwWriteResumeFile(const FString& Path, const FBwResumeHeader& Header, const TArray<uint8>& Payload);
// Reads and checks a resume file; with OutPayload null only the magic, the format and the header. False with
// the reason: "%s can't be read", "it is not a resume file", "it is format %u, this build reads %u", "it is cut
// short", "its checksum fails".
bool BwReadResumeFile(const FString& Path, FBwResumeHeader& OutHeader, TArray<uint8>* OutPayload, FString& OutError);
bool BwReadFileBytesForResume(const FString& Path, FBwResumeHeader& OutHeader, TArray<uint8>& OutPayload,
                              FString& OutError);
bool BwReadResumeFileHeader(const FString& Path, FBwResumeHeader& OutHeader, FString& OutError);

// The switches a resume point's fingerprint leaves out: where it is saved, the run's labels and its pace.
bool BwIsFingerprintSwitchIgnored(const FString& SwitchName);

// Empties the bytes and runs the callback with an archive writing into them; objects and names go as text.
void BwWriteToBytes(TArray<uint8>& OutBytes, const TFunction<void(FArchive&)>& Write);
// Runs the callback with an archive reading the bytes.
void BwReadFromBytes(const TArray<uint8>& Bytes, const TFunction<void(FArchive&)>& Read);
