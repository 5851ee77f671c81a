#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FArchive;

// The head of a resume point: who wrote it, which game, the wave about to start, the balance log it carries on and
// the match it continues.
struct FBwResumeHeader
{
    FString BuildVersion;
    FString GameFingerprint;
    // The number of the wave about to start.
    int32 ResumeWave = 0;
    FString BalanceLogPath;
    // The balance log's committed length in bytes when the point was taken.
    int64 BalanceLogBytes = 0;
    // The stopped run's match id: the resumed run records its score under it, so the two runs count as one match.
    FString MatchId;
};

// The most a resume point holds, from which the reader bounds a file. Enemies are none of it (a point is taken
// only between waves). The largest shipped board (about 123,000 units of lanes, towers within 1,300 of them)
// packed with the smallest shipped footprint (100) holds about 9,300 towers.
inline constexpr int32 BwResumeMaxTowers = 16384;
// One tower's records: about 2.6 KB for a tower as built; a merged one adds its parts' ids and its mergers' keys.
inline constexpr int64 BwResumeMaxTowerBytes = 16 * 1024;
// Everything else: the header, the match's figures, the players, the simulation's summons and burning ground,
// what is kept for players who left (about 3 KB in a played game).
inline constexpr int64 BwResumeMaxOtherBytes = 16 * 1024 * 1024;
inline constexpr int64 BwResumeMaxFileBytes = BwResumeMaxTowers * BwResumeMaxTowerBytes + BwResumeMaxOtherBytes;

// A resume file: "BwRS", format 3, the header, the payload's length, the payload and the CRC-32 of the header and
// the payload. It is built in memory, written beside the path with ".part" appended, flushed to the disk and moved
// over the path, so a crash mid-write leaves the previous point. False when the ".part" file can't be written or
// moved. Format 2 (the checksum over the payload alone) is still read; format 1 (the header without the match id)
// is refused.
bool BwWriteResumeFile(const FString& Path, const FBwResumeHeader& Header, const TArray<uint8>& Payload);
// Reads and checks a resume file; with OutPayload null only the magic, the format and the header (whose checksum
// then goes unchecked). False with the reason: "%s can't be read" (a file larger than BwResumeMaxFileBytes too),
// "it is not a resume file", "it is format %u, this build reads %u to %u", "its header can't be read", "it is cut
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
